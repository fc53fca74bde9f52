// Extraction on trees built to disagree with the records, the name table,
// and the completion of extraction errors.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cli/commands.hpp"
#include "cli_parse/cli/live_commands.hpp"
#include "cli_parse/cmdline/arg.hpp"
#include "cli_parse/cmdline/command.hpp"
#include "cli_parse/cmdline/error.hpp"
#include "cli_parse/cmdline/matches.hpp"
#include "cli_parse/cmdline/parser.hpp"
#include "cli_parse/failure/assertion.hpp"
#include "print.hpp"

namespace {

using cli_parse::cli::Cli;
using cli_parse::cli::Commands;
using cli_parse::cli::ErrorKind;
using cli_parse::cli::LiveCommands;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ValueType;

// Matches of `args` against `tree`; the test fails when the tree rejects them.
cli_parse::cmdline::Matches match(Command tree, std::vector<std::string_view> args) {
  // `args` is a vector so that callers can write a braced list; the parser itself takes a span,
  // made here.
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> matches =
      cli_parse::cmdline::parse(tree, std::span<const std::string_view>(args));
  if (!matches) {
    // This records a failure without leaving the test, since the fatal macros need a function that
    // returns void. The caller goes on with empty matches and may well fail a second time; the
    // first message is the one to read.
    ADD_FAILURE() << matches.error().debug();
    return {};
  }
  return std::move(matches).value();
}

// No long or short name is given, so the argument is positional and takes words in the order of
// declaration. It isn't marked required either: the parser accepts a line without it, and the gap
// shows up only at extraction.
Arg text(std::string_view id) {
  return Arg(id).value_type(ValueType::Text);
}
// With `SetTrue` a flag that is left out still has a value, false. Rows use it for fields that
// must not be the missing one.
Arg flag(std::string_view id, std::string_view long_name) {
  return Arg(id)
      .long_name(long_name)
      .value_type(ValueType::Bool)
      .action(cli_parse::cmdline::Action::SetTrue);
}
// An option of `type` that the command lines below leave out: declared, so
// that reading it is no defect, and without a value, unlike a flag or a
// defaulted argument of the grammar.
Arg unset(std::string_view id, ValueType type) {
  // The long name keeps the argument from taking a positional word. In `missing_u32`, `s` and `1`
  // fill the two positionals and `gen` stays empty.
  return Arg(id).long_name(id).value_type(type);
}

// One row of the table: a tree, a command line which that tree accepts, and the error that
// extraction must then give. A line the tree itself rejects would fail in `match` instead.
struct ExtractCase {
  const char* name;
  // A plain function pointer, so the lambdas in the rows can't capture anything. The tree is built
  // when the test runs, not when the rows are registered.
  Command (*tree)();
  // The first word is the program name, as in `argv`.
  std::vector<std::string_view> args;
  ErrorKind kind;
  // The bare sentence, without the `error: ` prefix, usage and hint that `Cli::from_matches` adds.
  std::string message;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of `ExtractCase`.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const ExtractCase& c, std::ostream* os) {
  *os << c.name;
}

class ExtractErrorTest : public testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractErrorTest, ReportsThePlainMessage) {
  const ExtractCase& c = GetParam();
  // Not const, because extraction takes the subcommand out of the matches; the last check of this
  // test relies on that.
  cli_parse::cmdline::Matches matches = match(c.tree(), c.args);
  const cli_parse::cli::Result<Commands> result = Commands::from_matches(matches);
  // Fatal, because the lines after it read the error, which exists only when there is no value. If
  // extraction did succeed, the record it built is printed.
  ASSERT_FALSE(result.has_value()) << testing::PrintToString(result.value());
  EXPECT_EQ(result.error().kind(), c.kind);
  EXPECT_EQ(result.error().message(), c.message);
  // The subcommand is detached whether extraction succeeds or not.
  EXPECT_EQ(matches.subcommand_name(), "");
}

