#include "value.hpp"

#include <limits>

namespace cmdline::detail {

std::uint64_t max_of(ValueType type) noexcept {
  switch (type) {
    case ValueType::U32:
      return std::numeric_limits<std::uint32_t>::max();
    case ValueType::Bool:
      return 1;
    default:
      return std::numeric_limits<std::uint64_t>::max();
  }
}

bool parse_unsigned(std::string_view word, std::uint64_t max, std::uint64_t& out,
                    std::string& reason) {
  if (word.empty()) {
    reason = "expected a decimal number, found nothing";
    return false;
  }
  for (char c : word) {
    if (c < '0' || c > '9') {
      reason = "expected a decimal number, found a character that is not a digit";
      return false;
    }
  }
  std::uint64_t value = 0;
  for (char c : word) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) {
      reason = "number is larger than " + std::to_string(max);
      return false;
    }
    value = value * 10 + digit;
  }
  out = value;
  return true;
}

bool parse_bool(std::string_view word, bool& out, std::string& reason) {
  if (word == "true") {
    out = true;
    return true;
  }
  if (word == "false") {
    out = false;
    return true;
  }
  reason = "expected 'true' or 'false'";
  return false;
}

std::string_view type_name(ValueType type) noexcept {
  switch (type) {
    case ValueType::Text:
      return "text";
    case ValueType::Path:
      return "path";
    case ValueType::Bool:
      return "bool";
    case ValueType::U32:
      return "u32";
    case ValueType::U64:
      return "u64";
  }
  return "unknown";
}

}  // namespace cmdline::detail
