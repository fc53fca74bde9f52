// The records' operations, defined once per union, and the check that each table lists every field.
#include "cli_parse/cli/commands.hpp"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "cli_parse/cli/live_commands.hpp"
#include "cli_parse/cli/record_union.hpp"

namespace cli_parse::cli {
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

// The variant's operations, instantiated here only.
template <class... Rs>
RecordUnion<std::variant<Rs...>>::RecordUnion() = default;
template <class... Rs>
RecordUnion<std::variant<Rs...>>::RecordUnion(const RecordUnion&) = default;
template <class... Rs>
RecordUnion<std::variant<Rs...>>::RecordUnion(RecordUnion&&) noexcept = default;
template <class... Rs>
RecordUnion<std::variant<Rs...>>::~RecordUnion() = default;

// Assignment as destruction and move construction, which no record can
// throw. The variant's own assignments expand a destruction of every
// alternative inside the entry of each, half again this file's build time.
template <class... Rs>
RecordUnion<std::variant<Rs...>>& RecordUnion<std::variant<Rs...>>::operator=(
    RecordUnion&& other) noexcept {
  static_assert(std::is_nothrow_move_constructible_v<std::variant<Rs...>>);
  if (this != &other) {
    std::destroy_at(&record_);
    std::construct_at(&record_, std::move(other.record_));
  }
  return *this;
}

// A copy that throws leaves this value as it was.
template <class... Rs>
RecordUnion<std::variant<Rs...>>& RecordUnion<std::variant<Rs...>>::operator=(
    const RecordUnion& other) {
  return *this = RecordUnion(other);
}

template <class... Rs>
bool RecordUnion<std::variant<Rs...>>::operator==(const RecordUnion& other) const noexcept {
  return record_ == other.record_;
}

template class RecordUnion<CommandRecords::Variant>;
template class RecordUnion<LiveCommandRecords::Variant>;

}  // namespace cli_parse::cli