// The lambda at the end makes the row's name the last part of the test name, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Trees, ExtractErrorTest,
    testing::Values(
        ExtractCase{"no_subcommand",
                    [] { return Command("quib").subcommand(Command("whoami")); },
                    {"quib"},
                    ErrorKind::MissingSubcommand,
                    "a subcommand is required but one was not provided"},
        ExtractCase{"unknown_subcommand",
                    [] { return Command("quib").subcommand(Command("foobar")); },
                    {"quib", "foobar"},
                    ErrorKind::InvalidSubcommand,
                    "the subcommand 'foobar' wasn't recognized"},
        ExtractCase{"names_are_case_sensitive",
                    [] { return Command("quib").subcommand(Command("Whoami")); },
                    {"quib", "Whoami"},
                    ErrorKind::InvalidSubcommand,
                    "the subcommand 'Whoami' wasn't recognized"},
        ExtractCase{"alias_is_not_a_name",
                    [] { return Command("quib").subcommand(Command("deliver")); },
                    {"quib", "deliver"},
                    ErrorKind::InvalidSubcommand,
                    "the subcommand 'deliver' wasn't recognized"},
        ExtractCase{"missing_text",
                    [] { return Command("quib").subcommand(Command("setup").arg(text("id"))); },
                    {"quib", "setup"},
                    ErrorKind::MissingRequiredArgument,
                    "the following required argument was not provided: id"},
        ExtractCase{"missing_default_filled_text",
                    [] {
                      // `me` fills `id`, which leaves `mode` empty. This tree gives `mode` no
                      // default, and extraction doesn't supply one of its own: defaults have to
                      // come from the tree.
                      return Command("quib").subcommand(
                          Command("setup").arg(text("id")).arg(text("mode")));
                    },
                    {"quib", "setup", "me"},
                    ErrorKind::MissingRequiredArgument,
                    "the following required argument was not provided: mode"},
        ExtractCase{"missing_flag",
                    [] {
                      // `online` is declared as an option that takes a value, so leaving it out
                      // gives nothing at all. Declared with `flag` it would read as false and
                      // extraction would succeed.
                      return Command("quib").subcommand(
                          Command("list").arg(unset("online", ValueType::Bool)));
                    },
                    {"quib", "list"},
                    ErrorKind::MissingRequiredArgument,
                    "the following required argument was not provided: online"},
        ExtractCase{"missing_u64",
                    [] {
                      // `a` and `b` fill the positionals and the three flags read as false, so
                      // `timeout` is the first field without a value. `session_id` and
                      // `pulse_interval` aren't declared, which works only because extraction
                      // stops before reading them.
                      return Command("quib").subcommand(Command("poll")
                                                            .arg(text("id"))
                                                            .arg(text("mode"))
                                                            .arg(flag("setup", "setup"))
                                                            .arg(flag("live", "live"))
                                                            .arg(flag("psyche", "psyche"))
                                                            .arg(unset("timeout", ValueType::U64)));
                    },
                    {"quib", "poll", "a", "b"},
                    ErrorKind::MissingRequiredArgument,
                    "the following required argument was not provided: timeout"},
        ExtractCase{"missing_u32",
                    [] {
                      // The declared types must match what the record reads, U64 for `period` and
                      // U32 for `gen`. Otherwise the row would raise the mismatch defect tested
                      // further down instead of giving this error.
                      return Command("quib").subcommand(
                          Command("_psyche-wrapper")
                              .arg(text("self_id"))
                              .arg(Arg("period").value_type(ValueType::U64))
                              .arg(unset("gen", ValueType::U32)));
                    },
                    {"quib", "_psyche-wrapper", "s", "1"},
                    ErrorKind::MissingRequiredArgument,
                    "the following required argument was not provided: gen"},
        // The first missing field in reading order is the one reported.
        ExtractCase{
            "first_missing_field_wins",
            [] {
              // Both declared fields lack a value, and `target` is read first. Extraction must
              // stop there, because reading the undeclared `from` or `reply_to` would raise a
              // defect.
              return Command("quib").subcommand(
                  Command("send").arg(text("target")).arg(unset("deferred", ValueType::Bool)));
            },
            {"quib", "send"},
            ErrorKind::MissingRequiredArgument,
            "the following required argument was not provided: target"},
        ExtractCase{"flag_after_optional_fields",
                    [] {
                      // `t` fills `target`; `from` and `reply_to` are optional, so their empty
                      // values pass and reading goes on to `deferred`. They still have to be
                      // declared.
                      return Command("quib").subcommand(
                          Command("send")
                              .arg(text("target"))
                              .arg(text("from"))
                              .arg(unset("reply_to", ValueType::Text))
                              .arg(unset("deferred", ValueType::Bool)));
                    },
                    {"quib", "send", "t"},
                    ErrorKind::MissingRequiredArgument,
                    "the following required argument was not provided: deferred"},
        // `live` passes the errors of the live group on unchanged.
        ExtractCase{"live_without_subcommand",
                    [] { return Command("quib").subcommand(Command("live")); },
                    {"quib", "live"},
                    ErrorKind::MissingSubcommand,
                    "a subcommand is required but one was not provided"},
        ExtractCase{"live_unknown_subcommand",
                    [] {
                      // The parser accepts `foobar` because this tree declares it; the rejection
                      // comes from the live group's own names.
                      return Command("quib").subcommand(
                          Command("live").subcommand(Command("foobar")));
                    },
                    {"quib", "live", "foobar"},
                    ErrorKind::InvalidSubcommand,
                    "the subcommand 'foobar' wasn't recognized"},
        ExtractCase{"live_top_level_name_is_unknown_there",
                    [] {
                      // `whoami` is a known name at the top level, which shows that the live group
                      // looks up only its own.
                      return Command("quib").subcommand(
                          Command("live").subcommand(Command("whoami")));
                    },
                    {"quib", "live", "whoami"},
                    ErrorKind::InvalidSubcommand,
                    "the subcommand 'whoami' wasn't recognized"},
        ExtractCase{"live_missing_field",
                    [] {
                      return Command("quib").subcommand(Command("live").subcommand(
                          Command("pulse-wait").arg(unset("seconds", ValueType::U64))));
                    },
                    {"quib", "live", "pulse-wait"},
                    ErrorKind::MissingRequiredArgument,
                    "the following required argument was not provided: seconds"},
        ExtractCase{"live_stop_flag",
                    [] {
                      // `x` fills `id`, so the Bool option `all` is the one left without a value.
                      return Command("quib").subcommand(Command("live").subcommand(
                          Command("stop").arg(text("id")).arg(unset("all", ValueType::Bool))));
                    },
                    {"quib", "live", "stop", "x"},
                    ErrorKind::MissingRequiredArgument,
                    "the following required argument was not provided: all"}),
    [](const testing::TestParamInfo<ExtractCase>& info) { return std::string(info.param.name); });

