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
#include "cli/cli.hpp"
#include "cli/commands.hpp"
#include "cli/live_commands.hpp"
#include "cmdline/arg.hpp"
#include "cmdline/command.hpp"
#include "cmdline/error.hpp"
#include "cmdline/matches.hpp"
#include "cmdline/parser.hpp"
#include "failure/assertion.hpp"
#include "print.hpp"

namespace {

using cli::Cli;
using cli::Commands;
using cli::LiveCommands;
using cmdline::Arg;
using cmdline::Command;
using cmdline::ErrorKind;
using cmdline::ValueType;

// Matches of `args` against `tree`; the test fails when the tree rejects them.
cmdline::Matches match(Command tree, std::vector<std::string_view> args) {
  cmdline::Result<cmdline::Matches> matches =
      cmdline::parse(tree, std::span<const std::string_view>(args));
  if (!matches) {
    // The fatal ASSERT macros need a function that returns void, so this records a failure and
    // hands back empty matches. The calling test goes on, and its later expectations may fail as a
    // consequence.
    ADD_FAILURE() << matches.error().debug();
    return {};
  }
  return std::move(matches).value();
}

// Has no long name, so it is filled by position: in "quib setup me" the first such argument gets
// "me". The parser accepts a line that leaves it out, which lets the missing value reach
// extraction.
Arg text(std::string_view id) {
  return Arg(id).value_type(ValueType::Text);
}
// With `SetTrue` a flag that is left out still reads as a value, so extraction passes over it. The
// missing_u64 case relies on this to get as far as `timeout`.
Arg flag(std::string_view id, std::string_view long_name) {
  return Arg(id).long_name(long_name).value_type(ValueType::Bool).action(cmdline::Action::SetTrue);
}
// An option of `type` that the command lines below leave out: declared, so
// that reading it is no defect, and without a value, unlike a flag or a
// defaulted argument of the grammar.
Arg unset(std::string_view id, ValueType type) {
  // The id doubles as the long name, so the argument is an option and does not take up a
  // positional word of the line.
  return Arg(id).long_name(id).value_type(type);
}

// One tree, one line that this tree accepts, and the error extraction must then give. `tree` is a
// plain function pointer, so the lambdas in the table cannot capture anything, and the tree is
// built when the test runs.
struct ExtractCase {
  const char* name;
  Command (*tree)();
  std::vector<std::string_view> args;
  ErrorKind kind;
  std::string message;
};

// Keeps failure output to the name of the case; GoogleTest would otherwise have no readable form
// for the struct.
void PrintTo(const ExtractCase& c, std::ostream* os) {
  *os << c.name;
}

class ExtractErrorTest : public testing::TestWithParam<ExtractCase> {};

// Calls `Commands::from_matches` directly, so the message is expected bare, without the "error: "
// prefix and the usage that `Cli::from_matches` adds.
TEST_P(ExtractErrorTest, ReportsThePlainMessage) {
  const ExtractCase& c = GetParam();
  // Not const, because extraction takes the subcommand out of the matches; the last expectation
  // looks at what is left.
  cmdline::Matches matches = match(c.tree(), c.args);
  const cmdline::Result<Commands> result = Commands::from_matches(matches);
  // The streamed text is evaluated only when the assertion fails, and in that case there is a
  // value to print.
  ASSERT_FALSE(result.has_value()) << testing::PrintToString(result.value());
  EXPECT_EQ(result.error().kind(), c.kind);
  EXPECT_EQ(result.error().message(), c.message);
  // The subcommand is detached whether extraction succeeds or not.
  EXPECT_EQ(matches.subcommand_name(), "");
}

// Each tree departs from the real grammar in one respect, such as an unknown name or an argument
// without its default, and the parser accepts the line all the same. The lambda at the end turns
// `name` into the test's name, so names must be unique and made of letters, digits and
// underscores.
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
                      // `mode` is declared without a default. "me" goes to `id`, the first
                      // positional, and nothing is left for `mode`.
                      return Command("quib").subcommand(
                          Command("setup").arg(text("id")).arg(text("mode")));
                    },
                    {"quib", "setup", "me"},
                    ErrorKind::MissingRequiredArgument,
                    "the following required argument was not provided: mode"},
        ExtractCase{"missing_flag",
                    [] {
                      // `online` is declared through `unset` and not `flag`, because a flag left
                      // out would read as false and no error would come up.
                      return Command("quib").subcommand(
                          Command("list").arg(unset("online", ValueType::Bool)));
                    },
                    {"quib", "list"},
                    ErrorKind::MissingRequiredArgument,
                    "the following required argument was not provided: online"},
        ExtractCase{"missing_u64",
                    [] {
                      // "a" and "b" fill `id` and `mode`, and the three flags read as values
                      // although the line leaves them out. That makes `timeout` the one field that
                      // can be missing.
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
                      // `period` is declared U64 to agree with the record; a different type would
                      // raise a defect before `gen` was reached.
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
              // Neither argument has a value, and `target` is read before `deferred`. Reading must
              // also stop at `target`, since `from` and `reply_to` are not declared here and
              // reading them would be a defect.
              return Command("quib").subcommand(
                  Command("send").arg(text("target")).arg(unset("deferred", ValueType::Bool)));
            },
            {"quib", "send"},
            ErrorKind::MissingRequiredArgument,
            "the following required argument was not provided: target"},
        ExtractCase{"flag_after_optional_fields",
                    [] {
                      // `from` and `reply_to` may be absent, so reading passes over them and fails
                      // at `deferred`. They still have to be declared, or the test would meet a
                      // defect and not this error.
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
                      // `live` itself is known, so extraction goes down a level, and it is the
                      // live group that rejects "foobar".
                      return Command("quib").subcommand(
                          Command("live").subcommand(Command("foobar")));
                    },
                    {"quib", "live", "foobar"},
                    ErrorKind::InvalidSubcommand,
                    "the subcommand 'foobar' wasn't recognized"},
        ExtractCase{"live_top_level_name_is_unknown_there",
                    [] {
                      // "whoami" is a valid name one level up. The live group has names of its own
                      // and does not fall back on the top-level ones.
                      return Command("quib").subcommand(
                          Command("live").subcommand(Command("whoami")));
                    },
                    {"quib", "live", "whoami"},
                    ErrorKind::InvalidSubcommand,
                    "the subcommand 'whoami' wasn't recognized"},
        ExtractCase{"live_missing_field",
                    [] {
                      // The message names the field alone and says nothing of the `live` level it
                      // came from.
                      return Command("quib").subcommand(Command("live").subcommand(
                          Command("pulse-wait").arg(unset("seconds", ValueType::U64))));
                    },
                    {"quib", "live", "pulse-wait"},
                    ErrorKind::MissingRequiredArgument,
                    "the following required argument was not provided: seconds"},
        ExtractCase{"live_stop_flag",
                    [] {
                      // "x" is given for `id` so that `all` is the one value missing.
                      return Command("quib").subcommand(Command("live").subcommand(
                          Command("stop").arg(text("id")).arg(unset("all", ValueType::Bool))));
                    },
                    {"quib", "live", "stop", "x"},
                    ErrorKind::MissingRequiredArgument,
                    "the following required argument was not provided: all"}),
    [](const testing::TestParamInfo<ExtractCase>& info) { return std::string(info.param.name); });

