#pragma once
// Whether the console report shows a progress line, and how wide it may be.

#include <cstddef>

namespace cli_parse::harness {

struct RunOptions;

// The columns of the terminal on descriptor `fd`; 80 when it does not say.
std::size_t terminal_width(int fd);

// The width of the progress line on standard output, 0 for none: only when
// it is a terminal (not a pipe or a file), the console format is pretty or
// terse (not a document for tools), and output is captured (tests printing
// straight to the terminal would write through the line).
std::size_t progress_line_width(const RunOptions& options, bool stdout_is_terminal, int fd);

}  // namespace cli_parse::harness
