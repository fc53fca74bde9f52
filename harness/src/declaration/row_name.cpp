// The names of a table's rows: escaping and cutting a label.
#include "declaration/row_name.hpp"

#include <algorithm>
#include <vector>

#include "cli_parse/text/escape.hpp"
#include "cli_parse/text/utf8.hpp"

namespace cli_parse::harness {
namespace {

constexpr std::size_t kMaxLabelCharacters = 40;

// The name's characters as they are written, one piece each.
std::vector<std::string> pieces(std::string_view name) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < name.size()) {
    const std::string_view rest = name.substr(at);
    const text::Decoded decoded = text::decode_utf8(rest);
    if (decoded.length == 0) {
      const std::size_t length = text::invalid_prefix_length(rest);
      // Each ill-formed byte becomes a piece of its own, so a cut may fall between two byte
      // escapes but not inside one.
      for (std::size_t i = 0; i < length; ++i) {
        text::write_byte_escape(out.emplace_back(), static_cast<unsigned char>(rest[i]));
      }
      at += length;
      continue;
    }
    const char32_t c = decoded.code_point;
    const bool first = at == 0;
    const bool last = at + decoded.length == name.size();
    const bool hidden = (c == U' ' && (first || last)) || (first && text::is_grapheme_extend(c));
    if (!text::is_printable(c) || hidden) {
      text::write_code_point_escape(out.emplace_back(), c);
    } else {
      out.emplace_back(rest.substr(0, decoded.length));
    }
    at += decoded.length;
  }
  return out;
}

// Characters of a piece: an escape is all ASCII, any other piece one character.
std::size_t characters(const std::string& piece) {
  return piece.front() == '\\' && piece.size() > 1 ? piece.size() : 1;
}

}  // namespace

std::string printable_name(std::string_view name) {
  // Most names are printable ASCII with no space at either end, which no
  // escape changes: a run declares thousands of them before main.
  const auto plain = [](char c) { return c >= 0x20 && c < 0x7f; };
  if (!name.empty() && name.front() != ' ' && name.back() != ' ' &&
      std::all_of(name.begin(), name.end(), plain)) {
    return std::string(name);
  }
  std::string out;
  for (const std::string& piece : pieces(name)) out += piece;
  return out;
}

std::string row_label(std::string_view label, std::size_t row) {
  const std::string number = "#" + std::to_string(row);
  if (label.empty()) return number;
  std::string out;
  std::size_t count = 0;
  for (const std::string& piece : pieces(label)) {
    count += characters(piece);
    // Tested before the piece is added, so an overlong escape is left out whole. Forty letters
    // pass unchanged; with 41 in row 3, the first 40 are kept, followed by "...#3".
    if (count > kMaxLabelCharacters) return out + "..." + number;
    out += piece;
  }
  return out;
}

}  // namespace cli_parse::harness
