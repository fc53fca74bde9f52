// Global options (Arg::global): accepted at every level beneath the command
// that declares them, read through its matches, and what each reader says.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/compat.hpp"
#include "cli_parse/cmdline_readers/complete.hpp"
#include "cli_parse/cmdline_readers/man.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"
#include "cli_parse/cmdline_readers/markdown.hpp"
#include "cli_parse/failure/assertion.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ErrorKind;
using pkg::Words;

// Passed to defer for `remote`: it receives the command, adds `add` to it and hands it back. This
// lets the tests reach a level that is not spelled out in the tree itself.
Command remote_body(Command remote) {
  return std::move(remote).subcommand(Command("add").arg(Arg("url")));
}

// `global` switches three options at once, so the two variants differ in nothing else and their
// manifests can be compared. `--all` stays local to `commit`, which gives the tests a flag to mix
// with the global ones.
Command vcs(bool global = true) {
  return Command("vcs")
      .arg(Arg("verbose")
               .short_name('v')
               .long_name("verbose")
               .action(Action::Count)
               .help("Say more")
               .global(global))
      .arg(Arg("color").long_name("color").default_value("auto").global(global))
      .arg(Arg("tag").long_name("tag").action(Action::Append).global(global))
      .subcommand(Command("commit").arg(Arg("all").short_name('a').action(Action::SetTrue)))
      .subcommand(Command("remote").defer(remote_body));
}

// The member defaults are what a line gives when it names neither option: the declared default
// "auto" and no tags.
struct ReadCase {
  Words words;
  std::uint64_t verbose;
  std::string color = "auto";
  std::vector<std::string> tags = {};
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << pkg::joined(c.words);
}

class ReadTest : public testing::TestWithParam<ReadCase> {};

// Values are read from the root's matches alone, even when the word stood after `commit` or
// `remote add`.
TEST_P(ReadTest, ValuesFromEveryLevelAreReadWhereDeclared) {
  const ReadCase& c = GetParam();
  const Command command = vcs();
  auto result = cli_parse::cmdline::parse(command, c.words);
  ASSERT_TRUE(result) << result.error().debug();
  EXPECT_EQ(result->take_one<std::uint64_t>("verbose"), c.verbose);
  EXPECT_EQ(result->take_one<std::string>("color"), c.color);
  // take_all may give no list when the option was left out, and value_or turns that into the empty
  // one the cases expect.
  EXPECT_EQ(result->take_all<std::string>("tag").value_or(std::vector<std::string>{}), c.tags);
}

// Levels are merged by the action of the option. Counts add up: `-v commit -avv` is 1 + 2 = 3,
// with the local `-a` sharing the cluster. For a single value the later word wins, so
// `--color=never commit --color always` gives "always". Appended values keep the order of the
// line, here "a" then "b".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTest,
    testing::Values(
        ReadCase{{"vcs", "-v", "commit", "-v"}, 2}, ReadCase{{"vcs", "commit", "--verbose"}, 1},
        ReadCase{{"vcs", "-v", "commit", "-avv"}, 3},
        ReadCase{{"vcs", "remote", "-v", "add", "-v", "x"}, 2},
        ReadCase{{"vcs", "--color=never", "commit", "--color", "always"}, 0, "always"},
        ReadCase{{"vcs", "commit", "--color", "never"}, 0, "never"},
        ReadCase{{"vcs", "--tag", "a", "remote", "add", "--tag=b", "x"}, 0, "auto", {"a", "b"}},
        ReadCase{{"vcs", "commit"}, 0}),
    case_names::printed);

TEST(GlobalOptions, SubcommandDoesNotHoldThem) {
  const Command command = vcs();
  auto result = cli_parse::cmdline::parse(command, Words{"vcs", "commit", "-v", "-a"});
  ASSERT_TRUE(result) << result.error().debug();
  auto commit = result->take_subcommand();
  ASSERT_TRUE(commit);
  EXPECT_EQ(commit->matches->take_one<bool>("all"), true);
  // The line holds a `-v` after `commit` and was accepted, yet the inner matches do not have it.
  // Code that handles a subcommand must read global options from the level that declares them.
  EXPECT_FALSE(commit->matches->contains("verbose"));
}

