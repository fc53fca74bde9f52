// The parse entry on tables of command lines: what each gives, what each refuses.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cli/commands.hpp"
#include "cli_parse/cli/live_commands.hpp"
#include "cli_parse/cli/render.hpp"
#include "cli_parse/cmdline/error.hpp"
#include "print.hpp"

namespace {

using cli_parse::cli::Cli;
using cli_parse::cli::Commands;
using cli_parse::cli::ErrorKind;
using cli_parse::cli::LiveCommands;
using std::nullopt;

using Words = std::vector<std::string>;

// Puts a space before each word once there is text, so {"quib", "list"} gives "quib list" with no
// space at the end. Words are not quoted: a word with a space inside looks like two in a test's
// output.
std::string joined(const Words& words) {
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

// One accepted line and the full record it must give. Because the whole record is compared, a row
// also fixes the defaults of the fields its line leaves out.
struct ParseCase {
  Words args;
  Commands expected;
};

// Shows a row as its command line in GoogleTest's output, in place of a dump of its fields.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << joined(c.args);
}

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, YieldsTheRecord) {
  const ParseCase& c = GetParam();
  const cli_parse::cli::Result<Cli> result = Cli::parse_args(c.args);
  // The streamed text is evaluated when the assertion fails and not otherwise, so error() is not
  // called on a result that holds a value.
  ASSERT_TRUE(result.has_value()) << result.error().debug();
  // A parsed Cli holds its command as an optional, which the next line dereferences.
  ASSERT_TRUE(result->command.has_value());
  // Equality covers the kind of subcommand as well as its fields, so `signoff` and `live signoff`
  // cannot be taken for each other.
  EXPECT_EQ(*result->command, c.expected);
}

// Wraps a nested command as the top level returns it: `live stop myid` gives a Live record that
// holds a Stop. The parameter's type turns any of the nested records into LiveCommands, which
// keeps the rows below short.
Commands live(LiveCommands command) {
  return Commands::Live{std::move(command)};
}

