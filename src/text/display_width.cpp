/*
 * Sums column_width over the decoded characters of a text; empty text gives 0.
 */
#include "text/display_width.hpp"

#include "text/utf8.hpp"

namespace text {

std::size_t display_width(std::string_view bytes) noexcept {
  std::size_t width = 0;
  for_each_code_point(bytes, [&width](char32_t c) { width += column_width(c); });
  return width;
}

}  // namespace text
