#pragma once
// A program's main on the parser in one line:
//
//   int main(int argc, char** argv) {
//     return cli_parse::cmdline::run(command, argc, argv, [&](cli_parse::cmdline::Matches&) {
//       ...
//     });
//   }
//
// and the checked writes it answers with, for front-ends that answer
// otherwise (a help text wrapped to the terminal, completion).

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "cli_parse/cmdline/command.hpp"
#include "cli_parse/cmdline/error.hpp"
#include "cli_parse/cmdline/matches.hpp"
#include "cli_parse/cmdline/parser.hpp"

namespace cli_parse::cmdline {

// The status for output that could not be written (sysexits' EX_IOERR).
inline constexpr int write_failed_status = 74;

// Writes and flushes `text` on `stream`; the system's reason when the stream
// refused it ("write failed" when the system gives none).
std::optional<std::string> write_all(std::FILE* stream, std::string_view text);

// Writes `text` on `stream` and returns `status`; when the stream refuses
// it, reports "error: cannot write to standard output: <reason>" (or
// standard error) on standard error and returns write_failed_status.
int write_or_report(std::FILE* stream, std::string_view text, int status);

// Answers a parse that failed: a help or version text on standard output
// with status 0, any other error on standard error with its exit_code() (2);
// writes checked as write_or_report checks them.
int answer(const Error& error);

// Parses main's arguments against `command` (bound variables written as
// parse writes them) and answers a failed parse (answer); else calls
// `body(matches)`, whose result is the status: none (0), an int, or a text
// written to standard output (0), checked as write_or_report checks it.
template <class Body>
int run(const Command& command, int argc, const char* const* argv, Body&& body,
        const ParseOptions& options = {}) {
  Result<Matches> matches = parse(command, argc, argv, options);
  if (!matches) return answer(matches.error());
  using Out = std::invoke_result_t<Body&, Matches&>;
  if constexpr (std::is_void_v<Out>) {
    body(*matches);
    return 0;
  } else if constexpr (std::is_convertible_v<const Out&, std::string_view>) {
    const Out text = body(*matches);
    return write_or_report(stdout, text, 0);
  } else {
    static_assert(std::is_convertible_v<Out, int>,
                  "run: the body returns nothing, a status or a text for standard output");
    return static_cast<int>(body(*matches));
  }
}

}  // namespace cli_parse::cmdline
