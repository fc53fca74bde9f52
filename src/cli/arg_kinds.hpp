#pragma once
// The argument kinds the grammar uses, each declared for one field of a
// record: `positional<&Send::target>()`. The field gives the argument its id
// (the field's name in its record's table), its value name (the id in upper
// case), its long name (the id with hyphens for underscores) and its value
// type, so a declaration names only its kind and what sets it apart
// (required, default, help).

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cli_parse/cli/record.hpp"
#include "cli_parse/cmdline/arg.hpp"
#include "cli_parse/cmdline/command.hpp"

namespace cli_parse::cli::detail {

template <class M>
struct MemberPointer;
template <class R, class T>
struct MemberPointer<T R::*> {
  using record = R;
  using type = T;
};

// The name the table of its record gives to the member M.
template <auto M>
consteval std::string_view field_name() {
  using R = typename MemberPointer<decltype(M)>::record;
  std::string_view name;
  R::fields([&name](const auto& f) {
    if constexpr (std::is_same_v<decltype(f.member), decltype(M)>) {
      if (f.member == M) name = f.name;
    }
  });
  return name;
}

// The field name of M with every character mapped, in storage that lives as
// long as the program, since the tree only views its texts.
template <auto M, char (*map)(char)>
inline constexpr auto mapped_name = [] {
  constexpr std::string_view name = field_name<M>();
  static_assert(!name.empty(), "the member is missing from its record's field table");
  std::array<char, name.size()> out{};
  for (std::size_t i = 0; i < name.size(); ++i) out[i] = map(name[i]);
  return out;
}();

constexpr char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char hyphen(char c) {
  return c == '_' ? '-' : c;
}

template <auto M, char (*map)(char)>
constexpr std::string_view name_of() noexcept {
  return {mapped_name<M, map>.data(), mapped_name<M, map>.size()};
}

// The value type of a field of type T: an optional or a list takes the type
// of its element.
template <class T>
inline constexpr cmdline::ValueType value_type_of = cmdline::ValueType::Text;
template <>
inline constexpr cmdline::ValueType value_type_of<bool> = cmdline::ValueType::Bool;
template <>
inline constexpr cmdline::ValueType value_type_of<std::uint32_t> = cmdline::ValueType::U32;
template <>
inline constexpr cmdline::ValueType value_type_of<std::uint64_t> = cmdline::ValueType::U64;
template <>
inline constexpr cmdline::ValueType value_type_of<std::filesystem::path> = cmdline::ValueType::Path;
template <class T>
inline constexpr cmdline::ValueType value_type_of<std::optional<T>> = value_type_of<T>;
template <class T>
inline constexpr cmdline::ValueType value_type_of<std::vector<T>> = value_type_of<T>;

// The argument of field M: its id, value name and value type, stored once.
template <auto M>
constexpr cmdline::Arg field_arg() noexcept {
  using T = typename MemberPointer<decltype(M)>::type;
  return cmdline::Arg(field_name<M>())
      .value_name(name_of<M, upper>())
      .value_type(value_type_of<T>)
      .action(cmdline::Action::Set);
}

// A positional that takes one value.
template <auto M>
constexpr cmdline::Arg positional() noexcept {
  return field_arg<M>();
}

// `--long-name VALUE`, one value.
template <auto M>
constexpr cmdline::Arg option() noexcept {
  return field_arg<M>().long_name(name_of<M, hyphen>());
}

// `--long-name` without a value: true when given, false otherwise.
template <auto M>
constexpr cmdline::Arg flag() noexcept {
  static_assert(std::is_same_v<typename MemberPointer<decltype(M)>::type, bool>);
  return field_arg<M>().action(cmdline::Action::SetTrue).long_name(name_of<M, hyphen>());
}

// A last positional collecting one or more texts; from its first value on it
// takes every remaining word, hyphenated ones included.
template <auto M>
constexpr cmdline::Arg trailing_list() noexcept {
  static_assert(
      std::is_same_v<typename MemberPointer<decltype(M)>::type, std::vector<std::string>>);
  return field_arg<M>()
      .action(cmdline::Action::Append)
      .num_args(cmdline::ValueRange::at_least(1))
      .trailing_var_arg();
}

// The one group of record R's subcommand: named after R, every field of R a
// member, in order.
template <Record R>
cmdline::ArgGroup record_group() {
  cmdline::ArgGroup group = cmdline::ArgGroup(R::name).reserve(field_count<R>);
  R::fields([&group](const auto& f) { std::move(group).arg(f.name); });
  return std::move(group).multiple(true);
}

}  // namespace cli_parse::cli::detail
