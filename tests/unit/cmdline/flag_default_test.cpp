// A negatable flag that is on unless turned off: `--pager` / `--no-pager`
// with the default "true".

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/markdown.hpp"

namespace {

using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;

// The tree writes its result into the caller's `pager`, so that bool has to stay alive for as long
// as the tree is parsed with. The default is passed as raw text, which lets a test declare one
// that is not a boolean.
Command pager_tree(bool& pager, std::string_view default_word = "true") {
  return Command("t").arg(
      Arg("pager").long_name("pager").help("Page").bind(pager).negatable().default_value(
          default_word));
}

struct Case {
  std::vector<std::string_view> words;
  bool pager;
};

TEST(FlagDefault, ANegatableFlagIsOnUntilTurnedOff) {
  for (const Case& c : std::vector<Case>{{{"t"}, true},
                                         {{"t", "--no-pager"}, false},
                                         {{"t", "--pager"}, true},
                                         {{"t", "--no-pager", "--pager"}, true},
                                         {{"t", "--pager", "--no-pager"}, false}}) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    // Starts as the opposite of the expected value, so the check on the variable passes only if
    // parse wrote to it. For {"t"} it starts false and must end true, which shows that a default
    // is stored through the binding too.
    bool pager = !c.pager;
    const Command tree = pager_tree(pager);
    auto result = cli_parse::cmdline::parse(tree, std::span<const std::string_view>(c.words));
    ASSERT_TRUE(result) << result.error().debug();
    EXPECT_EQ(pager, c.pager);
    // The same value is also read from the matches, so binding a flag does not take it out of
    // them.
    EXPECT_EQ(result->take_one<bool>("pager"), c.pager);
  }
}

TEST(FlagDefault, HelpAndTheReferenceSayIt) {
  bool pager = false;
  const Command tree = pager_tree(pager);
  // Both spellings share one line, and the newline in the searched text pins the default as the
  // end of it.
  EXPECT_NE(cli_parse::cmdline::render_help(tree, "t", false, 0)
                .find("--pager / --no-pager  Page [default: true]\n"),
            std::string::npos);
  EXPECT_NE(cli_parse::cmdline::render_markdown(tree, "t").find("Default: true."),
            std::string::npos);
}

TEST(FlagDefault, OnlyTrueOrFalseIsNoDefect) {
  bool pager = false;
  EXPECT_EQ(cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(pager_tree(pager))),
            "");
  EXPECT_EQ(cli_parse::cmdline::render_defects(
                cli_parse::cmdline::find_defects(pager_tree(pager, "false"))),
            "");
  // Declaring the default "yes" does not fail by itself; it is reported as text once find_defects
  // looks at the tree.
  EXPECT_EQ(cli_parse::cmdline::render_defects(
                cli_parse::cmdline::find_defects(pager_tree(pager, "yes"))),
            "t: '--pager': the default 'yes' is refused: a flag is true or false\n");
}

}  // namespace
