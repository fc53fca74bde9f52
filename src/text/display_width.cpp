// The columns a terminal gives a text.
#include "cli_parse/text/display_width.hpp"

#include "cli_parse/text/utf8.hpp"

namespace cli_parse::text {

std::size_t display_width(std::string_view bytes) noexcept {
  std::size_t width = 0;
  for_each_code_point(bytes, [&width](char32_t c) { width += column_width(c); });
  return width;
}

}  // namespace cli_parse::text
