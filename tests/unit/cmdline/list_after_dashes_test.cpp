// Two positional lists in a row, as in `log [REV]... [-- <PATH>...]`: the
// words before "--" go to the first, those after it to the second.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ValueRange;
using Strings = std::vector<std::string>;

Command log_tree() {
  return Command("log")
      .arg(Arg("oneline").long_name("oneline").action(Action::SetTrue))
      .arg(Arg("rev").value_name("REV").num_args(ValueRange::at_least(1)))
      .arg(Arg("path").value_name("PATH").num_args(ValueRange::at_least(1)));
}

struct Split {
  std::vector<std::string_view> words;
  Strings rev;
  Strings path;
};

TEST(ListAfterDashes, DashesHandTheLaterWordsToTheSecondList) {
  const Command tree = log_tree();
  for (const Split& c : std::vector<Split>{
           {{"log"}, {}, {}},
           {{"log", "a", "b"}, {"a", "b"}, {}},
           {{"log", "a", "--", "p"}, {"a"}, {"p"}},
           {{"log", "a", "--oneline", "b", "--", "p", "q"}, {"a", "b"}, {"p", "q"}},
           {{"log", "--", "p"}, {}, {"p"}},
           // After "--" every word is a path, another "--" and option-like ones too.
           {{"log", "a", "--", "-p", "--", "--oneline"}, {"a"}, {"-p", "--", "--oneline"}},
       }) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    auto result = cli_parse::cmdline::parse(tree, std::span<const std::string_view>(c.words));
    ASSERT_TRUE(result) << result.error().debug();
    EXPECT_EQ(result->take_all<std::string>("rev").value_or(Strings{}), c.rev);
    EXPECT_EQ(result->take_all<std::string>("path").value_or(Strings{}), c.path);
  }
}

TEST(ListAfterDashes, UsageShowsTheDashes) {
  EXPECT_EQ(cli_parse::cmdline::render_usage(log_tree(), "log"),
            "log [OPTIONS] [REV]... [-- <PATH>...]");
}

TEST(ListAfterDashes, TheTreeIsNoDefect) {
  EXPECT_EQ(cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(log_tree())), "");
}

// A list that takes every remaining word keeps "--" as one of its own.
TEST(ListAfterDashes, ATrailingListKeepsTheDashes) {
  const Command tree =
      Command("run")
          .arg(Arg("cmd").num_args(ValueRange::at_least(1)).required().trailing_var_arg())
          .arg(Arg("rest").num_args(ValueRange::at_least(1)));
  EXPECT_NE(cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(tree)), "");
}

}  // namespace
