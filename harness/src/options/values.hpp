#pragma once
// How the values of options and settings are read, and the messages that
// say why one cannot be.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "options/options.hpp"
#include "cli_parse/text/decimal.hpp"

namespace cli_parse::harness {

inline OptionsError error(std::string message) {
  return OptionsError{std::move(message)};
}

// Why a number cannot be read, as the messages say it.
std::string_view decimal_reason(text::DecimalError why);

// A time limit: "5", "0.2", "1.25" seconds (at most three decimals, at most
// about 31 years, so that a deadline stays within the clock's range); why
// not, in the words of decimal_reason.
std::optional<std::string_view> read_seconds(std::string_view text, std::chrono::milliseconds& out);

// "<warn_ms>,<critical_ms>", the warning time not above the critical time;
// why not.
std::variant<TimeThreshold, std::string> read_threshold(std::string_view text);

// A count of retries, 0 to kMaxRetries, into `out`; false (and `out` as it
// was) when the text is none.
bool read_retries(std::string_view text, std::uint64_t& out);

// A setting whose text is not what it must be: "<name> must be <expected>
// (was '<text>'[, error: <why>])".
OptionsError bad_setting(std::string_view name, std::string_view expected, std::string_view text,
                         std::string_view why = {});

}  // namespace cli_parse::harness
