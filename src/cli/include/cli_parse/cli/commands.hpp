#pragma once
// Commands: the top-level subcommands of `quib` as a variant of records. Each record
// is a struct with its fields in declaration order; the ordinal is the
// record's index in that order. `Commands::Stop` and `LiveCommands::Stop` are
// distinct types with fields of their own. The records are declared in
// CommandRecords and reached through Commands (`Commands::Send`); the union's
// operations are those of RecordUnion, a std::variant.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cli_parse/cli/live_commands.hpp"
#include "cli_parse/cli/parse_error.hpp"
#include "cli_parse/cli/record.hpp"
#include "cli_parse/cli/record_union.hpp"

// Named only in declarations here; files that build or read a tree include
// cmdline/command.hpp and cmdline/matches.hpp themselves.
namespace cli_parse::cmdline {
class Command;
class Matches;
}  // namespace cli_parse::cmdline

namespace cli_parse::cli {

// The records, apart from the union so that it can be defined over them.
struct CommandRecords {
  struct Setup {
    static constexpr std::string_view name = "Setup";
    static constexpr std::string_view subcommand = "setup";
    std::string id;
    std::string mode;
    static constexpr void fields(auto&& visit) {
      visit(field("id", &Setup::id));
      visit(field("mode", &Setup::mode));
    }
  };
  struct Poll {
    static constexpr std::string_view name = "Poll";
    static constexpr std::string_view subcommand = "poll";
    std::string id;
    std::string mode;
    bool setup = false;
    bool live = false;
    bool psyche = false;
    std::uint64_t timeout = 0;
    std::optional<std::string> session_id;
    std::optional<std::uint64_t> pulse_interval;
    static constexpr void fields(auto&& visit) {
      visit(field("id", &Poll::id));
      visit(field("mode", &Poll::mode));
      visit(field("setup", &Poll::setup));
      visit(field("live", &Poll::live));
      visit(field("psyche", &Poll::psyche));
      visit(field("timeout", &Poll::timeout));
      visit(field("session_id", &Poll::session_id));
      visit(field("pulse_interval", &Poll::pulse_interval));
    }
  };
  struct Send {
    static constexpr std::string_view name = "Send";
    static constexpr std::string_view subcommand = "send";
    std::string target;
    std::optional<std::string> from;
    std::optional<std::string> reply_to;
    bool deferred = false;
    static constexpr void fields(auto&& visit) {
      visit(field("target", &Send::target));
      visit(field("from", &Send::from));
      visit(field("reply_to", &Send::reply_to));
      visit(field("deferred", &Send::deferred));
    }
  };
  struct Ring {
    static constexpr std::string_view name = "Ring";
    static constexpr std::string_view subcommand = "ring";
    std::string target;
    std::optional<std::string> from;
    static constexpr void fields(auto&& visit) {
      visit(field("target", &Ring::target));
      visit(field("from", &Ring::from));
    }
  };
  struct List {
    static constexpr std::string_view name = "List";
    static constexpr std::string_view subcommand = "list";
    bool online = false;
    static constexpr void fields(auto&& visit) { visit(field("online", &List::online)); }
  };
  struct Whoami {
    static constexpr std::string_view name = "Whoami";
    static constexpr std::string_view subcommand = "whoami";
    static constexpr void fields(auto&&) {}
  };
  struct Stop {
    static constexpr std::string_view name = "Stop";
    static constexpr std::string_view subcommand = "stop";
    std::optional<std::string> id;
    bool all = false;
    static constexpr void fields(auto&& visit) {
      visit(field("id", &Stop::id));
      visit(field("all", &Stop::all));
    }
  };
  struct CleanupSession {
    static constexpr std::string_view name = "CleanupSession";
    static constexpr std::string_view subcommand = "cleanup-session";
    std::optional<std::string> session_id;
    static constexpr void fields(auto&& visit) {
      visit(field("session_id", &CleanupSession::session_id));
    }
  };
  struct GsdSetup {
    static constexpr std::string_view name = "GsdSetup";
    static constexpr std::string_view subcommand = "gsd-setup";
    static constexpr void fields(auto&&) {}
  };
  struct Reboot {
    static constexpr std::string_view name = "Reboot";
    static constexpr std::string_view subcommand = "reboot";
    std::optional<std::string> id;
    static constexpr void fields(auto&& visit) { visit(field("id", &Reboot::id)); }
  };
  struct Signoff {
    static constexpr std::string_view name = "Signoff";
    static constexpr std::string_view subcommand = "signoff";
    std::string id;
    std::optional<std::string> has_psyche;
    static constexpr void fields(auto&& visit) {
      visit(field("id", &Signoff::id));
      visit(field("has_psyche", &Signoff::has_psyche));
    }
  };
  struct Stash {
    static constexpr std::string_view name = "Stash";
    static constexpr std::string_view subcommand = "stash";
    std::string id;
    std::optional<std::string> has_psyche;
    static constexpr void fields(auto&& visit) {
      visit(field("id", &Stash::id));
      visit(field("has_psyche", &Stash::has_psyche));
    }
  };
  struct Reply {
    static constexpr std::string_view name = "Reply";
    static constexpr std::string_view subcommand = "reply";
    std::string sender;
    std::optional<std::string> my_id;
    static constexpr void fields(auto&& visit) {
      visit(field("sender", &Reply::sender));
      visit(field("my_id", &Reply::my_id));
    }
  };
  struct SessionResume {
    static constexpr std::string_view name = "SessionResume";
    static constexpr std::string_view subcommand = "session-resume";
    static constexpr void fields(auto&&) {}
  };
  struct PluginSessionStart {
    static constexpr std::string_view name = "PluginSessionStart";
    static constexpr std::string_view subcommand = "plugin-session-start";
    static constexpr void fields(auto&&) {}
  };
  struct Live {
    static constexpr std::string_view name = "Live";
    static constexpr std::string_view subcommand = "live";
    LiveCommands command;
    static constexpr void fields(auto&& visit) { visit(field("command", &Live::command)); }
  };
  struct NewAlarm {
    static constexpr std::string_view name = "NewAlarm";
    static constexpr std::string_view subcommand = "new-alarm";
    std::string self_id;
    std::string time_spec;
    std::optional<std::filesystem::path> message_file;
    std::vector<std::string> message;
    static constexpr void fields(auto&& visit) {
      visit(field("self_id", &NewAlarm::self_id));
      visit(field("time_spec", &NewAlarm::time_spec));
      visit(field("message_file", &NewAlarm::message_file));
      visit(field("message", &NewAlarm::message));
    }
  };
  struct HookSubagentStart {
    static constexpr std::string_view name = "HookSubagentStart";
    static constexpr std::string_view subcommand = "hook-subagent-start";
    static constexpr void fields(auto&&) {}
  };
  struct HookSubagentStop {
    static constexpr std::string_view name = "HookSubagentStop";
    static constexpr std::string_view subcommand = "hook-subagent-stop";
    static constexpr void fields(auto&&) {}
  };
  struct ListWorking {
    static constexpr std::string_view name = "ListWorking";
    static constexpr std::string_view subcommand = "list-working";
    std::optional<std::string> self_id;
    static constexpr void fields(auto&& visit) { visit(field("self_id", &ListWorking::self_id)); }
  };
  struct PsycheWrapper {
    static constexpr std::string_view name = "PsycheWrapper";
    static constexpr std::string_view subcommand = "_psyche-wrapper";
    std::string self_id;
    std::uint64_t period = 0;
    std::uint32_t gen = 0;
    std::string session_name;
    static constexpr void fields(auto&& visit) {
      visit(field("self_id", &PsycheWrapper::self_id));
      visit(field("period", &PsycheWrapper::period));
      visit(field("gen", &PsycheWrapper::gen));
      visit(field("session_name", &PsycheWrapper::session_name));
    }
  };
  struct SpineWrapper {
    static constexpr std::string_view name = "SpineWrapper";
    static constexpr std::string_view subcommand = "_spine-wrapper";
    std::string spine_id;
    std::string touch_id;
    static constexpr void fields(auto&& visit) {
      visit(field("spine_id", &SpineWrapper::spine_id));
      visit(field("touch_id", &SpineWrapper::touch_id));
    }
  };
  struct TouchWrapper {
    static constexpr std::string_view name = "TouchWrapper";
    static constexpr std::string_view subcommand = "_touch-wrapper";
    std::string spine_id;
    std::string touch_id;
    static constexpr void fields(auto&& visit) {
      visit(field("spine_id", &TouchWrapper::spine_id));
      visit(field("touch_id", &TouchWrapper::touch_id));
    }
  };
  struct HookCheck {
    static constexpr std::string_view name = "HookCheck";
    static constexpr std::string_view subcommand = "hook-check";
    static constexpr void fields(auto&&) {}
  };
  struct HookIdle {
    static constexpr std::string_view name = "HookIdle";
    static constexpr std::string_view subcommand = "hook-idle";
    static constexpr void fields(auto&&) {}
  };
  struct HookPrompt {
    static constexpr std::string_view name = "HookPrompt";
    static constexpr std::string_view subcommand = "hook-prompt";
    static constexpr void fields(auto&&) {}
  };
  struct Doctor {
    static constexpr std::string_view name = "Doctor";
    static constexpr std::string_view subcommand = "doctor";
    bool fix = false;
    static constexpr void fields(auto&& visit) { visit(field("fix", &Doctor::fix)); }
  };
  struct EchoCommune {
    static constexpr std::string_view name = "EchoCommune";
    static constexpr std::string_view subcommand = "_echo-commune";
    std::string session_uuid;
    std::string self_id;
    std::string psyche_id;
    static constexpr void fields(auto&& visit) {
      visit(field("session_uuid", &EchoCommune::session_uuid));
      visit(field("self_id", &EchoCommune::self_id));
      visit(field("psyche_id", &EchoCommune::psyche_id));
    }
  };

