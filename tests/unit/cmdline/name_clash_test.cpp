// A command whose arguments answer to one name is refused when a parse
// enters it, as a defect of the program, whatever the words: before, the
// first one declared took the name and the other was never reached.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/failure/assertion.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using Words = std::vector<std::string_view>;

// Makes a flag that has an id but no spelling yet. Each case adds just the names it wants to
// collide, so the clash is visible in the tree itself.
Arg flag(std::string_view id) {
  return Arg(id).action(Action::SetTrue);
}

struct ClashCase {
  std::string_view name;
  // A function instead of a finished command, so the faulty tree is built inside the running test
  // and not while the cases are being registered.
  std::function<Command()> tree;
  // Compared in full, including the order in which the two arguments are named.
  std::string_view message;
  friend void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }
};

class ClashTest : public testing::TestWithParam<ClashCase> {};

// Runs each tree against three command lines: nothing given, "-f", and a request for help. All
// three must raise the same message, so neither a harmless line nor --help may get ahead of the
// check.
TEST_P(ClashTest, IsADefectRaisedByTheParse) {
  const ClashCase& c = GetParam();
  const Command tree = c.tree();
  for (const Words& words : {Words{"t"}, Words{"t", "-f"}, Words{"t", "--help"}}) {
    // Caught by hand because the message is compared too, which EXPECT_THROW alone does not do.
    // Another type of exception would escape and fail the test.
    try {
      (void)cli_parse::cmdline::parse(tree, words);
      // Not fatal, so the remaining command lines are still tried after one that did not throw.
      ADD_FAILURE() << "no assertion failure";
    } catch (const cli_parse::failure::AssertionFailure& failure) {
      EXPECT_EQ(failure.message(), c.message);
    }
  }
  // The same tree can also be examined without parsing: here the defects come back as a list
  // instead of an exception.
  EXPECT_FALSE(cli_parse::cmdline::find_defects(tree).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Trees, ClashTest,
    testing::Values(
        ClashCase{"Short",
                  [] {
                    return Command("t")
                        .arg(flag("force").short_name('f'))
                        .arg(flag("fix").short_name('f'));
                  },
                  "Two arguments of `t` answer to `-f`: `force` and `fix`; the command cannot be "
                  "parsed"},
        ClashCase{"Long",
                  [] {
                    // The clashing pair need not be adjacent. "b" lies between them and is not
                    // mentioned; the message names "a" and "c".
                    return Command("t")
                        .arg(flag("a").long_name("all"))
                        .arg(flag("b").short_name('f'))
                        .arg(flag("c").long_name("all"));
                  },
                  "Two arguments of `t` answer to `--all`: `a` and `c`; the command cannot be "
                  "parsed"},
        ClashCase{"Id", [] { return Command("t").arg(flag("x").short_name('f')).arg(flag("x")); },
                  "Two arguments of `t` share the id `x`: `x` and `x`; the command cannot be "
                  "parsed"},
        ClashCase{"NegationDeclaredAfter",
                  [] {
                    // negatable() makes "color" answer to "--no-color" as well, although no
                    // argument spells that name out for it. "plain" then claims the same name
                    // openly.
                    return Command("t")
                        .arg(flag("color").long_name("color").negatable())
                        .arg(flag("plain").long_name("no-color"));
                  },
                  "Two arguments of `t` answer to `--no-color`: `color` and `plain`; the "
                  "command cannot be parsed"},
        ClashCase{"NegationDeclaredBefore",
                  [] {
                    // The same pair in the other order. The clash must be found either way, and
                    // the message follows the order of declaration, so "plain" now comes first.
                    return Command("t")
                        .arg(flag("plain").long_name("no-color"))
                        .arg(flag("color").long_name("color").negatable());
                  },
                  "Two arguments of `t` answer to `--no-color`: `plain` and `color`; the "
                  "command cannot be parsed"}),
    [](const testing::TestParamInfo<ClashCase>& info) { return std::string(info.param.name); });

// Takes the command by value and returns it extended, the shape defer() calls for. Both flags
// claim "-f", so the clash comes into being only when this function runs.
Command with_clash(Command command) {
  return std::move(command).arg(flag("force").short_name('f')).arg(flag("fix").short_name('f'));
}

// Only the commands a parse enters are checked: a deferred branch the words
// leave alone is not even built.
TEST(Clash, OnlyInTheCommandsTheParseEnters) {
  // "bad" holds a clash behind its deferred builder, while "good" and the root are sound.
  const Command tree = Command("t")
                           .arg(flag("all").long_name("all"))
                           .subcommand(Command("bad").defer(with_clash))
                           .subcommand(Command("good").arg(flag("force").short_name('f')));
  // Succeeds although a sibling is faulty, because the path taken is only root and "good".
  EXPECT_TRUE(cli_parse::cmdline::parse(tree, Words{"t", "--all", "good", "-f"}));
  // Entering "bad" runs its builder, and the check that follows raises the failure.
  EXPECT_THROW((void)cli_parse::cmdline::parse(tree, Words{"t", "bad"}), cli_parse::failure::AssertionFailure);
}

// The built-in options give way to the command's own names: no clash.
TEST(Clash, NotWithTheBuiltInOptions) {
  // version("1") brings in a version request, and both of its neighbours claim built-in names:
  // "host" takes -h, and "verbose" takes --version.
  const Command tree = Command("t")
                           .version("1")
                           .arg(flag("host").short_name('h'))
                           .arg(flag("verbose").long_name("version"));
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> result = cli_parse::cmdline::parse(tree, Words{"t", "-h", "--version"});
  // A built-in answer would have come back as an error, so success here already shows that neither
  // request was intercepted.
  ASSERT_TRUE(result) << result.error().debug();
  EXPECT_EQ(result->take_one<bool>("host"), true);
  EXPECT_EQ(result->take_one<bool>("verbose"), true);
}

}  // namespace
