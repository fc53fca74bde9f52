#include "cli/commands.hpp"

#include <cstddef>
#include <memory>
#include <new>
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

// The value operations of one alternative R on the union's storage. The
// union picks the entry of its held record from a table of these.
template <class R>
void copy_record(void* to, const void* from) {
  ::new (to) R(*std::launder(static_cast<const R*>(from)));
}
template <class R>
void move_record(void* to, void* from) noexcept {
  static_assert(std::is_nothrow_move_constructible_v<R>);
  ::new (to) R(std::move(*std::launder(static_cast<R*>(from))));
}
template <class R>
void destroy_record(void* at) noexcept {
  std::destroy_at(std::launder(static_cast<R*>(at)));
}
template <class R>
bool equal_records(const void* a, const void* b) noexcept {
  return *std::launder(static_cast<const R*>(a)) == *std::launder(static_cast<const R*>(b));
}

template <class... Rs>
struct RecordOps {
  static constexpr void (*copy[])(void*, const void*) = {&copy_record<Rs>...};
  static constexpr void (*move[])(void*, void*) noexcept = {&move_record<Rs>...};
  static constexpr void (*destroy[])(void*) noexcept = {&destroy_record<Rs>...};
  static constexpr bool (*equal[])(const void*, const void*) noexcept = {&equal_records<Rs>...};
};

}  // namespace detail

template <class... Rs>
RecordUnion<std::variant<Rs...>>::RecordUnion() {
  ::new (static_cast<void*>(storage_)) std::variant_alternative_t<0, std::variant<Rs...>>();
}

template <class... Rs>
RecordUnion<std::variant<Rs...>>::RecordUnion(const RecordUnion& other) : index_(other.index_) {
  detail::RecordOps<Rs...>::copy[index_](storage_, other.storage_);
}

template <class... Rs>
RecordUnion<std::variant<Rs...>>::RecordUnion(RecordUnion&& other) noexcept : index_(other.index_) {
  detail::RecordOps<Rs...>::move[index_](storage_, other.storage_);
}

template <class... Rs>
RecordUnion<std::variant<Rs...>>::~RecordUnion() {
  detail::RecordOps<Rs...>::destroy[index_](storage_);
}

// Assignment as destruction and move construction: every alternative moves
// without throwing, so nothing is lost.
template <class... Rs>
RecordUnion<std::variant<Rs...>>& RecordUnion<std::variant<Rs...>>::operator=(
    RecordUnion&& other) noexcept {
  if (this != &other) {
    detail::RecordOps<Rs...>::destroy[index_](storage_);
    index_ = other.index_;
    detail::RecordOps<Rs...>::move[index_](storage_, other.storage_);
  }
  return *this;
}

template <class... Rs>
RecordUnion<std::variant<Rs...>>& RecordUnion<std::variant<Rs...>>::operator=(
    const RecordUnion& other) {
  if (this != &other) {
    RecordUnion copy(other);  // may throw, leaving this value as it was
    *this = std::move(copy);
  }
  return *this;
}

template <class... Rs>
bool RecordUnion<std::variant<Rs...>>::operator==(const RecordUnion& other) const noexcept {
  return index_ == other.index_ &&
         detail::RecordOps<Rs...>::equal[index_](storage_, other.storage_);
}

template <class... Rs>
std::string_view RecordUnion<std::variant<Rs...>>::name() const noexcept {
  return detail::VariantTable<std::variant<Rs...>>::names[index_];
}

template <class... Rs>
std::string_view RecordUnion<std::variant<Rs...>>::subcommand_name() const noexcept {
  return detail::VariantTable<std::variant<Rs...>>::subcommands[index_];
}

template class RecordUnion<CommandRecords::Variant>;
template class RecordUnion<LiveCommandRecords::Variant>;

}  // namespace cli
