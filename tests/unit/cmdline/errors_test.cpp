// Parse errors as values: kind and context for every kind the parser raises,
// the display and debug texts, and completion of plain-message errors.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/text/debug.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::ArgGroup;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ContextKind;
using cli_parse::cmdline::ContextValue;
using cli_parse::cmdline::Error;
using cli_parse::cmdline::ErrorKind;
using cli_parse::cmdline::Matches;
using cli_parse::cmdline::ValueRange;
using pkg::Words;
using Context = std::vector<std::pair<ContextKind, ContextValue>>;
using Strings = std::vector<std::string>;

// Pins parse errors as values and as text. The helpers build expected context entries, and the
// ErrorCase tables feed one parameterized test that parses each line with the pkg command and
// compares kind, context, help flag and exit code. A second table compares the rendered message as
// a whole. The remaining tests cover cases the pkg command cannot produce, exit codes, the debug
// notation, errors made from a plain message, and that parsing writes nothing to the standard
// streams.
std::pair<ContextKind, ContextValue> text(ContextKind kind, std::string value) {
  return {kind, ContextValue(std::move(value))};
}
// A list stays a list even with one entry: a single suggestion is expected as Strings(["--jobs"]),
// not as String("--jobs"), so use this helper wherever the parser reports several possible names.
std::pair<ContextKind, ContextValue> list(ContextKind kind, Strings values) {
  return {kind, ContextValue(std::move(values))};
}
// Adds the "Usage: " prefix, so callers pass only the synopsis. The entry is a Styled value, which
// the debug text shows apart from plain strings.
std::pair<ContextKind, ContextValue> usage(std::string_view line) {
  return {ContextKind::Usage, cli_parse::cmdline::Styled{"Usage: " + std::string(line)}};
}

// The context as the debug text shows it, for readable failures.
std::string shown(const Context& context) {
  std::string out;
  cli_parse::cmdline::write_context_debug(out, context);
  return out;
}

// Synopses shared by the tables below. An error carries the usage of the command level where
// parsing stopped, so the right constant depends on how far the words got, not on the first word.
// A change to the arguments of these commands in the pkg tree can change these lines.
constexpr std::string_view root_usage = "pkg [COMMAND]";
constexpr std::string_view install_usage = "pkg install [OPTIONS] <NAME> [VERSION]";
constexpr std::string_view remote_usage = "pkg remote [OPTIONS] <COMMAND>";