// Calls the live group directly on matches that never came from a parse. The answer is the same
// error as for a parsed line that names no subcommand.
TEST(Extract, EmptyMatchesHaveNoSubcommand) {
  cli_parse::cmdline::Matches none;
  const cli_parse::cli::Result<LiveCommands> live = LiveCommands::from_matches(none);
  ASSERT_FALSE(live.has_value());
  EXPECT_EQ(live.error().kind(), ErrorKind::MissingSubcommand);
  EXPECT_EQ(live.error().message(), "a subcommand is required but one was not provided");
}

// `x` is matched into `extra`, yet `Whoami` has no fields and nothing reads it. An argument that
// the tree has and the record lacks therefore goes unnoticed, while the reverse raises a defect,
// as `UndeclaredFieldIsADefect` shows.
TEST(Extract, UnitVariantIgnoresStrayValues) {
  cli_parse::cmdline::Matches matches = match(
      Command("quib").subcommand(Command("whoami").arg(text("extra"))), {"quib", "whoami", "x"});
  const cli_parse::cli::Result<Commands> result = Commands::from_matches(matches);
  ASSERT_TRUE(result.has_value()) << result.error().debug();
  EXPECT_EQ(result.value(), Commands(Commands::Whoami{}));
}

// The tree declares `id` as a number and the record reads it as text. `7` is a valid number, so
// parsing succeeds and the disagreement appears at extraction, as an exception and not as an error
// in the result.
TEST(Extract, DefinitionAccessMismatchIsADefect) {
  cli_parse::cmdline::Matches matches =
      match(Command("quib").subcommand(Command("setup").arg(Arg("id").value_type(ValueType::U64))),
            {"quib", "setup", "7"});
  try {
    (void)Commands::from_matches(matches);
    // Without this line the test would pass when nothing is thrown.
    FAIL() << "no failure raised";
  } catch (const cli_parse::failure::AssertionFailure& defect) {
    // Only the start is compared, up to the end of the first sentence; the text after it is free
    // to change.
    EXPECT_TRUE(defect.message().starts_with("Mismatch between definition and access of `id`. "))
        << defect.message();
  }
}

