// The command tree against the records: every subcommand, group and argument
// is declared as the variant's field table says, and help shows what it must.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cli/commands.hpp"
#include "cli_parse/cli/live_commands.hpp"
#include "cli_parse/cmdline/arg.hpp"
#include "cli_parse/cmdline/command.hpp"
#include "cli_parse/cmdline/defects.hpp"
#include "cli_parse/cmdline/error.hpp"
#include "print.hpp"

namespace {

using cli_parse::cli::Cli;
using cli_parse::cli::Commands;
using cli_parse::cli::LiveCommands;
using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ValueType;

// What the tree must declare for a field of type T.
struct Expected {
  ValueType type;
  Action action;
  // True for a field that takes the words at the end of the line, options included, as `new-alarm
  // s t wake --message-file body.txt` keeps all of its last three words.
  bool trailing;
};

// Maps a field's C++ type to the declaration it must have. No type fits two branches, and what
// fits none falls to the last line, so a field of a new type, such as an optional 32-bit number,
// needs its own branch or it is expected to be text. Whether the value may be absent is not part
// of the answer; is_optional_or_list covers that.
template <class T>
Expected expected_for() {
  // A bool is a flag: its presence sets it, so it takes no value from the line, unlike the Set
  // fields below.
  if constexpr (std::is_same_v<T, bool>) return {ValueType::Bool, Action::SetTrue, false};
  // The plain and the optional number share one answer, because the parser reads the same digits
  // for both; they differ in whether the argument may be left out.
  if constexpr (std::is_same_v<T, std::uint64_t> ||
                std::is_same_v<T, std::optional<std::uint64_t>>) {
    return {ValueType::U64, Action::Set, false};
  }
  // Kept apart from the 64-bit type because the accepted range differs: 4294967296 is refused for
  // a 32-bit field but is a valid 64-bit value.
  if constexpr (std::is_same_v<T, std::uint32_t>) return {ValueType::U32, Action::Set, false};
  if constexpr (std::is_same_v<T, std::optional<std::filesystem::path>>) {
    return {ValueType::Path, Action::Set, false};
  }
  // A list gathers its words one after another, so it is declared with Append where a single value
  // has Set.
  if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    return {ValueType::Text, Action::Append, true};
  }
  // Reached by std::string and std::optional<std::string>, the text fields.
  return {ValueType::Text, Action::Set, false};
}

// Types with a state for "not given": nullopt or the empty list. bool is left out, since false
// cannot be told from absent; check_declaration handles flags by their SetTrue action instead.
template <class T>
constexpr bool is_optional_or_list = std::is_same_v<T, std::optional<std::string>> ||
                                     std::is_same_v<T, std::optional<std::uint64_t>> ||
                                     std::is_same_v<T, std::optional<std::filesystem::path>> ||
                                     std::is_same_v<T, std::vector<std::string>>;

