// Options whose values may be none (num_args from 0): given bare, with an
// attached value or with the next word, and what the matches hold each way.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ErrorKind;
using cli_parse::cmdline::Matches;
using cli_parse::cmdline::ValueRange;
using cli_parse::cmdline::ValueSource;
using pkg::Words;

// `--color[=<WHEN>]`, with a default or without, beside a flag and a positional.
Command tool(bool with_default) {
  Arg color =
      Arg("color").long_name("color").value_name("WHEN").num_args(ValueRange::between(0, 1));
  if (with_default) color = std::move(color).default_value("auto");
  return Command("tool")
      .arg(color)
      .arg(Arg("verbose").short_name('v').action(Action::SetTrue))
      .arg(Arg("file").value_name("FILE"));
}

struct BareCase {
  Words words;
  bool with_default;
  std::optional<ValueSource> source;  // nullopt: the option holds nothing at all
  std::optional<std::string> color;
  std::optional<std::string> file;
  bool verbose;
};

void PrintTo(const BareCase& c, std::ostream* os) {
  *os << pkg::joined(c.words) << (c.with_default ? " default" : "");
}

class BareTest : public testing::TestWithParam<BareCase> {};

TEST_P(BareTest, TakesNoValueOrOne) {
  const BareCase& c = GetParam();
  const Command command = tool(c.with_default);
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(command, c.words);
  ASSERT_TRUE(result) << result.error().debug();
  EXPECT_EQ(result->source("color"), c.source);
  EXPECT_EQ(result->take_one<std::string>("color"), c.color);
  EXPECT_EQ(result->take_one<std::string>("file"), c.file);
  EXPECT_EQ(result->take_one<bool>("verbose"), c.verbose);
}

// Given bare, the option is there without a value, the default standing in
// only when it is absent.
INSTANTIATE_TEST_SUITE_P(
    Options, BareTest,
    testing::Values(
        BareCase{{"tool", "--color"}, false, ValueSource::CommandLine, {}, {}, false},
        BareCase{{"tool", "--color"}, true, ValueSource::CommandLine, {}, {}, false},
        BareCase{{"tool", "--color", "-v"}, false, ValueSource::CommandLine, {}, {}, true},
        BareCase{{"tool", "--color", "--", "-x"}, false, ValueSource::CommandLine, {}, "-x", false},
        BareCase{{"tool", "--color=always"}, false, ValueSource::CommandLine, "always", {}, false},
        BareCase{{"tool", "--color="}, false, ValueSource::CommandLine, "", {}, false},
        BareCase{
            {"tool", "--color", "never", "a"}, true, ValueSource::CommandLine, "never", "a", false},
        BareCase{{"tool", "a"}, false, std::nullopt, {}, "a", false},
        BareCase{{"tool", "a"}, true, ValueSource::Default, "auto", "a", false}),
    case_names::printed);

TEST(Bare, CountsAsAnOccurrence) {
  const Command command = tool(false);
  cli_parse::cmdline::Result<Matches> twice = cli_parse::cmdline::parse(command, Words{"tool", "--color", "--color"});
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error().kind(), ErrorKind::ArgumentConflict) << twice.error().debug();

  const Command required = Command("tool").arg(
      Arg("color").long_name("color").num_args(ValueRange::between(0, 1)).required());
  EXPECT_TRUE(cli_parse::cmdline::parse(required, Words{"tool", "--color"}));
  EXPECT_TRUE(cli_parse::cmdline::find_defects(required).empty());
}

TEST(Bare, HelpShowsTheValueAsOptional) {
  EXPECT_EQ(cli_parse::cmdline::render_help(tool(false), "tool", false, 0),
            "Usage: tool [OPTIONS] [FILE]\n"
            "\n"
            "Arguments:\n"
            "  [FILE]\n"
            "\n"
            "Options:\n"
            "      --color[=<WHEN>]\n"
            "  -v\n"
            "  -h, --help            Print help\n");
}

}  // namespace
