#pragma once
// Matching an argument vector against a command tree.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli_parse/cmdline/command.hpp"
#include "cli_parse/cmdline/matches.hpp"
#include "cli_parse/cmdline/result.hpp"

namespace cli_parse::cmdline {

// The value of an environment setting, or nullopt when it is not set.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;

struct ParseOptions {
  // Where settings named by Arg::env are read; empty: the process's own
  // environment (std::getenv). Tests pass a table of their own.
  Environment environment;
};

// Matches `args` against `command`, which it leaves as it is. The first
// element is the program name: it is never matched, and its last path
// component names the command in usage and version texts unless a display
// name is set; deferred contents of `command` itself are applied to a copy.
// An argument the command line leaves out takes its environment setting
// (read through `options`), else its default. Once the whole command line
// matched, the variables of the bound arguments of every level it entered
// are written (arg.hpp); a parse that fails writes none. Never prints, exits or aborts;
// every problem, and every help or version request, comes back as the error.
// A help or version request (-h, --help, the `help` subcommand, -V,
// --version) wins over every check made once the words are read, wherever
// on the line it stands: groups that refuse their members together,
// required arguments and subcommands, values from the environment and
// defaults. A word refused as it is read (an unknown option, a value its type
// or checks refuse, a missing value, an option repeated) ends matching where
// it stands, before any later request.
// A command the parse enters whose arguments answer to one name (long,
// short or a negation's --no-) or share an id is a defect of the program:
// it raises failure::AssertionFailure, as reading an undeclared id does.
// Matches and errors own their data (texts given to the builder excepted,
// which are views), so the command need not outlive them.
Result<Matches> parse(const Command& command, std::span<const std::string> args);
Result<Matches> parse(const Command& command, std::span<const std::string_view> args);
Result<Matches> parse(const Command& command, std::span<const std::string> args,
                      const ParseOptions& options);
Result<Matches> parse(const Command& command, std::span<const std::string_view> args,
                      const ParseOptions& options);
// The same on main's arguments; a negative count or a null vector reads as
// no words at all.
Result<Matches> parse(const Command& command, int argc, const char* const* argv,
                      const ParseOptions& options = {});

}  // namespace cli_parse::cmdline
