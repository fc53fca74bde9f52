// Matching an argument vector: subcommands, option spellings, positionals,
// trailing lists, `--`, help and version requests.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::ContextKind;
using cli_parse::cmdline::ErrorKind;
using cli_parse::cmdline::Matches;
using pkg::Words;
using Strings = std::vector<std::string>;

// ---- subcommands ------------------------------------------------------------

struct SubcommandCase {
  // The whole argument vector, program name first, so the subcommand under test is the second
  // word.
  Words words;
  // The command's own name, expected both from subcommand_name() and from the taken match,
  // whichever spelling the words used.
  std::string_view recorded;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Without it a failing case would be printed as raw bytes instead of its command line.
void PrintTo(const SubcommandCase& c, std::ostream* os) {
  *os << pkg::joined(c.words);
}

class SubcommandTest : public testing::TestWithParam<SubcommandCase> {};

// Reads the name in two ways that have to agree: from the parent's matches, then from the
// subcommand match taken out of them. The fatal assertions guard the dereferences that follow,
// since a failed parse holds an error and no matches.
TEST_P(SubcommandTest, RecordsTheOwnName) {
  const SubcommandCase& c = GetParam();
  cli_parse::cmdline::Result<Matches> result = pkg::parse(c.words);
  ASSERT_TRUE(result) << result.error().debug();
  EXPECT_EQ(result->subcommand_name(), c.recorded);
  std::optional<cli_parse::cmdline::SubcommandMatch> sub = result->take_subcommand();
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->name, c.recorded);
}

// The words after each subcommand are there so that the parse succeeds: install requires a NAME,
// so its three spellings carry an "x". For {"pkg", "add", "x"} the expected record is "install",
// not the word typed.
INSTANTIATE_TEST_SUITE_P(
    NameOrAlias, SubcommandTest,
    testing::Values(SubcommandCase{{"pkg", "install", "x"}, "install"},
                    SubcommandCase{{"pkg", "add", "x"}, "install"},   // visible alias
                    SubcommandCase{{"pkg", "inst", "x"}, "install"},  // hidden alias
                    SubcommandCase{{"pkg", "exec", "x"}, "exec"},
                    SubcommandCase{{"pkg", "doctor", "--fix"}, "doctor"},
                    SubcommandCase{{"pkg", "gc"}, "gc"}),  // hidden subcommand
    case_names::printed);

// The same rule one level down. parse_sub hands back the matches of remote, so the name read here
// is that of remote's own subcommand: "rm" is recorded as "remove".
TEST(Subcommands, NestedAliasRecordsTheOwnName) {
  Matches remote = pkg::parse_sub({"pkg", "remote", "rm", "origin"});
  EXPECT_EQ(remote.subcommand_name(), "remove");
}

// Covers two changes of case, a name one letter short, a name one letter long, and the prefixes
// "ins" and "ex". No abbreviation is accepted, even one that fits a single command; "inst" is
// missing from the list because it is a declared alias of install.
TEST(Subcommands, MatchExactlyAndCaseSensitively) {
  for (std::string_view word : {"Install", "INSTALL", "instal", "installs", "ins", "ex"}) {
    cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", word, "x"});
    // Fatal because error() is read next, so the first word that parses by mistake ends the whole
    // loop.
    ASSERT_FALSE(result) << word;
    EXPECT_EQ(result.error().kind(), ErrorKind::InvalidSubcommand) << word;
  }
}

// Once install is entered, the names of its sibling commands lose their meaning. "exec" fills NAME
// and "remote" fills VERSION, in order of position.
TEST(Subcommands, APositionalMayBeNamedLikeOne) {
  Matches install = pkg::parse_sub({"pkg", "install", "exec", "remote"});
  EXPECT_EQ(install.take_one<std::string>("name"), "exec");
  EXPECT_EQ(install.take_one<std::string>("version"), "remote");
}

// ---- option spellings -------------------------------------------------------

struct SpellingCase {
  Words words;
  // Expected value after conversion to a number, so "3" in the words is compared as 3.
  std::uint32_t jobs;
  // Expected output path as text. The empty string stands for an option given an empty value,
  // which differs from an option not given.
  std::string output;
};