struct ErrorCase {
  std::string_view name;
  Words words;
  ErrorKind kind;
  // Entries are compared in order, so a case must list them as the parser adds them: the offending
  // argument or word first, then details such as the value, reason or suggestions, and the usage
  // last.
  Context context;
  // Names the case in test listings, not its bytes.
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class ErrorTest : public testing::TestWithParam<ErrorCase> {};

// Every case here must fail to parse, with an error that is a real failure and not a help or
// version request. Those requests, which can exit with zero, are tested further down.
TEST_P(ErrorTest, CarriesKindAndContext) {
  const ErrorCase& c = GetParam();
  cli_parse::cmdline::Result<Matches> result = pkg::parse(c.words);
  ASSERT_FALSE(result) << pkg::joined(c.words) << " was accepted";
  const Error& error = result.error();
  EXPECT_EQ(error.kind(), c.kind) << error.debug();
  // The comparison is wrapped in EXPECT_TRUE so that the failure message can print both sides in
  // the debug notation instead of relying on how the test library prints the context types.
  EXPECT_TRUE(error.context() == c.context)
      << "  actual: " << error.debug() << "\nexpected: " << shown(c.context);
  // Completed against the command: the help flag for the hint is known.
  EXPECT_EQ(error.help_flag(), "--help");
  EXPECT_EQ(error.exit_code(), 2);
  EXPECT_FALSE(error.is_display());
}

// GoogleTest builds the test's name from this, so each case name has to be unique within its suite
// and made of letters and digits only.
std::string case_name(const testing::TestParamInfo<ErrorCase>& info) {
  return std::string(info.param.name);
}

// The offending word is reported as narrowly as it can be: in "-fx" the `f` is accepted and only
// "-x" is named. A long option keeps its attached value in InvalidArg, while the suggestion is the
// bare name, so "--ouput=x" suggests "--output". With nothing close enough, as for "--colour", the
// suggestion entry is left out and not given as an empty list. "--jobs" before the subcommand is
// judged against the root, which does not know it, and so carries the root usage.
INSTANTIATE_TEST_SUITE_P(
    UnknownArgument, ErrorTest,
    testing::Values(
        ErrorCase{"SurplusPositional",
                  {"pkg", "install", "foo", "1.0", "extra"},
                  ErrorKind::UnknownArgument,
                  {text(ContextKind::InvalidArg, "extra"), usage(install_usage)}},
        ErrorCase{"PositionalOnACommandWithoutAny",
                  {"pkg", "gc", "now"},
                  ErrorKind::UnknownArgument,
                  {text(ContextKind::InvalidArg, "now"), usage("pkg gc")}},
        ErrorCase{"LongOptionWithSuggestion",
                  {"pkg", "install", "foo", "--jbos", "2"},
                  ErrorKind::UnknownArgument,
                  {text(ContextKind::InvalidArg, "--jbos"),
                   list(ContextKind::SuggestedArg, {"--jobs"}), usage(install_usage)}},
        ErrorCase{"LongOptionWithValueAttached",
                  {"pkg", "install", "foo", "--ouput=x"},
                  ErrorKind::UnknownArgument,
                  {text(ContextKind::InvalidArg, "--ouput=x"),
                   list(ContextKind::SuggestedArg, {"--output"}), usage(install_usage)}},
        ErrorCase{"LongOptionWithoutSuggestion",
                  {"pkg", "install", "foo", "--colour"},
                  ErrorKind::UnknownArgument,
                  {text(ContextKind::InvalidArg, "--colour"), usage(install_usage)}},
        ErrorCase{"ShortOption",
                  {"pkg", "install", "foo", "-x"},
                  ErrorKind::UnknownArgument,
                  {text(ContextKind::InvalidArg, "-x"), usage(install_usage)}},
        ErrorCase{"ShortOptionInACluster",
                  {"pkg", "install", "foo", "-fx"},
                  ErrorKind::UnknownArgument,
                  {text(ContextKind::InvalidArg, "-x"), usage(install_usage)}},
        ErrorCase{"ShortVersionOnASubcommand",
                  {"pkg", "install", "-V"},
                  ErrorKind::UnknownArgument,
                  {text(ContextKind::InvalidArg, "-V"), usage(install_usage)}},
        ErrorCase{"LongVersionOnASubcommand",
                  {"pkg", "remote", "--version"},
                  ErrorKind::UnknownArgument,
                  {text(ContextKind::InvalidArg, "--version"),
                   list(ContextKind::SuggestedArg, {"--verbose"}), usage(remote_usage)}},
        ErrorCase{"OptionOfASubcommandAtTheRoot",
                  {"pkg", "--jobs", "3", "install", "foo"},
                  ErrorKind::UnknownArgument,
                  {text(ContextKind::InvalidArg, "--jobs"), usage(root_usage)}}),
    case_name);

// Suggestions draw on names and aliases alike, with several in one list: "instal" gives "install"
// then "inst", and "rmv" gives "rm" then "remove". The lookup covers only the level where the word
// was met. "ad" at the root finds the root's `add`, while "ad" after `remote` finds remote's own
// `add` and carries remote's usage. Words after `help` are resolved down the same tree, so "help
// remote rmv" fails with the remote usage as well.
INSTANTIATE_TEST_SUITE_P(
    InvalidSubcommand, ErrorTest,
    testing::Values(
        ErrorCase{"SuggestsNames",
                  {"pkg", "instal", "foo"},
                  ErrorKind::InvalidSubcommand,
                  {text(ContextKind::InvalidSubcommand, "instal"),
                   list(ContextKind::SuggestedSubcommand, {"install", "inst"}), usage(root_usage)}},
        ErrorCase{"SuggestsVisibleAliases",
                  {"pkg", "ad", "foo"},
                  ErrorKind::InvalidSubcommand,
                  {text(ContextKind::InvalidSubcommand, "ad"),
                   list(ContextKind::SuggestedSubcommand, {"add"}), usage(root_usage)}},
        ErrorCase{"SuggestsHiddenOnes",
                  {"pkg", "gcc"},
                  ErrorKind::InvalidSubcommand,
                  {text(ContextKind::InvalidSubcommand, "gcc"),
                   list(ContextKind::SuggestedSubcommand, {"gc"}), usage(root_usage)}},
        ErrorCase{"SuggestsHelp",
                  {"pkg", "hepl"},
                  ErrorKind::InvalidSubcommand,
                  {text(ContextKind::InvalidSubcommand, "hepl"),
                   list(ContextKind::SuggestedSubcommand, {"help"}), usage(root_usage)}},
        // The closest name, `doctor`, scores about 0.67.
        ErrorCase{"NothingSimilar",
                  {"pkg", "foobar"},
                  ErrorKind::InvalidSubcommand,
                  {text(ContextKind::InvalidSubcommand, "foobar"), usage(root_usage)}},
        ErrorCase{"Nested",
                  {"pkg", "remote", "ad", "o", "u"},
                  ErrorKind::InvalidSubcommand,
                  {text(ContextKind::InvalidSubcommand, "ad"),
                   list(ContextKind::SuggestedSubcommand, {"add"}), usage(remote_usage)}},
        ErrorCase{"NamedAfterHelp",
                  {"pkg", "help", "nosuch"},
                  ErrorKind::InvalidSubcommand,
                  {text(ContextKind::InvalidSubcommand, "nosuch"), usage(root_usage)}},
        ErrorCase{"NamedAfterHelpNested",
                  {"pkg", "help", "remote", "rmv"},
                  ErrorKind::InvalidSubcommand,
                  {text(ContextKind::InvalidSubcommand, "rmv"),
                   list(ContextKind::SuggestedSubcommand, {"rm", "remove"}), usage(remote_usage)}},
        // `help` is offered only where a `help` subcommand exists, and never
        // for the word `help` itself.
        ErrorCase{"HelpAfterTheBuiltInHelp",
                  {"pkg", "help", "help", "help"},
                  ErrorKind::InvalidSubcommand,
                  {text(ContextKind::InvalidSubcommand, "help"), usage("pkg help [COMMAND]...")}},
        ErrorCase{"HelpBelowACommandWithoutSubcommands",
                  {"pkg", "help", "gc", "help"},
                  ErrorKind::InvalidSubcommand,
                  {text(ContextKind::InvalidSubcommand, "help"), usage("pkg gc")}}),
    case_name);

// InvalidValue means no value was taken, ValueValidation that one was taken but did not convert.
// So "--output" at the end is the first kind, while "--jobs=" is the second, with an empty value.
// The limits are tested one past the end: 4294967296 is 2^32 and 18446744073709551616 is 2^64.
// "\xff" can never occur in UTF-8 and "\xc3" lacks its continuation byte; such errors name the
// argument but do not carry the bytes. A flag given "=" is refused even when nothing follows it.
INSTANTIATE_TEST_SUITE_P(
    Values, ErrorTest,
    testing::Values(
        ErrorCase{"OptionValueMissingAtTheEnd",
                  {"pkg", "install", "foo", "--output"},
                  ErrorKind::InvalidValue,
                  {text(ContextKind::InvalidArg, "--output <PATH>"), usage(install_usage)}},
        ErrorCase{"ShortOptionValueMissing",
                  {"pkg", "install", "foo", "-j"},
                  ErrorKind::InvalidValue,
                  {text(ContextKind::InvalidArg, "--jobs <N>"), usage(install_usage)}},
        // The word that was there but begins with '-' is named.
        ErrorCase{"OptionValueMissingBeforeAnOption",
                  {"pkg", "install", "--tag", "--dry-run", "foo"},
                  ErrorKind::InvalidValue,
                  {text(ContextKind::InvalidArg, "--tag <TAG>..."),
                   text(ContextKind::InvalidValue, "--dry-run"), usage(install_usage)}},
        ErrorCase{"UnsignedValueBelowZero",
                  {"pkg", "install", "foo", "-j", "-5"},
                  ErrorKind::InvalidValue,
                  {text(ContextKind::InvalidArg, "--jobs <N>"),
                   text(ContextKind::InvalidValue, "-5"), usage(install_usage)}},
        // "--" ends the options: no value was given.
        ErrorCase{"OptionValueMissingBeforeTheEndOfOptions",
                  {"pkg", "install", "foo", "--output", "--"},
                  ErrorKind::InvalidValue,
                  {text(ContextKind::InvalidArg, "--output <PATH>"), usage(install_usage)}},
        ErrorCase{
            "NotANumber",
            {"pkg", "install", "--jobs=x", "foo"},
            ErrorKind::ValueValidation,
            {text(ContextKind::InvalidArg, "--jobs <N>"), text(ContextKind::InvalidValue, "x"),
             text(ContextKind::Reason,
                  "expected a decimal number, found a character that is not a digit"),
             usage(install_usage)}},
        ErrorCase{
            "NumberTooLarge",
            {"pkg", "install", "foo", "-j", "4294967296"},
            ErrorKind::ValueValidation,
            {text(ContextKind::InvalidArg, "--jobs <N>"),
             text(ContextKind::InvalidValue, "4294967296"),
             text(ContextKind::Reason, "number is larger than 4294967295"), usage(install_usage)}},
        ErrorCase{"EmptyNumber",
                  {"pkg", "install", "foo", "--jobs="},
                  ErrorKind::ValueValidation,
                  {text(ContextKind::InvalidArg, "--jobs <N>"), text(ContextKind::InvalidValue, ""),
                   text(ContextKind::Reason, "expected a decimal number, found nothing"),
                   usage(install_usage)}},
        ErrorCase{
            "SignedNumber",
            {"pkg", "install", "foo", "--size", "+1"},
            ErrorKind::ValueValidation,
            {text(ContextKind::InvalidArg, "--size <BYTES>"), text(ContextKind::InvalidValue, "+1"),
             text(ContextKind::Reason,
                  "expected a decimal number, found a character that is not a digit"),
             usage(install_usage)}},
        ErrorCase{"U64TooLarge",
                  {"pkg", "install", "foo", "--size", "18446744073709551616"},
                  ErrorKind::ValueValidation,
                  {text(ContextKind::InvalidArg, "--size <BYTES>"),
                   text(ContextKind::InvalidValue, "18446744073709551616"),
                   text(ContextKind::Reason, "number is larger than 18446744073709551615"),
                   usage(install_usage)}},
        ErrorCase{"NotABool",
                  {"pkg", "install", "foo", "--verify", "yes"},
                  ErrorKind::ValueValidation,
                  {text(ContextKind::InvalidArg, "--verify <BOOL>"),
                   text(ContextKind::InvalidValue, "yes"),
                   text(ContextKind::Reason, "expected 'true' or 'false'"), usage(install_usage)}},
        ErrorCase{"InvalidUtf8Positional",
                  {"pkg", "install", "a\xff"},
                  ErrorKind::InvalidUtf8,
                  {text(ContextKind::InvalidArg, "<NAME>"), usage(install_usage)}},
        ErrorCase{"InvalidUtf8InATrailingList",
                  {"pkg", "exec", "ls", "-", "\xc3"},
                  ErrorKind::InvalidUtf8,
                  {text(ContextKind::InvalidArg, "[ARGS]..."),
                   usage("pkg exec [OPTIONS] <PROG> [ARGS]...")}},
        ErrorCase{"ValueForAFlag",
                  {"pkg", "install", "foo", "--dry-run=x"},
                  ErrorKind::TooManyValues,
                  {text(ContextKind::InvalidArg, "--dry-run"), text(ContextKind::InvalidValue, "x"),
                   usage(install_usage)}},
        ErrorCase{"EmptyValueForAFlag",
                  {"pkg", "doctor", "--fix="},
                  ErrorKind::TooManyValues,
                  {text(ContextKind::InvalidArg, "--fix"), text(ContextKind::InvalidValue, ""),
                   usage("pkg doctor [OPTIONS]")}},
        // The built-in flags reject a value like the declared ones.
        ErrorCase{"ValueForHelp",
                  {"pkg", "--help=x"},
                  ErrorKind::TooManyValues,
                  {text(ContextKind::InvalidArg, "--help"), text(ContextKind::InvalidValue, "x"),
                   usage(root_usage)}},
        ErrorCase{"EmptyValueForHelpOnASubcommand",
                  {"pkg", "install", "--help="},
                  ErrorKind::TooManyValues,
                  {text(ContextKind::InvalidArg, "--help"), text(ContextKind::InvalidValue, ""),
                   usage(install_usage)}},
        ErrorCase{"ValueForVersion",
                  {"pkg", "--version=1"},
                  ErrorKind::TooManyValues,
                  {text(ContextKind::InvalidArg, "--version"), text(ContextKind::InvalidValue, "1"),
                   usage(root_usage)}}),
    case_name);

// A repeat names the same argument as both InvalidArg and PriorArg, whichever spelling was used:
// "--jobs 1 -j2" shows "--jobs <N>" twice. Two members of a group name the later one first, with
// the earlier as PriorArg. A default does not count as an occurrence, so only the second
// "--verify=true" conflicts. For missing arguments InvalidArg holds a list, because all of them
// are reported at once, as <NAME> and <URL> for "remote add". A group appears there as one entry
// with its members joined by '|'.
INSTANTIATE_TEST_SUITE_P(
    Occurrences, ErrorTest,
    testing::Values(
        ErrorCase{"SingleValueOptionTwice",
                  {"pkg", "install", "foo", "--jobs", "1", "-j2"},
                  ErrorKind::ArgumentConflict,
                  {text(ContextKind::InvalidArg, "--jobs <N>"),
                   text(ContextKind::PriorArg, "--jobs <N>"), usage(install_usage)}},
        ErrorCase{"OptionWithADefaultTwice",
                  {"pkg", "install", "--verify=true", "foo", "--verify=true"},
                  ErrorKind::ArgumentConflict,
                  {text(ContextKind::InvalidArg, "--verify <BOOL>"),
                   text(ContextKind::PriorArg, "--verify <BOOL>"), usage(install_usage)}},
        ErrorCase{"FlagTwice",
                  {"pkg", "install", "--dry-run", "foo", "--dry-run"},
                  ErrorKind::ArgumentConflict,
                  {text(ContextKind::InvalidArg, "--dry-run"),
                   text(ContextKind::PriorArg, "--dry-run"), usage(install_usage)}},
        ErrorCase{"FlagTwiceInACluster",
                  {"pkg", "install", "foo", "-ff"},
                  ErrorKind::ArgumentConflict,
                  {text(ContextKind::InvalidArg, "-f"), text(ContextKind::PriorArg, "-f"),
                   usage(install_usage)}},
        ErrorCase{"TwoMembersOfAGroup",
                  {"pkg", "doctor", "--fix", "--check"},
                  ErrorKind::ArgumentConflict,
                  {text(ContextKind::InvalidArg, "--check"), text(ContextKind::PriorArg, "--fix"),
                   usage("pkg doctor [OPTIONS]")}},
        ErrorCase{"RequiredPositional",
                  {"pkg", "install", "-j", "2"},
                  ErrorKind::MissingRequiredArgument,
                  {list(ContextKind::InvalidArg, {"<NAME>"}), usage(install_usage)}},
        ErrorCase{"RequiredPositionals",
                  {"pkg", "remote", "add"},
                  ErrorKind::MissingRequiredArgument,
                  {list(ContextKind::InvalidArg, {"<NAME>", "<URL>"}),
                   usage("pkg remote add <NAME> <URL>")}},
        ErrorCase{"RequiredBeforeATrailingList",
                  {"pkg", "exec", "-e", "A=1"},
                  ErrorKind::MissingRequiredArgument,
                  {list(ContextKind::InvalidArg, {"<PROG>"}),
                   usage("pkg exec [OPTIONS] <PROG> [ARGS]...")}},
        ErrorCase{
            "RequiredGroup",
            {"pkg", "doctor"},
            ErrorKind::MissingRequiredArgument,
            {list(ContextKind::InvalidArg, {"<--fix|--check>"}), usage("pkg doctor [OPTIONS]")}},
        ErrorCase{
            "Subcommand",
            {"pkg", "remote", "--verbose"},
            ErrorKind::MissingSubcommand,
            {text(ContextKind::Command, "pkg remote"),
             list(ContextKind::ValidSubcommand, {"add", "remove", "help"}), usage(remote_usage)}}),
    case_name);

// Options taking a fixed number of values above one are not in the pkg tool.
TEST(ErrorKinds, TooFewValues) {
  // With exactly(2) one occurrence has to be followed by two values, and the label repeats the
  // value name once for each: "--ends <END> <END>".
  Command pair = Command("pair").arg(
      Arg("ends").long_name("ends").value_name("END").num_args(ValueRange::exactly(2)));
  const std::vector<std::string_view> words{"pair", "--ends", "a"};
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(pair, words);
  ASSERT_FALSE(result);
  // Only "a" follows the option, so the counts are 2 expected and 1 given. They sit between the
  // argument and the usage, as numbers and not as text, which lets the renderer choose singular or
  // plural.
  const Context expected{text(ContextKind::InvalidArg, "--ends <END> <END>"),
                         {ContextKind::ExpectedNumValues, ContextValue(std::int64_t{2})},
                         {ContextKind::ActualNumValues, ContextValue(std::int64_t{1})},
                         usage("pair [OPTIONS]")};
  EXPECT_EQ(result.error().kind(), ErrorKind::TooFewValues);
  EXPECT_TRUE(result.error().context() == expected)
      << "  actual: " << result.error().debug() << "\nexpected: " << shown(expected);
  EXPECT_EQ(result.error().render(),
            "error: '--ends <END> <END>' takes 2 values; 1 was given\n\n"
            "Usage: pair [OPTIONS]\n\nFor more information, try '--help'.\n");

  // The same command object is parsed a second time after the failure, so a failed parse must
  // leave it usable. Both words belong to the one occurrence and come back in the order given.
  const std::vector<std::string_view> full{"pair", "--ends", "a", "b"};
  cli_parse::cmdline::Result<Matches> ok = cli_parse::cmdline::parse(pair, full);
  ASSERT_TRUE(ok) << ok.error().debug();
  EXPECT_EQ(ok->take_all<std::string>("ends"), (Strings{"a", "b"}));
}

// The tip for a hyphenated value writes it the way the option's name takes an
// attached value: `--name=-v` for a long name, `-o-v` for a short one.
TEST(ErrorKinds, HyphenatedValueTipAttachesTheValue) {
  // The argument has only a short name, so the tip joins the two words with nothing between them:
  // "-o" and "-v" become "-o-v". A long name would need '=' there, as in the "--jobs=-5" text
  // below.
  Command tool = Command("t").arg(Arg("out").short_name('o').value_name("X"));
  const std::vector<std::string_view> words{"t", "-o", "-v"};
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(tool, words);
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().render().find("write '-o-v'"), std::string::npos)
      << result.error().render();
}