  // Declaration order; the index of an alternative is its ordinal.
  using Variant =
      std::variant<Setup, Poll, Send, Ring, List, Whoami, Stop, CleanupSession, GsdSetup, Reboot,
                   Signoff, Stash, Reply, SessionResume, PluginSessionStart, Live, NewAlarm,
                   HookSubagentStart, HookSubagentStop, ListWorking, PsycheWrapper, SpineWrapper,
                   TouchWrapper, HookCheck, HookIdle, HookPrompt, Doctor, EchoCommune>;
};

class Commands : public CommandRecords, public RecordUnion<CommandRecords::Variant> {
 public:
  // Holds a default-constructed Setup, or the record it is given.
  using RecordUnion::RecordUnion;

  // Appends the subcommands, in declaration order, to `command` (the
  // top-level command being built) and returns it. Declares only; cannot fail.
  static cmdline::Command define_subcommands(cmdline::Command command);
  // True exactly for the records' subcommand names (byte for byte; aliases and
  // `help` are not among them).
  static bool has_subcommand(std::string_view name) noexcept;
  // The variant named by the subcommand of `matches` (top-level matches), its
  // fields read from that subcommand's matches; `live` reads its command with
  // LiveCommands::from_matches and passes its error on unchanged. Detaches the
  // subcommand. Errors: MissingSubcommand, InvalidSubcommand,
  // MissingRequiredArgument, each with a plain message. A field asked for as
  // another type than the tree declares raises failure::AssertionFailure.
  static Result<Commands> from_matches(cmdline::Matches& matches);
};

}  // namespace cli_parse::cli

// Renders as cli::render does.
template <>
struct cli_parse::text::Debug<cli_parse::cli::Commands> {
  static void write(std::string& out, const cli::Commands& value);
};