void PrintTo(const SpellingCase& c, std::ostream* os) {
  *os << pkg::joined(c.words);
}

class SpellingTest : public testing::TestWithParam<SpellingCase> {};

// Every case must name "foo" as its first positional, because that expectation is fixed here and
// not part of the case. take_one returns an optional, so an option that was not recognised shows
// up as a mismatch and not as a crash.
TEST_P(SpellingTest, ReadsTheValues) {
  const SpellingCase& c = GetParam();
  Matches install = pkg::parse_sub(c.words);
  EXPECT_EQ(install.take_one<std::string>("name"), "foo");
  EXPECT_EQ(install.take_one<std::uint32_t>("jobs"), c.jobs);
  EXPECT_EQ(install.take_one<std::filesystem::path>("output"), std::filesystem::path(c.output));
}

// Eight ways to attach a value. In "-oo" the first o is the option and the second its value; in
// "-j=3" the equals sign is a separator and dropped, leaving 3. "--output=a=b" is split at the
// first equals sign only, leaving "a=b", and "-o=" supplies an empty value where one might expect
// an error.
INSTANTIATE_TEST_SUITE_P(
    Forms, SpellingTest,
    testing::Values(SpellingCase{{"pkg", "install", "--jobs", "3", "--output", "o", "foo"}, 3, "o"},
                    SpellingCase{{"pkg", "install", "--jobs=3", "--output=o", "foo"}, 3, "o"},
                    SpellingCase{{"pkg", "install", "-j", "3", "-o", "o", "foo"}, 3, "o"},
                    SpellingCase{{"pkg", "install", "-j3", "-oo", "foo"}, 3, "o"},
                    SpellingCase{{"pkg", "install", "-j=3", "-o=o", "foo"}, 3, "o"},
                    // A value may itself contain '='.
                    SpellingCase{{"pkg", "install", "--output=a=b", "-j3", "foo"}, 3, "a=b"},
                    SpellingCase{{"pkg", "install", "-o=", "-j3", "foo"}, 3, ""},
                    // A lone "-" is a value, not an option.
                    SpellingCase{{"pkg", "install", "-o", "-", "-j3", "foo"}, 3, "-"}),
    case_names::printed);

// Options may stand before, between or after the positionals without shifting them. In the third
// case "foo" is still NAME although "-o x" comes first, and "latest" goes to VERSION, which this
// test does not look at. The last case repeats the check through the alias add.
INSTANTIATE_TEST_SUITE_P(
    Anywhere, SpellingTest,
    testing::Values(SpellingCase{{"pkg", "install", "foo", "-j", "5", "-o", "x"}, 5, "x"},
                    SpellingCase{{"pkg", "install", "-j", "5", "foo", "-o", "x"}, 5, "x"},
                    SpellingCase{{"pkg", "install", "-o", "x", "foo", "latest", "-j5"}, 5, "x"},
                    SpellingCase{{"pkg", "add", "-o", "x", "-j5", "foo"}, 5, "x"}),
    case_names::printed);

struct ClusterCase {
  Words words;
  bool force;
  bool dry_run;
  // Empty when the words give no output option; the comparison tells that apart from an empty
  // path.
  std::optional<std::string> output;
  // Cases without a -j expect 4, the value install falls back to, so a change of that default has
  // to be made here as well.
  std::uint32_t jobs;
};

void PrintTo(const ClusterCase& c, std::ostream* os) {
  *os << pkg::joined(c.words);
}

class ClusterTest : public testing::TestWithParam<ClusterCase> {};

// Checks all four options in each case, so a letter assigned to the wrong option fails on both
// sides: the option that lost it and the one that gained it.
TEST_P(ClusterTest, SplitsShortOptions) {
  const ClusterCase& c = GetParam();
  Matches install = pkg::parse_sub(c.words);
  EXPECT_EQ(install.take_one<bool>("force"), c.force);
  EXPECT_EQ(install.take_one<bool>("dry-run"), c.dry_run);
  const std::optional<std::filesystem::path> output =
      install.take_one<std::filesystem::path>("output");
  // The path is turned back into text so that it can be compared as an optional string, keeping
  // the absent case as nullopt. native() yields a std::string on POSIX systems.
  EXPECT_EQ(output ? std::optional<std::string>(output->native()) : std::nullopt, c.output);
  EXPECT_EQ(install.take_one<std::uint32_t>("jobs"), c.jobs);
}