// Each count agrees with its noun, one and several alike.
TEST(ErrorKinds, CountsAgreeWithTheirNouns) {
  // `expected` decides between "value" and "values", `actual` between "was" and "were". Zero takes
  // the plural, so an actual of 0 reads "0 were given".
  struct Case {
    std::int64_t expected;
    std::int64_t actual;
    std::string_view text;
  };
  for (const Case& c :
       {Case{2, 1, "takes 2 values; 1 was given"}, Case{1, 0, "takes 1 value; 0 were given"},
        Case{3, 2, "takes 3 values; 2 were given"}}) {
    // The error is built by hand and never meets a command, so it has no usage entry and no help
    // flag. Its text is therefore the first line alone, without the usage and hint that parsed
    // errors end with.
    const Error error(ErrorKind::TooFewValues,
                      {text(ContextKind::InvalidArg, "--ends <END>"),
                       {ContextKind::ExpectedNumValues, ContextValue(c.expected)},
                       {ContextKind::ActualNumValues, ContextValue(c.actual)}});
    EXPECT_EQ(error.render(), "error: '--ends <END>' " + std::string(c.text) + "\n");
  }
}

TEST(ErrorKinds, GroupsAllowingMultipleMembers) {
  // Builds the same command for both settings, so the outcome can differ only by `multiple`. The
  // group refers to its members by id before they are added, so the group may be declared ahead of
  // its arguments.
  const auto command = [](bool multiple) {
    return Command("g")
        .group(ArgGroup("out").multiple(multiple).arg("json").arg("yaml"))
        .arg(Arg("json").long_name("json").action(Action::SetTrue))
        .arg(Arg("yaml").long_name("yaml").action(Action::SetTrue));
  };
  // Both members are given in the reverse of the order they were declared in. The loose group
  // accepts the pair and the strict one reports a conflict.
  const std::vector<std::string_view> words{"g", "--yaml", "--json"};
  Command loose = command(true);
  EXPECT_TRUE(cli_parse::cmdline::parse(loose, words));
  Command strict = command(false);
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(strict, words);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::ArgumentConflict);
  // Not required: none at all is fine.
  Command none = command(false);
  EXPECT_TRUE(cli_parse::cmdline::parse(none, std::vector<std::string_view>{"g"}));
}

