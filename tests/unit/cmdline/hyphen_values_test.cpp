// Options that take values beginning with '-' (allow_hyphen_values): what
// matching takes, and what every reader of the tree says of them.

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
#include "cli_parse/cmdline_readers/man.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"
#include "cli_parse/cmdline_readers/markdown.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ValueRange;
using pkg::Words;

// The choices begin with a dash themselves, so completion has to tell them from option names.
constexpr cli_parse::cmdline::Choice signs[] = {{"-in"}, {"-out"}};

// `-G <PATTERN>` and `--pair <A> <B>` take hyphen values when `allow` says so.
Command tool(bool allow = true) {
  // The -v flag and the positional are there to catch mistakes: a word wrongly taken or wrongly
  // left by -G or --pair turns up in one of them. The minimum of two for --pair is the number of
  // words it may claim whatever they look like.
  return Command("tool")
      .arg(Arg("pattern").short_name('G').long_name("grep").allow_hyphen_values(allow))
      .arg(Arg("pair")
               .long_name("pair")
               .num_args(ValueRange::at_least(2))
               .allow_hyphen_values(allow))
      .arg(Arg("sign").long_name("sign").choices(signs).allow_hyphen_values(allow))
      .arg(Arg("verbose").short_name('v').action(Action::SetTrue))
      .arg(Arg("file"));
}

struct TakeCase {
  // Includes the program name as the first word. The members with defaults let a case name just
  // what its line sets.
  Words words;
  std::optional<std::string> pattern;  // nullopt: the line is refused
  std::vector<std::string> pair = {};
  bool verbose = false;
  std::optional<std::string> file = {};
};

void PrintTo(const TakeCase& c, std::ostream* os) {
  *os << pkg::joined(c.words);
}

class TakeTest : public testing::TestWithParam<TakeCase> {};

TEST_P(TakeTest, AnyWordForAValueStillNeeded) {
  const TakeCase& c = GetParam();
  const Command command = tool();
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> result =
      cli_parse::cmdline::parse(command, c.words);
  // A refused line is checked for failing at all, not for the kind of error; the kind is tested
  // separately below.
  if (!c.pattern) {
    EXPECT_FALSE(result);
    return;
  }
  ASSERT_TRUE(result) << result.error().debug();
  EXPECT_EQ(result->take_one<std::string>("pattern"), c.pattern);
  // An absent --pair is turned into an empty list, so cases without it can leave the member at its
  // default.
  EXPECT_EQ(result->take_all<std::string>("pair").value_or(std::vector<std::string>{}), c.pair);
  // The flag has to yield a value even when it is not given: an empty optional does not compare
  // equal to false.
  EXPECT_EQ(result->take_one<bool>("verbose"), c.verbose);
  EXPECT_EQ(result->take_one<std::string>("file"), c.file);
}

// In "-G -v -v" the first -v is the pattern and the second sets the flag. In "-G -- a" the "--" is
// the value and does not end the options, so "a" goes to the file. For --pair, "-a" and "-b" fill
// the least of two, "c" joins as a plain word, and "-v" is read as the flag again. A final -G with
// nothing after it is refused.
INSTANTIATE_TEST_SUITE_P(
    Words, TakeTest,
    testing::Values(
        TakeCase{{"tool", "-G", "-foo"}, "-foo"}, TakeCase{{"tool", "--grep", "-5"}, "-5"},
        TakeCase{{"tool", "-G", "-v", "-v"}, "-v", {}, true},
        TakeCase{{"tool", "-G", "--", "a"}, "--", {}, false, "a"},
        TakeCase{{"tool", "-G", "--grep"}, "--grep"},
        TakeCase{{"tool", "-G-x", "a"}, "-x", {}, false, "a"},
        // Beyond the least, a word that looks like an option is one.
        TakeCase{{"tool", "-Gp", "--pair", "-a", "-b", "c", "-v"}, "p", {"-a", "-b", "c"}, true},
        TakeCase{{"tool", "-G"}, std::nullopt}),
    case_names::printed);

TEST(HyphenValues, RefusedWhereNotAllowed) {
  const Command command = tool(false);
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> result =
      cli_parse::cmdline::parse(command, Words{"tool", "-G", "-foo"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), cli_parse::cmdline::ErrorKind::InvalidValue);
}

