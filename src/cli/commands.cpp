#include "cli/commands.hpp"

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "cli/live_commands.hpp"
#include "cli/record_union.hpp"
#include "variant_table.hpp"

namespace cli {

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
