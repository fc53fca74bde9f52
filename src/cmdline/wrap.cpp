// Breaking a line of help to fit a width, at spaces only.
#include "cli_parse/cmdline/wrap.hpp"

#include "cli_parse/text/display_width.hpp"

namespace cli_parse::cmdline {

using text::display_width;

std::string wrap_line(std::string_view text, std::size_t width, std::size_t column,
                      std::size_t indent) {
  if (width == 0 || column + display_width(text) <= width) return std::string(text);
  std::string out;
  std::size_t at = column;  // the column after what `out` holds on its last line
  bool line_empty = true;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(pos, end - pos);
    const std::size_t length = display_width(word);
    // The 1 is the joining space. A word wider than the line is put alone on it and overflows,
    // since an empty line never breaks.
    if (!line_empty && at + 1 + length > width) {
      out += '\n';
      out.append(indent, ' ');
      at = indent;
      line_empty = true;
    }
    if (!line_empty) {
      out += ' ';
      ++at;
    }
    out += word;
    at += length;
    line_empty = false;
    pos = end;
  }
  return out;
}

}  // namespace cli_parse::cmdline