// Values are given in the order of the record's fields, not of the line: `poll --timeout 0 myid
// ... wait` still starts with "myid", "wait". Fields left out show their defaults, as `poll myid`
// gives "listen" and 500, or nullopt where there is none. An alias leaves no trace: `deliver`
// yields the same Send record as `send`.
INSTANTIATE_TEST_SUITE_P(
    TopLevel, ParseTest,
    testing::Values(
        ParseCase{{"quib", "setup", "testid"}, Commands::Setup{"testid", "listen"}},
        ParseCase{{"quib", "setup", "testid", "wait"}, Commands::Setup{"testid", "wait"}},
        ParseCase{{"quib", "poll", "myid"},
                  Commands::Poll{"myid", "listen", false, false, false, 500, nullopt, nullopt}},
        ParseCase{{"quib", "poll", "myid", "listen", "--setup", "--live", "--psyche"},
                  Commands::Poll{"myid", "listen", true, true, true, 500, nullopt, nullopt}},
        ParseCase{{"quib", "poll", "--timeout", "0", "myid", "--session-id", "abc-123-uuid",
                   "--pulse-interval", "30", "wait"},
                  Commands::Poll{"myid", "wait", false, false, false, 0, "abc-123-uuid", 30}},
        ParseCase{{"quib", "send", "target"}, Commands::Send{"target", nullopt, nullopt, false}},
        ParseCase{{"quib", "send", "target", "from", "--deferred"},
                  Commands::Send{"target", "from", nullopt, true}},
        ParseCase{{"quib", "send", "target", "--reply-to", "myid"},
                  Commands::Send{"target", nullopt, "myid", false}},
        ParseCase{{"quib", "deliver", "target", "from"},
                  Commands::Send{"target", "from", nullopt, false}},
        ParseCase{{"quib", "ring", "target", "from"}, Commands::Ring{"target", "from"}},
        ParseCase{{"quib", "ask", "target", "from"}, Commands::Ring{"target", "from"}},
        ParseCase{{"quib", "list"}, Commands::List{false}},
        ParseCase{{"quib", "list", "--online"}, Commands::List{true}},
        ParseCase{{"quib", "whoami"}, Commands::Whoami{}},
        ParseCase{{"quib", "stop"}, Commands::Stop{nullopt, false}},
        ParseCase{{"quib", "stop", "--all"}, Commands::Stop{nullopt, true}},
        ParseCase{{"quib", "stop", "myid"}, Commands::Stop{"myid", false}},
        ParseCase{{"quib", "cleanup-session"}, Commands::CleanupSession{nullopt}},
        ParseCase{{"quib", "cleanup-session", "sess123"}, Commands::CleanupSession{"sess123"}},
        ParseCase{{"quib", "gsd-setup"}, Commands::GsdSetup{}},
        ParseCase{{"quib", "reboot"}, Commands::Reboot{nullopt}},
        ParseCase{{"quib", "reboot", "agent"}, Commands::Reboot{"agent"}},
        // Hidden subcommands parse like any other.
        ParseCase{{"quib", "signoff", "myid"}, Commands::Signoff{"myid", nullopt}},
        ParseCase{{"quib", "stash", "myid", "has_psyche"}, Commands::Stash{"myid", "has_psyche"}},
        ParseCase{{"quib", "reply", "sender", "myid"}, Commands::Reply{"sender", "myid"}},
        ParseCase{{"quib", "session-resume"}, Commands::SessionResume{}},
        ParseCase{{"quib", "plugin-session-start"}, Commands::PluginSessionStart{}},
        ParseCase{{"quib", "new-alarm", "selfid", "10m"},
                  Commands::NewAlarm{"selfid", "10m", nullopt, {}}},
        ParseCase{{"quib", "new-alarm", "selfid", "10m", "wake", "up", "now"},
                  Commands::NewAlarm{"selfid", "10m", nullopt, {"wake", "up", "now"}}},
        ParseCase{{"quib", "new-alarm", "selfid", "10m", "--message-file", "body.txt", "wake"},
                  Commands::NewAlarm{"selfid", "10m", std::filesystem::path("body.txt"), {"wake"}}},
        // Trailing capture: after the first message word, options are words too.
        ParseCase{{"quib", "new-alarm", "s", "t", "wake", "--message-file", "body.txt"},
                  Commands::NewAlarm{"s", "t", nullopt, {"wake", "--message-file", "body.txt"}}},
        ParseCase{{"quib", "hook-subagent-start"}, Commands::HookSubagentStart{}},
        ParseCase{{"quib", "hook-subagent-stop"}, Commands::HookSubagentStop{}},
        ParseCase{{"quib", "list-working"}, Commands::ListWorking{nullopt}},
        ParseCase{{"quib", "list-working", "selfid"}, Commands::ListWorking{"selfid"}},
        ParseCase{{"quib", "_psyche-wrapper", "selfid", "600", "3", "name"},
                  Commands::PsycheWrapper{"selfid", 600, 3, "name"}},
        ParseCase{{"quib", "_spine-wrapper", "sp", "to"}, Commands::SpineWrapper{"sp", "to"}},
        ParseCase{{"quib", "_touch-wrapper", "sp", "to"}, Commands::TouchWrapper{"sp", "to"}},
        ParseCase{{"quib", "hook-check"}, Commands::HookCheck{}},
        ParseCase{{"quib", "hook-idle"}, Commands::HookIdle{}},
        ParseCase{{"quib", "hook-prompt"}, Commands::HookPrompt{}},
        ParseCase{{"quib", "doctor"}, Commands::Doctor{false}},
        ParseCase{{"quib", "doctor", "--fix"}, Commands::Doctor{true}},
        ParseCase{{"quib", "_echo-commune", "uuid", "self", "psyche"},
                  Commands::EchoCommune{"uuid", "self", "psyche"}},
        // Values are taken as written: no splitting, quoting or escaping.
        ParseCase{{"quib", "send", "two words", "\"q\"\\"},
                  Commands::Send{"two words", "\"q\"\\", nullopt, false}},
        // The program name's path does not matter.
        ParseCase{{"/usr/local/bin/quib", "whoami"}, Commands::Whoami{}}),
    case_names::printed);

