#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "cli/commands.hpp"
#include "cli/live_commands.hpp"
#include "cli/record.hpp"
#include "cmdline/error.hpp"
#include "cmdline/matches.hpp"
#include "cmdline/result.hpp"
#include "variant_table.hpp"

namespace cli {
namespace {

using cmdline::Error;
using cmdline::ErrorKind;
using cmdline::Matches;

Error missing_argument(std::string_view id) {
  std::string message = "the following required argument was not provided: ";
  message += id;
  return Error::raw(ErrorKind::MissingRequiredArgument, std::move(message));
}

// One reader per field type. Each sets `error` when the field cannot be
// filled; required values are never assumed.
template <class T>
void read_required(T& out, std::string_view id, Matches& matches, std::optional<Error>& error) {
  std::optional<T> value = matches.take_one<T>(id);
  if (!value) {
    error = missing_argument(id);
    return;
  }
  out = std::move(*value);
}

void read(std::string& out, std::string_view id, Matches& matches, std::optional<Error>& error) {
  read_required(out, id, matches, error);
}
void read(bool& out, std::string_view id, Matches& matches, std::optional<Error>& error) {
  read_required(out, id, matches, error);
}
void read(std::uint64_t& out, std::string_view id, Matches& matches, std::optional<Error>& error) {
  read_required(out, id, matches, error);
}
void read(std::uint32_t& out, std::string_view id, Matches& matches, std::optional<Error>& error) {
  read_required(out, id, matches, error);
}

template <class T>
void read(std::optional<T>& out, std::string_view id, Matches& matches, std::optional<Error>&) {
  out = matches.take_one<T>(id);
}

void read(std::vector<std::string>& out, std::string_view id, Matches& matches,
          std::optional<Error>&) {
  if (std::optional<std::vector<std::string>> values = matches.take_all<std::string>(id)) {
    out = std::move(*values);
  }
}

// The nested union reads from the same matches: those of `live`.
void read(LiveCommands& out, std::string_view, Matches& matches, std::optional<Error>& error) {
  cmdline::Result<LiveCommands> nested = LiveCommands::from_matches(matches);
  if (!nested) {
    error = std::move(nested).error();
    return;
  }
  out = std::move(nested).value();
}

// The fields of R in declaration order; the first that fails ends reading.
template <class Union, Record R>
cmdline::Result<Union> read_record(Matches& matches) {
  R record{};
  std::optional<Error> error;
  R::fields([&](const auto& f) {
    if (!error) read(record.*(f.member), f.name, matches, error);
  });
  if (error) return std::move(*error);
  return Union(std::move(record));
}

template <class Union, std::size_t... I>
std::optional<cmdline::Result<Union>> read_named(std::string_view name, Matches& matches,
                                                 std::index_sequence<I...>) {
  using Variant = typename Union::Variant;
  std::optional<cmdline::Result<Union>> result;
  (void)((name == std::variant_alternative_t<I, Variant>::subcommand &&
          (result.emplace(read_record<Union, std::variant_alternative_t<I, Variant>>(matches)),
           true)) ||
         ...);
  return result;
}

template <class Union>
cmdline::Result<Union> extract(Matches& matches) {
  std::optional<cmdline::SubcommandMatch> sub = matches.take_subcommand();
  if (!sub) {
    return Error::raw(ErrorKind::MissingSubcommand,
                      "a subcommand is required but one was not provided");
  }
  Matches none;
  Matches& sub_matches = sub->matches ? *sub->matches : none;
  constexpr std::size_t count = std::variant_size_v<typename Union::Variant>;
  if (auto result = read_named<Union>(sub->name, sub_matches, std::make_index_sequence<count>{})) {
    return std::move(*result);
  }
  std::string message = "the subcommand '";
  message += sub->name;
  message += "' wasn't recognized";
  return Error::raw(ErrorKind::InvalidSubcommand, std::move(message));
}

// Grouped by length, so most words are rejected after one comparison.
constexpr bool is_top_level_name(std::string_view name) noexcept {
  switch (name.size()) {
    case 4:
      return name == "poll" || name == "send" || name == "ring" || name == "list" ||
             name == "stop" || name == "live";
    case 5:
      return name == "setup" || name == "stash" || name == "reply";
    case 6:
      return name == "whoami" || name == "reboot" || name == "doctor";
    case 7:
      return name == "signoff";
    case 9:
      return name == "gsd-setup" || name == "new-alarm" || name == "hook-idle";
    case 10:
      return name == "hook-check";
    case 11:
      return name == "hook-prompt";
    case 12:
      return name == "list-working";
    case 13:
      return name == "_echo-commune";
    case 14:
      return name == "session-resume" || name == "_spine-wrapper" || name == "_touch-wrapper";
    case 15:
      return name == "cleanup-session" || name == "_psyche-wrapper";
    case 18:
      return name == "hook-subagent-stop";
    case 19:
      return name == "hook-subagent-start";
    case 20:
      return name == "plugin-session-start";
    default:
      return false;
  }
}

constexpr bool knows_every_variant() {
  for (std::string_view name : detail::VariantTable<Commands::Variant>::subcommands) {
    if (!is_top_level_name(name)) return false;
  }
  return true;
}
static_assert(Commands::variant_count == 28 && knows_every_variant(),
              "the name table and the variants of Commands disagree");

}  // namespace

bool Commands::has_subcommand(std::string_view name) noexcept {
  return is_top_level_name(name);
}

cmdline::Result<Commands> Commands::from_matches(Matches& matches) {
  return extract<Commands>(matches);
}

cmdline::Result<LiveCommands> LiveCommands::from_matches(Matches& matches) {
  return extract<LiveCommands>(matches);
}

}  // namespace cli