// ---- display text -----------------------------------------------------------

struct DisplayCase {
  std::string_view name;
  Words words;
  // The complete expected text, compared byte for byte, including the blank lines and the final
  // newline.
  std::string_view text;
  // Names the case in test listings, not its bytes.
  friend void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }
};

class DisplayTest : public testing::TestWithParam<DisplayCase> {};

// The debug text is printed on a mismatch, which shows whether the error itself is wrong or only
// its wording.
TEST_P(DisplayTest, RendersForAPerson) {
  const DisplayCase& c = GetParam();
  cli_parse::cmdline::Result<Matches> result = pkg::parse(c.words);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().render(), c.text) << result.error().debug();
}

// The parts come in a fixed order with a blank line between them: message, tips if there are any,
// usage, and the help hint. The tip's wording follows the number of suggestions, "a similar
// argument exists" for one and "some similar subcommands exist" for two. "--jobs -5" is refused
// before any conversion because the separate word begins with '-', while the attached "--size=-1"
// gets as far as the number check. ArgumentConflict has two wordings, one for a repeated argument
// and one for two different ones. The version text stands alone, without prefix or hint.
INSTANTIATE_TEST_SUITE_P(
    Errors, DisplayTest,
    testing::Values(
        DisplayCase{"UnknownArgument",
                    {"pkg", "install", "foo", "1.0", "extra"},
                    "error: unexpected argument 'extra' found\n\n"
                    "Usage: pkg install [OPTIONS] <NAME> [VERSION]\n\n"
                    "For more information, try '--help'.\n"},
        DisplayCase{"UnknownArgumentWithTip",
                    {"pkg", "install", "foo", "--jbos"},
                    "error: unexpected argument '--jbos' found\n\n"
                    "  tip: a similar argument exists: '--jobs'\n\n"
                    "Usage: pkg install [OPTIONS] <NAME> [VERSION]\n\n"
                    "For more information, try '--help'.\n"},
        DisplayCase{"InvalidSubcommand",
                    {"pkg", "foobar"},
                    "error: unrecognized subcommand 'foobar'\n\n"
                    "Usage: pkg [COMMAND]\n\n"
                    "For more information, try '--help'.\n"},
        DisplayCase{"InvalidSubcommandWithTips",
                    {"pkg", "instal"},
                    "error: unrecognized subcommand 'instal'\n\n"
                    "  tip: some similar subcommands exist: 'install', 'inst'\n\n"
                    "Usage: pkg [COMMAND]\n\n"
                    "For more information, try '--help'.\n"},
        DisplayCase{"InvalidValue",
                    {"pkg", "install", "foo", "-o"},
                    "error: a value is required for '--output <PATH>' but none was supplied\n\n"
                    "Usage: pkg install [OPTIONS] <NAME> [VERSION]\n\n"
                    "For more information, try '--help'.\n"},
        DisplayCase{"InvalidValueBeginningWithADash",
                    {"pkg", "install", "foo", "--jobs", "-5"},
                    "error: a value is required for '--jobs <N>' but the next word '-5' begins "
                    "with '-', so it is not taken as one\n\n"
                    "  tip: to give '-5' as the value, write '--jobs=-5'\n\n"
                    "Usage: pkg install [OPTIONS] <NAME> [VERSION]\n\n"
                    "For more information, try '--help'.\n"},
        DisplayCase{"ValueValidation",
                    {"pkg", "install", "foo", "--size=-1"},
                    "error: invalid value '-1' for '--size <BYTES>': expected a decimal number, "
                    "found a character that is not a digit\n\n"
                    "Usage: pkg install [OPTIONS] <NAME> [VERSION]\n\n"
                    "For more information, try '--help'.\n"},
        DisplayCase{"TooManyValues",
                    {"pkg", "install", "foo", "--dry-run=x"},
                    "error: unexpected value 'x' for '--dry-run' found; no more were expected\n\n"
                    "Usage: pkg install [OPTIONS] <NAME> [VERSION]\n\n"
                    "For more information, try '--help'.\n"},
        DisplayCase{"RepeatedArgument",
                    {"pkg", "install", "foo", "-j1", "-j1"},
                    "error: the argument '--jobs <N>' cannot be used multiple times\n\n"
                    "Usage: pkg install [OPTIONS] <NAME> [VERSION]\n\n"
                    "For more information, try '--help'.\n"},
        DisplayCase{"ConflictingArguments",
                    {"pkg", "doctor", "--check", "--fix"},
                    "error: the argument '--fix' cannot be used with '--check'\n\n"
                    "Usage: pkg doctor [OPTIONS]\n\n"
                    "For more information, try '--help'.\n"},
        DisplayCase{"MissingRequiredArguments",
                    {"pkg", "remote", "add"},
                    "error: the following required arguments were not provided:\n"
                    "  <NAME>\n  <URL>\n\n"
                    "Usage: pkg remote add <NAME> <URL>\n\n"
                    "For more information, try '--help'.\n"},
        DisplayCase{"MissingSubcommand",
                    {"pkg", "remote", "-v"},
                    "error: 'pkg remote' requires a subcommand but one was not provided\n"
                    "  [subcommands: add, remove, help]\n\n"
                    "Usage: pkg remote [OPTIONS] <COMMAND>\n\n"
                    "For more information, try '--help'.\n"},
        DisplayCase{"InvalidUtf8",
                    {"pkg", "install", "\xff"},
                    "error: invalid UTF-8 was detected in the value of '<NAME>'\n\n"
                    "Usage: pkg install [OPTIONS] <NAME> [VERSION]\n\n"
                    "For more information, try '--help'.\n"},
        DisplayCase{"DisplayVersion", {"pkg", "-V"}, "pkg 1.2.3\n"}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

// ---- requests are errors too ------------------------------------------------

TEST(Requests, HelpAndVersionExitZeroHelpOnEmptyDoesNot) {
  struct Case {
    Words words;
    ErrorKind kind;
    bool display;
    int exit_code;
  };
  // is_display() and the exit code go together: requested help or version is true with 0, the
  // others false with 2. A bare "pkg" is the case to watch, since its kind shows help too, yet it
  // counts as a failure because nothing asked for that help.
  for (const Case& c :
       {Case{{"pkg", "--help"}, ErrorKind::DisplayHelp, true, 0},
        Case{{"pkg", "help", "remote"}, ErrorKind::DisplayHelp, true, 0},
        Case{{"pkg", "-V"}, ErrorKind::DisplayVersion, true, 0},
        Case{{"pkg"}, ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand, false, 2},
        Case{{"pkg", "gcc"}, ErrorKind::InvalidSubcommand, false, 2}}) {
    cli_parse::cmdline::Result<Matches> result = pkg::parse(c.words);
    ASSERT_FALSE(result) << pkg::joined(c.words);
    EXPECT_EQ(result.error().kind(), c.kind) << pkg::joined(c.words);
    EXPECT_EQ(result.error().is_display(), c.display) << pkg::joined(c.words);
    EXPECT_EQ(result.error().exit_code(), c.exit_code) << pkg::joined(c.words);
  }
}

// ---- debug text -------------------------------------------------------------

TEST(DebugText, ShowsEveryFieldInOrder) {
  cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "instal"});
  ASSERT_FALSE(result);
  // Keys and values are printed as two parallel lists, so the third key, Usage, belongs to the
  // third value. This one error covers three value notations: String for a word, Strings for the
  // suggestions and Styled for the usage. An absent option prints as None and a present one as
  // Some(...).
  EXPECT_EQ(result.error().debug(),
            "Error { kind: InvalidSubcommand, context: Context { keys: [InvalidSubcommand, "
            "SuggestedSubcommand, Usage], values: [String(\"instal\"), Strings([\"install\", "
            "\"inst\"]), Styled(\"Usage: pkg [COMMAND]\")] }, message: None, "
            "help_flag: Some(\"--help\") }");
}

