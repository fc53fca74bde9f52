#pragma once
// The one reading of a decimal number that every layer shares: the parser's
// number values, the harness's options and the environment settings it reads.
// Each caller words the failure its own way; the rules are the same for all.

#include <charconv>
#include <concepts>
#include <limits>
#include <string_view>
#include <system_error>

namespace cli_parse::text {

enum class DecimalError {
  None,
  Empty,         // no characters at all
  InvalidDigit,  // a character other than 0-9 (a sign or a space included)
  TooLarge,      // above the largest value allowed
};

// Reads `digits` as an unsigned decimal number no larger than `max` into
// `out`: ASCII digits only, leading zeros allowed. On failure `out` is left
// unchanged and the error says why; an empty text is Empty even though it
// holds no invalid digit.
template <std::unsigned_integral T>
constexpr DecimalError read_decimal(std::string_view digits, T& out,
                                    T max = std::numeric_limits<T>::max()) noexcept {
  if (digits.empty()) return DecimalError::Empty;
  for (const char c : digits) {
    if (c < '0' || c > '9') return DecimalError::InvalidDigit;
  }
  T value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range || end != digits.data() + digits.size() || value > max) {
    return DecimalError::TooLarge;
  }
  out = value;
  return DecimalError::None;
}

}  // namespace cli_parse::text
