// The top-level subcommands of quib, each with the contents its tree defers.
#include <optional>
#include <utility>

#include "arg_kinds.hpp"
#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cli/commands.hpp"
#include "cli_parse/cli/live_commands.hpp"
#include "cli_parse/cmdline/arg.hpp"
#include "cli_parse/cmdline/command.hpp"

namespace cli_parse::cli {

using cmdline::ArgGroup;
using cmdline::Command;
using detail::flag;
using detail::option;
using detail::positional;
using detail::record_group;
using detail::trailing_list;

// Commands::define_subcommands adds its nodes to the root and hands that command back, so the
// settings chained after it apply to `quib` itself. Cli::from_matches calls this function again to
// complete an error, so it has to stay callable at any time.
Command Cli::command_tree() {
  return Commands::define_subcommands(Command("quib").group(ArgGroup("Cli").multiple(true)))
      .about("Rurudev quib messaging for Claude Code")
      .long_about(std::nullopt)
      .version("1.9.0")
      .arg_required_else_help(true);
}

// What each subcommand holds, in declaration order. The tree defers these,
// so the parser builds them only for the subcommand the command line enters
// and a parse costs the top level's names, texts and settings plus one branch.
namespace {

// Both fields are plain strings, and extraction reports a plain field without a value as a missing
// argument, so each needs either required() or a default. For `quib setup a`, id is "a" and mode
// is filled with "listen".
Command setup_contents(Command c) {
  using R = Commands::Setup;
  // The parameter is taken by value and given up to the chain here, so c must not be used after
  // this statement. The other builders follow the same pattern.
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::id>().required())
      .arg(positional<&R::mode>().default_value("listen"));
}

// timeout is a plain integer field, so it needs a default: the 0 in the record is no fallback,
// because extraction fails when no value is found. session_id and pulse_interval are optional
// fields and stay empty when left out. The help text spells out 500 by hand and has to change
// together with default_value.
Command poll_contents(Command c) {
  using R = Commands::Poll;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::id>().required())
      .arg(positional<&R::mode>().default_value("listen"))
      .arg(flag<&R::setup>())
      .arg(flag<&R::live>())
      .arg(flag<&R::psyche>())
      .arg(option<&R::timeout>().default_value("500").help(
          "TCP accept timeout in milliseconds (default: 500)"))
      .arg(option<&R::session_id>().help(
          "Use this session ID instead of generating one (accepts Claude Code UUID)"))
      .arg(option<&R::pulse_interval>().help(
          "Pulse interval in seconds. Emit PULSE_TRIGGER and exit after this many seconds with no "
          "message"));
}

Command send_contents(Command c) {
  using R = Commands::Send;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::target>().required())
      .arg(positional<&R::from>())
      .arg(option<&R::reply_to>().help("Reply to a sender (formerly standalone reply command)"))
      .arg(flag<&R::deferred>().help(
          "Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence"));
}

// R decides which record the arguments are bound to. The words are the same as the first two of
// send, but they must name Ring's own members.
Command ring_contents(Command c) {
  using R = Commands::Ring;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::target>().required())
      .arg(positional<&R::from>());
}

// online is a plain bool, and extraction wants a value even when the flag was not typed, so the
// declared argument has to supply false in that case.
Command list_contents(Command c) {
  using R = Commands::List;
  return std::move(c)
      .group(record_group<R>())
      .arg(flag<&R::online>().help("Show only online perches"));
}

// Neither argument is required, so a bare `quib stop` parses, with an empty id. Telling that case
// apart from a named perch is left to the code that runs the command.
Command stop_contents(Command c) {
  using R = Commands::Stop;
  return std::move(c).group(record_group<R>()).arg(positional<&R::id>()).arg(flag<&R::all>());
}

Command cleanup_session_contents(Command c) {
  using R = Commands::CleanupSession;
  return std::move(c).group(record_group<R>()).arg(positional<&R::session_id>());
}

Command reboot_contents(Command c) {
  using R = Commands::Reboot;
  return std::move(c).group(record_group<R>()).arg(positional<&R::id>());
}

