// Debug escaping of text: the quoted, one-line form.
#include "cli_parse/text/escape.hpp"

#include <cstddef>

#include "cli_parse/text/utf8.hpp"

namespace cli_parse::text {
namespace {

constexpr char kLowerHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

// ASCII that stands for itself; checked before any table lookup because it is
// most of what gets quoted.
bool is_plain_ascii(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"';
}

// The two-character escapes; nullptr for characters without one.
const char* short_escape(unsigned char byte) {
  switch (byte) {
    case '\0':
      return "\\0";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\\':
      return "\\\\";
    case '"':
      return "\\\"";
    default:
      return nullptr;
  }
}

}  // namespace

void write_code_point_escape(std::string& out, char32_t c) {
  char digits[8];
  int count = 0;
  do {
    digits[count++] = kLowerHex[c & 0xF];
    c >>= 4;
  } while (c != 0);
  out += "\\u{";
  while (count > 0) out += digits[--count];
  out += '}';
}

void write_byte_escape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kUpperHex[byte >> 4];
  out += kUpperHex[byte & 0xF];
}

void write_quoted(std::string& out, std::string_view s) {
  out.reserve(out.size() + s.size() + 2);
  out += '"';
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t end = i;
    while (end < s.size() && is_plain_ascii(static_cast<unsigned char>(s[end]))) ++end;
    out.append(s.substr(i, end - i));
    i = end;
    if (i == s.size()) break;

    const auto byte = static_cast<unsigned char>(s[i]);
    if (byte < 0x80) {
      // Here it is one of the short escapes, another control character or DEL.
      if (const char* escape = short_escape(byte)) {
        out += escape;
      } else {
        write_code_point_escape(out, byte);
      }
      ++i;
      continue;
    }
    const Decoded d = decode_utf8(s.substr(i));
    if (d.length == 0) {
      // Only this byte is given up on: the next one may start a valid sequence.
      write_byte_escape(out, byte);
      ++i;
    } else {
      if (is_grapheme_extend(d.code_point) || !is_printable(d.code_point)) {
        write_code_point_escape(out, d.code_point);
      } else {
        out.append(s.substr(i, d.length));
      }
      i += d.length;
    }
  }
  out += '"';
}

std::string quoted(std::string_view s) {
  std::string out;
  write_quoted(out, s);
  return out;
}

bool is_control(char32_t c) noexcept {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void write_visible(std::string& out, std::string_view s, Breaks breaks) {
  out.reserve(out.size() + s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    // Printable ASCII, most of any text, goes out a run at a time.
    std::size_t end = i;
    while (end < s.size() && static_cast<unsigned char>(s[end]) >= 0x20 &&
           static_cast<unsigned char>(s[end]) < 0x7f) {
      ++end;
    }
    if (end > i) {
      out.append(s.substr(i, end - i));
      i = end;
      continue;
    }
    const Decoded d = decode_utf8(s.substr(i));
    if (d.length == 0) {
      write_byte_escape(out, static_cast<unsigned char>(s[i]));
      ++i;
      continue;
    }
    const bool kept = breaks == Breaks::Keep && (d.code_point == '\t' || d.code_point == '\n');
    if (is_control(d.code_point) && !kept) {
      write_code_point_escape(out, d.code_point);
    } else {
      out.append(s.substr(i, d.length));
    }
    i += d.length;
  }
}

std::string visible(std::string_view s, Breaks breaks) {
  std::string out;
  write_visible(out, s, breaks);
  return out;
}

bool holds_control(std::string_view s) noexcept {
  bool found = false;
  for_each_code_point(s, [&found](char32_t c) { found = found || is_control(c); });
  return found;
}

std::string shown(std::string_view word) {
  return is_valid_utf8(word) && !holds_control(word) ? std::string(word) : quoted(word);
}

}  // namespace cli_parse::text
