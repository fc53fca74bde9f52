// Reading the values of options and settings, and why one cannot be read.
#include "options/values.hpp"

#include <cstdint>
#include <limits>

namespace cli_parse::harness {

// Turns the text of options and settings into numbers, time limits and threshold pairs, or into
// words saying why it cannot. The readers hand their digits to text::read_decimal, and where a
// reason is reported, decimal_reason puts its DecimalError into words. A result reaches the caller
// only after the whole text has been accepted. bad_setting wraps such a reason in an OptionsError.
std::string_view decimal_reason(text::DecimalError why) {
  switch (why) {
    case text::DecimalError::Empty:
      return "cannot parse integer from empty string";
    case text::DecimalError::InvalidDigit:
      return "invalid digit found in string";
    case text::DecimalError::TooLarge:
    // None shares the wording of TooLarge: the callers here ask for a reason only after a failure.
    case text::DecimalError::None:
      break;
  }
  return "number too large to fit in target type";
}

std::optional<std::string_view> read_seconds(std::string_view text,
                                             std::chrono::milliseconds& out) {
  constexpr std::uint64_t kMaxSeconds = 1'000'000'000;
  const std::size_t point = text.find('.');
  // Without a point, `point` is npos and substr takes the whole text.
  const std::string_view whole_text = text.substr(0, point);
  // ".5" is refused here; an empty text has no point and goes on to read_decimal.
  if (point != std::string_view::npos && whole_text.empty()) return "invalid digit found in string";
  std::uint64_t whole = 0;
  if (const auto why = text::read_decimal(whole_text, whole, kMaxSeconds);
      why != text::DecimalError::None) {
    return decimal_reason(why);
  }
  std::uint64_t thousandths = 0;
  if (point != std::string_view::npos) {
    const std::string_view fraction = text.substr(point + 1);
    // Checked before reading, so the fraction stays at 999 or less.
    if (fraction.size() > 3) return "more than 3 decimals";
    if (fraction.empty() || text::read_decimal(fraction, thousandths) != text::DecimalError::None) {
      return "invalid digit found in string";
    }
    // Scales by the digits written, leading zeros included: "1.25" reads 25, then 250, giving 1250
    // ms; "1.05" reads 5, then 50, giving 1050 ms.
    for (std::size_t i = fraction.size(); i < 3; ++i) thousandths *= 10;
  }
  out = std::chrono::milliseconds(whole * 1000 + thousandths);
  return std::nullopt;
}

std::variant<TimeThreshold, std::string> read_threshold(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::string("no comma between the two times");
  // Milliseconds are counted in a signed type: keep the value within it.
  using Rep = std::chrono::milliseconds::rep;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<Rep>::max());
  std::chrono::milliseconds times[2];
  // The split is at the first comma, so "1,2,3" leaves "2,3" as the critical time.
  const std::string_view parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
  for (int i = 0; i < 2; ++i) {
    std::uint64_t ms = 0;
    if (const auto why = text::read_decimal(parts[i], ms, kMax); why != text::DecimalError::None) {
      return std::string(i == 0 ? "warning time: " : "critical time: ") +
             std::string(decimal_reason(why));
    }
    times[i] = std::chrono::milliseconds(static_cast<Rep>(ms));
  }
  // Equal times pass.
  if (times[0] > times[1]) return std::string("warning time exceeds critical time");
  return TimeThreshold{times[0], times[1]};
}

bool read_retries(std::string_view text, std::uint64_t& out) {
  // Read into a local, so that a failed read cannot touch `out`.
  std::uint64_t count = 0;
  if (text::read_decimal(text, count, kMaxRetries) != text::DecimalError::None) return false;
  out = count;
  return true;
}

OptionsError bad_setting(std::string_view name, std::string_view expected, std::string_view text,
                         std::string_view why) {
  std::string message =
      std::string(name) + " must be " + std::string(expected) + " (was '" + std::string(text) + "'";
  if (!why.empty()) message += ", error: " + std::string(why);
  return error(message + ")");
}

}  // namespace cli_parse::harness
