#pragma once
// LiveCommands: the subcommands of `quib live` as a variant of records. Each
// variant is a struct with its fields in declaration order; the ordinal is the
// variant's index in that order. The records are declared in
// LiveCommandRecords and reached through LiveCommands (`LiveCommands::Start`);
// the union's operations are those of RecordUnion, a std::variant.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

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
struct LiveCommandRecords {
  struct Start {
    static constexpr std::string_view name = "Start";
    static constexpr std::string_view subcommand = "start";
    std::string id;
    std::optional<std::uint64_t> period;
    static constexpr void fields(auto&& visit) {
      visit(field("id", &Start::id));
      visit(field("period", &Start::period));
    }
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
  struct List {
    static constexpr std::string_view name = "List";
    static constexpr std::string_view subcommand = "list";
    static constexpr void fields(auto&&) {}
  };
  struct Commune {
    static constexpr std::string_view name = "Commune";
    static constexpr std::string_view subcommand = "commune";
    std::optional<std::string> self_id;
    static constexpr void fields(auto&& visit) { visit(field("self_id", &Commune::self_id)); }
  };
  struct PulseWait {
    static constexpr std::string_view name = "PulseWait";
    static constexpr std::string_view subcommand = "pulse-wait";
    std::uint64_t seconds = 0;
    static constexpr void fields(auto&& visit) { visit(field("seconds", &PulseWait::seconds)); }
  };
  struct ListPsyches {
    static constexpr std::string_view name = "ListPsyches";
    static constexpr std::string_view subcommand = "list-psyches";
    static constexpr void fields(auto&&) {}
  };
  struct ContextSave {
    static constexpr std::string_view name = "ContextSave";
    static constexpr std::string_view subcommand = "context-save";
    std::string self_id;
    std::vector<std::string> summary;
    static constexpr void fields(auto&& visit) {
      visit(field("self_id", &ContextSave::self_id));
      visit(field("summary", &ContextSave::summary));
    }
  };
  struct PsycheDownload {
    static constexpr std::string_view name = "PsycheDownload";
    static constexpr std::string_view subcommand = "psyche-download";
    std::optional<std::string> self_id;
    static constexpr void fields(auto&& visit) {
      visit(field("self_id", &PsycheDownload::self_id));
    }
  };
  struct ClearPsyche {
    static constexpr std::string_view name = "ClearPsyche";
    static constexpr std::string_view subcommand = "clear-psyche";
    std::optional<std::string> self_id;
    static constexpr void fields(auto&& visit) { visit(field("self_id", &ClearPsyche::self_id)); }
  };
  struct Revive {
    static constexpr std::string_view name = "Revive";
    static constexpr std::string_view subcommand = "revive";
    std::string id;
    std::optional<std::uint64_t> period;
    static constexpr void fields(auto&& visit) {
      visit(field("id", &Revive::id));
      visit(field("period", &Revive::period));
    }
  };
  struct BootSpine {
    static constexpr std::string_view name = "BootSpine";
    static constexpr std::string_view subcommand = "boot-spine";
    std::string id;
    static constexpr void fields(auto&& visit) { visit(field("id", &BootSpine::id)); }
  };
  struct Signoff {
    static constexpr std::string_view name = "Signoff";
    static constexpr std::string_view subcommand = "signoff";
    std::string id;
    std::optional<std::string> has_psyche;
    std::optional<std::string> message;
    static constexpr void fields(auto&& visit) {
      visit(field("id", &Signoff::id));
      visit(field("has_psyche", &Signoff::has_psyche));
      visit(field("message", &Signoff::message));
    }
  };
  struct AmendSignoff {
    static constexpr std::string_view name = "AmendSignoff";
    static constexpr std::string_view subcommand = "amend-signoff";
    std::string self_id;
    std::vector<std::string> message;
    static constexpr void fields(auto&& visit) {
      visit(field("self_id", &AmendSignoff::self_id));
      visit(field("message", &AmendSignoff::message));
    }
  };

  // Declaration order; the index of an alternative is its ordinal.
  using Variant =
      std::variant<Start, Stop, List, Commune, PulseWait, ListPsyches, ContextSave, PsycheDownload,
                   ClearPsyche, Revive, BootSpine, Signoff, AmendSignoff>;
};

class LiveCommands : public LiveCommandRecords, public RecordUnion<LiveCommandRecords::Variant> {
 public:
  // Holds a default-constructed Start, or the record it is given.
  using RecordUnion::RecordUnion;

  // Appends the subcommands, in declaration order, to `command` (the `live`
  // command being built) and returns it. Declares only; cannot fail.
  static cmdline::Command define_subcommands(cmdline::Command command);
  // The variant named by the subcommand of `matches` (the matches of `live`),
  // its fields read from that subcommand's matches. Detaches the subcommand.
  // Errors: MissingSubcommand, InvalidSubcommand, MissingRequiredArgument, each
  // with a plain message. A field asked for as another type than the tree
  // declares raises failure::AssertionFailure (a program defect).
  static Result<LiveCommands> from_matches(cmdline::Matches& matches);
};

}  // namespace cli_parse::cli

// Renders as cli::render does.
template <>
struct cli_parse::text::Debug<cli_parse::cli::LiveCommands> {
  static void write(std::string& out, const cli::LiveCommands& value);
};
