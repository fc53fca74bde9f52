// Commands that pass unknown subcommand words through to the program
// (external_subcommands): what matching keeps, and what the readers say.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/compat.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ErrorKind;
using pkg::Words;

// Builds a small `vcs` tree with one known subcommand, `commit`, and checks what becomes of a word
// that names no subcommand. The parsing tests switch pass-through on or off and read the outcome
// through external_name() and external(), or through the kind of the error. The help, manifest and
// compatibility checks build the same tree with both settings, so the two sides differ in that one
// mark alone.
Command vcs(bool pass_through = true) {
  return Command("vcs")
      .arg(Arg("verbose").short_name('v').long_name("verbose").action(Action::Count))
      .subcommand(Command("commit").arg(Arg("all").short_name('a').action(Action::SetTrue)))
      .subcommand_required()
      .external_subcommands(pass_through);
}

struct KeptCase {
  // The whole line, with the program name first.
  Words words;
  std::string name;               // the external command, "" when none
  std::vector<std::string> kept;  // its words
  // In `vcs -v frob -v -- commit` the second -v belongs to `frob`, so this is 1 and not 2.
  std::uint64_t verbose = 0;      // counted before it
  std::string subcommand = {};    // a known one instead
};

void PrintTo(const KeptCase& c, std::ostream* os) {
  *os << pkg::joined(c.words);
}

class KeptTest : public testing::TestWithParam<KeptCase> {};

TEST_P(KeptTest, UnknownWordAndRestAreKeptUnread) {
  const KeptCase& c = GetParam();
  const Command command = vcs();
  auto result = cli_parse::cmdline::parse(command, c.words);
  ASSERT_TRUE(result) << result.error().debug();
  EXPECT_EQ(result->external_name(), c.name);
  EXPECT_EQ(std::vector<std::string>(result->external().begin(), result->external().end()), c.kept);
  // A count that was never raised reads as 0 and not as an empty optional, so cases without -v can
  // rely on the default.
  EXPECT_EQ(result->take_one<std::uint64_t>("verbose"), c.verbose);
  // The two names exclude each other: `frob` leaves this one empty, and `commit` leaves
  // external_name() empty.
  EXPECT_EQ(result->subcommand_name(), c.subcommand);
}

// After `frob` even `--` and the known name `commit` are plain words, and the `--` itself is kept.
// The last case is the contrast: a known subcommand reads its own -a and nothing is kept.
INSTANTIATE_TEST_SUITE_P(Cases, KeptTest,
                         testing::Values(KeptCase{{"vcs", "frob", "--x"}, "frob", {"--x"}},
                                         KeptCase{{"vcs", "-v", "frob", "-v", "--", "commit"},
                                                  "frob",
                                                  {"-v", "--", "commit"},
                                                  1},
                                         KeptCase{{"vcs", "frob"}, "frob", {}},
                                         KeptCase{{"vcs", "commit", "-a"}, "", {}, 0, "commit"}),
                         case_names::printed);

TEST(PassThrough, OffAnUnknownWordIsRefused) {
  const Command command = vcs(false);
  auto result = cli_parse::cmdline::parse(command, Words{"vcs", "frob", "--x"});
  ASSERT_FALSE(result);
  // The error is about `frob` as a subcommand name, not about the unknown option that follows it.
  EXPECT_EQ(result.error().kind(), ErrorKind::InvalidSubcommand);
}

TEST(PassThrough, AKnownSubcommandsOwnWordIsNotPassed) {
  // Below a known subcommand, only that subcommand's mark counts.
  const Command command = vcs();
  auto result = cli_parse::cmdline::parse(command, Words{"vcs", "commit", "frob"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::UnknownArgument);
}

// With no subcommand declared, `help` is passed on like any other word and does not ask for help.
TEST(PassThrough, WithoutSubcommandsOfItsOwn) {
  const Command command = Command("run").external_subcommands();
  auto result = cli_parse::cmdline::parse(command, Words{"run", "help", "me"});
  ASSERT_TRUE(result) << result.error().debug();
  EXPECT_EQ(result->external_name(), "help");
  ASSERT_EQ(result->external().size(), 1U);
  EXPECT_EQ(result->external()[0], "me");
}

TEST(PassThrough, HelpListsNothingForIt) {
  EXPECT_EQ(cli_parse::cmdline::render_help(vcs(true)),
            cli_parse::cmdline::render_help(vcs(false)));
}

TEST(PassThrough, ManifestVersionThreeAndCompat) {
  const auto with = [](bool on) { return cli_parse::cmdline::manifest_of(vcs(on)); };
  const std::string json = cli_parse::cmdline::manifest_json(with(true), "test");
  EXPECT_NE(json.find("\"manifest_version\": 3,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"pass_through\": true"), std::string::npos) << json;
  const auto read = cli_parse::cmdline::read_manifest(json);
  ASSERT_TRUE(read) << read.error();
  // Equality after the round trip shows that the mark survives both writing and reading.
  EXPECT_EQ(*read, with(true));
  const std::string without = cli_parse::cmdline::manifest_json(with(false), "test");
  // When off, the key is left out rather than written as false, and the document does not claim
  // version 3.
  EXPECT_EQ(without.find("\"manifest_version\": 3,"), std::string::npos) << without;
  EXPECT_EQ(without.find("pass_through"), std::string::npos) << without;

  // The order matters: the older manifest comes first, and swapping the two turns a compatible
  // change into a breaking one.
  const auto report = [](const auto& before, const auto& after) {
    return cli_parse::cmdline::render_changes(cli_parse::cmdline::compare_manifests(before, after));
  };
  EXPECT_EQ(report(with(false), with(true)),
            "compatible: vcs: unknown subcommands now pass through\n");
  EXPECT_EQ(report(with(true), with(false)),
            "breaking: vcs: unknown subcommands no longer pass through\n");
}

}  // namespace
