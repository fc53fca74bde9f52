#include <utility>

#include "cli/cli.hpp"
#include "cli/commands.hpp"
#include "cmdline/command.hpp"
#include "cmdline/error.hpp"
#include "cmdline/matches.hpp"
#include "cmdline/result.hpp"

namespace cli {

cmdline::Result<Cli> Cli::from_matches(cmdline::Matches& matches) {
  if (!Commands::has_subcommand(matches.subcommand_name())) return Cli{};
  cmdline::Result<Commands> parsed = Commands::from_matches(matches);
  if (!parsed) {
    // Reported like the parser's own errors: with the usage of a fresh tree.
    cmdline::Error error = std::move(parsed).error();
    const cmdline::Command tree = Cli::command_tree();
    error.complete(tree);
    return error;
  }
  return Cli{std::move(parsed).value()};
}

}  // namespace cli