// The counterpart of the cases above: without the global mark, the same `-v` after `commit` is
// unknown there.
TEST(GlobalOptions, LocalOptionIsRefusedBeneath) {
  const Command command = vcs(false);
  auto result = cli_parse::cmdline::parse(command, Words{"vcs", "commit", "-v"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::UnknownArgument);
}

TEST(GlobalOptions, RequiredOneMayBeGivenBeneath) {
  const Command command = Command("vcs")
                              .arg(Arg("repo").long_name("repo").required().global())
                              .subcommand(Command("commit").subcommand(Command("amend")));
  // In the second line the option comes after two subcommands. The required check on the root can
  // therefore not be made when the first subcommand is met; it has to wait for the words beneath.
  for (const Words& words : {Words{"vcs", "--repo", "r", "commit", "amend"},
                             Words{"vcs", "commit", "amend", "--repo=r"}}) {
    auto result = cli_parse::cmdline::parse(command, words);
    ASSERT_TRUE(result) << pkg::joined(words) << ": " << result.error().debug();
    EXPECT_EQ(result->take_one<std::string>("repo"), "r");
  }
  // Reaching a subcommand does not lift the requirement, and neither does stopping at the root.
  for (const Words& words : {Words{"vcs", "commit", "amend"}, Words{"vcs"}}) {
    auto result = cli_parse::cmdline::parse(command, words);
    ASSERT_FALSE(result) << pkg::joined(words);
    EXPECT_EQ(result.error().kind(), ErrorKind::MissingRequiredArgument) << pkg::joined(words);
  }
}

// The help text a command line asks for.
std::string help_of(const Command& command, Words words) {
  auto result = cli_parse::cmdline::parse(command, words);
  if (result) return "(no help)";
  return result.error().render();
}

TEST(GlobalOptions, HelpBeneathListsThemUnderTheirHeading) {
  const Command command = vcs();
  for (const Words& words : {Words{"vcs", "commit", "--help"}, Words{"vcs", "help", "commit"},
                             Words{"vcs", "remote", "add", "-h"}}) {
    const std::string help = help_of(command, words);
    // The leading newline makes the heading start its own line. The search for the option then
    // begins at the heading, so a mention further up does not count.
    const std::size_t heading = help.find("\nGlobal options:\n");
    ASSERT_NE(heading, std::string::npos) << help;
    EXPECT_NE(help.find("-v, --verbose", heading), std::string::npos) << help;
  }
  const std::string top = help_of(command, Words{"vcs", "--help"});
  // At the level that declares them they are listed like its other options, without the separate
  // heading.
  EXPECT_EQ(top.find("Global options:"), std::string::npos) << top;
  EXPECT_NE(top.find("-v, --verbose"), std::string::npos) << top;
}

TEST(GlobalOptions, CompletionOffersThemBeneath) {
  // Completes the last word of the line, whose index is size() - 1, and keeps just the candidate
  // words for comparison.
  const auto offered = [](Words line) {
    std::vector<std::string> out;
    for (const auto& c : cli_parse::cmdline::complete(vcs(), line, line.size() - 1).candidates) {
      out.push_back(c.word);
    }
    return out;
  };
  EXPECT_EQ(offered({"vcs", "commit", "--verb"}), std::vector<std::string>{"--verbose"});
  // This level is built by the deferred body, so completion must run that body to get here.
  EXPECT_EQ(offered({"vcs", "remote", "add", "--verb"}), std::vector<std::string>{"--verbose"});
}

// How often `part` stands in `text`.
std::size_t occurrences(const std::string& text, std::string_view part) {
  std::size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count too: "aa" stands
  // twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

TEST(GlobalOptions, ReferencesStateThemOnceWhereDeclared) {
  const Command command = Command("vcs")
                              .arg(Arg("verbose").short_name('v').action(Action::Count).global())
                              .subcommand(Command("commit"));
  const std::string fact = "Global: accepted by every subcommand beneath too.";
  // `commit` accepts the flag as well, but its section must not repeat the fact; a second mention
  // would make this 2.
  EXPECT_EQ(occurrences(cli_parse::cmdline::render_markdown(command, "test"), fact), 1U);
  cli_parse::cmdline::ManPage page;
  page.section = "1";
  const std::string man = cli_parse::cmdline::render_man(command, page);
  EXPECT_EQ(occurrences(man, fact), 1U) << man;
  // The man page writes the dash as `\-`, hence the escaped text. One hit means that `commit` does
  // not list the flag again.
  EXPECT_EQ(occurrences(man, "\\-v"), 1U) << man;
}

TEST(GlobalOptions, ClashWithASubcommandArgumentIsADefect) {
  // The tree holds two separate mistakes: `file` has neither a short nor a long name, so it is a
  // positional marked global, and the root's `-v` reaches `commit`, where `loud` already uses it.
  // The clash is reported for `commit`, where the two meet, and not for the root.
  const Command command =
      Command("vcs")
          .arg(Arg("verbose").short_name('v').action(Action::Count).global())
          .arg(Arg("file").global())
          .subcommand(Command("commit").arg(Arg("loud").short_name('v').action(Action::SetTrue)));
  EXPECT_EQ(cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(command)),
            "vcs: '[file]': only an option or a flag can be global\n"
            "vcs commit: two arguments are named '-v'\n");
  // The line itself contains no `-v`, so the failure comes from the declaration and not from the
  // words. Parsing such a tree throws instead of returning an error result.
  try {
    (void)cli_parse::cmdline::parse(command, Words{"vcs", "commit"});
    ADD_FAILURE() << "no assertion failure";
  } catch (const cli_parse::failure::AssertionFailure& failure) {
    EXPECT_EQ(
        failure.message(),
        "Two arguments of `vcs commit` answer to `-v`: `loud` and `verbose`; the command cannot "
        "be parsed");
  }
}

TEST(GlobalOptions, ManifestVersionThreeAndCompat) {
  const auto with = [](bool global) { return cli_parse::cmdline::manifest_of(vcs(global)); };
  const std::string json = cli_parse::cmdline::manifest_json(with(true), "test");
  EXPECT_NE(json.find("\"manifest_version\": 3,"), std::string::npos) << json;
  // One for each of `--verbose`, `--color` and `--tag`; the `all` flag of `commit` and the `url`
  // argument add none.
  EXPECT_EQ(occurrences(json, "\"global\": true"), 3U) << json;
  const auto read = cli_parse::cmdline::read_manifest(json);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, with(true));
  const std::string without = cli_parse::cmdline::manifest_json(with(false), "test");
  // Version 3 is written when global options are present. A tree without them keeps another number
  // and has no `global` key at all, not even one set to false.
  EXPECT_EQ(without.find("\"manifest_version\": 3,"), std::string::npos) << without;
  EXPECT_EQ(without.find("global"), std::string::npos) << without;

  const auto report = [](const auto& before, const auto& after) {
    return cli_parse::cmdline::render_changes(cli_parse::cmdline::compare_manifests(before, after));
  };
  // Becoming global only widens what is accepted: a line such as `vcs -v commit` reads as before.
  EXPECT_EQ(report(with(false), with(true)),
            "compatible: vcs: flag '--verbose': now global\n"
            "compatible: vcs: option '--color': now global\n"
            "compatible: vcs: option '--tag': now global\n");
  // The other way round breaks callers, since `vcs commit -v` was accepted before and is then
  // refused. The same difference is thus rated by its direction.
  EXPECT_EQ(report(with(true), with(false)),
            "breaking: vcs: flag '--verbose': no longer global\n"
            "breaking: vcs: option '--color': no longer global\n"
            "breaking: vcs: option '--tag': no longer global\n");
}

}  // namespace
