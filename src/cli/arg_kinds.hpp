#pragma once
// The argument kinds the grammar uses, so that each declaration names its
// kind and then only what sets it apart (required, default, help).

#include <string_view>

#include "cmdline/arg.hpp"

namespace cli::detail {

// A positional that takes one value, stored once.
constexpr cmdline::Arg positional(std::string_view id, std::string_view value_name,
                                  cmdline::ValueType type) noexcept {
  return cmdline::Arg(id).value_name(value_name).value_type(type).action(cmdline::Action::Set);
}

// `--long_name VALUE`, one value, stored once.
constexpr cmdline::Arg option(std::string_view id, std::string_view value_name,
                              std::string_view long_name, cmdline::ValueType type) noexcept {
  return cmdline::Arg(id)
      .value_name(value_name)
      .value_type(type)
      .action(cmdline::Action::Set)
      .long_name(long_name);
}

// `--long_name` without a value: true when given, false otherwise.
constexpr cmdline::Arg flag(std::string_view id, std::string_view value_name,
                            std::string_view long_name) noexcept {
  return cmdline::Arg(id)
      .value_name(value_name)
      .value_type(cmdline::ValueType::Bool)
      .action(cmdline::Action::SetTrue)
      .long_name(long_name);
}

// A last positional collecting one or more texts; from its first value on it
// takes every remaining word, hyphenated ones included.
constexpr cmdline::Arg trailing_list(std::string_view id, std::string_view value_name) noexcept {
  return cmdline::Arg(id)
      .value_name(value_name)
      .value_type(cmdline::ValueType::Text)
      .action(cmdline::Action::Append)
      .num_args(cmdline::ValueRange::at_least(1))
      .trailing_var_arg();
}

}  // namespace cli::detail