// Default-constructed matches, which no parser filled, give the same error as a line without a
// subcommand. The live group is called directly here, not through `Commands`.
TEST(Extract, EmptyMatchesHaveNoSubcommand) {
  cmdline::Matches none;
  const cmdline::Result<LiveCommands> live = LiveCommands::from_matches(none);
  ASSERT_FALSE(live.has_value());
  EXPECT_EQ(live.error().kind(), ErrorKind::MissingSubcommand);
  EXPECT_EQ(live.error().message(), "a subcommand is required but one was not provided");
}

// `extra` gets the value "x", but the record for `whoami` has no field to read it into. Values
// that nobody reads are not an error, unlike fields that the tree does not declare.
TEST(Extract, UnitVariantIgnoresStrayValues) {
  cmdline::Matches matches = match(Command("quib").subcommand(Command("whoami").arg(text("extra"))),
                                   {"quib", "whoami", "x"});
  const cmdline::Result<Commands> result = Commands::from_matches(matches);
  ASSERT_TRUE(result.has_value()) << result.error().debug();
  EXPECT_EQ(result.value(), Commands(Commands::Whoami{}));
}

// The tree says U64 where the record reads text. "7" is valid for U64, so the parser accepts the
// line and the clash appears during extraction. It is thrown, not returned as an `Error`, because
// the program disagrees with itself and the user's input is not to blame.
TEST(Extract, DefinitionAccessMismatchIsADefect) {
  cmdline::Matches matches =
      match(Command("quib").subcommand(Command("setup").arg(Arg("id").value_type(ValueType::U64))),
            {"quib", "setup", "7"});
  // Caught by hand, not with EXPECT_THROW, so that the message can be checked. Just its start is
  // compared, which leaves the details after it free to change.
  try {
    (void)Commands::from_matches(matches);
    FAIL() << "no failure raised";
  } catch (const failure::AssertionFailure& defect) {
    EXPECT_TRUE(defect.message().starts_with("Mismatch between definition and access of `id`. "))
        << defect.message();
  }
}