// The opposite direction, one level down: declared as text, read as a number. `5` would convert,
// but the declared type decides, not the word. The exception also has to pass from the live group
// out through `Commands::from_matches`.
TEST(Extract, LiveMismatchIsADefectToo) {
  cli_parse::cmdline::Matches matches =
      match(Command("quib").subcommand(Command("live").subcommand(
                Command("pulse-wait").arg(Arg("seconds").value_type(ValueType::Text)))),
            {"quib", "live", "pulse-wait", "5"});
  try {
    (void)Commands::from_matches(matches);
    FAIL() << "no failure raised";
  } catch (const cli_parse::failure::AssertionFailure& defect) {
    EXPECT_TRUE(
        defect.message().starts_with("Mismatch between definition and access of `seconds`. "))
        << defect.message();
  }
}

// A field whose id the tree does not declare is the same defect: the tree
// and the records disagree.
TEST(Extract, UndeclaredFieldIsADefect) {
  // `target` gets `a`, so reading reaches `from`. That field is optional in the record, but
  // optional covers a missing value, not a missing declaration.
  cli_parse::cmdline::Matches matches =
      match(Command("quib").subcommand(Command("ring").arg(text("target"))), {"quib", "ring", "a"});
  try {
    (void)Commands::from_matches(matches);
    FAIL() << "no failure raised";
  } catch (const cli_parse::failure::AssertionFailure& defect) {
    EXPECT_TRUE(defect.message().starts_with("Mismatch between definition and access of `from`. "))
        << defect.message();
  }
}

// The plain message gains the `error: ` prefix, a usage line and a hint. The usage is that of
// `quib` as a whole, not of `send`, and `from_matches` receives just the matches, not the tree.
TEST(CliFromMatches, CompletesExtractionErrorsWithTheUsageOfQuib) {
  cli_parse::cmdline::Matches matches =
      match(Command("quib").subcommand(Command("send").arg(unset("target", ValueType::Text))),
            {"quib", "send"});
  const cli_parse::cli::Result<Cli> result = Cli::from_matches(matches);
  ASSERT_FALSE(result.has_value());
  const cli_parse::cli::ParseError& error = result.error();
  EXPECT_EQ(error.kind(), ErrorKind::MissingRequiredArgument);
  const std::string expected =
      "error: the following required argument was not provided: target\n"
      "\n"
      "Usage: quib [COMMAND]\n"
      "\n"
      "For more information, try '--help'.\n";
  // `message()` already holds the completed text, so `render()` must add nothing to it.
  EXPECT_EQ(error.message(), expected);
  EXPECT_EQ(error.render(), expected);
  EXPECT_EQ(error.help_flag(), "--help");
}

// `live` is a known name, so a missing subcommand below it is an error. One missing at the top
// level gives an empty `Cli`, as the next test shows. The usage line is again that of `quib`, not
// of `quib live`.
TEST(CliFromMatches, CompletesLiveErrorsToo) {
  cli_parse::cmdline::Matches matches =
      match(Command("quib").subcommand(Command("live")), {"quib", "live"});
  const cli_parse::cli::Result<Cli> result = Cli::from_matches(matches);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), ErrorKind::MissingSubcommand);
  EXPECT_EQ(result.error().message(),
            "error: a subcommand is required but one was not provided\n\n"
            "Usage: quib [COMMAND]\n\nFor more information, try '--help'.\n");
}