// A cluster is read from left to right until an option needs a value. "-fod" sets force, then o
// takes "d". In "-ofj" the o comes first and takes "fj", so force stays false and jobs stays 4.
// When the option that takes a value is the last letter, as in "-fj" followed by "2", the value is
// the next word.
INSTANTIATE_TEST_SUITE_P(
    Flags, ClusterTest,
    testing::Values(
        ClusterCase{{"pkg", "install", "foo", "-f"}, true, false, std::nullopt, 4},
        ClusterCase{{"pkg", "install", "foo", "-fj7"}, true, false, std::nullopt, 7},
        ClusterCase{{"pkg", "install", "foo", "-fo", "d"}, true, false, "d", 4},
        ClusterCase{{"pkg", "install", "foo", "-fod"}, true, false, "d", 4},
        // Once an option takes a value the rest of the word is that value.
        ClusterCase{{"pkg", "install", "foo", "-ofj"}, false, false, "fj", 4},
        ClusterCase{{"pkg", "install", "foo", "-fo=-j"}, true, false, "-j", 4},
        ClusterCase{
            {"pkg", "install", "foo", "--dry-run", "-fj", "2"}, true, true, std::nullopt, 2}),
    case_names::printed);

// The position of an option decides which command reads it. Before "add" the -v belongs to remote
// and sets verbose; after "add" it is matched against add alone, which does not inherit it and
// rejects it as unknown.
TEST(Options, BelongToTheirOwnCommand) {
  Matches remote = pkg::parse_sub({"pkg", "remote", "-v", "add", "o", "u"});
  EXPECT_EQ(remote.take_one<bool>("verbose"), true);

  cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "remote", "add", "-v", "o", "u"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::UnknownArgument) << result.error().debug();
}

// NAME is supplied, so the option without its value is the only thing wrong. Were "--dry-run"
// accepted as the path, the parse would succeed and the flag would be silently lost.
TEST(Options, AMissingValueIsNotTakenFromTheNextOption) {
  cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "install", "foo", "-o", "--dry-run"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::InvalidValue) << result.error().debug();
}

// A list option's values end at a word naming a subcommand once it has its
// fewest; before that the word is a value.
TEST(Options, AListOfValuesStopsAtASubcommandName) {
  using cli_parse::cmdline::Arg;
  using cli_parse::cmdline::Command;
  // Builds its own small command, since the case needs a list option beside a subcommand on one
  // level. The command is local to the lambda, so the matches are read after it has been
  // destroyed.
  const auto parse = [](Words words) {
    Command tool = Command("tool")
                       .arg(Arg("tags")
                                .long_name("tags")
                                .value_name("TAG")
                                .action(cli_parse::cmdline::Action::Append)
                                .num_args(cli_parse::cmdline::ValueRange::at_least(1)))
                       .subcommand(Command("run").about("Run it"));
    return cli_parse::cmdline::parse(tool, words);
  };
  // "a" meets the minimum of one, and "b" is added because it names no subcommand. "run" then ends
  // the list and enters the subcommand.
  cli_parse::cmdline::Result<Matches> stopped = parse({"tool", "--tags", "a", "b", "run"});
  ASSERT_TRUE(stopped) << stopped.error().debug();
  EXPECT_EQ(stopped->take_all<std::string>("tags"), (Strings{"a", "b"}));
  EXPECT_EQ(stopped->take_subcommand()->name, "run");

  // Here the list is still empty when "run" arrives, so the word is needed as its first value. The
  // parse therefore succeeds with the tag "run" and no subcommand.
  cli_parse::cmdline::Result<Matches> first = parse({"tool", "--tags", "run"});
  ASSERT_TRUE(first) << first.error().debug();
  EXPECT_EQ(first->take_all<std::string>("tags"), (Strings{"run"}));
  EXPECT_FALSE(first->take_subcommand());
}

// ---- "--" and trailing lists ------------------------------------------------

