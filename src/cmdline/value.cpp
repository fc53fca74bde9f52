#include "value.hpp"

#include <limits>

#include "text/decimal.hpp"

namespace cmdline::detail {

std::uint64_t max_of(ValueType type) noexcept {
  return type == ValueType::U32 ? std::numeric_limits<std::uint32_t>::max()
                                : std::numeric_limits<std::uint64_t>::max();
}

bool parse_unsigned(std::string_view word, std::uint64_t max, std::uint64_t& out,
                    std::string& reason) {
  switch (text::read_decimal(word, out, max)) {
    case text::DecimalError::None:
      return true;
    case text::DecimalError::Empty:
      reason = "expected a decimal number, found nothing";
      return false;
    case text::DecimalError::InvalidDigit:
      reason = "expected a decimal number, found a character that is not a digit";
      return false;
    case text::DecimalError::TooLarge:
      break;
  }
  reason = "number is larger than " + std::to_string(max);
  return false;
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
