#pragma once
// The `quib` command: its command tree and the parse entry.

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli_parse/cli/commands.hpp"
#include "cli_parse/cli/parse_error.hpp"

namespace cli_parse::cli {

// The result of a successful parse.
struct Cli {
  // The parsed subcommand; absent when the matches name none that Commands knows.
  std::optional<Commands> command;

  friend bool operator==(const Cli&, const Cli&) = default;

  // The command tree the parse entry builds for each call: a new, independent
  // `quib` with its subcommands, about text, version and help on an empty
  // command line. Declares only. Each subcommand's arguments, groups and
  // nested subcommands are deferred (cmdline::Command::defer) until matching
  // or help enters it; resolve_all() gives the whole tree for reading.
  static cmdline::Command command_tree();

  // The parse entry. `args[0]` is the program name, the rest one word each.
  // Builds a fresh tree per call and keeps no state: safe to call from many
  // threads at once. Never prints, exits or aborts; help and version requests
  // and every command-line error come back as the error (a ParseError).
  static Result<Cli> parse_args(std::span<const std::string> args);
  static Result<Cli> parse_args(std::span<const std::string_view> args);
  static Result<Cli> parse_args(std::initializer_list<std::string_view> args);

  // A Cli from top-level matches: no command when the matches hold no
  // subcommand or one Commands::has_subcommand rejects; otherwise
  // Commands::from_matches, whose error comes back completed with a fresh
  // top-level command (error text, usage and hint).
  static Result<Cli> from_matches(cmdline::Matches& matches);
};

}  // namespace cli_parse::cli