TEST(DebugText, OfABareErrorAndOfNumbers) {
  // Without a parse or a completion there is no context and no help flag, so both lists are empty
  // and both optional fields print None.
  EXPECT_EQ(Error(ErrorKind::DisplayVersion).debug(),
            "Error { kind: DisplayVersion, context: Context { keys: [], values: [] }, message: "
            "None, help_flag: None }");
  // The counts are signed numbers; -1 could not come from a real count but shows that the sign is
  // printed.
  const Error numbers(ErrorKind::TooFewValues, {{ContextKind::ExpectedNumValues, std::int64_t{3}},
                                                {ContextKind::ActualNumValues, std::int64_t{-1}}});
  EXPECT_EQ(numbers.debug(),
            "Error { kind: TooFewValues, context: Context { keys: [ExpectedNumValues, "
            "ActualNumValues], values: [Number(3), Number(-1)] }, message: None, help_flag: "
            "None }");
}

TEST(DebugText, EscapesTexts) {
  // The word holds two quotes and a real newline. As an unknown subcommand it ends up in the first
  // context value.
  cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "say \"hi\"\n"});
  ASSERT_FALSE(result);
  // The debug text has to contain a backslash before each quote and a backslash followed by `n` in
  // place of the newline. The doubled backslashes here belong to the C++ literal.
  EXPECT_NE(result.error().debug().find("values: [String(\"say \\\"hi\\\"\\n\")"),
            std::string::npos)
      << result.error().debug();
}

