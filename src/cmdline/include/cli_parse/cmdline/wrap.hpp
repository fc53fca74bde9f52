#pragma once
// Breaking a line of text to fit a width, for help on a terminal: at spaces
// only, so no word is ever cut, with a hanging indent for the lines after the
// first. Widths are columns as a terminal shows them (text/display_width.hpp):
// a wide character takes two, a combining mark none.

#include <cstddef>
#include <string>
#include <string_view>

namespace cli_parse::cmdline {

// `text` (one line) broken at spaces so that no line passes `width` columns:
// the first line starts at column `column`, each further one after `indent`
// spaces. A word longer than a line stays whole on a line of its own. With
// width 0, or when the text fits, it comes back unchanged.
std::string wrap_line(std::string_view text, std::size_t width, std::size_t column,
                      std::size_t indent);

}  // namespace cli_parse::cmdline
