#pragma once
// Conversion and checking of one value word by its declared type.

#include <cstdint>
#include <string>
#include <string_view>

#include "cmdline/arg.hpp"

namespace cmdline::detail {

// The largest value of an unsigned type, for range checks.
std::uint64_t max_of(ValueType type) noexcept;

// Parses a decimal unsigned number no larger than `max`: digits only (no
// sign, no spaces, not empty). On failure returns false and sets `reason`.
bool parse_unsigned(std::string_view word, std::uint64_t max, std::uint64_t& out,
                    std::string& reason);

// "true" or "false".
bool parse_bool(std::string_view word, bool& out, std::string& reason);

std::string_view type_name(ValueType type) noexcept;

}  // namespace cmdline::detail
