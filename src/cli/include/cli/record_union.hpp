#pragma once
// RecordUnion: a tagged union of records (record.hpp) as a value: the held
// record, its ordinal (its index in declaration order), its names, access by
// type and equality. Commands and LiveCommands are the two unions.
//
// Construction, copying, moving, destruction and comparison are defined once
// per union in the grammar library (explicit instantiations): inline, each
// including file would expand every one of them over every alternative.

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "cli/record.hpp"

namespace cli {

template <class Variant>
class RecordUnion {
 public:
  static constexpr std::size_t variant_count = std::variant_size_v<Variant>;

  // Holds a default-constructed first alternative.
  RecordUnion();
  RecordUnion(const RecordUnion& other);
  RecordUnion(RecordUnion&& other) noexcept;
  RecordUnion& operator=(const RecordUnion& other);
  RecordUnion& operator=(RecordUnion&& other) noexcept;
  ~RecordUnion();

  // Holds `value`; V is one of the alternatives.
  template <AlternativeOf<Variant> V>
  RecordUnion(V&& value)  // NOLINT(google-explicit-constructor): a record is a union value
      : value_(std::in_place_type<std::remove_cvref_t<V>>, std::forward<V>(value)) {}

  // The ordinal of the held record.
  std::size_t index() const noexcept { return value_.index(); }
  // The variant name ("CleanupSession") and subcommand name ("cleanup-session")
  // of the held record.
  std::string_view name() const noexcept;
  std::string_view subcommand_name() const noexcept;

  template <class V>
  bool holds() const noexcept {
    return std::holds_alternative<V>(value_);
  }
  // The held V, or null when another record is held.
  template <class V>
  const V* get_if() const noexcept {
    return std::get_if<V>(&value_);
  }
  template <class V>
  V* get_if() noexcept {
    return std::get_if<V>(&value_);
  }
  const Variant& variant() const& noexcept { return value_; }
  Variant& variant() & noexcept { return value_; }
  Variant&& variant() && noexcept { return std::move(value_); }

  // Same record, every field equal.
  bool operator==(const RecordUnion& other) const noexcept;

 private:
  Variant value_;
};

}  // namespace cli
