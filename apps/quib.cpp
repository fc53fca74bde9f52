// Parses its own command line with the quib grammar and prints the outcome:
// the rendered command on standard output (status 0); a help or version text
// on standard output (status 0); any other error's text on standard error
// (status 2). Output that cannot be written (a full disk, a closed pipe) is
// reported on standard error as "error: cannot write to standard output: ..."
// with status 74. A program defect reaching here exits with status 101.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "cli/render.hpp"
#include "cmdline/error.hpp"
#include "failure/assertion.hpp"
#include "text/os_text.hpp"

namespace {

// The status for output that could not be written (sysexits' EX_IOERR).
constexpr int kWriteFailed = 74;

// What this front-end adds to the grammar's help: how it ends.
constexpr std::string_view kFrontEndNotes =
    "\nFront-end notes:\n"
    "  Prints the parsed command on one line (status 0), a help or version text\n"
    "  (status 0), or a parse error on standard error (status 2). Output that\n"
    "  cannot be written is reported as \"error: cannot write to ...\" on standard\n"
    "  error with status 74.\n";

// Writes and flushes `text`; the reason when the stream refused it.
std::optional<std::string> write_all(std::FILE* stream, std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  if (std::fflush(stream) == 0 && written) return std::nullopt;
  const int reason = errno;
  if (reason == 0) return "write failed";
  return text::os_error_text(reason);
}

int run(int argc, char** argv) {
  const std::vector<std::string_view> args(argv, argv + argc);
  cmdline::Result<cli::Cli> result = cli::Cli::parse_args(args);
  std::FILE* stream = stdout;
  std::string text;
  int status = 0;
  if (result) {
    // Only a grammar that lets a command line name no subcommand gets a Cli
    // without one; there is nothing to show for it.
    if (result->command) text = cli::render(*result->command) + '\n';
  } else {
    const cmdline::Error& error = result.error();
    text = error.render();
    if (error.kind() == cmdline::ErrorKind::DisplayHelp) text += kFrontEndNotes;
    if (!error.is_display()) {
      stream = stderr;
      status = 2;
    }
  }
  if (const std::optional<std::string> failed = write_all(stream, text)) {
    const char* name = stream == stdout ? "standard output" : "standard error";
    (void)write_all(stderr, "error: cannot write to " + std::string(name) + ": " + *failed + '\n');
    return kWriteFailed;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe is a write error like any other, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return run(argc, argv);
  } catch (const failure::AssertionFailure& defect) {
    failure::print_uncaught(defect, "main");
    return 101;
  }
}