TEST(DoubleDash, EndsOptions) {
  // The -f stands before the separator and still counts as a flag. After it "--jobs" and "-o" are
  // plain words that fill NAME and VERSION in order, and the separator itself takes no position.
  Matches install = pkg::parse_sub({"pkg", "install", "-f", "--", "--jobs", "-o"});
  EXPECT_EQ(install.take_one<std::string>("name"), "--jobs");
  EXPECT_EQ(install.take_one<std::string>("version"), "-o");
  // Still the default: the word "--jobs" went to NAME and must not have touched the option of that
  // name.
  EXPECT_EQ(install.take_one<std::uint32_t>("jobs"), 4u);
  EXPECT_EQ(install.take_one<bool>("force"), true);
}

// Only the first separator is consumed. The second arrives when options have already ended, so it
// is an ordinary word and becomes NAME.
TEST(DoubleDash, IsAValueOnceOptionsEnded) {
  Matches install = pkg::parse_sub({"pkg", "install", "--", "--", "x"});
  EXPECT_EQ(install.take_one<std::string>("name"), "--");
  EXPECT_EQ(install.take_one<std::string>("version"), "x");
}

// After the separator "install" can no longer select a command, and the root takes no positionals
// that could hold it. The error is therefore about an unknown argument, not about a bad
// subcommand.
TEST(DoubleDash, EndsSubcommandMatchingToo) {
  cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "--", "install"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::UnknownArgument) << result.error().debug();
}

struct TrailingCase {
  Words words;
  // Values of -e that were read as options, in the order given. Any -e after the list has begun
  // belongs in args instead.
  Strings env;
  // Empty optional when the list received no word at all, which is distinct from an empty list.
  std::optional<Strings> args;
};

void PrintTo(const TrailingCase& c, std::ostream* os) {
  *os << pkg::joined(c.words);
}

class TrailingTest : public testing::TestWithParam<TrailingCase> {};

// The program is "ls" in every case, so each case must give that word as its first positional. An
// absent env is folded into an empty list to keep the cases short, while args is compared as an
// optional.
TEST_P(TrailingTest, CapturesEveryWordAfterItsFirstValue) {
  const TrailingCase& c = GetParam();
  Matches exec = pkg::parse_sub(c.words);
  EXPECT_EQ(exec.take_one<std::string>("prog"), "ls");
  EXPECT_EQ(exec.take_all<std::string>("env").value_or(Strings{}), c.env);
  EXPECT_EQ(exec.take_all<std::string>("args"), c.args);
}

// The first value of the list is the turning point. With "-e A=1 ls -e B=2 a -e C" both early
// options go to env, then "a" opens the list and "-e", "C" are kept as words. A separator before
// that point is dropped, so "ls -- -la" yields only "-la"; one after it is kept, so "ls a -- b"
// yields "a", "--", "b".
INSTANTIATE_TEST_SUITE_P(
    Exec, TrailingTest,
    testing::Values(
        TrailingCase{{"pkg", "exec", "ls"}, {}, std::nullopt},
        TrailingCase{{"pkg", "exec", "ls", "a", "b"}, {}, Strings{"a", "b"}},
        TrailingCase{
            {"pkg", "exec", "ls", "a", "-la", "--color"}, {}, Strings{"a", "-la", "--color"}},
        TrailingCase{{"pkg", "exec", "ls", "a", "-e", "X"}, {}, Strings{"a", "-e", "X"}},
        TrailingCase{{"pkg", "exec", "ls", "a", "--help", "-V"}, {}, Strings{"a", "--help", "-V"}},
        TrailingCase{{"pkg", "exec", "ls", "a", "--", "b"}, {}, Strings{"a", "--", "b"}},
        TrailingCase{
            {"pkg", "exec", "ls", "a", "help", "install"}, {}, Strings{"a", "help", "install"}},
        // Options before the list's first value are still options.
        TrailingCase{{"pkg", "exec", "-e", "A=1", "ls", "-e", "B=2", "a", "-e", "C"},
                     {"A=1", "B=2"},
                     Strings{"a", "-e", "C"}},
        TrailingCase{{"pkg", "exec", "ls", "--", "-la"}, {}, Strings{"-la"}},
        TrailingCase{{"pkg", "exec", "--", "ls", "-la", "--", "x"}, {}, Strings{"-la", "--", "x"}}),
    case_names::printed);