// The same rules one level down. `-m` and `--message` fill the same field, and a second positional
// word of `signoff` goes to another one. `context-save selfid` without further words gives an
// empty list. In `amend-signoff tolvi extra --all done` the capture has begun at `extra`, so
// `--all` is kept as a word, whereas `stop --all` sets a flag.
INSTANTIATE_TEST_SUITE_P(
    Live, ParseTest,
    testing::Values(
        ParseCase{{"quib", "live", "start", "waffle"},
                  live(LiveCommands::Start{"waffle", nullopt})},
        ParseCase{{"quib", "live", "start", "waffle", "--period", "600"},
                  live(LiveCommands::Start{"waffle", 600})},
        ParseCase{{"quib", "live", "stop", "myid"}, live(LiveCommands::Stop{"myid", false})},
        ParseCase{{"quib", "live", "stop", "--all"}, live(LiveCommands::Stop{nullopt, true})},
        ParseCase{{"quib", "live", "list"}, live(LiveCommands::List{})},
        ParseCase{{"quib", "live", "commune"}, live(LiveCommands::Commune{nullopt})},
        ParseCase{{"quib", "live", "commune", "selfid"}, live(LiveCommands::Commune{"selfid"})},
        ParseCase{{"quib", "live", "pulse-wait", "120"}, live(LiveCommands::PulseWait{120})},
        ParseCase{{"quib", "live", "list-psyches"}, live(LiveCommands::ListPsyches{})},
        ParseCase{{"quib", "live", "context-save", "selfid"},
                  live(LiveCommands::ContextSave{"selfid", {}})},
        ParseCase{{"quib", "live", "context-save", "selfid", "summary", "text"},
                  live(LiveCommands::ContextSave{"selfid", {"summary", "text"}})},
        ParseCase{{"quib", "live", "psyche-download"}, live(LiveCommands::PsycheDownload{nullopt})},
        ParseCase{{"quib", "live", "psyche-download", "selfid"},
                  live(LiveCommands::PsycheDownload{"selfid"})},
        ParseCase{{"quib", "live", "clear-psyche", "selfid"},
                  live(LiveCommands::ClearPsyche{"selfid"})},
        ParseCase{{"quib", "live", "revive", "myid"}, live(LiveCommands::Revive{"myid", nullopt})},
        ParseCase{{"quib", "live", "revive", "myid", "--period", "300"},
                  live(LiveCommands::Revive{"myid", 300})},
        ParseCase{{"quib", "live", "boot-spine", "myid"}, live(LiveCommands::BootSpine{"myid"})},
        ParseCase{{"quib", "live", "signoff", "myid", "-m", "done"},
                  live(LiveCommands::Signoff{"myid", nullopt, "done"})},
        ParseCase{{"quib", "live", "signoff", "myid", "--message", "done"},
                  live(LiveCommands::Signoff{"myid", nullopt, "done"})},
        ParseCase{{"quib", "live", "signoff", "myid", "has_psyche"},
                  live(LiveCommands::Signoff{"myid", "has_psyche", nullopt})},
        ParseCase{{"quib", "live", "amend-signoff", "tolvi", "extra", "work", "done"},
                  live(LiveCommands::AmendSignoff{"tolvi", {"extra", "work", "done"}})},
        ParseCase{{"quib", "live", "amend-signoff", "tolvi", "extra", "--all", "done"},
                  live(LiveCommands::AmendSignoff{"tolvi", {"extra", "--all", "done"}})}),
    case_names::printed);