// has_psyche is an optional string, not a flag: its word is kept as typed, with no conversion to
// true or false. Being positional, it can only follow id.
Command signoff_contents(Command c) {
  using R = Commands::Signoff;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::id>().required())
      .arg(positional<&R::has_psyche>());
}

Command stash_contents(Command c) {
  using R = Commands::Stash;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::id>().required())
      .arg(positional<&R::has_psyche>());
}

// The two positionals are told apart by order alone: `quib reply a b` gives sender "a" and my_id
// "b".
Command reply_contents(Command c) {
  using R = Commands::Reply;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::sender>().required())
      .arg(positional<&R::my_id>());
}

// Live's one field is a nested union and not an argument, so the group is made by hand from the
// record's name and there is no arg call. Deferral has two steps here: entering `live` builds the
// names below it, and the arguments of each of those wait until it is entered in turn.
Command live_contents(Command c) {
  return LiveCommands::define_subcommands(
      std::move(c).group(ArgGroup(Commands::Live::name).multiple(true)));
}

// The trailing list has to stay last, since it takes the words left over by the two required
// positionals. `quib new-alarm a t x y` gives self_id "a", time_spec "t" and a message of "x" and
// "y". Parsing fills message_file and message independently; the precedence described in the help
// text is not applied here.
Command new_alarm_contents(Command c) {
  using R = Commands::NewAlarm;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::self_id>().required())
      .arg(positional<&R::time_spec>().required())
      .arg(option<&R::message_file>().help(
          "Optional path to a file whose contents are used as the alarm body. Takes precedence "
          "over stdin when set. Positional message args still win over both (MSYS-safe "
          "transports, D-14)"))
      .arg(trailing_list<&R::message>());
}

Command list_working_contents(Command c) {
  using R = Commands::ListWorking;
  return std::move(c).group(record_group<R>()).arg(positional<&R::self_id>());
}

// period and gen are 64-bit and 32-bit unsigned fields, and extraction takes each value under
// exactly that type. A field changed to a type without a read overload in extract.cpp would stop
// the build.
Command psyche_wrapper_contents(Command c) {
  using R = Commands::PsycheWrapper;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::self_id>().required())
      .arg(positional<&R::period>().required())
      .arg(positional<&R::gen>().required())
      .arg(positional<&R::session_name>().required());
}

// Both words are strings, so no type check catches a swap: whatever spawns this process must pass
// spine_id first.
Command spine_wrapper_contents(Command c) {
  using R = Commands::SpineWrapper;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::spine_id>().required())
      .arg(positional<&R::touch_id>().required());
}

Command touch_wrapper_contents(Command c) {
  using R = Commands::TouchWrapper;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::spine_id>().required())
      .arg(positional<&R::touch_id>().required());
}

Command doctor_contents(Command c) {
  using R = Commands::Doctor;
  return std::move(c)
      .group(record_group<R>())
      .arg(flag<&R::fix>().help("Auto-fix issues (clean stale perches, registry entries)"));
}

// Three strings told apart by position alone. Reordering the arg calls would change the meaning of
// existing command lines without raising an error.
Command echo_commune_contents(Command c) {
  using R = Commands::EchoCommune;
  return std::move(c)
      .group(record_group<R>())
      .arg(positional<&R::session_uuid>().required())
      .arg(positional<&R::self_id>().required())
      .arg(positional<&R::psyche_id>().required());
}

}  // namespace

