#pragma once
// Reading and checking one value word by its argument: the type, then the
// range, the kind of path and the program's own check. The matcher stores
// what it reads; the tree check and the readers of a tree say the same.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/arg.hpp"

namespace cli_parse::cmdline::detail {

// The largest value of an unsigned type, for range checks.
std::uint64_t max_of(ValueType type) noexcept;

// Parses a decimal unsigned number no larger than `max`: digits only (no
// sign, no spaces, not empty). On failure returns false and sets `reason`.
bool parse_unsigned(std::string_view word, std::uint64_t max, std::uint64_t& out,
                    std::string& reason);

// "true" or "false".
bool parse_bool(std::string_view word, bool& out, std::string& reason);

std::string_view type_name(ValueType type) noexcept;

// The type an argument's values are stored and read as: a bool for a
// set-true flag and a u64 for a count, whatever value type they declare.
constexpr ValueType stored_type(const Arg& arg) noexcept {
  switch (arg.action()) {
    case Action::SetTrue:
      return ValueType::Bool;
    case Action::Count:
      return ValueType::U64;
    case Action::Set:
    case Action::Append:
      break;
  }
  return arg.value_type();
}

// Whether values of the type are stored as texts in the matches (the others
// as numbers).
constexpr bool is_text(ValueType type) noexcept {
  return type == ValueType::Text || type == ValueType::Path;
}

// Whether values of the type are numbers, which a range may bound.
constexpr bool is_number(ValueType type) noexcept {
  switch (type) {
    case ValueType::U32:
    case ValueType::U64:
    case ValueType::I32:
    case ValueType::I64:
    case ValueType::F64:
      return true;
    case ValueType::Text:
    case ValueType::Path:
    case ValueType::Bool:
    case ValueType::Choice:
      break;
  }
  return false;
}

// Whether the type reads numbers below zero, so that an option of it takes a
// next word such as "-90".
constexpr bool takes_negative(ValueType type) noexcept {
  return type == ValueType::I32 || type == ValueType::I64 || type == ValueType::F64;
}

// The kind of check of the program's own that values of the type are given
// to (None for Bool, which takes none).
ValueCheck::Kind check_kind_for(ValueType type) noexcept;

// What was wrong with a refused value.
struct Refusal {
  bool invalid_utf8 = false;  // a Text value that is not UTF-8; nothing else is set
  std::string reason;
  std::vector<std::string> valid;      // a Choice: every word allowed
  std::vector<std::string> suggested;  // and those near the one given
};

// Reads `word` as a value of `arg` and checks it (whether a path exists
// only when `ask_file_system`). Accepted: nullopt, and `number` holds the
// stored form of a type other than Text and Path (the bits of a signed
// number or a double, 0 or 1, a choice's position).
std::optional<Refusal> read_value(const Arg& arg, std::string_view word, std::uint64_t& number,
                                  bool ask_file_system = true);

// A number as help and messages show it: the shortest form that reads back
// the same ("256", "0.5", "-360").
std::string number_text(double value);

// "1 to 10000", "more than 0 and at most 10", "at least 1"; empty when the
// range sets no end.
std::string range_text(const NumberRange& range);

}  // namespace cli_parse::cmdline::detail