// Numbers at the edges of their types.
INSTANTIATE_TEST_SUITE_P(
    NumberEdges, ParseTest,
    testing::Values(
        ParseCase{{"quib", "_psyche-wrapper", "s", "18446744073709551615", "4294967295", "n"},
                  Commands::PsycheWrapper{"s", 18446744073709551615ULL, 4294967295U, "n"}},
        ParseCase{{"quib", "_psyche-wrapper", "s", "4294967296", "0", "n"},
                  Commands::PsycheWrapper{"s", 4294967296ULL, 0, "n"}},
        ParseCase{{"quib", "poll", "x", "--timeout", "18446744073709551615"},
                  Commands::Poll{"x", "listen", false, false, false, 18446744073709551615ULL,
                                 nullopt, nullopt}},
        ParseCase{{"quib", "live", "pulse-wait", "0"}, live(LiveCommands::PulseWait{0})}),
    case_names::printed);

// One line that yields no command, with the kind it must report. Requests for help and for the
// version belong here too, since they come back as errors.
struct RejectCase {
  Words args;
  // Rows fix the kind alone; the texts are compared in the ParseEntry tests below and against the
  // golden files.
  ErrorKind kind;
};

// The counterpart of the overload for ParseCase, needed because GoogleTest looks for one that
// takes the row's own type.
void PrintTo(const RejectCase& c, std::ostream* os) {
  *os << joined(c.args);
}

class RejectTest : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectTest, IsAParseError) {
  const RejectCase& c = GetParam();
  const cli_parse::cli::Result<Cli> result = Cli::parse_args(c.args);
  // If a line is accepted by mistake, the record it gave is printed; value() is reached in that
  // case alone.
  ASSERT_FALSE(result.has_value()) << testing::PrintToString(result.value());
  // The debug text is added because the kind by itself does not say which word was refused.
  EXPECT_EQ(result.error().kind(), c.kind) << result.error().debug();
  // Every error can be shown to a person.
  EXPECT_FALSE(result.error().render().empty());
}

// Neighbouring rows draw the lines between kinds. `--timeout` with no value is InvalidValue, while
// `--timeout abc` is ValueValidation. A surplus word, as the third in `send a b c`, is an
// UnknownArgument just like an unknown option. Subcommand names must match in full and in case, so
// `setu` and `Setup` are both refused. Giving the flag `--all` twice is an ArgumentConflict, not a
// harmless repeat.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RejectTest,
    testing::Values(
        RejectCase{{"quib"}, ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand},
        RejectCase{{"quib", "-h"}, ErrorKind::DisplayHelp},
        RejectCase{{"quib", "--help"}, ErrorKind::DisplayHelp},
        RejectCase{{"quib", "help"}, ErrorKind::DisplayHelp},
        RejectCase{{"quib", "help", "live"}, ErrorKind::DisplayHelp},
        RejectCase{{"quib", "-V"}, ErrorKind::DisplayVersion},
        RejectCase{{"quib", "--version"}, ErrorKind::DisplayVersion},
        RejectCase{{"quib", "foobar"}, ErrorKind::InvalidSubcommand},
        RejectCase{{"quib", "Setup"}, ErrorKind::InvalidSubcommand},
        RejectCase{{"quib", "setu"}, ErrorKind::InvalidSubcommand},
        RejectCase{{"quib", "live"}, ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand},
        RejectCase{{"quib", "poll", "-h"}, ErrorKind::DisplayHelp},
        RejectCase{{"quib", "live", "help", "signoff"}, ErrorKind::DisplayHelp},
        // The version option belongs to the top level only.
        RejectCase{{"quib", "send", "-V"}, ErrorKind::UnknownArgument},
        RejectCase{{"quib", "send"}, ErrorKind::MissingRequiredArgument},
        RejectCase{{"quib", "setup"}, ErrorKind::MissingRequiredArgument},
        RejectCase{{"quib", "reply"}, ErrorKind::MissingRequiredArgument},
        RejectCase{{"quib", "poll", "x", "--timeout", "abc"}, ErrorKind::ValueValidation},
        RejectCase{{"quib", "poll", "x", "--timeout"}, ErrorKind::InvalidValue},
        RejectCase{{"quib", "send", "a", "b", "c"}, ErrorKind::UnknownArgument},
        RejectCase{{"quib", "send", "a", "--nope"}, ErrorKind::UnknownArgument},
        RejectCase{{"quib", "whoami", "extra"}, ErrorKind::UnknownArgument},
        RejectCase{{"quib", "new-alarm", "selfid"}, ErrorKind::MissingRequiredArgument},
        RejectCase{{"quib", "_echo-commune", "u", "s"}, ErrorKind::MissingRequiredArgument},
        RejectCase{{"quib", "_psyche-wrapper", "s", "600", "3"},
                   ErrorKind::MissingRequiredArgument},
        RejectCase{{"quib", "live", "nope"}, ErrorKind::InvalidSubcommand},
        RejectCase{{"quib", "live", "pulse-wait"}, ErrorKind::MissingRequiredArgument},
        RejectCase{{"quib", "live", "pulse-wait", "waffle"}, ErrorKind::ValueValidation},
        RejectCase{{"quib", "live", "revive"}, ErrorKind::MissingRequiredArgument},
        RejectCase{{"quib", "live", "boot-spine"}, ErrorKind::MissingRequiredArgument},
        RejectCase{{"quib", "live", "commune", "selfid", "more"}, ErrorKind::UnknownArgument},
        RejectCase{{"quib", "live", "start", "w", "--period"}, ErrorKind::InvalidValue},
        RejectCase{{"quib", "live", "signoff", "myid", "-m"}, ErrorKind::InvalidValue},
        RejectCase{{"quib", "live", "stop", "--all", "--all"}, ErrorKind::ArgumentConflict}),
    case_names::printed);

