#include "cli/commands.hpp"

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "cli/live_commands.hpp"
#include "variant_table.hpp"

namespace cli {
namespace {

// Assignment as destruction and move construction. Every alternative moves
// without throwing, so nothing is lost; the variant's own assignments,
// expanded for each alternative, took most of this file's build time.
template <class Variant>
void replace(Variant& target, Variant&& source) noexcept {
  static_assert(std::is_nothrow_move_constructible_v<Variant>);
  std::destroy_at(&target);
  std::construct_at(&target, std::move(source));
}

}  // namespace

Commands::Commands() = default;
Commands::Commands(const Commands& other) = default;
Commands::Commands(Commands&& other) noexcept = default;
Commands& Commands::operator=(const Commands& other) {
  if (this != &other) replace(value_, Variant(other.value_));
  return *this;
}
Commands& Commands::operator=(Commands&& other) noexcept {
  if (this != &other) replace(value_, std::move(other.value_));
  return *this;
}
Commands::~Commands() = default;
bool operator==(const Commands& a, const Commands& b) noexcept {
  return a.value_ == b.value_;
}

LiveCommands::LiveCommands() = default;
LiveCommands::LiveCommands(const LiveCommands& other) = default;
LiveCommands::LiveCommands(LiveCommands&& other) noexcept = default;
LiveCommands& LiveCommands::operator=(const LiveCommands& other) {
  if (this != &other) replace(value_, Variant(other.value_));
  return *this;
}
LiveCommands& LiveCommands::operator=(LiveCommands&& other) noexcept {
  if (this != &other) replace(value_, std::move(other.value_));
  return *this;
}
LiveCommands::~LiveCommands() = default;
bool operator==(const LiveCommands& a, const LiveCommands& b) noexcept {
  return a.value_ == b.value_;
}

std::string_view Commands::name() const noexcept {
  return detail::VariantTable<Variant>::names[value_.index()];
}

std::string_view Commands::subcommand_name() const noexcept {
  return detail::VariantTable<Variant>::subcommands[value_.index()];
}

std::string_view LiveCommands::name() const noexcept {
  return detail::VariantTable<Variant>::names[value_.index()];
}

std::string_view LiveCommands::subcommand_name() const noexcept {
  return detail::VariantTable<Variant>::subcommands[value_.index()];
}

}  // namespace cli