// The reverse clash: the tree says text and the record reads a number. That "5" looks like a
// number does not help, since the declared type decides. The exception must also pass through the
// `live` level unchanged.
TEST(Extract, LiveMismatchIsADefectToo) {
  cmdline::Matches matches =
      match(Command("quib").subcommand(Command("live").subcommand(
                Command("pulse-wait").arg(Arg("seconds").value_type(ValueType::Text)))),
            {"quib", "live", "pulse-wait", "5"});
  try {
    (void)Commands::from_matches(matches);
    FAIL() << "no failure raised";
  } catch (const failure::AssertionFailure& defect) {
    EXPECT_TRUE(
        defect.message().starts_with("Mismatch between definition and access of `seconds`. "))
        << defect.message();
  }
}

// A field whose id the tree does not declare is the same defect: the tree
// and the records disagree.
TEST(Extract, UndeclaredFieldIsADefect) {
  // `target` is read without trouble and `from` is the field that fails. `from` is optional, but
  // that covers a declared argument without a value, not an id the tree lacks.
  cmdline::Matches matches =
      match(Command("quib").subcommand(Command("ring").arg(text("target"))), {"quib", "ring", "a"});
  try {
    (void)Commands::from_matches(matches);
    FAIL() << "no failure raised";
  } catch (const failure::AssertionFailure& defect) {
    EXPECT_TRUE(defect.message().starts_with("Mismatch between definition and access of `from`. "))
        << defect.message();
  }
}

// `Cli::from_matches` keeps the kind of the error and wraps its plain message in the "error: "
// prefix, the usage and the hint about help. The usage is that of `quib` as a whole, not of the
// `send` subcommand that failed.
TEST(CliFromMatches, CompletesExtractionErrorsWithTheUsageOfQuib) {
  cmdline::Matches matches =
      match(Command("quib").subcommand(Command("send").arg(unset("target", ValueType::Text))),
            {"quib", "send"});
  const cmdline::Result<Cli> result = Cli::from_matches(matches);
  ASSERT_FALSE(result.has_value());
  const cmdline::Error& error = result.error();
  EXPECT_EQ(error.kind(), ErrorKind::MissingRequiredArgument);
  const std::string expected =
      "error: the following required argument was not provided: target\n"
      "\n"
      "Usage: quib [COMMAND]\n"
      "\n"
      "For more information, try '--help'.\n";
  EXPECT_EQ(error.message(), expected);
  // Once completed, the message already holds the full text, so rendering adds nothing to it.
  EXPECT_EQ(error.render(), expected);
  EXPECT_EQ(error.help_flag(), "--help");
}