// One past the largest value of each number type is rejected.
INSTANTIATE_TEST_SUITE_P(
    NumberEdges, RejectTest,
    testing::Values(RejectCase{{"quib", "_psyche-wrapper", "s", "600", "4294967296", "n"},
                               ErrorKind::ValueValidation},
                    RejectCase{{"quib", "_psyche-wrapper", "s", "18446744073709551616", "3", "n"},
                               ErrorKind::ValueValidation},
                    RejectCase{{"quib", "poll", "x", "--timeout", "18446744073709551616"},
                               ErrorKind::ValueValidation},
                    RejectCase{{"quib", "live", "start", "w", "--period", "+5"},
                               ErrorKind::ValueValidation},
                    RejectCase{{"quib", "live", "pulse-wait", ""}, ErrorKind::ValueValidation}),
    case_names::printed);

TEST(ParseEntry, VersionRequestCarriesTheVersionText) {
  // Both spellings must give the same text, newline included. The number also stands in the
  // Grammar test of the top-level command, so a new version changes both places.
  for (const char* option : {"-V", "--version"}) {
    const cli_parse::cli::Result<Cli> result = Cli::parse_args({"quib", option});
    ASSERT_FALSE(result.has_value()) << option;
    EXPECT_EQ(result.error().message(), "quib 1.9.0\n") << option;
    // As with help, render() hands the message on with nothing added.
    EXPECT_EQ(result.error().render(), "quib 1.9.0\n") << option;
  }
}

TEST(ParseEntry, UnknownSubcommandNamesTheWordAndTheUsageWithoutSuggestions) {
  const cli_parse::cli::Result<Cli> result = Cli::parse_args({"quib", "foobar"});
  ASSERT_FALSE(result.has_value());
  const cli_parse::cli::ParseError& error = result.error();
  EXPECT_EQ(error.kind(), ErrorKind::InvalidSubcommand);
  // find() returns a pointer that is null when the error has no entry of that kind, so each entry
  // is asserted before it is read.
  const cli_parse::cmdline::ContextValue* word =
      error.find(cli_parse::cmdline::ContextKind::InvalidSubcommand);
  ASSERT_NE(word, nullptr);
  // std::get throws if the entry holds another type, so this line also checks that the word is
  // stored as plain text, while the usage below is stored as Styled.
  EXPECT_EQ(std::get<std::string>(*word), "foobar");
  const cli_parse::cmdline::ContextValue* usage =
      error.find(cli_parse::cmdline::ContextKind::Usage);
  ASSERT_NE(usage, nullptr);
  // Looks for a part of the text, so what surrounds the usage line is left open here;
  // ParseErrorDebug compares it in full.
  EXPECT_NE(std::get<cli_parse::cmdline::Styled>(*usage).text.find("quib [COMMAND]"),
            std::string::npos);
  // Null is the wanted answer: with no similar name the entry is left out altogether, not present
  // with an empty list. The next test has the opposite case.
  EXPECT_EQ(error.find(cli_parse::cmdline::ContextKind::SuggestedSubcommand), nullptr);
  EXPECT_EQ(error.help_flag(), "--help");
}