// Gives the placeholder that help shows for a value: `session_id` becomes `SESSION_ID`, with the
// underscore kept.
std::string upper(std::string_view id) {
  std::string out(id);
  // std::toupper is undefined for negative values other than EOF, and plain char may be signed,
  // hence the step through unsigned char.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Turns a field name into its option name: `session_id` gives `session-id`, typed as
// `--session-id`.
std::string hyphenated(std::string_view id) {
  std::string out(id);
  std::replace(out.begin(), out.end(), '_', '-');
  return out;
}

// Checks one subcommand against its variant's field table.
template <class R>
void check_declaration(const Command& sub) {
  // check_all runs these same lines for each variant, so the trace is what tells a reader of a
  // failure which subcommand it concerns.
  SCOPED_TRACE(std::string(R::subcommand));
  EXPECT_EQ(sub.name(), R::subcommand);
  EXPECT_EQ(sub.long_about(), std::nullopt);
  EXPECT_FALSE(sub.about().empty());
  // The return ends the run for Live, but with no else branch the rest is still compiled for it,
  // so Live too must have `name` and `fields`.
  if constexpr (std::is_same_v<R, Commands::Live>) return;  // checked on its own below
  std::vector<std::string_view> field_names;
  // A first pass gathers the names alone, so that the group and the number of arguments can be
  // checked before the second pass indexes into them.
  R::fields([&](const auto& f) { field_names.push_back(f.name); });
  // A record without fields must have no group at all, not an empty one, and there is then no
  // group(0) to look at.
  if (field_names.empty()) {
    EXPECT_EQ(sub.group_count(), 0U);
    EXPECT_TRUE(sub.args().empty());
    return;
  }
  // Must stop here on failure, because the next line reads group 0.
  ASSERT_EQ(sub.group_count(), 1U);
  const cli_parse::cmdline::GroupInfo group = sub.group(0);
  EXPECT_EQ(group.id, R::name);
  EXPECT_TRUE(group.multiple);
  EXPECT_FALSE(group.required);
  // Compared as a sequence: the members must stand in the order of the field table, not merely be
  // the same set.
  EXPECT_EQ(std::vector<std::string_view>(group.members.begin(), group.members.end()), field_names);

  // Guards the indexing in check_arg: with fewer arguments than fields, `index` would run past the
  // end of args().
  ASSERT_EQ(sub.args().size(), field_names.size());
  std::size_t index = 0;
  // Called once for each field in table order. The shared `index` moves on by one each time, so
  // the first field meets the first argument, and so on; swapped declarations therefore fail.
  auto check_arg = [&](const auto& f) {
    using T = typename std::remove_cvref_t<decltype(f)>::value_type;
    const Arg& arg = sub.args()[index++];
    SCOPED_TRACE(std::string(f.name));
    EXPECT_EQ(arg.id(), f.name);
    EXPECT_EQ(arg.value_name(), upper(f.name));
    const Expected expected = expected_for<T>();
    EXPECT_EQ(arg.value_type(), expected.type);
    EXPECT_EQ(arg.action(), expected.action);
    EXPECT_EQ(arg.is_trailing(), expected.trailing);
    // The minimum of one word counts for an argument that is present. It does not make the
    // argument required: `new-alarm selfid 10m` is accepted and yields an empty list.
    if (expected.trailing) {
      EXPECT_EQ(arg.values().min, 1U);
      EXPECT_EQ(arg.values().max, cli_parse::cmdline::ValueRange::unbounded);
      EXPECT_TRUE(arg.is_positional());
    }
    // Options are typed by name, so theirs is derived from the field: `message_file` must be
    // declared as `message-file`. Positional arguments are matched by place and skip this check.
    if (!arg.is_positional()) {
      EXPECT_EQ(arg.long_name(), hyphenated(f.name));
    }
    // A value that may be absent is never required; a required one is either
    // demanded on the command line or filled from a default.
    if (is_optional_or_list<T> || expected.action == Action::SetTrue) {
      EXPECT_FALSE(arg.is_required());
      EXPECT_FALSE(arg.has_default());
    } else {
      // Unequal bools mean exactly one is true. Both true would leave a default that never
      // applies; both false would leave a field with nothing to fill it.
      EXPECT_NE(arg.is_required(), arg.has_default());
    }
    // Where an argument has a help text, it must not carry a second, longer one.
    if (!arg.help().empty()) {
      EXPECT_EQ(arg.long_help(), std::nullopt);
    }
  };
  R::fields(check_arg);
}

template <class Variant, std::size_t... I>
void check_all(const Command& parent, std::index_sequence<I...>) {
  // Without this check a short list would be indexed out of range by the fold below, which visits
  // the positions from left to right. A failed ASSERT leaves this helper but not the test that
  // called it.
  ASSERT_EQ(parent.subcommands().size(), sizeof...(I));
  (check_declaration<std::variant_alternative_t<I, Variant>>(parent.subcommands()[I]), ...);
}

TEST(Grammar, TopLevelCommand) {
  const Command quib = Cli::command_tree();
  EXPECT_EQ(quib.name(), "quib");
  EXPECT_EQ(quib.about(), "Rurudev quib messaging for Claude Code");
  EXPECT_EQ(quib.long_about(), std::nullopt);
  EXPECT_EQ(quib.version(), "1.9.0");
  // Together with the next line this decides what a bare `quib` gives: the help text, under the
  // kind that HelpTest calls `bare`, and not an error about a missing subcommand.
  EXPECT_TRUE(quib.is_arg_required_else_help());
  EXPECT_FALSE(quib.is_subcommand_required());
  EXPECT_TRUE(quib.args().empty());
  // The top level has a group although it has no arguments, unlike a subcommand whose record has
  // no fields.
  ASSERT_EQ(quib.group_count(), 1U);
  EXPECT_EQ(quib.group(0).id, "Cli");
  EXPECT_TRUE(quib.group(0).multiple);
  EXPECT_TRUE(quib.group(0).members.empty());
}

// The parser's own check of a tree finds nothing in quib's.
TEST(Grammar, TheTreeHasNoDefects) {
  // The defects are compared as rendered text, so a failure prints what is wrong with the tree and
  // not just that something is.
  EXPECT_EQ(
      cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(Cli::command_tree())),
      "");
}

TEST(Grammar, EverySubcommandMatchesItsRecord) {
  // A fresh tree holds back what is inside its subcommands; without resolve_all() their arguments
  // and groups would look empty and each record with fields would fail.
  const Command quib = Cli::command_tree().resolve_all();
  check_all<Commands::Variant>(quib,
                               std::make_index_sequence<std::variant_size_v<Commands::Variant>>{});
}

