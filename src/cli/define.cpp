#include <optional>
#include <utility>

#include "arg_kinds.hpp"
#include "cli/cli.hpp"
#include "cli/commands.hpp"
#include "cli/live_commands.hpp"
#include "cmdline/arg.hpp"
#include "cmdline/command.hpp"

namespace cli {

using cmdline::ArgGroup;
using cmdline::Command;
using cmdline::ValueType;
using detail::flag;
using detail::option;
using detail::positional;
using detail::trailing_list;

Command command() {
  return Commands::define_subcommands(Command("quib").group(ArgGroup("Cli").multiple(true)))
      .about("Rurudev quib messaging for Claude Code")
      .long_about(std::nullopt)
      .version("1.9.0")
      .arg_required_else_help(true);
}

// Each subcommand's groups and arguments sit in its `defer` function: the
// parser builds them only for the subcommand the command line enters, so a
// parse costs the 28 names, texts and settings plus one branch.
Command Commands::define_subcommands(Command command) {
  command.add_subcommand(
      Command("setup")
          .defer([](Command c) {
            return std::move(c)
                .group(ArgGroup("Setup").multiple(true).args({"id", "mode"}))
                .arg(positional("id", "ID", ValueType::Text).required())
                .arg(positional("mode", "MODE", ValueType::Text).default_value("listen"));
          })
          .about("Register a perch (listener inbox)")
          .long_about(std::nullopt));
  command.add_subcommand(
      Command("poll")
          .defer([](Command c) {
            return std::move(c)
                .group(ArgGroup("Poll").multiple(true).args({"id", "mode", "setup", "live",
                                                             "psyche", "timeout", "session_id",
                                                             "pulse_interval"}))
                .arg(positional("id", "ID", ValueType::Text).required())
                .arg(positional("mode", "MODE", ValueType::Text).default_value("listen"))
                .arg(flag("setup", "SETUP", "setup"))
                .arg(flag("live", "LIVE", "live"))
                .arg(flag("psyche", "PSYCHE", "psyche"))
                .arg(option("timeout", "TIMEOUT", "timeout", ValueType::U64)
                         .default_value("500")
                         .help("TCP accept timeout in milliseconds (default: 500)")
                         .long_help(std::nullopt))
                .arg(option("session_id", "SESSION_ID", "session-id", ValueType::Text)
                         .help("Use this session ID instead of generating one (accepts Claude Code "
                               "UUID)")
                         .long_help(std::nullopt))
                .arg(option("pulse_interval", "PULSE_INTERVAL", "pulse-interval", ValueType::U64)
                         .help("Pulse interval in seconds. Emit PULSE_TRIGGER and exit after this "
                               "many seconds with no message")
                         .long_help(std::nullopt));
          })
          .about("Poll for incoming messages")
          .long_about(std::nullopt));
  command.add_subcommand(
      Command("send")
          .defer([](Command c) {
            return std::move(c)
                .group(ArgGroup("Send").multiple(true).args(
                    {"target", "from", "reply_to", "deferred"}))
                .arg(positional("target", "TARGET", ValueType::Text).required())
                .arg(positional("from", "FROM", ValueType::Text))
                .arg(option("reply_to", "REPLY_TO", "reply-to", ValueType::Text)
                         .help("Reply to a sender (formerly standalone reply command)")
                         .long_help(std::nullopt))
                .arg(flag("deferred", "DEFERRED", "deferred")
                         .help(
                             "Deferred delivery: spool only, no TCP wake. Hooks deliver on natural "
                             "cadence")
                         .long_help(std::nullopt));
          })
          .about("Send a message to a target perch (fire-and-forget)")
          .long_about(std::nullopt)
          .alias("deliver"));
  command.add_subcommand(Command("ring")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(ArgGroup("Ring").multiple(true).args({"target", "from"}))
                                   .arg(positional("target", "TARGET", ValueType::Text).required())
                                   .arg(positional("from", "FROM", ValueType::Text));
                             })
                             .about("Send a message and wait for reply (alias: ask)")
                             .long_about(std::nullopt)
                             .alias("ask"));
  command.add_subcommand(Command("list")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(ArgGroup("List").multiple(true).args({"online"}))
                                   .arg(flag("online", "ONLINE", "online")
                                            .help("Show only online perches")
                                            .long_help(std::nullopt));
                             })
                             .about("List active perches")
                             .long_about(std::nullopt));
  command.add_subcommand(Command("whoami")
                             .about("Identify which active perch belongs to this session")
                             .long_about(std::nullopt));
  command.add_subcommand(Command("stop")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(ArgGroup("Stop").multiple(true).args({"id", "all"}))
                                   .arg(positional("id", "ID", ValueType::Text))
                                   .arg(flag("all", "ALL", "all"));
                             })
                             .about("Stop a perch or all perches")
                             .long_about(std::nullopt));
  command.add_subcommand(
      Command("cleanup-session")
          .defer([](Command c) {
            return std::move(c)
                .group(ArgGroup("CleanupSession").multiple(true).args({"session_id"}))
                .arg(positional("session_id", "SESSION_ID", ValueType::Text));
          })
          .about("Clean up a session")
          .long_about(std::nullopt));
  command.add_subcommand(
      Command("gsd-setup").about("Set up GSD workflow").long_about(std::nullopt));
  command.add_subcommand(Command("reboot")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(ArgGroup("Reboot").multiple(true).args({"id"}))
                                   .arg(positional("id", "ID", ValueType::Text));
                             })
                             .about("Reboot an agent")
                             .long_about(std::nullopt));
  command.add_subcommand(
      Command("signoff")
          .defer([](Command c) {
            return std::move(c)
                .group(ArgGroup("Signoff").multiple(true).args({"id", "has_psyche"}))
                .arg(positional("id", "ID", ValueType::Text).required())
                .arg(positional("has_psyche", "HAS_PSYCHE", ValueType::Text));
          })
          .about("Deprecated: use `live signoff` instead")
          .long_about(std::nullopt)
          .hide());
  command.add_subcommand(Command("stash")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(
                                       ArgGroup("Stash").multiple(true).args({"id", "has_psyche"}))
                                   .arg(positional("id", "ID", ValueType::Text).required())
                                   .arg(positional("has_psyche", "HAS_PSYCHE", ValueType::Text));
                             })
                             .about("Deprecated: use signoff instead")
                             .long_about(std::nullopt)
                             .hide());
  command.add_subcommand(Command("reply")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(
                                       ArgGroup("Reply").multiple(true).args({"sender", "my_id"}))
                                   .arg(positional("sender", "SENDER", ValueType::Text).required())
                                   .arg(positional("my_id", "MY_ID", ValueType::Text));
                             })
                             .about("Deprecated: use `send --reply-to` instead")
                             .long_about(std::nullopt)
                             .hide());
  command.add_subcommand(
      Command("session-resume").about("Resume a session").long_about(std::nullopt));
  command.add_subcommand(
      Command("plugin-session-start")
          .about("Plugin SessionStart hook handler (env var injection + session-resume)")
          .long_about(std::nullopt));
  command.add_subcommand(Command("live")
                             .defer([](Command c) {
                               return LiveCommands::define_subcommands(
                                   std::move(c).group(ArgGroup("Live").multiple(true)));
                             })
                             .subcommand_required(true)
                             .arg_required_else_help(true)
                             .about("Live agent subcommands")
                             .long_about(std::nullopt));
  command.add_subcommand(
      Command("new-alarm")
          .defer([](Command c) {
            return std::move(c)
                .group(ArgGroup("NewAlarm")
                           .multiple(true)
                           .args({"self_id", "time_spec", "message_file", "message"}))
                .arg(positional("self_id", "SELF_ID", ValueType::Text).required())
                .arg(positional("time_spec", "TIME_SPEC", ValueType::Text).required())
                .arg(option("message_file", "MESSAGE_FILE", "message-file", ValueType::Path)
                         .help("Optional path to a file whose contents are used as the alarm body. "
                               "Takes precedence over stdin when set. Positional message args "
                               "still win over both (MSYS-safe transports, D-14)")
                         .long_help(std::nullopt))
                .arg(trailing_list("message", "MESSAGE"));
          })
          .about("Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse "
                 "subcommand; relocated under $QUIB because the Self listener owns firing. "
                 "See Phase 18.7)")
          .long_about(std::nullopt));
  command.add_subcommand(Command("hook-subagent-start")
                             .about("Hidden: SubagentStart hook handler (reads stdin JSON)")
                             .long_about(std::nullopt)
                             .hide());
  command.add_subcommand(Command("hook-subagent-stop")
                             .about("Hidden: SubagentStop hook handler (reads stdin JSON)")
                             .long_about(std::nullopt)
                             .hide());
  command.add_subcommand(Command("list-working")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(ArgGroup("ListWorking").multiple(true).args({"self_id"}))
                                   .arg(positional("self_id", "SELF_ID", ValueType::Text));
                             })
                             .about("List active working perches")
                             .long_about(std::nullopt));
  command.add_subcommand(
      Command("_psyche-wrapper")
          .defer([](Command c) {
            return std::move(c)
                .group(ArgGroup("PsycheWrapper")
                           .multiple(true)
                           .args({"self_id", "period", "gen", "session_name"}))
                .arg(positional("self_id", "SELF_ID", ValueType::Text).required())
                .arg(positional("period", "PERIOD", ValueType::U64).required())
                .arg(positional("gen", "GEN", ValueType::U32).required())
                .arg(positional("session_name", "SESSION_NAME", ValueType::Text).required());
          })
          .about("Hidden: Psyche wrapper loop (spawned by live start)")
          .long_about(std::nullopt)
          .hide());
  command.add_subcommand(
      Command("_spine-wrapper")
          .defer([](Command c) {
            return std::move(c)
                .group(ArgGroup("SpineWrapper").multiple(true).args({"spine_id", "touch_id"}))
                .arg(positional("spine_id", "SPINE_ID", ValueType::Text).required())
                .arg(positional("touch_id", "TOUCH_ID", ValueType::Text).required());
          })
          .about("Hidden: Spine wrapper loop (spawned by boot-spine)")
          .long_about(std::nullopt)
          .hide());
  command.add_subcommand(
      Command("_touch-wrapper")
          .defer([](Command c) {
            return std::move(c)
                .group(ArgGroup("TouchWrapper").multiple(true).args({"spine_id", "touch_id"}))
                .arg(positional("spine_id", "SPINE_ID", ValueType::Text).required())
                .arg(positional("touch_id", "TOUCH_ID", ValueType::Text).required());
          })
          .about("Hidden: Touch health-check loop (spawned by Spine wrapper)")
          .long_about(std::nullopt)
          .hide());
  command.add_subcommand(Command("hook-check")
                             .about("Hidden: PreToolUse hook handler (reads stdin JSON)")
                             .long_about(std::nullopt)
                             .hide());
  command.add_subcommand(
      Command("hook-idle")
          .about("Hidden: Notification|idle_prompt hook handler (reads stdin JSON)")
          .long_about(std::nullopt)
          .hide());
  command.add_subcommand(Command("hook-prompt")
                             .about("Hidden: UserPromptSubmit hook handler (reads stdin JSON)")
                             .long_about(std::nullopt)
                             .hide());
  command.add_subcommand(
      Command("doctor")
          .defer([](Command c) {
            return std::move(c)
                .group(ArgGroup("Doctor").multiple(true).args({"fix"}))
                .arg(flag("fix", "FIX", "fix")
                         .help("Auto-fix issues (clean stale perches, registry entries)")
                         .long_help(std::nullopt));
          })
          .about("Run diagnostic checks on quib/vek health")
          .long_about(std::nullopt));
  command.add_subcommand(
      Command("_echo-commune")
          .defer([](Command c) {
            return std::move(c)
                .group(ArgGroup("EchoCommune")
                           .multiple(true)
                           .args({"session_uuid", "self_id", "psyche_id"}))
                .arg(positional("session_uuid", "SESSION_UUID", ValueType::Text).required())
                .arg(positional("self_id", "SELF_ID", ValueType::Text).required())
                .arg(positional("psyche_id", "PSYCHE_ID", ValueType::Text).required());
          })
          .about("Hidden: Echo commune handler (spawned by Stop hook)")
          .long_about(std::nullopt)
          .hide());
  return command;
}

}  // namespace cli