TEST(DebugText, IsTheValueNotationOfAnError) {
  // The general text::debug function and the error's own debug() must agree, so an error reads the
  // same alone or through the general function.
  cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "remote", "-v"});
  ASSERT_FALSE(result);
  EXPECT_EQ(cli_parse::text::debug(result.error()), result.error().debug());
}

TEST(DebugText, KindsAreNamedInOrder) {
  // The position in this list is the numeric value of the kind, so the order must match the
  // enumeration, which has to run from 0 without gaps. A new kind needs its name inserted at the
  // same place.
  const std::vector<std::string_view> names{
      "InvalidValue",      "UnknownArgument",
      "InvalidSubcommand", "ValueValidation",
      "TooManyValues",     "TooFewValues",
      "ArgumentConflict",  "MissingRequiredArgument",
      "MissingSubcommand", "InvalidUtf8",
      "DisplayHelp",       "DisplayHelpOnMissingArgumentOrSubcommand",
      "DisplayVersion",
  };
  // This has to stop the test and not merely record a failure: with unequal lengths the loop would
  // either cast an index that has no enumerator or leave kinds unchecked.
  ASSERT_EQ(names.size(), cli_parse::cmdline::error_kind_count);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto kind = static_cast<ErrorKind>(i);
    EXPECT_EQ(cli_parse::cmdline::kind_name(kind), names[i]);
    // The comma after the name makes the match exact. Without it "DisplayHelp" would also accept
    // the text of DisplayHelpOnMissingArgumentOrSubcommand, which begins with the same letters.
    EXPECT_TRUE(Error(kind).debug().starts_with("Error { kind: " + std::string(names[i]) + ","));
  }
}

