// The value notation: floating-point numbers in their shortest form that reads back.
#include "cli_parse/text/debug.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace cli_parse::text {
namespace {

template <class T>
void write_shortest(std::string& out, T value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // 64 characters hold the shortest form of any long double.
  const std::string_view digits(buffer, error == std::errc() ? end - buffer : 0);
  out += digits;
  if (std::isfinite(value) && digits.find_first_of(".e") == std::string_view::npos) out += ".0";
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

}  // namespace cli_parse::text