// The counterpart of the captured "-la" above: after "ls" alone the list has not begun, so the
// word is still read as a cluster of options.
TEST(Trailing, AnOptionBeforeTheFirstValueIsStillAnOption) {
  cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "exec", "ls", "-la"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::UnknownArgument) << result.error().debug();
  // find() gives a pointer to the context value, checked for null before it is dereferenced. The
  // culprit is reported as "-l", the first unknown letter of the cluster, and not as the whole
  // word.
  const auto* arg = result.error().find(ContextKind::InvalidArg);
  ASSERT_NE(arg, nullptr);
  EXPECT_EQ(std::get<std::string>(*arg), "-l");

  // Help follows the same rule: before the first list value it is answered by exec, whereas after
  // "a" it is passed through as a word.
  result = pkg::parse({"pkg", "exec", "ls", "--help"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::DisplayHelp);
}

// ---- program name -----------------------------------------------------------

struct ProgramCase {
  // Becomes part of the test's name through the generator below, so it must be unique and made of
  // characters GoogleTest accepts there. The paths themselves contain slashes and dots, and one is
  // empty.
  std::string_view name;
  std::string_view argv0;
  // The program name expected in the version line and in the usage line.
  std::string_view shown;
  // Names the case in test listings, not its bytes.
  friend void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }
};

class ProgramNameTest : public testing::TestWithParam<ProgramCase> {};

// Looks at two independent texts, the version answer and the usage line within an error, because
// both have to show the name the program was started with.
TEST_P(ProgramNameTest, IsTheLastPathComponent) {
  const ProgramCase& c = GetParam();
  // Copied into a std::string because the expected texts are built with operator+, which string
  // views do not offer for literals.
  const std::string shown(c.shown);

  cli_parse::cmdline::Result<Matches> version = pkg::parse({c.argv0, "--version"});
  ASSERT_FALSE(version);
  EXPECT_EQ(version.error().render(), shown + " 1.2.3\n");

  // Leaves out the required NAME to provoke an error that carries a usage line.
  cli_parse::cmdline::Result<Matches> error = pkg::parse({c.argv0, "install"});
  ASSERT_FALSE(error);
  // The leading line break ties the match to the start of a line, so a longer program name ending
  // in the same letters would not pass. Only the text up to <NAME> is compared.
  EXPECT_NE(error.error().render().find("\nUsage: " + shown + " install [OPTIONS] <NAME>"),
            std::string::npos)
      << error.error().render();
}

// The part after the last slash is used, so "./build/pkg-dev" is shown as "pkg-dev". An empty
// program name falls back to "pkg", the name the root command declares.
INSTANTIATE_TEST_SUITE_P(Argv0, ProgramNameTest,
                         testing::Values(ProgramCase{"AbsolutePath", "/usr/bin/pkg", "pkg"},
                                         ProgramCase{"BareName", "pkg", "pkg"},
                                         ProgramCase{"RelativePath", "./build/pkg-dev", "pkg-dev"},
                                         ProgramCase{"OneLetter", "/opt/tools/bin/p", "p"},
                                         ProgramCase{"Empty", "", "pkg"}),
                         [](const testing::TestParamInfo<ProgramCase>& info) {
                           return std::string(info.param.name);
                         });

// Calls the parser directly with owned strings, where the other tests go through the helpers. One
// constant root serves both parses, which shows that a name taken from the first word is not
// written back into the command.
TEST(ProgramName, SpanOfStringsWorksLikeViews) {
  const cli_parse::cmdline::Command root = pkg::command();
  const std::vector<std::string> words{"/tmp/x/pk", "install", "foo", "-j", "2"};
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(root, words);
  ASSERT_TRUE(result) << result.error().debug();
  EXPECT_EQ(result->take_subcommand()->matches->take_one<std::uint32_t>("jobs"), 2u);

  const std::vector<std::string> version{"/tmp/x/pk", "--version"};
  cli_parse::cmdline::Result<Matches> request = cli_parse::cmdline::parse(root, version);
  ASSERT_FALSE(request);
  EXPECT_EQ(request.error().render(), "pk 1.2.3\n");
  EXPECT_EQ(root.display_name(), "pkg") << "the program name only names the root in texts";
}

