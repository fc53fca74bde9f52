// Extraction: the record a subcommand's matches name, its fields read from them.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cli/commands.hpp"
#include "cli_parse/cli/live_commands.hpp"
#include "cli_parse/cli/record.hpp"
#include "cli_parse/cmdline/command.hpp"
#include "cli_parse/cmdline/error.hpp"
#include "cli_parse/cmdline/matches.hpp"
#include "cli_parse/cmdline/result.hpp"

namespace cli_parse::cli {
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
  // The field keeps its old value on failure, so the caller must check error before using the
  // record.
  if (!value) {
    error = missing_argument(id);
    return;
  }
  out = std::move(*value);
}

// A separate overload per type, instead of one open template, makes a field of an unsupported type
// fail to compile.
void read(std::string& out, std::string_view id, Matches& matches, std::optional<Error>& error) {
  read_required(out, id, matches, error);
}
// A flag that was not typed must still arrive as a false value; no value at all is reported as
// missing.
void read(bool& out, std::string_view id, Matches& matches, std::optional<Error>& error) {
  read_required(out, id, matches, error);
}
void read(std::uint64_t& out, std::string_view id, Matches& matches, std::optional<Error>& error) {
  read_required(out, id, matches, error);
}
void read(std::uint32_t& out, std::string_view id, Matches& matches, std::optional<Error>& error) {
  read_required(out, id, matches, error);
}

// Absence is a valid result here, so no error is set. The unused parameter keeps the call in
// read_record the same for every field type.
template <class T>
void read(std::optional<T>& out, std::string_view id, Matches& matches, std::optional<Error>&) {
  out = matches.take_one<T>(id);
}

// When the matches hold no values, the vector keeps its initial empty state and no error is set.
void read(std::vector<std::string>& out, std::string_view id, Matches& matches,
          std::optional<Error>&) {
  if (std::optional<std::vector<std::string>> values = matches.take_all<std::string>(id)) {
    out = std::move(*values);
  }
}

// Declared ahead because read for LiveCommands calls extract, which leads back to read through
// read_record.
template <class Union>
cmdline::Result<Union> extract(Matches& matches);

// The nested union reads from the same matches: those of `live`.
void read(LiveCommands& out, std::string_view, Matches& matches, std::optional<Error>& error) {
  cmdline::Result<LiveCommands> nested = extract<LiveCommands>(matches);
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
  // The visitor cannot stop the walk over the fields, so once error is set the remaining calls do
  // nothing. For a Signoff without an id, the error names id and has_psyche is not read.
  R::fields([&](const auto& f) {
    if (!error) read(record.*(f.member), f.name, matches, error);
  });
  if (error) return std::move(*error);
  return Union(std::move(record));
}

// The reader of each alternative, by ordinal.
template <class Union, Record... Rs>
constexpr std::array<cmdline::Result<Union> (*)(Matches&), sizeof...(Rs)> readers_of(
    const std::variant<Rs...>*) {
  // The pack expands in variant order, so a reader's position equals its record's ordinal. The
  // pointer parameter serves only to deduce Rs and is not read, which is why null will do.
  return {&read_record<Union, Rs>...};
}

// Errors stay the parser's own until they leave this layer as a ParseError.
template <class Union>
cmdline::Result<Union> extract(Matches& matches) {
  std::optional<cmdline::SubcommandMatch> sub = matches.take_subcommand();
  if (!sub) {
    return Error::raw(ErrorKind::MissingSubcommand,
                      "a subcommand is required but one was not provided");
  }
  const auto& names = Union::subcommand_names;
  const auto named = std::find(names.begin(), names.end(), sub->name);
  // This has to return before the table lookup, where names.end() would index one past the last
  // reader.
  if (named == names.end()) {
    std::string message = "the subcommand '";
    message += sub->name;
    message += "' wasn't recognized";
    return Error::raw(ErrorKind::InvalidSubcommand, std::move(message));
  }
  static constexpr auto readers =
      readers_of<Union>(static_cast<const typename Union::Variant*>(nullptr));
  // Correct only while subcommand_names and Variant share one order: "send" at position 2 picks
  // the reader for Send, the third alternative. The reader gets the subcommand's own matches, not
  // the parent's.
  return readers[static_cast<std::size_t>(named - names.begin())](*sub->matches);
}

// Nested unions go through extract directly, so an error from below `live` is wrapped only once,
// at the outermost call.
template <class Union>
Result<Union> extract_or_parse_error(Matches& matches) {
  cmdline::Result<Union> extracted = extract<Union>(matches);
  if (!extracted) return ParseError(std::move(extracted).error());
  return std::move(extracted).value();
}

}  // namespace

bool Commands::has_subcommand(std::string_view name) noexcept {
  return std::find(subcommand_names.begin(), subcommand_names.end(), name) !=
         subcommand_names.end();
}

Result<Commands> Commands::from_matches(Matches& matches) {
  return extract_or_parse_error<Commands>(matches);
}

Result<LiveCommands> LiveCommands::from_matches(Matches& matches) {
  return extract_or_parse_error<LiveCommands>(matches);
}

Result<Cli> Cli::from_matches(Matches& matches) {
  // Past this check the top-level name is known, so a missing or unrecognized subcommand can only
  // be reported from below `live`.
  if (!Commands::has_subcommand(matches.subcommand_name())) return Cli{};
  // Calls extract and not Commands::from_matches, because complete() has to work on the Error
  // before it is wrapped as a ParseError.
  cmdline::Result<Commands> parsed = extract<Commands>(matches);
  if (!parsed) {
    // Reported like the parser's own errors: with the usage of a fresh tree.
    Error error = std::move(parsed).error();
    error.complete(Cli::command_tree());
    return ParseError(std::move(error));
  }
  return Cli{std::move(parsed).value()};
}

}  // namespace cli_parse::cli
