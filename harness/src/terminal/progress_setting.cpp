// Whether the console report shows a progress line, and the terminal's width.
#include "terminal/progress_setting.hpp"

#include <sys/ioctl.h>

#include "options/options.hpp"

namespace cli_parse::harness {

std::size_t terminal_width(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col != 0) return size.ws_col;
  return 80;
}

std::size_t progress_line_width(const RunOptions& options, bool stdout_is_terminal, int fd) {
  const bool console = options.format == Format::Pretty || options.format == Format::Terse;
  if (!stdout_is_terminal || !console || !options.capture) return 0;
  return terminal_width(fd);
}

}  // namespace cli_parse::harness
