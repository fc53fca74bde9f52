#pragma once
// The command tree as data: every command with its about texts, version,
// hidden mark, aliases, whether a subcommand is required, a bare command
// line answers with help or unknown subcommands pass through (pass-through),
// and its footer; every argument with what decides how a command line is read
// (kind, names, value name, value type, action, required mark, default,
// number of values, trailing capture, choices, range, path and own checks,
// environment setting, negation, hyphen values, delimiter, repeat, hidden
// mark, aliases, global mark, the arguments it requires and those it
// conflicts with: one a name, several a list, the bare value of an option
// whose value may be left out) and its help and heading; every
// group. Written
// as a stable, versioned JSON document, one argument per line, so a change of
// the grammar is a diff a person can review; read back for the compatibility
// check (compat.hpp). The facts an argument mostly lacks (choices and the
// rest) are members of its line only when it has them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/arg.hpp"
#include "cli_parse/cmdline/command.hpp"
#include "cli_parse/cmdline/result.hpp"

namespace cli_parse::cmdline {

// The document's format versions. Version 2 added the members present only
// when set (choices, range, ...) and the value types and actions after the
// first five and three; version 3 the hyphen values, delimiter, repeat
// policy, hidden marks, aliases, global marks, requires, conflicts with and
// bare values of options, and the footers and pass-through of commands. A document is
// written in the oldest version that holds it, so a tree without those facts
// keeps its version 1 document and older readers still read it; readers
// refuse any other version.
inline constexpr std::uint64_t manifest_version = 3;
inline constexpr std::uint64_t manifest_oldest_version = 1;

// The largest document read_manifest reads, in bytes, and the most JSON
// values it may hold: a hundred times what a large command tree needs, and
// what bounds the memory that reading takes (a few times the document).
inline constexpr std::size_t manifest_max_bytes = std::size_t{4} << 20;
inline constexpr std::size_t manifest_max_values = std::size_t{1} << 17;

enum class ArgKind : std::uint8_t { Positional, Option, Flag };

struct ManifestChoice {
  std::string word;
  std::string help;

  friend bool operator==(const ManifestChoice&, const ManifestChoice&) = default;
};

struct ManifestAlias {
  std::string name;
  bool visible = false;

  friend bool operator==(const ManifestAlias&, const ManifestAlias&) = default;
};

struct ManifestArg {
  std::string id;
  ArgKind kind = ArgKind::Positional;
  std::string long_name;   // empty: none
  std::string short_name;  // one character, or empty: none
  std::string value_name;
  ValueType type = ValueType::Text;
  Action action = Action::Set;
  bool required = false;
  std::optional<std::string> default_value;
  ValueRange values;
  bool trailing = false;
  std::string help;
  std::optional<std::string> long_help;
  std::vector<ManifestChoice> choices;  // a Choice's words, in order
  NumberRange range;                    // not bounded: none
  PathKind path_kind = PathKind::Any;
  bool own_check = false;  // the program's own check (what it checks is not data)
  std::optional<std::string> env;
  bool negatable = false;
  std::optional<std::string> heading;
  bool hyphen_values = false;               // Arg::allow_hyphen_values
  std::string delimiter;                    // one character, or empty: none
  Repeat repeat = Repeat::Refuse;           // an option's further occurrence (Arg::repeat)
  bool hidden = false;                      // an option left out of every listing (Arg::hide)
  std::vector<ManifestAlias> aliases;       // an option's further names, "--silent" or "-s"
  bool global = false;                      // Arg::global
  std::vector<std::string> requires_arg;    // the ids of Arg::requires_arg, in order
  std::vector<std::string> conflicts_with;  // the ids of Arg::conflicts_with, in order
  std::optional<std::string> bare_value;    // an optional value's when given bare (Arg::bare_value)

  friend bool operator==(const ManifestArg&, const ManifestArg&) = default;
};

struct ManifestGroup {
  std::string id;
  bool required = false;
  bool multiple = false;
  std::vector<std::string> members;

  friend bool operator==(const ManifestGroup&, const ManifestGroup&) = default;
};

struct ManifestCommand {
  std::string name;
  std::string about;
  std::optional<std::string> long_about;
  std::optional<std::string> version;  // none: no --version
  bool hidden = false;
  std::vector<ManifestAlias> aliases;
  bool subcommand_required = false;
  bool help_when_bare = false;  // Command::arg_required_else_help
  std::string footer;           // empty: none
  bool pass_through = false;    // Command::external_subcommands
  std::vector<ManifestGroup> groups;
  std::vector<ManifestArg> args;
  std::vector<ManifestCommand> subcommands;

  friend bool operator==(const ManifestCommand&, const ManifestCommand&) = default;
};

struct Manifest {
  ManifestCommand root;

  friend bool operator==(const Manifest&, const Manifest&) = default;
};

// The whole of `command`, its deferred parts applied.
Manifest manifest_of(const Command& command);

// The JSON document, in the oldest version that holds it; `generated_by`
// names the program that writes it and how to run it again. The same
// manifest always gives the same bytes.
std::string manifest_json(const Manifest& manifest, std::string_view generated_by);

// The manifest a document holds, or what is wrong with it (larger than the
// bounds above, not JSON, an object with two members of one name, a format
// version other than these two, a missing or mistyped field, two subcommands answering to
// one name, two arguments of one id or option name; with its place).
Result<Manifest, std::string> read_manifest(std::string_view json);

}  // namespace cli_parse::cmdline