// Uses 43 words, three fixed and forty generated, so that a limit on the number of converted words
// would show as a shortened or altered list.
TEST(ProgramName, ALongVectorOfStringsKeepsEveryWord) {
  cli_parse::cmdline::Command root = pkg::command();
  std::vector<std::string> words{"pkg", "exec", "prog"};
  for (int i = 0; i < 40; ++i) words.push_back("arg" + std::to_string(i));
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(root, words);
  ASSERT_TRUE(result) << result.error().debug();
  const auto args = result->take_subcommand()->matches->take_all<std::string>("args");
  ASSERT_TRUE(args);
  // The first three words are the program name, the subcommand and PROG; everything from "arg0" to
  // "arg39" must come back in order.
  EXPECT_EQ(*args, std::vector<std::string>(words.begin() + 3, words.end()));
}

// There is not even a program name to read here. The outcome must be of the same kind as for "pkg"
// alone, so the parser may not assume a first word.
TEST(ProgramName, AnEmptyVectorIsABareCommandLine) {
  cli_parse::cmdline::Command root = pkg::command();
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(root, std::vector<std::string>{});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand);
}

// ---- help and version requests ----------------------------------------------

struct HelpCase {
  Words words;
  // Help asked for and help shown because nothing was given are separate kinds, so a caller can
  // treat them differently.
  ErrorKind kind;
  std::string_view head;  // the start of the help text: about and usage
};

void PrintTo(const HelpCase& c, std::ostream* os) {
  *os << pkg::joined(c.words);
}

class HelpRequestTest : public testing::TestWithParam<HelpCase> {};

// Requests for help come back on the error path, so the parse must fail. The text has to be the
// bare help: the error carries no context, and its message is the same as its full rendering. Only
// the start is compared, which leaves the option lists free to change.
TEST_P(HelpRequestTest, AnswersWithTheHelpOfTheNamedCommand) {
  const HelpCase& c = GetParam();
  cli_parse::cmdline::Result<Matches> result = pkg::parse(c.words);
  ASSERT_FALSE(result);
  const cli_parse::cmdline::Error& error = result.error();
  EXPECT_EQ(error.kind(), c.kind) << error.debug();
  EXPECT_TRUE(error.context().empty()) << error.debug();
  EXPECT_TRUE(error.render().starts_with(c.head)) << error.render();
  EXPECT_EQ(error.message(), error.render());
}

// These are views of string literals, which live as long as the program, so the cases can hold
// them without copying.
constexpr std::string_view root_head = "Toy package manager\n\nUsage: pkg [COMMAND]\n\nCommands:\n";
// install has two descriptions: -h shows this brief one, --help and the help subcommand show the
// longer one below.
constexpr std::string_view install_short =
    "Install a package\n\nUsage: pkg install [OPTIONS] <NAME> [VERSION]\n\n";
constexpr std::string_view install_long =
    "Install a package and everything it depends on\n\n"
    "Usage: pkg install [OPTIONS] <NAME> [VERSION]\n\n";
// Serves for both -h and --help, as the head of remote's help is the same either way.
constexpr std::string_view remote_head =
    "Manage package sources\n\nUsage: pkg remote [OPTIONS] <COMMAND>\n\n";
constexpr std::string_view remote_add_head =
    "Add a source\n\nUsage: pkg remote add <NAME> <URL>\n\n";

