// The value notation: floating-point numbers in their shortest form that reads back.
#include "cli_parse/text/debug.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <system_error>

#include "cli_parse/text/utf8.hpp"

namespace cli_parse::text {
namespace {

// Without a precision argument, std::to_chars yields the fewest digits that read back as the same
// T, so each overload keeps its own type: 0.1f gives "0.1", not the digits of its double value.
template <class T>
void write_shortest(std::string& out, T value) {
  // Tested first because to_chars would write "nan" or "-nan", depending on the sign bit.
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // 64 characters hold the shortest form of any long double.
  const std::string_view digits(buffer, error == std::errc() ? end - buffer : 0);
  out += digits;
  // 1.0 comes back as "1" and becomes "1.0"; "1e-10" has an 'e' and stays. Without the isfinite
  // test, "inf" would turn into "inf.0".
  if (std::isfinite(value) && digits.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// `quoted` (a text between double quotes) between single quotes instead.
void write_requoted(std::string& out, const std::string& quoted) {
  out += '\'';
  // `quoted` must still have both its quotes, or size() - 2 would wrap around.
  out.append(quoted, 1, quoted.size() - 2);
  out += '\'';
}

}  // namespace

void write_float(std::string& out, double value) {
  write_shortest(out, value);
}
void write_float(std::string& out, float value) {
  write_shortest(out, value);
}
void write_float(std::string& out, long double value) {
  write_shortest(out, value);
}

void write_character(std::string& out, char c) {
  // A byte of 0x80 or more is never well-formed UTF-8 alone, so it comes out as \xHH.
  write_requoted(out, quoted(std::string_view(&c, 1)));
}

void write_character(std::string& out, char32_t c) {
  // Surrogates and values past U+10FFFF have no UTF-8 form for append_utf8 to write, so they are
  // escaped directly.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    out += '\'';
    write_code_point_escape(out, c);
    out += '\'';
    return;
  }
  std::string encoded;
  append_utf8(encoded, c);
  write_requoted(out, quoted(encoded));
}

void write_address(std::string& out, const volatile void* address) {
  // Two hex digits per byte fit the largest address, so the conversion cannot run out of room.
  char digits[2 * sizeof(std::uintptr_t)];
  const auto [end, ec] =
      std::to_chars(digits, digits + sizeof digits, reinterpret_cast<std::uintptr_t>(address), 16);
  out += "0x";
  out.append(digits, end);
}

void write_streamed(std::string& out, void (*put)(std::ostream&, const void*), const void* value) {
  std::ostringstream stream;
  put(stream, value);
  // Escaping waits for the whole text, so a UTF-8 sequence that `put` writes in pieces is still
  // decoded as one character.
  write_visible(out, stream.str(), Breaks::Keep);
}

}  // namespace cli_parse::text
