// The subcommands of `quib live`, each with the contents its tree defers.
#include <utility>

#include "arg_kinds.hpp"
#include "cli_parse/cli/live_commands.hpp"
#include "cli_parse/cmdline/arg.hpp"
#include "cli_parse/cmdline/command.hpp"

namespace cli_parse::cli {

using cmdline::Command;
using detail::flag;
using detail::option;
using detail::positional;
using detail::record_group;
using detail::trailing_list;

// What each live subcommand holds, in declaration order; deferred as the
// top-level subcommands are.
namespace {

// period is neither required nor given a default, so this declaration supplies no fallback value
// for it.
Command live_start_contents(Command c) {
  using R = LiveCommands::Start;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::id>().required())
      .arg(option<&R::period>());
}

// R is LiveCommands::Stop, a different type from Commands::Stop in spite of the matching
// arguments, so a member added to one does not reach the other.
Command live_stop_contents(Command c) {
  using R = LiveCommands::Stop;
  return std::move(c).group(record_group<R>()).arg(positional<&R::id>()).arg(flag<&R::all>());
}

Command live_commune_contents(Command c) {
  using R = LiveCommands::Commune;
  return std::move(c).group(record_group<R>()).arg(positional<&R::self_id>());
}

// seconds has no default, so leaving it out is a command-line error and not a wait of some assumed
// length.
Command live_pulse_wait_contents(Command c) {
  using R = LiveCommands::PulseWait;
  return std::move(c).group(record_group<R>()).arg(positional<&R::seconds>().required());
}

// self_id has to come before the trailing list, which takes the remaining words: from `a b c`,
// self_id is "a" and summary gets "b" and "c".
Command live_context_save_contents(Command c) {
  using R = LiveCommands::ContextSave;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::self_id>().required())
      .arg(trailing_list<&R::summary>());
}

Command live_psyche_download_contents(Command c) {
  using R = LiveCommands::PsycheDownload;
  return std::move(c).group(record_group<R>()).arg(positional<&R::self_id>());
}

Command live_clear_psyche_contents(Command c) {
  using R = LiveCommands::ClearPsyche;
  return std::move(c).group(record_group<R>()).arg(positional<&R::self_id>());
}

// These are the same arguments as for start, bound to Revive's members. An option meant for both
// has to be added in both builders.
Command live_revive_contents(Command c) {
  using R = LiveCommands::Revive;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::id>().required())
      .arg(option<&R::period>());
}

Command live_boot_spine_contents(Command c) {
  using R = LiveCommands::BootSpine;
  return std::move(c).group(record_group<R>()).arg(positional<&R::id>().required());
}

// The message is an option here, with the short form -m, so it does not compete with the optional
// has_psyche positional for words.
Command live_signoff_contents(Command c) {
  using R = LiveCommands::Signoff;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::id>().required())
      .arg(positional<&R::has_psyche>())
      .arg(option<&R::message>().short_name('m').help(
          "Optional final commune message bundled with signoff"));
}

// Unlike in signoff, the message is a trailing list, so its words need no option name. It must
// stay the last argument, after self_id.
Command live_amend_signoff_contents(Command c) {
  using R = LiveCommands::AmendSignoff;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::self_id>().required())
      .arg(trailing_list<&R::message>());
}

}  // namespace

// Runs when `live` is entered, called by live_contents on a command that already has its name and
// group. As a member function it resolves Stop, List and Signoff to the LiveCommands records and
// not to the top-level records of the same names. Extraction goes by name, so each record needs
// its node here, while the order of the chain does not pick the reader.
Command LiveCommands::define_subcommands(Command command) {
  // List and ListPsyches take no arguments and so have no defer call. Giving one of them an
  // argument needs a builder above as well as the call here.
  return std::move(command)
      .subcommand(Command(Start::subcommand).defer(live_start_contents).about("Start a live agent"))
      .subcommand(Command(Stop::subcommand)
                      .defer(live_stop_contents)
                      .about("Stop a live agent or all live agents"))
      .subcommand(Command(List::subcommand).about("List live agents"))
      .subcommand(Command(Commune::subcommand)
                      .defer(live_commune_contents)
                      .about("Send a communal update (reads message body from stdin)"))
      .subcommand(
          Command(PulseWait::subcommand).defer(live_pulse_wait_contents).about("Wait for a pulse"))
      .subcommand(Command(ListPsyches::subcommand).about("List psyche processes"))
      .subcommand(Command(ContextSave::subcommand)
                      .defer(live_context_save_contents)
                      .about("Save context for a live agent"))
      .subcommand(Command(PsycheDownload::subcommand)
                      .defer(live_psyche_download_contents)
                      .about("Download psyche state"))
      .subcommand(Command(ClearPsyche::subcommand)
                      .defer(live_clear_psyche_contents)
                      .about("Clear psyche state"))
      .subcommand(
          Command(Revive::subcommand).defer(live_revive_contents).about("Revive a live agent"))
      .subcommand(Command(BootSpine::subcommand)
                      .defer(live_boot_spine_contents)
                      .about("Start the Spine supervisor"))
      .subcommand(Command(Signoff::subcommand)
                      .defer(live_signoff_contents)
                      .about("Graceful signoff with INIT_SIGNOFF"))
      .subcommand(Command(AmendSignoff::subcommand)
                      .defer(live_amend_signoff_contents)
                      .about("Amend Psyche context after signoff with additional notes"));
}

}  // namespace cli_parse::cli