// ---- plain-message errors ---------------------------------------------------

TEST(RawError, CompletesIntoTheStandardText) {
  // A raw error starts with only its kind and the caller's text. It knows no command yet, so there
  // is no usage to show and no help flag to hint at.
  Error error = Error::raw(ErrorKind::MissingRequiredArgument, "no remote named `origin`");
  EXPECT_EQ(error.message(), "no remote named `origin`");
  EXPECT_EQ(error.help_flag(), std::nullopt);

  // Completion takes the usage line and the help flag from the command and writes them around the
  // text. message() then holds the whole rendered output and no longer the bare sentence, so code
  // that needs the original wording must read it before this call.
  error.complete(pkg::command());
  const std::string expected =
      "error: no remote named `origin`\n\nUsage: pkg [COMMAND]\n\n"
      "For more information, try '--help'.\n";
  EXPECT_EQ(error.kind(), ErrorKind::MissingRequiredArgument);
  EXPECT_EQ(error.message(), expected);
  EXPECT_EQ(error.help_flag(), "--help");
  EXPECT_EQ(error.render(), expected);
  // The usage went into the message and not into the context, which stays empty for a raw error. A
  // caller cannot look up ContextKind::Usage on it as on a parsed error.
  EXPECT_TRUE(error.context().empty());
  EXPECT_EQ(error.exit_code(), 2);
}

