// Parses its own command line with the quib grammar and prints the outcome:
// the rendered command on standard output (status 0); a help or version text
// on standard output (status 0); any other error's text on standard error
// (status 2). Output that cannot be written (a full disk, a closed pipe) is
// reported on standard error as "error: cannot write to standard output: ..."
// with status 74. A program defect reaching here exits with status 101.
//
// Two settings of the environment change what it does, never its grammar:
// QUIB_COMPLETE=bash|zsh|fish prints that shell's completion adaptor, or, with
// QUIB_COMPLETE_INDEX=<n>, answers the adaptor's request for the word at
// index n of the command line (cmdline_readers/shell.hpp); and help written to a
// terminal is wrapped to its width (COLUMNS, else the terminal's size).

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cli/parse_error.hpp"
#include "cli_parse/cli/render.hpp"
#include "cli_parse/cmdline/error.hpp"
#include "cli_parse/cmdline/parser.hpp"
#include "cli_parse/cmdline/run.hpp"
#include "cli_parse/cmdline/wrap.hpp"
#include "cli_parse/cmdline_readers/complete.hpp"
#include "cli_parse/cmdline_readers/shell.hpp"
#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/text/decimal.hpp"

namespace {

using cli_parse::cmdline::write_or_report;

// The status for a setting that asks for something this program cannot do.
constexpr int kUsage = 2;

// The completion settings (cmdline_readers/shell.hpp).
constexpr const char* kCompleteSetting = "QUIB_COMPLETE";
constexpr const char* kCompleteIndexSetting = "QUIB_COMPLETE_INDEX";

// What this front-end adds to the grammar's help: how it ends. Wrapped at
// kNotesWidth columns, or at the terminal's width.
constexpr std::string_view kFrontEndNotesTitle = "\nFront-end notes:\n";
constexpr std::string_view kFrontEndNotes =
    "Prints the parsed command on one line (status 0), a help or version text (status 0), or a "
    "parse error on standard error (status 2). Output that cannot be written is reported as "
    "\"error: cannot write to ...\" on standard error with status 74.";
constexpr std::size_t kNotesWidth = 78;

// Terminals wider than this are taken at this width: COLUMNS is not trusted
// to be sane.
constexpr std::size_t kMaxWidth = 1000;

std::optional<std::string_view> setting(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string_view(value);
}

// The adaptor, or the answer to its request, when QUIB_COMPLETE asks.
std::optional<int> answer_completion(const std::vector<std::string_view>& args) {
  const std::optional<std::string_view> name = setting(kCompleteSetting);
  if (!name) return std::nullopt;
  const std::optional<cli_parse::cmdline::Shell> shell = cli_parse::cmdline::shell_named(*name);
  if (!shell) {
    return write_or_report(stderr, "error: QUIB_COMPLETE must name a shell: bash, zsh or fish\n",
                           kUsage);
  }
  const std::optional<std::string_view> index_text = setting(kCompleteIndexSetting);
  if (!index_text) {
    return write_or_report(stdout,
                           cli_parse::cmdline::shell_adaptor(*shell, "quib", kCompleteSetting), 0);
  }
  // An index that is no number, or past the words, gets an empty answer.
  std::size_t index = std::numeric_limits<std::size_t>::max();
  (void)cli_parse::text::read_decimal(*index_text, index);
  const cli_parse::cmdline::Completion completion =
      cli_parse::cmdline::complete(cli_parse::cli::Cli::command_tree(), args, index);
  return write_or_report(stdout, cli_parse::cmdline::render_completion(completion), 0);
}

// The width to wrap help at on `stream`: 0 when it is no terminal.
std::size_t terminal_width(std::FILE* stream) {
  const int fd = fileno(stream);
  if (fd < 0 || isatty(fd) == 0) return 0;
  std::size_t width = 0;
  if (const std::optional<std::string_view> columns = setting("COLUMNS")) {
    if (cli_parse::text::read_decimal(*columns, width, kMaxWidth) ==
            cli_parse::text::DecimalError::None &&
        width > 0) {
      return width;
    }
  }
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return std::min<std::size_t>(size.ws_col, kMaxWidth);
  }
  return 0;
}

std::string front_end_notes(std::size_t width) {
  return std::string(kFrontEndNotesTitle) + "  " +
         cli_parse::cmdline::wrap_line(kFrontEndNotes, width == 0 ? kNotesWidth : width, 2, 2) +
         '\n';
}

bool is_help(cli_parse::cli::ErrorKind kind) {
  return kind == cli_parse::cli::ErrorKind::DisplayHelp ||
         kind == cli_parse::cli::ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand;
}

int run(int argc, char** argv) {
  const std::vector<std::string_view> args(argv, argv + argc);
  if (const std::optional<int> status = answer_completion(args)) return *status;

  cli_parse::cli::Result<cli_parse::cli::Cli> result = cli_parse::cli::Cli::parse_args(args);
  std::FILE* stream = stdout;
  std::string text;
  int status = 0;
  if (result) {
    // Only a grammar that lets a command line name no subcommand gets a Cli
    // without one; there is nothing to show for it.
    if (result->command) text = cli_parse::cli::render(*result->command) + '\n';
  } else {
    const cli_parse::cli::ParseError& error = result.error();
    if (!error.is_display()) {
      stream = stderr;
      status = 2;
    }
    text = error.render();
    const std::size_t width = is_help(error.kind()) ? terminal_width(stream) : 0;
    if (width != 0) {
      // The same answer, rendered for the terminal.
      const cli_parse::cmdline::Result<cli_parse::cmdline::Matches> wrapped =
          cli_parse::cmdline::parse(cli_parse::cli::Cli::command_tree().help_width(width), args);
      if (!wrapped && cli_parse::cli::error_kind(wrapped.error().kind()) == error.kind()) {
        text = wrapped.error().render();
      }
    }
    if (error.kind() == cli_parse::cli::ErrorKind::DisplayHelp) text += front_end_notes(width);
  }
  return write_or_report(stream, text, status);
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe is a write error like any other, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return run(argc, argv);
  } catch (const cli_parse::failure::AssertionFailure& defect) {
    cli_parse::failure::print_uncaught(defect, "main");
    return 101;
  }
}
