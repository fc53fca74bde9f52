// Help with East Asian texts, combining marks and emoji, shown as quib shows
// its own: wrapped to the width of the terminal it is written to.
// terminal_width.py runs it on a pseudo-terminal and measures the lines as
// the terminal's C library does.

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"

namespace {

// Returns the column count of the terminal on standard output, or zero when output goes to a pipe
// or file or the size can't be read. The result goes straight into `help_width` below.
std::size_t terminal_width() {
  winsize size{};
  // The `||` stops at the first failure, so the size is requested only from a real terminal.
  if (isatty(STDOUT_FILENO) == 0 || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

}  // namespace

int main(int argc, char** argv) {
  using cli_parse::cmdline::Arg;
  using cli_parse::cmdline::Command;
  // The views point into `argv`, which lasts as long as the process. The program name stays in
  // front as the first word.
  const std::vector<std::string_view> args(argv, argv + argc);
  const cli_parse::cmdline::Result<cli_parse::cmdline::Matches> result =
      cli_parse::cmdline::parse(Command("wide")
                         .about("\xe5\xae\xbd\xe5\xad\x97\xe7\xac\xa6 \xe5\xb8\xae\xe5\x8a\xa9 "
                                "\xe6\x96\x87\xe6\x9c\xac \xe5\x9c\xa8 \xe7\xbb\x88\xe7\xab\xaf "
                                "\xe4\xb8\x8a \xe6\x8c\x89 \xe5\x88\x97 \xe6\x8d\xa2\xe8\xa1\x8c "
                                "\xe6\xaf\x8f\xe4\xb8\xaa \xe6\xb1\x89\xe5\xad\x97 \xe5\x8d\xa0 "
                                "\xe4\xb8\xa4\xe5\x88\x97 \xe5\xae\xbd")
                         .arg(Arg("name").long_name("name").short_name('n').value_name("NAME").help(
                             "\xe5\x90\x8d\xe5\xad\x97 \xe5\x8f\xaf\xe4\xbb\xa5 \xe6\x98\xaf "
                             "\xe4\xb8\xad\xe6\x96\x87 \xe6\x88\x96 \xef\xbc\xa1\xef\xbc\xa2"
                             "\xef\xbc\xa3 \xe5\x85\xa8\xe8\xa7\x92 \xe5\xad\x97\xe6\xaf\x8d "
                             "\xe9\x83\xbd \xe5\x8d\xa0 \xe4\xb8\xa4\xe5\x88\x97"))
                         .arg(Arg("mark").long_name("mark").help(
                             "Combining marks take no column: re\xcc\x81sume\xcc\x81 "
                             "cafe\xcc\x81 nai\xcc\x88ve pin\xcc\x83"
                             "a "
                             "\xf0\x9f\x98\x80 \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd emoji take two"))
                         .help_width(terminal_width()),
                     args);
  // A line that parses prints nothing. The help text arrives through the error branch below, as an
  // error whose `is_display()` is true.
  if (result) return 0;
  const cli_parse::cmdline::Error& error = result.error();
  // Requested output goes to standard output, the stream whose width was measured, and real errors
  // go to standard error. `fputs` adds no newline, so the rendered text must bring its own.
  std::fputs(error.render().c_str(), error.is_display() ? stdout : stderr);
  return error.exit_code();
}
