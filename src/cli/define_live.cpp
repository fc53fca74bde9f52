#include <optional>
#include <utility>

#include "arg_kinds.hpp"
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

Command LiveCommands::define_subcommands(Command command) {
  command.add_subcommand(Command("start")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(ArgGroup("Start").multiple(true).args({"id", "period"}))
                                   .arg(positional("id", "ID", ValueType::Text).required())
                                   .arg(option("period", "PERIOD", "period", ValueType::U64));
                             })
                             .about("Start a live agent")
                             .long_about(std::nullopt));
  command.add_subcommand(Command("stop")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(ArgGroup("Stop").multiple(true).args({"id", "all"}))
                                   .arg(positional("id", "ID", ValueType::Text))
                                   .arg(flag("all", "ALL", "all"));
                             })
                             .about("Stop a live agent or all live agents")
                             .long_about(std::nullopt));
  command.add_subcommand(Command("list").about("List live agents").long_about(std::nullopt));
  command.add_subcommand(Command("commune")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(ArgGroup("Commune").multiple(true).args({"self_id"}))
                                   .arg(positional("self_id", "SELF_ID", ValueType::Text));
                             })
                             .about("Send a communal update (reads message body from stdin)")
                             .long_about(std::nullopt));
  command.add_subcommand(Command("pulse-wait")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(ArgGroup("PulseWait").multiple(true).args({"seconds"}))
                                   .arg(
                                       positional("seconds", "SECONDS", ValueType::U64).required());
                             })
                             .about("Wait for a pulse")
                             .long_about(std::nullopt));
  command.add_subcommand(
      Command("list-psyches").about("List psyche processes").long_about(std::nullopt));
  command.add_subcommand(
      Command("context-save")
          .defer([](Command c) {
            return std::move(c)
                .group(ArgGroup("ContextSave").multiple(true).args({"self_id", "summary"}))
                .arg(positional("self_id", "SELF_ID", ValueType::Text).required())
                .arg(trailing_list("summary", "SUMMARY"));
          })
          .about("Save context for a live agent")
          .long_about(std::nullopt));
  command.add_subcommand(Command("psyche-download")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(
                                       ArgGroup("PsycheDownload").multiple(true).args({"self_id"}))
                                   .arg(positional("self_id", "SELF_ID", ValueType::Text));
                             })
                             .about("Download psyche state")
                             .long_about(std::nullopt));
  command.add_subcommand(Command("clear-psyche")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(ArgGroup("ClearPsyche").multiple(true).args({"self_id"}))
                                   .arg(positional("self_id", "SELF_ID", ValueType::Text));
                             })
                             .about("Clear psyche state")
                             .long_about(std::nullopt));
  command.add_subcommand(Command("revive")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(ArgGroup("Revive").multiple(true).args({"id", "period"}))
                                   .arg(positional("id", "ID", ValueType::Text).required())
                                   .arg(option("period", "PERIOD", "period", ValueType::U64));
                             })
                             .about("Revive a live agent")
                             .long_about(std::nullopt));
  command.add_subcommand(Command("boot-spine")
                             .defer([](Command c) {
                               return std::move(c)
                                   .group(ArgGroup("BootSpine").multiple(true).args({"id"}))
                                   .arg(positional("id", "ID", ValueType::Text).required());
                             })
                             .about("Start the Spine supervisor")
                             .long_about(std::nullopt));
  command.add_subcommand(
      Command("signoff")
          .defer([](Command c) {
            return std::move(c)
                .group(ArgGroup("Signoff").multiple(true).args({"id", "has_psyche", "message"}))
                .arg(positional("id", "ID", ValueType::Text).required())
                .arg(positional("has_psyche", "HAS_PSYCHE", ValueType::Text))
                .arg(option("message", "MESSAGE", "message", ValueType::Text)
                         .short_name('m')
                         .help("Optional final commune message bundled with signoff")
                         .long_help(std::nullopt));
          })
          .about("Graceful signoff with INIT_SIGNOFF")
          .long_about(std::nullopt));
  command.add_subcommand(
      Command("amend-signoff")
          .defer([](Command c) {
            return std::move(c)
                .group(ArgGroup("AmendSignoff").multiple(true).args({"self_id", "message"}))
                .arg(positional("self_id", "SELF_ID", ValueType::Text).required())
                .arg(trailing_list("message", "MESSAGE"));
          })
          .about("Amend Psyche context after signoff with additional notes")
          .long_about(std::nullopt));
  return command;
}

}  // namespace cli