// The spelling picks the short or the long text, and the command entered last picks whose help it
// is. In "-fh -j x" the h is met inside the cluster, so neither the missing NAME nor "x" as a
// number is reported.
INSTANTIATE_TEST_SUITE_P(
    Flags, HelpRequestTest,
    testing::Values(
        HelpCase{{"pkg", "-h"}, ErrorKind::DisplayHelp, root_head},
        HelpCase{{"pkg", "--help"}, ErrorKind::DisplayHelp, root_head},
        HelpCase{{"pkg", "install", "-h"}, ErrorKind::DisplayHelp, install_short},
        HelpCase{{"pkg", "install", "--help"}, ErrorKind::DisplayHelp, install_long},
        HelpCase{{"pkg", "add", "--help"}, ErrorKind::DisplayHelp, install_long},
        // Help wins over what is missing or wrong later on.
        HelpCase{{"pkg", "install", "-fh", "-j", "x"}, ErrorKind::DisplayHelp, install_short},
        HelpCase{
            {"pkg", "install", "foo", "--help", "--nope"}, ErrorKind::DisplayHelp, install_long},
        HelpCase{{"pkg", "remote", "-h"}, ErrorKind::DisplayHelp, remote_head},
        HelpCase{{"pkg", "remote", "add", "--help"}, ErrorKind::DisplayHelp, remote_add_head}),
    case_names::printed);

// The help subcommand walks the words after it as a path of commands and answers with the long
// text, as --help does. It starts from the command it is called on, so "help remote add" and
// "remote help add" end at the same place. Aliases are resolved, and a hidden command can still be
// asked about by name.
INSTANTIATE_TEST_SUITE_P(
    HelpSubcommand, HelpRequestTest,
    testing::Values(
        HelpCase{{"pkg", "help"}, ErrorKind::DisplayHelp, root_head},
        HelpCase{{"pkg", "help", "install"}, ErrorKind::DisplayHelp, install_long},
        HelpCase{{"pkg", "help", "add"}, ErrorKind::DisplayHelp, install_long},
        HelpCase{{"pkg", "help", "remote"}, ErrorKind::DisplayHelp, remote_head},
        HelpCase{{"pkg", "help", "remote", "add"}, ErrorKind::DisplayHelp, remote_add_head},
        HelpCase{{"pkg", "remote", "help", "add"}, ErrorKind::DisplayHelp, remote_add_head},
        HelpCase{{"pkg", "remote", "help"}, ErrorKind::DisplayHelp, remote_head},
        HelpCase{{"pkg", "help", "gc"},
                 ErrorKind::DisplayHelp,
                 "Remove unused downloads\n\nUsage: pkg gc\n\n"},
        HelpCase{{"pkg", "help", "help"},
                 ErrorKind::DisplayHelp,
                 "Print this message or the help of the given subcommand(s)\n\n"
                 "Usage: pkg help [COMMAND]...\n\n"}),
    case_names::printed);

// A bare command that asks for help gets it, before any check for a missing
// subcommand or argument.
INSTANTIATE_TEST_SUITE_P(
    Bare, HelpRequestTest,
    testing::Values(HelpCase{{"pkg"},
                             ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand,
                             "Toy package manager\n\nUsage: pkg [COMMAND]\n\n"},
                    HelpCase{{"pkg", "remote"},
                             ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand,
                             remote_head}),
    case_names::printed);

// Compare the bare "pkg remote" above: one flag is enough for the command line to count as not
// empty, so the parser reports the missing subcommand instead of showing help.
TEST(HelpOnEmpty, AGivenArgumentLeavesTheMissingSubcommand) {
  cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "remote", "-v"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::MissingSubcommand) << result.error().debug();
}

// install is just as bare, but it does not ask for help in that case, so the ordinary check for
// its required NAME applies.
TEST(HelpOnEmpty, OnlyWhereDeclared) {
  cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "install"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::MissingRequiredArgument) << result.error().debug();
}

// Both spellings are tried on the root and then after a subcommand. The request is not inherited:
// install treats it like any other unknown option.
TEST(Version, IsAnsweredOnTheRootOnly) {
  for (std::string_view flag : {"-V", "--version"}) {
    cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", flag});
    ASSERT_FALSE(result) << flag;
    EXPECT_EQ(result.error().kind(), ErrorKind::DisplayVersion) << flag;
    EXPECT_EQ(result.error().render(), "pkg 1.2.3\n");

    // Supplies NAME so that a missing argument cannot be the reason for the failure.
    result = pkg::parse({"pkg", "install", "foo", flag});
    ASSERT_FALSE(result) << flag;
    EXPECT_EQ(result.error().kind(), ErrorKind::UnknownArgument) << result.error().debug();
  }
}

}  // namespace