TEST(RawError, CompletingTwiceChangesNothing) {
  Error error = Error::raw(ErrorKind::ValueValidation, "bad");
  const Command root = pkg::command();
  error.complete(root);
  // The copy is taken after the first completion, so the comparison covers the second call alone.
  // After the first call the message is already the full text, and wrapping it again would show up
  // as a second prefix and usage.
  const Error once = error;
  error.complete(root);
  EXPECT_EQ(error, once);
}

// ---- the parser never prints ------------------------------------------------

TEST(Silence, NothingReachesStdoutOrStderr) {
  // Awkward shapes of input: no words at all, empty words, lone dashes and equals signs, bytes
  // that are not UTF-8 (among them the overlong pair "\xc0\xaf"), a number far beyond 64 bits, and
  // ordinary mistakes and requests. Each line is expected to be refused, so a line that parses
  // successfully does not belong here.
  const std::vector<Words> vectors{
      {},
      {"pkg"},
      {""},
      {"pkg", ""},
      {"pkg", "-"},
      {"pkg", "--"},
      {"pkg", "---"},
      {"pkg", "-="},
      {"pkg", "--="},
      {"pkg", "--=x"},
      {"pkg", "\xff"},
      {"pkg", "-\xff"},
      {"pkg", "--\xff"},
      {"pkg", "-h"},
      {"pkg", "--help"},
      {"pkg", "-V"},
      {"pkg", "help", "help", "help"},
      {"pkg", "help", "remote", "add", "extra"},
      {"pkg", "foobar"},
      {"pkg", "install"},
      {"pkg", "install", "foo", "-j", "-1"},
      {"pkg", "install", "foo", "--jobs=99999999999999999999999999"},
      {"pkg", "install", "foo", "-o"},
      {"pkg", "install", "foo", "--dry-run=1"},
      {"pkg", "install", "foo", "-ff"},
      {"pkg", "install", "foo", "bar", "baz"},
      {"pkg", "install", "\xc0\xaf"},
      {"pkg", "remote"},
      {"pkg", "remote", "-v"},
      {"pkg", "doctor"},
      {"pkg", "doctor", "--fix", "--check"},
      {"pkg", "exec", "ls", "-la"},
      {"pkg", "gc", "-V"},
  };
  // Both captures must start before the first parse and be read back before the first expectation.
  // GoogleTest reports failures on stdout, so an expectation between the two would have its report
  // swallowed and then counted as output of the parser.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // Accepted lines are collected here and reported after the capture has ended, because the loop
  // itself must stay quiet.
  std::vector<std::string> accepted;
  for (const Words& words : vectors) {
    // Each line gets a newly built tree, so the result of one cannot depend on those before it.
    cli_parse::cmdline::Command root = pkg::command();
    if (cli_parse::cmdline::parse(root, words)) accepted.push_back(pkg::joined(words));
  }
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  // Help and version requests count as refused as well, since the parser returns them as errors
  // and leaves the printing to its caller.
  EXPECT_TRUE(accepted.empty()) << "accepted: " << testing::PrintToString(accepted);
}

}  // namespace