// Names must agree in both directions: a record without a node here cannot be entered, and a node
// whose name no record carries makes Cli::from_matches return an empty Cli. Extraction looks
// records up by name, so the order of this chain does not pick the reader. A command typed as
// `ask` must reach the matches as "ring", because aliases are not among the records' names.
Command Commands::define_subcommands(Command command) {
  // Records without fields, such as Whoami and the hook handlers, have nothing to defer. Texts,
  // aliases and hide() sit on the node itself and not in the deferred function, because listing or
  // matching the names at the top level needs them before any subcommand is entered.
  return std::move(command)
      .subcommand(Command(Setup::subcommand)
                      .defer(setup_contents)
                      .about("Register a perch (listener inbox)"))
      .subcommand(
          Command(Poll::subcommand).defer(poll_contents).about("Poll for incoming messages"))
      .subcommand(Command(Send::subcommand)
                      .defer(send_contents)
                      .about("Send a message to a target perch (fire-and-forget)")
                      .alias("deliver"))
      .subcommand(Command(Ring::subcommand)
                      .defer(ring_contents)
                      .about("Send a message and wait for reply (alias: ask)")
                      .alias("ask"))
      .subcommand(Command(List::subcommand).defer(list_contents).about("List active perches"))
      .subcommand(
          Command(Whoami::subcommand).about("Identify which active perch belongs to this session"))
      .subcommand(
          Command(Stop::subcommand).defer(stop_contents).about("Stop a perch or all perches"))
      .subcommand(Command(CleanupSession::subcommand)
                      .defer(cleanup_session_contents)
                      .about("Clean up a session"))
      .subcommand(Command(GsdSetup::subcommand).about("Set up GSD workflow"))
      .subcommand(Command(Reboot::subcommand).defer(reboot_contents).about("Reboot an agent"))
      .subcommand(Command(Signoff::subcommand)
                      .defer(signoff_contents)
                      .about("Deprecated: use `live signoff` instead")
                      .hide())
      .subcommand(Command(Stash::subcommand)
                      .defer(stash_contents)
                      .about("Deprecated: use signoff instead")
                      .hide())
      .subcommand(Command(Reply::subcommand)
                      .defer(reply_contents)
                      .about("Deprecated: use `send --reply-to` instead")
                      .hide())
      .subcommand(Command(SessionResume::subcommand).about("Resume a session"))
      .subcommand(
          Command(PluginSessionStart::subcommand)
              .about("Plugin SessionStart hook handler (env var injection + session-resume)"))
      .subcommand(Command(Live::subcommand)
                      .defer(live_contents)
                      .subcommand_required(true)
                      .arg_required_else_help(true)
                      .about("Live agent subcommands"))
      .subcommand(
          Command(NewAlarm::subcommand)
              .defer(new_alarm_contents)
              .about("Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse "
                     "subcommand; relocated under $QUIB because the Self listener owns firing. "
                     "See Phase 18.7)"))
      .subcommand(Command(HookSubagentStart::subcommand)
                      .about("Hidden: SubagentStart hook handler (reads stdin JSON)")
                      .hide())
      .subcommand(Command(HookSubagentStop::subcommand)
                      .about("Hidden: SubagentStop hook handler (reads stdin JSON)")
                      .hide())
      .subcommand(Command(ListWorking::subcommand)
                      .defer(list_working_contents)
                      .about("List active working perches"))
      .subcommand(Command(PsycheWrapper::subcommand)
                      .defer(psyche_wrapper_contents)
                      .about("Hidden: Psyche wrapper loop (spawned by live start)")
                      .hide())
      .subcommand(Command(SpineWrapper::subcommand)
                      .defer(spine_wrapper_contents)
                      .about("Hidden: Spine wrapper loop (spawned by boot-spine)")
                      .hide())
      .subcommand(Command(TouchWrapper::subcommand)
                      .defer(touch_wrapper_contents)
                      .about("Hidden: Touch health-check loop (spawned by Spine wrapper)")
                      .hide())
      .subcommand(Command(HookCheck::subcommand)
                      .about("Hidden: PreToolUse hook handler (reads stdin JSON)")
                      .hide())
      .subcommand(Command(HookIdle::subcommand)
                      .about("Hidden: Notification|idle_prompt hook handler (reads stdin JSON)")
                      .hide())
      .subcommand(Command(HookPrompt::subcommand)
                      .about("Hidden: UserPromptSubmit hook handler (reads stdin JSON)")
                      .hide())
      .subcommand(Command(Doctor::subcommand)
                      .defer(doctor_contents)
                      .about("Run diagnostic checks on quib/vek health"))
      .subcommand(Command(EchoCommune::subcommand)
                      .defer(echo_commune_contents)
                      .about("Hidden: Echo commune handler (spawned by Stop hook)")
                      .hide());
}

}  // namespace cli_parse::cli
