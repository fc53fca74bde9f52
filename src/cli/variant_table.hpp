#pragma once
// Compile-time tables over the alternatives of a parse-result union.

#include <array>
#include <cstddef>
#include <string_view>
#include <variant>

namespace cli::detail {

template <class Variant>
struct VariantTable;

template <class... Vs>
struct VariantTable<std::variant<Vs...>> {
  static constexpr std::array<std::string_view, sizeof...(Vs)> names{Vs::name...};
  static constexpr std::array<std::string_view, sizeof...(Vs)> subcommands{Vs::subcommand...};
};

}  // namespace cli::detail