TEST(Grammar, LiveGroupMatchesItsRecords) {
  const Command quib = Cli::command_tree().resolve_all();
  // The pointer leads into `quib`, which has to stay alive for the rest of the test.
  const Command* live = quib.find_subcommand("live");
  ASSERT_NE(live, nullptr);
  // The top level leaves this setting off; here it is on, and a bare `quib live` is still answered
  // with help because of the setting on the next line.
  EXPECT_TRUE(live->is_subcommand_required());
  EXPECT_TRUE(live->is_arg_required_else_help());
  EXPECT_EQ(live->about(), "Live agent subcommands");
  EXPECT_EQ(live->long_about(), std::nullopt);
  EXPECT_TRUE(live->args().empty());
  ASSERT_EQ(live->group_count(), 1U);
  EXPECT_EQ(live->group(0).id, "Live");
  EXPECT_TRUE(live->group(0).members.empty());
  check_all<LiveCommands::Variant>(
      *live, std::make_index_sequence<std::variant_size_v<LiveCommands::Variant>>{});
}

TEST(Grammar, HiddenSubcommandsAndAliases) {
  const Command quib = Cli::command_tree().resolve_all();
  // Written out by hand so that three sources must agree: this set, the hidden flag in the tree
  // and the opening words of the about text. To hide a subcommand, change all three. The names
  // count at the top level alone: `signoff` is hidden there, while `live signoff` is visible.
  const std::set<std::string_view> hidden = {"signoff",
                                             "stash",
                                             "reply",
                                             "hook-subagent-start",
                                             "hook-subagent-stop",
                                             "_psyche-wrapper",
                                             "_spine-wrapper",
                                             "_touch-wrapper",
                                             "hook-check",
                                             "hook-idle",
                                             "hook-prompt",
                                             "_echo-commune"};
  for (const Command& sub : quib.subcommands()) {
    SCOPED_TRACE(std::string(sub.name()));
    const bool marked =
        sub.about().starts_with("Hidden: ") || sub.about().starts_with("Deprecated:");
    EXPECT_EQ(sub.is_hidden(), hidden.count(sub.name()) == 1);
    EXPECT_EQ(sub.is_hidden(), marked);
    // These two have one former of address each beside their name, and it must stay out of help:
    // `deliver` for `send`, `ask` for `ring`. No other subcommand may have an alias.
    if (sub.name() == "send" || sub.name() == "ring") {
      ASSERT_EQ(sub.aliases().size(), 1U);
      EXPECT_EQ(sub.aliases()[0].name, sub.name() == "send" ? "deliver" : "ask");
      EXPECT_FALSE(sub.aliases()[0].visible);
    } else {
      EXPECT_TRUE(sub.aliases().empty());
    }
    for (const Command& nested : sub.subcommands()) {
      EXPECT_FALSE(nested.is_hidden()) << nested.name();
      EXPECT_TRUE(nested.aliases().empty()) << nested.name();
    }
  }
  // Compares addresses, not contents: looking up an alias must lead to the very same node as the
  // name.
  EXPECT_EQ(quib.find_subcommand("deliver"), quib.find_subcommand("send"));
  EXPECT_EQ(quib.find_subcommand("ask"), quib.find_subcommand("ring"));
}

// Works on the tree as command_tree() returns it; calling resolve_all() first would fill in the
// very contents whose absence is checked.
TEST(Grammar, SubcommandContentsWaitUntilEntered) {
  const Command quib = Cli::command_tree();
  for (const Command& sub : quib.subcommands()) {
    SCOPED_TRACE(std::string(sub.name()));
    // Names, texts, aliases and settings are there for lookups, suggestions
    // and the top-level help; only what a subcommand holds is deferred.
    EXPECT_FALSE(sub.about().empty());
    EXPECT_TRUE(sub.args().empty());
    EXPECT_TRUE(sub.subcommands().empty());
    // Yields a filled command and leaves `sub` as it was, so is_deferred() can still be asked of
    // the unfilled one below.
    const Command resolved = sub.resolved();
    const bool holds_anything =
        !resolved.args().empty() || resolved.group_count() != 0 || !resolved.subcommands().empty();
    // Holds in both directions: a subcommand with contents must be marked, and one that resolves
    // to no argument, group or subcommand must not be, or it would promise contents that never
    // come.
    EXPECT_EQ(sub.is_deferred(), holds_anything);
  }
}

TEST(Grammar, TreesAreIndependent) {
  Command first = Cli::command_tree();
  const Command second = Cli::command_tree();
  // std::move is just a cast that lets the setter be called on an rvalue. `first` is used again
  // below, and the size check would fail if this call had emptied it.
  std::move(first).display_name("renamed");
  EXPECT_EQ(second.display_name(), "quib");
  EXPECT_EQ(first.subcommands().size(), second.subcommands().size());
}

