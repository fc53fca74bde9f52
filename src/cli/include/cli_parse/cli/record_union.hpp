#pragma once
// RecordUnion: a std::variant of records (record.hpp) as a value: the held
// record, its ordinal (its index in declaration order), its names, access by
// type and equality. Commands and LiveCommands are the two unions.
//
// Copying, moving, destroying and comparing are declared here and defined
// once per union in commands.cpp (explicit instantiations): expanded over every
// alternative, the variant's operations are a large part of a translation
// unit's build, so the files that include this header do not pay for them.

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "cli_parse/cli/record.hpp"

namespace cli_parse::cli {

template <class Variant>
class RecordUnion;

template <class... Rs>
class RecordUnion<std::variant<Rs...>> {
 public:
  static constexpr std::size_t variant_count = sizeof...(Rs);
  // The variant names ("CleanupSession") and subcommand names
  // ("cleanup-session") of the alternatives, by ordinal.
  static constexpr std::array<std::string_view, variant_count> names{Rs::name...};
  static constexpr std::array<std::string_view, variant_count> subcommand_names{Rs::subcommand...};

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
      : record_(std::in_place_type<std::remove_cvref_t<V>>, std::forward<V>(value)) {}

  // The ordinal of the held record.
  std::size_t index() const noexcept { return record_.index(); }
  // The variant name and subcommand name of the held record.
  std::string_view name() const noexcept { return names[index()]; }
  std::string_view subcommand_name() const noexcept { return subcommand_names[index()]; }

  template <AlternativeOf<std::variant<Rs...>> V>
  bool holds() const noexcept {
    return std::holds_alternative<V>(record_);
  }
  // The held V, or null when another record is held.
  template <AlternativeOf<std::variant<Rs...>> V>
  const V* get_if() const noexcept {
    return std::get_if<V>(&record_);
  }
  template <AlternativeOf<std::variant<Rs...>> V>
  V* get_if() noexcept {
    return std::get_if<V>(&record_);
  }

  // Calls f with the held record and returns what it returns.
  template <class Visit>
  decltype(auto) visit(Visit&& f) const {
    return std::visit(std::forward<Visit>(f), record_);
  }

  // Same record, every field equal.
  bool operator==(const RecordUnion& other) const noexcept;

 private:
  std::variant<Rs...> record_;
};

}  // namespace cli_parse::cli