TEST(HyphenValues, CompletionOffersValuesThatBeginWithADash) {
  // Completes the last word of the line, with those before it as context. The line must not be
  // empty, since size() - 1 would wrap around.
  const auto words = [](const Command& command, Words line) {
    std::vector<std::string> out;
    for (const auto& c : cli_parse::cmdline::complete(command, line, line.size() - 1).candidates) {
      out.push_back(c.word);
    }
    return out;
  };
  // Both choices begin with a dash, but "-i" leaves only "-in". With the setting off the same line
  // offers nothing.
  EXPECT_EQ(words(tool(), {"tool", "--sign", "-i"}), std::vector<std::string>{"-in"});
  EXPECT_EQ(words(tool(false), {"tool", "--sign", "-i"}), std::vector<std::string>{});
  // The value taken, the walk goes on past it: `--grep` is given already.
  EXPECT_EQ(words(tool(), {"tool", "-G", "-v", "-"}).front(), "--pair");
}

TEST(HyphenValues, EveryReaderSaysSo) {
  const Command command = Command("tool").arg(
      Arg("pattern").short_name('G').help("What to find.").allow_hyphen_values());
  EXPECT_NE(cli_parse::cmdline::render_help(command, "tool", false, 0)
                .find("What to find. [may begin with '-']"),
            std::string::npos);
  // The reference and the man page state a full sentence where help has a short bracketed note. In
  // the man page the apostrophes and the dash are written as roff escapes, \(aq and \-, so the
  // same sentence needs its own expected text.
  const std::string fact = "The value may begin with '-'.";
  EXPECT_NE(cli_parse::cmdline::render_markdown(command, "test").find(fact), std::string::npos);
  cli_parse::cmdline::ManPage page;
  page.section = "1";
  EXPECT_NE(
      cli_parse::cmdline::render_man(command, page).find("The value may begin with \\(aq\\-\\(aq."),
      std::string::npos)
      << cli_parse::cmdline::render_man(command, page);
}

TEST(HyphenValues, ManifestVersionThreeAndCompat) {
  const auto with = [](bool allow) {
    return cli_parse::cmdline::manifest_of(
        Command("tool").arg(Arg("pattern").short_name('G').allow_hyphen_values(allow)));
  };
  // The version number follows the content: a tree that uses the setting is written as version 3,
  // and the same tree without it as version 1 with no hyphen_values entry at all.
  const std::string json = cli_parse::cmdline::manifest_json(with(true), "test");
  EXPECT_NE(json.find("\"manifest_version\": 3,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"hyphen_values\": true"), std::string::npos) << json;
  const auto read = cli_parse::cmdline::read_manifest(json);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, with(true));
  const std::string without = cli_parse::cmdline::manifest_json(with(false), "test");
  EXPECT_NE(without.find("\"manifest_version\": 1,"), std::string::npos) << without;
  EXPECT_EQ(without.find("hyphen_values"), std::string::npos) << without;

  // The order of the arguments decides the verdict: gaining the setting is compatible, and losing
  // it is breaking because lines that relied on it would be refused.
  const auto report = [](const auto& before, const auto& after) {
    return cli_parse::cmdline::render_changes(cli_parse::cmdline::compare_manifests(before, after));
  };
  EXPECT_EQ(report(with(false), with(true)),
            "compatible: tool: option '-G': now takes values that begin with '-'\n");
  EXPECT_EQ(report(with(true), with(false)),
            "breaking: tool: option '-G': no longer takes values that begin with '-'\n");
}

TEST(HyphenValues, DefectWhereNoValueIsTaken) {
  // Three of the four misuse the setting: a flag takes no value, "color" may go without one, and
  // "file" is a positional. The last, -G, needs exactly one value and is the control: it must not
  // show up in the report.
  const Command command =
      Command("tool")
          .arg(Arg("quiet").short_name('q').action(Action::SetTrue).allow_hyphen_values())
          .arg(Arg("color")
                   .long_name("color")
                   .num_args(ValueRange::between(0, 1))
                   .allow_hyphen_values())
          .arg(Arg("file").allow_hyphen_values())
          .arg(Arg("pattern").short_name('G').allow_hyphen_values());
  EXPECT_EQ(cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(command)),
            "tool: '-q': only an option whose value is not optional takes values that begin "
            "with '-'\n"
            "tool: '--color[=<color>]': only an option whose value is not optional takes values "
            "that begin with '-'\n"
            "tool: '[file]': only an option whose value is not optional takes values that begin "
            "with '-'\n");
}

}  // namespace