// A file that cannot be opened gives an empty string, not an exception, so callers must check for
// that before they compare.
std::string read_golden(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(CLI_GOLDEN_DIR) / name;
  // Binary mode keeps line endings as stored, so the comparison is byte for byte on each platform.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct HelpCase {
  std::vector<std::string> args;
  // Tells help that was asked for from help given because the line stopped short; `quib --help`
  // and `quib` share a golden file and differ in this alone.
  cli_parse::cli::ErrorKind kind;
  std::string golden;
};

// GoogleTest finds this by argument-dependent lookup and shows the command line for a failed row.
void PrintTo(const HelpCase& c, std::ostream* os) {
  for (const std::string& word : c.args) *os << word << ' ';
}

class HelpTest : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpTest, IsTheWholeGoldenText) {
  const HelpCase& c = GetParam();
  const std::string expected = read_golden(c.golden);
  // An absent file reads as empty; stopping here names the file instead of reporting a long text
  // difference.
  ASSERT_FALSE(expected.empty()) << "missing golden file " << c.golden;
  const cli_parse::cli::Result<Cli> result = Cli::parse_args(c.args);
  // Help is delivered through the error side of the result, since there is no parsed command to
  // return.
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), c.kind);
  // For help the message is already the full text, and render() must add nothing to it, such as a
  // prefix or a further newline.
  EXPECT_EQ(result.error().message(), expected);
  EXPECT_EQ(result.error().render(), expected);
}

constexpr auto help = cli_parse::cli::ErrorKind::DisplayHelp;
constexpr auto bare = cli_parse::cli::ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand;

// Several routes must end in one text: the option, the `help` subcommand before or after `live`,
// and an alias, as `help deliver` gives the page of `send`. A hidden subcommand still answers when
// it is named.
INSTANTIATE_TEST_SUITE_P(
    Golden, HelpTest,
    testing::Values(
        HelpCase{{"quib", "--help"}, help, "quib.txt"}, HelpCase{{"quib", "-h"}, help, "quib.txt"},
        HelpCase{{"quib", "help"}, help, "quib.txt"}, HelpCase{{"quib"}, bare, "quib.txt"},
        HelpCase{{"quib", "live", "--help"}, help, "live.txt"},
        HelpCase{{"quib", "help", "live"}, help, "live.txt"},
        HelpCase{{"quib", "live"}, bare, "live.txt"},
        HelpCase{{"quib", "poll", "--help"}, help, "poll.txt"},
        HelpCase{{"quib", "send", "-h"}, help, "send.txt"},
        HelpCase{{"quib", "help", "deliver"}, help, "send.txt"},
        HelpCase{{"quib", "whoami", "--help"}, help, "whoami.txt"},
        HelpCase{{"quib", "new-alarm", "--help"}, help, "new_alarm.txt"},
        HelpCase{{"quib", "_psyche-wrapper", "--help"}, help, "psyche_wrapper.txt"},
        HelpCase{{"quib", "live", "signoff", "--help"}, help, "live_signoff.txt"},
        HelpCase{{"quib", "live", "help", "signoff"}, help, "live_signoff.txt"},
        HelpCase{{"quib", "help", "live", "amend-signoff"}, help, "live_amend_signoff.txt"}),
    case_names::printed);

// The subcommand list of the top-level help: its entries' names in order.
std::vector<std::string> listed_commands(const std::string& help) {
  std::vector<std::string> names;
  std::istringstream lines(help);
  std::string line;
  bool in_commands = false;
  while (std::getline(lines, line)) {
    // The heading must match the whole line; the entries then run until the next blank line, and
    // text outside that block is ignored.
    if (line == "Commands:") {
      in_commands = true;
    } else if (line.empty()) {
      in_commands = false;
    } else if (in_commands) {
      std::istringstream words(line);
      std::string name;
      // Takes the first word of each line, so a description wrapped onto a second line would be
      // read as another name. This fits the text of the parse entry, which is not wrapped.
      words >> name;
      names.push_back(name);
    }
  }
  return names;
}

TEST(Help, ListsVisibleSubcommandsInDeclarationOrder) {
  const cli_parse::cli::Result<Cli> result = Cli::parse_args({"quib", "--help"});
  ASSERT_FALSE(result.has_value());
  // The message is optional and is dereferenced on the next line.
  ASSERT_TRUE(result.error().message().has_value());
  EXPECT_EQ(listed_commands(*result.error().message()), cli_parse::cli::kVisibleSubcommands);
}

}  // namespace
