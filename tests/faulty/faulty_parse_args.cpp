// A deliberately faulty parse entry, linked only into cli_parse_faulty in
// place of the real one. For chosen argument vectors it answers what a broken
// grammar could answer, one fault per failure path of the parse tests; every
// other vector gets the real parse, so the tests left alone still pass.

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cli/commands.hpp"
#include "cli_parse/cli/live_commands.hpp"
#include "cli_parse/cli/parse_error.hpp"
#include "cli_parse/cmdline/command.hpp"
#include "cli_parse/cmdline/matches.hpp"
#include "cli_parse/cmdline/parser.hpp"
#include "cli_parse/cmdline/result.hpp"

namespace cli_parse::cli {
namespace {

using Words = std::vector<std::string_view>;

Result<Cli> real_parse(std::span<const std::string_view> args) {
  cli_parse::cmdline::Command tree = Cli::command_tree();
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> matches =
      cli_parse::cmdline::parse(tree, args);
  if (!matches) return ParseError(std::move(matches).error());
  return Cli::from_matches(matches.value());
}

// One fault: the argument vector it catches and the answer given instead.
struct Fault {
  Words args;
  Result<Cli> (*answer)();
};

Result<Cli> parsed(Commands command) {
  return Cli{std::move(command)};
}

Result<Cli> faulty_parse(std::span<const std::string_view> args) {
  static const Fault faults[] = {
      // The alias `ask` dropped: the error of any unknown subcommand.
      {{"quib", "ask", "target", "from"},
       [] {
         return real_parse(Words{"quib", "foobar"});
       }},
      // The subcommand lost on the way to the record.
      {{"quib", "reboot"}, []() -> Result<Cli> { return Cli{}; }},
      // Another top-level variant.
      {{"quib", "ring", "target", "from"},
       [] {
         return parsed(Commands::Send{
             .target = "target", .from = "from", .reply_to = std::nullopt, .deferred = false});
       }},
      // A neighbouring live variant.
      {{"quib", "live", "list"},
       [] { return parsed(Commands::Live{.command = LiveCommands::ListPsyches{}}); }},
      // The top-level `stop` in place of `live stop`.
      {{"quib", "live", "stop", "myid"},
       [] { return parsed(Commands::Stop{.id = "myid", .all = false}); }},
      // Text: the wrong default for `mode`.
      {{"quib", "setup", "testid"},
       [] { return parsed(Commands::Setup{.id = "testid", .mode = "wait"}); }},
      // Optional text expected present, left absent.
      {{"quib", "send", "target", "from"},
       [] {
         return parsed(Commands::Send{.target = "target",
                                      .from = std::nullopt,
                                      .reply_to = std::nullopt,
                                      .deferred = false});
       }},
      // Optional text present with another value.
      {{"quib", "poll", "myid", "--session-id", "abc-123-uuid"},
       [] {
         return parsed(Commands::Poll{.id = "myid",
                                      .mode = "listen",
                                      .timeout = 500,
                                      .session_id = "abc-123",
                                      .pulse_interval = std::nullopt});
       }},
      // Optional text expected absent: the flag taken as the positional.
      {{"quib", "stop", "--all"},
       [] { return parsed(Commands::Stop{.id = "--all", .all = false}); }},
      // Number: the wrong default for `timeout`, after three flag checks pass.
      {{"quib", "poll", "myid"},
       [] {
         return parsed(Commands::Poll{.id = "myid",
                                      .mode = "listen",
                                      .timeout = 50,
                                      .session_id = std::nullopt,
                                      .pulse_interval = std::nullopt});
       }},
      // Optional number expected absent: filled with zero.
      {{"quib", "live", "start", "waffle"},
       [] {
         return parsed(Commands::Live{.command = LiveCommands::Start{.id = "waffle", .period = 0}});
       }},
      // Optional number expected present, left absent.
      {{"quib", "live", "revive", "myid", "--period", "300"},
       [] {
         return parsed(
             Commands::Live{.command = LiveCommands::Revive{.id = "myid", .period = std::nullopt}});
       }},
      // List: the trailing capture keeps its first word only.
      {{"quib", "live", "amend-signoff", "tolvi", "extra", "work", "done"},
       [] {
         return parsed(Commands::Live{
             .command = LiveCommands::AmendSignoff{.self_id = "tolvi", .message = {"extra"}}});
       }},
      // Flag expected true.
      {{"quib", "send", "target", "from", "--deferred"},
       [] {
         return parsed(Commands::Send{
             .target = "target", .from = "from", .reply_to = std::nullopt, .deferred = false});
       }},
      // Flag expected false.
      {{"quib", "doctor"}, [] { return parsed(Commands::Doctor{.fix = true}); }},
      // The right variant with the wrong flag: a boolean check, no rendering.
      {{"quib", "list"}, [] { return parsed(Commands::List{.online = true}); }},
      // Wrong variants under a boolean check.
      {{"quib", "gsd-setup"}, [] { return parsed(Commands::Whoami{}); }},
      {{"quib", "session-resume"}, [] { return parsed(Commands::PluginSessionStart{}); }},
      // An unknown subcommand accepted.
      {{"quib", "foobar"}, [] { return parsed(Commands::Whoami{}); }},
  };
  for (const Fault& fault : faults) {
    if (std::ranges::equal(fault.args, args)) return fault.answer();
  }
  return real_parse(args);
}

}  // namespace

Result<Cli> Cli::parse_args(std::span<const std::string> args) {
  const Words views(args.begin(), args.end());
  return faulty_parse(views);
}

Result<Cli> Cli::parse_args(std::span<const std::string_view> args) {
  return faulty_parse(args);
}

Result<Cli> Cli::parse_args(std::initializer_list<std::string_view> args) {
  return faulty_parse(std::span<const std::string_view>(args.begin(), args.size()));
}

}  // namespace cli_parse::cli
