#include "cli/commands.hpp"

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "cli/live_commands.hpp"
#include "cli/record_union.hpp"
#include "variant_table.hpp"

namespace cli {
namespace detail {

// Converts to any field type, so that brace-initialising a record with n of
// them compiles exactly when the record has at least n data members.
struct AnyField {
  template <class T>
  operator T() const;  // NOLINT(google-explicit-constructor): only named in unevaluated checks
};

template <class R, class... Given>
constexpr std::size_t member_count() {
  if constexpr (requires { R{Given{}..., AnyField{}}; }) {
    return member_count<R, Given..., AnyField>();
  } else {
    return sizeof...(Given);
  }
}

template <class... Rs>
constexpr bool tables_list_every_member(const std::variant<Rs...>*) {
  return ((member_count<Rs>() == field_count<Rs>)&&...);
}

// Equality, rendering and extraction read only the field tables: a member
// left out of its table would be silently ignored by all three.
static_assert(member_count<CommandRecords::Poll>() == 8 &&
              member_count<CommandRecords::Whoami>() == 0);
static_assert(tables_list_every_member(static_cast<const CommandRecords::Variant*>(nullptr)),
              "a record of Commands has a data member missing from its field table");
static_assert(tables_list_every_member(static_cast<const LiveCommandRecords::Variant*>(nullptr)),
              "a record of LiveCommands has a data member missing from its field table");

}  // namespace detail

template <class Variant>
RecordUnion<Variant>::RecordUnion() = default;

template <class Variant>
RecordUnion<Variant>::RecordUnion(const RecordUnion& other) = default;

template <class Variant>
RecordUnion<Variant>::RecordUnion(RecordUnion&& other) noexcept = default;

template <class Variant>
RecordUnion<Variant>::~RecordUnion() = default;

// Assignment as destruction and move construction. Every alternative moves
// without throwing, so nothing is lost; the variant's own assignments,
// expanded for each alternative, took most of this file's build time.
template <class Variant>
RecordUnion<Variant>& RecordUnion<Variant>::operator=(RecordUnion&& other) noexcept {
  static_assert(std::is_nothrow_move_constructible_v<Variant>);
  if (this != &other) {
    std::destroy_at(&value_);
    std::construct_at(&value_, std::move(other.value_));
  }
  return *this;
}

template <class Variant>
RecordUnion<Variant>& RecordUnion<Variant>::operator=(const RecordUnion& other) {
  if (this != &other) {
    RecordUnion copy(other);  // may throw, leaving this value as it was
    *this = std::move(copy);
  }
  return *this;
}

template <class Variant>
bool RecordUnion<Variant>::operator==(const RecordUnion& other) const noexcept {
  return value_ == other.value_;
}

template <class Variant>
std::string_view RecordUnion<Variant>::name() const noexcept {
  return detail::VariantTable<Variant>::names[value_.index()];
}

template <class Variant>
std::string_view RecordUnion<Variant>::subcommand_name() const noexcept {
  return detail::VariantTable<Variant>::subcommands[value_.index()];
}

template class RecordUnion<CommandRecords::Variant>;
template class RecordUnion<LiveCommandRecords::Variant>;

}  // namespace cli