// `doctr` is `doctor` with one letter missing, near enough for a suggestion. The kind stays
// InvalidSubcommand: the line is refused, and the near name is not run in its place.
TEST(ParseEntry, CloseMisspellingIsSuggested) {
  const cli_parse::cli::Result<Cli> result = Cli::parse_args({"quib", "doctr"});
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), ErrorKind::InvalidSubcommand);
  const cli_parse::cmdline::ContextValue* suggested =
      result.error().find(cli_parse::cmdline::ContextKind::SuggestedSubcommand);
  ASSERT_NE(suggested, nullptr);
  // A reference into the error inside `result`, valid as long as that variable is.
  const auto& names = std::get<std::vector<std::string>>(*suggested);
  // front() on an empty list is undefined, so this has to stop the test.
  ASSERT_FALSE(names.empty());
  // Fixes the best match alone; further suggestions may follow it.
  EXPECT_EQ(names.front(), "doctor");
}

// The entry takes owned strings, views and a braced list. The same three words must give the same
// record through each, so a container that dropped or shifted a word would show.
TEST(ParseEntry, AcceptsEveryWordContainer) {
  const Words strings = {"quib", "ring", "b"};
  const std::vector<std::string_view> views = {"quib", "ring", "b"};
  // `ring b` leaves out the second word, so that field is expected to be nullopt.
  const Cli expected{Commands::Ring{"b", nullopt}};
  // The expected value is wrapped in a Result so that a refusal compares unequal and fails the
  // test, without a separate check for a value.
  EXPECT_EQ(Cli::parse_args(strings), cli_parse::cli::Result<Cli>(expected));
  EXPECT_EQ(Cli::parse_args(views), cli_parse::cli::Result<Cli>(expected));
  EXPECT_EQ(Cli::parse_args({"quib", "ring", "b"}), cli_parse::cli::Result<Cli>(expected));
}

// Guards against state kept between calls. Two of the lines are accepted and two are refused, so
// both records and errors are compared with those of a second, identical call.
TEST(ParseEntry, RepeatedCallsGiveEqualResults) {
  for (const Words& args : {Words{"quib", "poll", "me", "--live"}, Words{"quib", "foobar"},
                            Words{"quib"}, Words{"quib", "live", "amend-signoff", "a", "b"}}) {
    EXPECT_EQ(Cli::parse_args(args), Cli::parse_args(args)) << joined(args);
  }
}

// Help, version and error texts are returned for the caller to print. The lines cover each of
// those outcomes, and `send a` adds one that is accepted.
TEST(ParseEntry, NeverWritesToTheConsole) {
  for (const Words& args :
       {Words{"quib"}, Words{"quib", "--help"}, Words{"quib", "-V"}, Words{"quib", "foobar"},
        Words{"quib", "send"}, Words{"quib", "live"}, Words{"quib", "send", "a"}}) {
    // Capturing has to start before the call and be ended by the matching GetCaptured function in
    // the same round: GoogleTest allows one capture of a stream at a time, and the next round
    // starts a new one.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    (void)Cli::parse_args(args);
    // Reading the captured text also ends the capture of that stream and restores it.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << joined(args);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << joined(args);
  }
}

// Not even a program name is given here, which a caller can cause with an empty list. It must be
// treated like a bare `quib`, so the parser may not count on a first word.
TEST(ParseEntry, EmptyVectorIsAnsweredWithHelp) {
  const cli_parse::cli::Result<Cli> result = Cli::parse_args(Words{});
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand);
}

}  // namespace
