#pragma once
// The members the parser and the help renderer provide on every command.
// They are not stored in the tree; matching and help treat them as declared
// last: -h/--help on every command, -V/--version where a version is set, and
// the `help` subcommand where a command has subcommands.

#include <string_view>

#include "cmdline/arg.hpp"

namespace cmdline::builtin {

inline constexpr std::string_view help_id = "help";
inline constexpr std::string_view help_long = "help";
inline constexpr char help_short = 'h';
inline constexpr std::string_view help_about = "Print help";
inline constexpr std::string_view help_flag = "--help";

inline constexpr std::string_view version_id = "version";
inline constexpr std::string_view version_long = "version";
inline constexpr char version_short = 'V';
inline constexpr std::string_view version_about = "Print version";

inline constexpr std::string_view help_command = "help";
inline constexpr std::string_view help_command_about =
    "Print this message or the help of the given subcommand(s)";
inline constexpr std::string_view help_command_arg = "subcommand";
inline constexpr std::string_view help_command_value_name = "COMMAND";
inline constexpr std::string_view help_command_arg_help = "Print help for the subcommand(s)";

// The built-in options as arguments, for rendering.
inline constexpr Arg help_arg() {
  return Arg(help_id)
      .long_name(help_long)
      .short_name(help_short)
      .action(Action::SetTrue)
      .help(help_about);
}
inline constexpr Arg version_arg() {
  return Arg(version_id)
      .long_name(version_long)
      .short_name(version_short)
      .action(Action::SetTrue)
      .help(version_about);
}
inline constexpr Arg help_command_list_arg() {
  return Arg(help_command_arg)
      .value_name(help_command_value_name)
      .action(Action::Append)
      .num_args(ValueRange::at_least(1))
      .help(help_command_arg_help);
}

}  // namespace cmdline::builtin
