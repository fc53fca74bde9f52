#pragma once
// RecordUnion: a tagged union of records (record.hpp) as a value: the held
// record, its ordinal (its index in declaration order), its names, access by
// type and equality. Commands and LiveCommands are the two unions; the
// std::variant they name only lists the alternatives, in order.
//
// The union keeps its record in storage of its own and does its value
// operations through one small function per alternative (commands.cpp), not
// through std::variant: expanding the standard variant's copy, move,
// destruction and comparison over 28 alternatives took most of the grammar
// library's build time. Those operations are defined once per union in the
// grammar library (explicit instantiations).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "cli/record.hpp"

namespace cli {

template <class Variant>
class RecordUnion;

template <class... Rs>
class RecordUnion<std::variant<Rs...>> {
 public:
  static constexpr std::size_t variant_count = sizeof...(Rs);

  // Holds a default-constructed first alternative.
  RecordUnion();
  RecordUnion(const RecordUnion& other);
  RecordUnion(RecordUnion&& other) noexcept;
  RecordUnion& operator=(const RecordUnion& other);
  RecordUnion& operator=(RecordUnion&& other) noexcept;
  ~RecordUnion();

  // Holds `value`; V is one of the alternatives.
  template <AlternativeOf<std::variant<Rs...>> V>
  RecordUnion(V&& value)  // NOLINT(google-explicit-constructor): a record is a union value
      : index_(static_cast<std::uint8_t>(index_of<std::remove_cvref_t<V>>)) {
    ::new (static_cast<void*>(storage_)) std::remove_cvref_t<V>(std::forward<V>(value));
  }

  // The ordinal of the held record.
  std::size_t index() const noexcept { return index_; }
  // The variant name ("CleanupSession") and subcommand name ("cleanup-session")
  // of the held record.
  std::string_view name() const noexcept;
  std::string_view subcommand_name() const noexcept;

  template <AlternativeOf<std::variant<Rs...>> V>
  bool holds() const noexcept {
    return index_ == index_of<V>;
  }
  // The held V, or null when another record is held.
  template <AlternativeOf<std::variant<Rs...>> V>
  const V* get_if() const noexcept {
    return holds<V>() ? std::launder(reinterpret_cast<const V*>(storage_)) : nullptr;
  }
  template <AlternativeOf<std::variant<Rs...>> V>
  V* get_if() noexcept {
    return holds<V>() ? std::launder(reinterpret_cast<V*>(storage_)) : nullptr;
  }

  // Calls f with the held record.
  template <class Visit>
  void visit(Visit&& f) const {
    (void)((holds<Rs>() && (f(*get_if<Rs>()), true)) || ...);
  }

  // Same record, every field equal.
  bool operator==(const RecordUnion& other) const noexcept;

 private:
  // The ordinal of alternative V (V must be one of them).
  template <class V>
  static constexpr std::size_t index_of = [] {
    constexpr bool matches[] = {std::is_same_v<V, Rs>...};
    return static_cast<std::size_t>(std::find(std::begin(matches), std::end(matches), true) -
                                    std::begin(matches));
  }();
  static_assert(sizeof...(Rs) > 0 && sizeof...(Rs) < 256);

  alignas(Rs...) std::byte storage_[std::max({sizeof(Rs)...})];
  std::uint8_t index_ = 0;
};

}  // namespace cli
