// Options whose values may be none (num_args from 0): given bare or with an
// attached value (an optional value is never the next word), what the
// matches hold each way, and what completion offers.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/compat.hpp"
#include "cli_parse/cmdline_readers/complete.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"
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
  // The range of zero to one is what makes the value optional. With it a bare "--color" is
  // complete, and only an attached value is read.
  Arg color = Arg("color").long_name("color").short_name('c').value_name("WHEN").num_args(
      ValueRange::between(0, 1));
  // The default is a separate switch so that the tests can tell a bare option from an absent one:
  // only the absent one may yield "auto".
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
  // Empty both for a bare option and for an absent one; the source field above is what tells the
  // two apart.
  std::optional<std::string> color;
  std::optional<std::string> file;
  bool verbose;
};

// Adds the default setting because the same words occur with and without it, and two such cases
// would otherwise print alike.
void PrintTo(const BareCase& c, std::ostream* os) {
  *os << pkg::joined(c.words) << (c.with_default ? " default" : "");
}

class BareTest : public testing::TestWithParam<BareCase> {};

// Checks the neighbours as well as the option, because a word wrongly taken as the color would be
// missing from the file. In "--color never" the color stays empty and "never" becomes the file; in
// "-cnever a" the attached text is the color and "a" the file.
TEST_P(BareTest, TakesNoValueOrOne) {
  const BareCase& c = GetParam();
  const Command command = tool(c.with_default);
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(command, c.words);
  ASSERT_TRUE(result) << result.error().debug();
  // With words that do not mention the option, this is Default if a default exists and nullopt if
  // not. A bare option reports CommandLine even though it holds no value.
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
        // The next word is never the value, as with getopt's optional argument.
        BareCase{{"tool", "--color", "never"}, true, ValueSource::CommandLine, {}, "never", false},
        BareCase{{"tool", "-c", "never"}, false, ValueSource::CommandLine, {}, "never", false},
        BareCase{{"tool", "-cnever", "a"}, false, ValueSource::CommandLine, "never", "a", false},
        BareCase{{"tool", "-vc"}, false, ValueSource::CommandLine, {}, {}, true},
        BareCase{{"tool", "-cv"}, false, ValueSource::CommandLine, "v", {}, false},
        BareCase{{"tool", "a"}, false, std::nullopt, {}, "a", false},
        BareCase{{"tool", "a"}, true, ValueSource::Default, "auto", "a", false}),
    case_names::printed);

// Being present is counted apart from having a value. Two bare uses conflict although neither
// carries anything, and one bare use is enough to satisfy required().
TEST(Bare, CountsAsAnOccurrence) {
  const Command command = tool(false);
  cli_parse::cmdline::Result<Matches> twice =
      cli_parse::cmdline::parse(command, Words{"tool", "--color", "--color"});
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error().kind(), ErrorKind::ArgumentConflict) << twice.error().debug();

  const Command required = Command("tool").arg(
      Arg("color").long_name("color").num_args(ValueRange::between(0, 1)).required());
  EXPECT_TRUE(cli_parse::cmdline::parse(required, Words{"tool", "--color"}));
  // Being required while accepting zero values is a valid declaration, so it must not be listed as
  // a defect.
  EXPECT_TRUE(cli_parse::cmdline::find_defects(required).empty());
}

// Values are offered only where one may stand: attached, after `=` or the letter.
TEST(Bare, CompletionOffersValuesOnlyAttached) {
  // "al" begins "always" here as well as both file names below, so a color offered in the wrong
  // place would show up in the result.
  static constexpr cli_parse::cmdline::Choice whens[] = {{"always"}, {"never"}};
  static constexpr cli_parse::cmdline::Choice files[] = {{"alpha"}, {"all"}};
  const Command command = Command("tool")
                              .arg(Arg("color")
                                       .long_name("color")
                                       .short_name('c')
                                       .num_args(ValueRange::between(0, 1))
                                       .choices(whens))
                              .arg(Arg("file").choices(files));
  // Completes the last word of the line, so the line must not be empty: the index is its size
  // minus one. The candidates are reduced to their words for comparison.
  const auto words = [&](Words line) {
    std::vector<std::string> out;
    for (const auto& c : cli_parse::cmdline::complete(command, line, line.size() - 1).candidates) {
      out.push_back(c.word);
    }
    return out;
  };
  // After a detached "--color" the next word can only be the file, so "always" is not offered.
  EXPECT_EQ(words({"tool", "--color", "al"}), (std::vector<std::string>{"alpha", "all"}));
  EXPECT_EQ(words({"tool", "-c", "al"}), (std::vector<std::string>{"alpha", "all"}));
  // An attached value is completed as part of its whole word, so the candidate repeats "--color="
  // in front of "always". The short form below keeps its "-c" in the same way.
  EXPECT_EQ(words({"tool", "--color=al"}), (std::vector<std::string>{"--color=always"}));
  EXPECT_EQ(words({"tool", "-cn"}), (std::vector<std::string>{"-cnever"}));
}

// `--color=v` reads the same either way; but `--color v` made optional
// leaves v to the file, and a bare `--color` made required is refused.
TEST(Bare, MadeOptionalOrRequiredIsBreaking) {
  // Builds two manifests that differ in nothing but the range of values, so any reported change
  // comes from that.
  const auto with = [](ValueRange range) {
    return cli_parse::cmdline::manifest_of(
        Command("tool").arg(Arg("color").long_name("color").num_args(range)));
  };
  // The order matters: the first manifest is the earlier interface and the second the later one,
  // and swapping them gives a different report.
  const auto report = [](const auto& before, const auto& after) {
    return cli_parse::cmdline::render_changes(cli_parse::cmdline::compare_manifests(before, after));
  };
  const auto required = with(ValueRange::exactly(1));
  const auto optional = with(ValueRange::between(0, 1));
  EXPECT_EQ(report(required, optional),
            "breaking: tool: option '--color': value now optional, never the next word\n");
  // Read the text as a range "0 to 1" that was narrowed to "1". It breaks users because zero
  // values, the bare option, used to be allowed.
  EXPECT_EQ(report(optional, required),
            "breaking: tool: option '--color': number of values narrowed from 0 to 1 to 1\n");
}

// Compares the entire text, spacing included. The longest spelling, "-c, --color[=<WHEN>]", is 20
// characters wide, so descriptions start two further on, and "-h, --help" is followed by 12
// spaces. The help option appears although the command does not declare one.
TEST(Bare, HelpShowsTheValueAsOptional) {
  EXPECT_EQ(cli_parse::cmdline::render_help(tool(false), "tool", false, 0),
            "Usage: tool [OPTIONS] [FILE]\n"
            "\n"
            "Arguments:\n"
            "  [FILE]\n"
            "\n"
            "Options:\n"
            "  -c, --color[=<WHEN>]\n"
            "  -v\n"
            "  -h, --help            Print help\n");
}

}  // namespace
