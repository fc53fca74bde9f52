#include "cli/commands.hpp"

#include <string_view>

#include "cli/live_commands.hpp"
#include "variant_table.hpp"

namespace cli {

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
