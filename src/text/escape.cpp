#include "text/escape.hpp"

#include <cstddef>

namespace text {
namespace {

constexpr char kLowerHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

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

struct Decoded {
  char32_t code_point;
  std::size_t length;  // 0: the bytes are not well-formed UTF-8
};

// Decodes the multi-byte sequence at the start of `s`. Only shortest forms of
// scalar values are accepted, so overlong forms, surrogates, values above
// U+10FFFF and truncated sequences all come back with length 0.
Decoded decode_multibyte(std::string_view s) noexcept {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t length = 0;
  char32_t c = 0;
  // Bounds of the second byte; later ones are always 0x80..0xBF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return {0, 0};
  }
  if (s.size() < length) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if (byte < low || byte > high) return {0, 0};
    low = 0x80;
    high = 0xBF;
    c = (c << 6) | (byte & 0x3F);
  }
  return {c, length};
}

}  // namespace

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
    const Decoded d = decode_multibyte(s.substr(i));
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

}  // namespace text
