#pragma once
// The field table every parse-result variant carries. A variant is a plain
// struct with
//
//   static constexpr std::string_view name = "Send";        // variant name
//   static constexpr std::string_view subcommand = "send";  // grammar name
//   static constexpr void fields(auto&& visit) {    // field table
//     visit(field("target", &Send::target));
//     ...
//   }
//
// and that one table, in declaration order, drives rendering, equality,
// extraction, the grammar's argument ids and groups, and the consistency
// checks between records and the command tree.
// Every data member is in the table (checked where the unions are defined).
// The table is a function that hands each field to a visitor, rather than a
// tuple of fields: it costs nothing to declare, only where it is read.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "cli_parse/text/debug.hpp"

namespace cli_parse::cli {

// One field of a record: its name (also the argument id of the grammar) and
// where it lives.
template <class Owner, class T>
struct Field {
  using value_type = T;
  std::string_view name;
  T Owner::*member;
};

template <class Owner, class T>
constexpr Field<Owner, T> field(std::string_view name, T Owner::*member) noexcept {
  return {name, member};
}

namespace detail {
struct FieldCounter {
  std::size_t count = 0;
  template <class F>
  constexpr void operator()(const F&) noexcept {
    ++count;
  }
};
}  // namespace detail

// A parse-result variant: a name, a subcommand name and a field table.
template <class R>
concept Record = requires(detail::FieldCounter& counter) {
  { R::name } -> std::convertible_to<std::string_view>;
  { R::subcommand } -> std::convertible_to<std::string_view>;
  R::fields(counter);
};

// T, without cv and reference, is one of the alternatives of Variant.
template <class T, class Variant>
inline constexpr bool is_alternative_v = false;
template <class T, class... Vs>
inline constexpr bool is_alternative_v<T, std::variant<Vs...>> =
    (std::is_same_v<std::remove_cvref_t<T>, Vs> || ...);
template <class T, class Variant>
concept AlternativeOf = is_alternative_v<T, Variant>;

// Number of fields of a record; 0 for a unit variant.
template <Record R>
inline constexpr std::size_t field_count = [] {
  detail::FieldCounter counter;
  R::fields(counter);
  return counter.count;
}();

// Same record, every field of the table equal. Records compare through their
// table rather than a defaulted operator each: declaring a defaulted
// comparison per record cost every including file a noticeable part of its build.
template <Record R>
bool operator==(const R& a, const R& b) {
  bool equal = true;
  R::fields([&](const auto& f) { equal = equal && a.*(f.member) == b.*(f.member); });
  return equal;
}

// Appends "Name" (unit variant) or "Name { field: value, ... }" to `out`,
// values in the notation of text::Debug.
template <Record R>
void write_record(std::string& out, const R& record) {
  out += R::name;
  if constexpr (field_count<R> != 0) {
    out += " { ";
    std::size_t index = 0;
    R::fields([&](const auto& f) {
      if (index++ != 0) out += ", ";
      out += f.name;
      out += ": ";
      text::write_debug(out, record.*(f.member));
    });
    out += " }";
  }
}

}  // namespace cli_parse::cli

// Every record renders as write_record shows it, also on its own.
template <cli_parse::cli::Record R>
struct cli_parse::text::Debug<R> {
  static void write(std::string& out, const R& record) { cli_parse::cli::write_record(out, record); }
};