// `live` is a known top-level name, so the subcommand missing below it is reported and not
// dropped. The usage line still reads "quib [COMMAND]", without `live`.
TEST(CliFromMatches, CompletesLiveErrorsToo) {
  cmdline::Matches matches = match(Command("quib").subcommand(Command("live")), {"quib", "live"});
  const cmdline::Result<Cli> result = Cli::from_matches(matches);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), ErrorKind::MissingSubcommand);
  EXPECT_EQ(result.error().message(),
            "error: a subcommand is required but one was not provided\n\n"
            "Usage: quib [COMMAND]\n\nFor more information, try '--help'.\n");
}

// At this level a missing or unknown subcommand is not an error and leaves `command` empty.
// `Commands::from_matches` reports MissingSubcommand and InvalidSubcommand for the same two
// situations, so the choice to ignore them lies in `Cli`.
TEST(CliFromMatches, NoKnownSubcommandGivesNoCommand) {
  cmdline::Matches without = match(Command("quib").subcommand(Command("whoami")), {"quib"});
  const cmdline::Result<Cli> none = Cli::from_matches(without);
  ASSERT_TRUE(none.has_value()) << none.error().debug();
  EXPECT_EQ(none.value(), Cli{});

  cmdline::Matches unknown =
      match(Command("quib").subcommand(Command("foobar")), {"quib", "foobar"});
  const cmdline::Result<Cli> ignored = Cli::from_matches(unknown);
  ASSERT_TRUE(ignored.has_value()) << ignored.error().debug();
  EXPECT_FALSE(ignored->command.has_value());
}

// `from` is declared but left out of the line, and the record holds that as `std::nullopt`.
TEST(CliFromMatches, KnownSubcommandGivesItsRecord) {
  cmdline::Matches matches =
      match(Command("quib").subcommand(Command("ring").arg(text("target")).arg(text("from"))),
            {"quib", "ring", "a"});
  const cmdline::Result<Cli> result = Cli::from_matches(matches);
  ASSERT_TRUE(result.has_value()) << result.error().debug();
  // The extra parentheses are needed because the preprocessor does not treat braces as grouping
  // and would split the macro's arguments at the comma inside them.
  EXPECT_EQ(result.value(), (Cli{Commands::Ring{"a", std::nullopt}}));
}

// Expands over the alternatives of the variant and takes the `subcommand` constant of each record
// type, so the names come out in the order in which the variant lists its types.
template <std::size_t... I>
std::vector<std::string_view> subcommand_names(std::index_sequence<I...>) {
  return {std::variant_alternative_t<I, Commands::Variant>::subcommand...};
}

// The list is written by hand and compared with the variant, order included. Adding, renaming or
// moving a record fails here until the list follows, and only then does the loop ask
// `has_subcommand` about each name.
TEST(HasSubcommand, KnowsEveryTopLevelName) {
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
  for (std::string_view name : names) EXPECT_TRUE(Commands::has_subcommand(name)) << name;
}

// Takes words that a careless comparison might accept as names.
class HasSubcommandRejects : public testing::TestWithParam<std::string_view> {};

TEST_P(HasSubcommandRejects, Name) {
  EXPECT_FALSE(Commands::has_subcommand(GetParam()));
}

// The words differ from real names in case, by a letter too few or too many, or by an underscore
// in place of a hyphen; others are aliases or belong to the live group. The one with a NUL needs
// its explicit length of 5: built from the literal alone, the view would end at the NUL and be
// "poll", which is a valid name.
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
