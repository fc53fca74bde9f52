#pragma once
// The members the parser provides on every command without storing them in
// the tree, and how help and every reader of a tree list them. This is the
// one place that says what they are; the matcher, help, completion and the
// references ask it.
//
// - The options -h/--help on every command and -V/--version where a version
//   is set (not inherited). Each keeps the spellings that the command's own
//   arguments leave free, and the command has it while one is left. Listed
//   after the command's own options, help first.
// - The `help` subcommand, where a command has subcommands: `help [COMMAND]...`
//   shows the help of the command the names lead to. Listed after the visible
//   subcommands; the words that name subcommands after it do not offer it.

#include <string_view>
#include <vector>

#include "cli_parse/cmdline/arg.hpp"
#include "cli_parse/cmdline/command.hpp"

namespace cli_parse::cmdline::builtin {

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

// The built-in options with both spellings, as declared arguments.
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
// The argument of the `help` subcommand: the names of the subcommands.
inline constexpr Arg help_command_list_arg() {
  return Arg(help_command_arg)
      .value_name(help_command_value_name)
      .action(Action::Append)
      .num_args(ValueRange::at_least(1))
      .help(help_command_arg_help);
}

// The built-in options `command` has, help first, each with only the
// spellings its own arguments leave free.
std::vector<Arg> options(const Command& command);

// Whether `command` has the `help` subcommand.
inline bool has_help_command(const Command& command) noexcept {
  return command.has_subcommands();
}

}  // namespace cli_parse::cmdline::builtin