// `Commands::from_matches` reports both of these lines as errors, MissingSubcommand and
// InvalidSubcommand. `Cli::from_matches` turns both into success with an empty `command`, so a
// caller must check `command` before using it.
TEST(CliFromMatches, NoKnownSubcommandGivesNoCommand) {
  cli_parse::cmdline::Matches without =
      match(Command("quib").subcommand(Command("whoami")), {"quib"});
  const cli_parse::cli::Result<Cli> none = Cli::from_matches(without);
  ASSERT_TRUE(none.has_value()) << none.error().debug();
  EXPECT_EQ(none.value(), Cli{});

  cli_parse::cmdline::Matches unknown =
      match(Command("quib").subcommand(Command("foobar")), {"quib", "foobar"});
  const cli_parse::cli::Result<Cli> ignored = Cli::from_matches(unknown);
  ASSERT_TRUE(ignored.has_value()) << ignored.error().debug();
  EXPECT_FALSE(ignored->command.has_value());
}

TEST(CliFromMatches, KnownSubcommandGivesItsRecord) {
  // `from` is declared but gets no word, so it becomes `nullopt`. Dropping its declaration would
  // raise the defect of `UndeclaredFieldIsADefect`.
  cli_parse::cmdline::Matches matches =
      match(Command("quib").subcommand(Command("ring").arg(text("target")).arg(text("from"))),
            {"quib", "ring", "a"});
  const cli_parse::cli::Result<Cli> result = Cli::from_matches(matches);
  ASSERT_TRUE(result.has_value()) << result.error().debug();
  // The extra parentheses keep the macro from splitting its argument at the comma inside the
  // braces.
  EXPECT_EQ(result.value(), (Cli{Commands::Ring{"a", std::nullopt}}));
}

// Collects the static `subcommand` of each variant alternative, in the order of the variant: index
// 0 gives `setup`. An alternative without that member doesn't compile.
template <std::size_t... I>
std::vector<std::string_view> subcommand_names(std::index_sequence<I...>) {
  return {std::variant_alternative_t<I, Commands::Variant>::subcommand...};
}

TEST(HasSubcommand, KnowsEveryTopLevelName) {
  // Written out by hand in the order of the variant. Adding, removing, renaming or moving an
  // alternative makes the comparison below fail until this list follows.
  const std::vector<std::string_view> names = {"setup",
                                               "poll",
                                               "send",
                                               "ring",
                                               "list",
                                               "whoami",
                                               "stop",
                                               "cleanup-session",
                                               "gsd-setup",
                                               "reboot",
                                               "signoff",
                                               "stash",
                                               "reply",
                                               "session-resume",
                                               "plugin-session-start",
                                               "live",
                                               "new-alarm",
                                               "hook-subagent-start",
                                               "hook-subagent-stop",
                                               "list-working",
                                               "_psyche-wrapper",
                                               "_spine-wrapper",
                                               "_touch-wrapper",
                                               "hook-check",
                                               "hook-idle",
                                               "hook-prompt",
                                               "doctor",
                                               "_echo-commune"};
  EXPECT_EQ(subcommand_names(std::make_index_sequence<std::variant_size_v<Commands::Variant>>{}),
            names);
  // The comparison above covers the names held by the records; this loop asks the lookup itself
  // for each of them.
  for (std::string_view name : names) EXPECT_TRUE(Commands::has_subcommand(name)) << name;
}

class HasSubcommandRejects : public testing::TestWithParam<std::string_view> {};

// Every word must be refused as a whole: the lookup may not accept a prefix, a longer word or
// another letter case.
TEST_P(HasSubcommandRejects, Name) {
  EXPECT_FALSE(Commands::has_subcommand(GetParam()));
}

// The words are near misses: aliases (`deliver`, `ask`), other case (`POLL`), cut or extended
// names (`setu`, `polls`), live names (`start`) and swapped hyphens and underscores (`hook_idle`).
// The length 5 keeps the NUL in `poll\0`; without it the view would end at the NUL and be the
// known name `poll`.
INSTANTIATE_TEST_SUITE_P(Words, HasSubcommandRejects,
                         testing::Values("", "help", "deliver", "ask", "Live", "POLL",
                                         "hook-subagent", "setu", "polls", "start", "amend-signoff",
                                         "list-psyches", "abcdefgh", "sixteen-letters!",
                                         "seventeen-letters", "hook-subagent-start!",
                                         "plugin-session-start-", "_echo_commune", "echo-commune",
                                         "psyche-wrapper", "hook_idle",
                                         std::string_view("poll\0", 5), "poll "),
                         case_names::printed);

}  // namespace
