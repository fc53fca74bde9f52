// Arguments whose words hold several values split at a delimiter
// (value_delimiter): what matching takes, and what every reader says of them.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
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
using cli_parse::cmdline::ValueType;
using pkg::Words;

// Checks options whose single word can carry several values split at a delimiter character. The
// shared tool() command has three split options and one plain one. The parameterized test parses
// command lines against it, with a simulated environment, and reads the values back by id as typed
// lists. The later tests hand tool() or smaller commands to completion, help, markdown, man pages,
// manifests and the defect finder, and pin what each says about the delimiter.
constexpr cli_parse::cmdline::Choice colors[] = {{"alpha"}, {"beta"}};

Command tool() {
  return Command("tool")
      .arg(Arg("tags")
               .short_name('t')
               .long_name("tags")
               .action(Action::Append)
               .value_delimiter(',')
               .env("TOOL_TAGS"))
      .arg(Arg("ports")
               .long_name("ports")
               .value_type(ValueType::U32)
               .num_args(ValueRange::at_least(1))
               .value_delimiter(':')
               .default_value("80:443"))
      .arg(Arg("color")
               .long_name("color")
               .action(Action::Append)
               .choices(colors)
               .value_delimiter(','))
      .arg(Arg("plain").long_name("plain").action(Action::Append));
}

struct SplitCase {
  Words words;
  std::map<std::string, std::string> settings;
  std::vector<std::string> tags;
  std::vector<std::uint32_t> ports;
  // The default lets the cases that leave `plain` alone omit it; it then has to come back empty.
  std::vector<std::string> plain = {};
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << pkg::joined(c.words) << (c.settings.empty() ? "" : " env");
}

class SplitTest : public testing::TestWithParam<SplitCase> {};

// An argument that got no value reads back as an empty list, so `{}` in a case means that nothing
// may turn up there. `ports` is the exception: its default fills it whenever the words do not.
TEST_P(SplitTest, EachPieceIsAValue) {
  const SplitCase& c = GetParam();
  cli_parse::cmdline::ParseOptions options;
  // The lookup answers from the case's own map, so the process environment plays no part. A name
  // missing from the map gives nullopt, which means unset and not empty.
  options.environment = [&c](std::string_view name) -> std::optional<std::string> {
    const auto found = c.settings.find(std::string(name));
    return found == c.settings.end() ? std::nullopt : std::optional(found->second);
  };
  const Command command = tool();
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> result =
      cli_parse::cmdline::parse(command, c.words, options);
  ASSERT_TRUE(result) << result.error().debug();
  // `as` is passed only for its type: std::string() or std::uint32_t{} selects the T of take_all,
  // and its value is never read.
  const auto all = [&](const char* id, auto as) {
    return result->take_all<decltype(as)>(id).value_or(std::vector<decltype(as)>{});
  };
  EXPECT_EQ(all("tags", std::string()), c.tags);
  EXPECT_EQ(all("ports", std::uint32_t{}), c.ports);
  EXPECT_EQ(all("plain", std::string()), c.plain);
}

// Empty pieces are kept: ",a,," has three commas and so gives four values, "", "a", "" and "".
// Pieces from repeated options follow each other, as "-ta,b" and "--tags=c" give a, b, c. Each
// word is split on its own, so "1:2" "3" gives 1, 2, 3. The default "80:443" and the variable's
// "x,y" are split by the same rule, while `plain` keeps "a,b" whole.
INSTANTIATE_TEST_SUITE_P(
    Words, SplitTest,
    testing::Values(SplitCase{{"tool", "--tags", "a,b,c"}, {}, {"a", "b", "c"}, {80, 443}},
                    SplitCase{{"tool", "-ta,b", "--tags=c"}, {}, {"a", "b", "c"}, {80, 443}},
                    SplitCase{{"tool", "-t", ",a,,"}, {}, {"", "a", "", ""}, {80, 443}},
                    SplitCase{{"tool", "--ports", "1:2", "3"}, {}, {}, {1, 2, 3}},
                    SplitCase{{"tool"}, {{"TOOL_TAGS", "x,y"}}, {"x", "y"}, {80, 443}},
                    SplitCase{{"tool", "--plain", "a,b"}, {}, {}, {80, 443}, {"a,b"}}),
    case_names::printed);

TEST(Delimiter, EachPieceIsChecked) {
  const Command command = tool();
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> result =
      cli_parse::cmdline::parse(command, Words{"tool", "--ports", "1:x:3"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), cli_parse::cmdline::ErrorKind::ValueValidation);
  // The message has to quote the failing piece 'x', not the whole word 1:x:3.
  EXPECT_NE(result.error().render().find("'x'"), std::string::npos) << result.error().render();
}

TEST(Delimiter, CompletionCompletesThePieceAfterTheLast) {
  const auto words = [](Words line) {
    std::vector<std::string> out;
    // The last argument is the index of the word being completed, here the last one of the line.
    for (const auto& c : cli_parse::cmdline::complete(tool(), line, line.size() - 1).candidates) {
      out.push_back(c.word);
    }
    return out;
  };
  EXPECT_EQ(words({"tool", "--color", "alpha,b"}), std::vector<std::string>{"alpha,beta"});
  // A candidate replaces the whole word, so it repeats everything before the last delimiter,
  // including the option name and the empty piece: "--color=beta,,a" becomes
  // "--color=beta,,alpha".
  EXPECT_EQ(words({"tool", "--color=beta,,a"}), std::vector<std::string>{"--color=beta,,alpha"});
  EXPECT_EQ(words({"tool", "--color", ""}), (std::vector<std::string>{"alpha", "beta"}));
}

TEST(Delimiter, EveryReaderSaysSo) {
  const Command command = Command("tool").arg(
      Arg("tags").long_name("tags").help("Tags.").action(Action::Append).value_delimiter(','));
  EXPECT_NE(cli_parse::cmdline::render_help(command, "tool", false, 0).find("Tags. [delimiter: ,]"),
            std::string::npos);
  const std::string fact = "Several values may be given in one word, separated by ','.";
  EXPECT_NE(cli_parse::cmdline::render_markdown(command, "test").find(fact), std::string::npos);
  cli_parse::cmdline::ManPage page;
  page.section = "1";
  // The man page writes each quote as `\(aq`, the roff escape for a straight apostrophe, so the
  // sentence differs from the markdown one only there.
  EXPECT_NE(cli_parse::cmdline::render_man(command, page)
                .find("Several values may be given in one word, separated by \\(aq,\\(aq."),
            std::string::npos);
}

TEST(Delimiter, ManifestAndCompat) {
  // A delimiter of 0 stands for none: the manifest then has no "delimiter" key, and comparing
  // against it reports separation as added or removed.
  const auto with = [](char delimiter) {
    return cli_parse::cmdline::manifest_of(Command("tool").arg(
        Arg("tags").long_name("tags").action(Action::Append).value_delimiter(delimiter)));
  };
  const std::string json = cli_parse::cmdline::manifest_json(with(','), "test");
  EXPECT_NE(json.find("\"manifest_version\": 3,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"delimiter\": \",\""), std::string::npos) << json;
  const auto read = cli_parse::cmdline::read_manifest(json);
  ASSERT_TRUE(read) << read.error();
  // Reading the JSON back has to give an equal manifest, so the delimiter survives the round trip.
  EXPECT_EQ(*read, with(','));
  EXPECT_EQ(cli_parse::cmdline::manifest_json(with(0), "test").find("delimiter"),
            std::string::npos);

  const auto report = [](const auto& before, const auto& after) {
    return cli_parse::cmdline::render_changes(cli_parse::cmdline::compare_manifests(before, after));
  };
  EXPECT_EQ(report(with(0), with(',')),
            "breaking: tool: option '--tags': values now separated by ','\n");
  EXPECT_EQ(report(with(','), with(0)),
            "breaking: tool: option '--tags': values no longer separated by ','\n");
  EXPECT_EQ(report(with(','), with(';')),
            "breaking: tool: option '--tags': delimiter changed from ',' to ';'\n");
}

// Three arguments each break one rule: a flag takes no values, `one` holds a single value, and '='
// is not allowed as a delimiter. `fine` is the control and must add no line to the report.
TEST(Delimiter, Defects) {
  const Command command =
      Command("tool")
          .arg(Arg("quiet").short_name('q').action(Action::SetTrue).value_delimiter(','))
          .arg(Arg("one").long_name("one").value_delimiter(','))
          .arg(Arg("list").long_name("list").action(Action::Append).value_delimiter('='))
          .arg(Arg("fine").long_name("fine").action(Action::Append).value_delimiter(';'));
  EXPECT_EQ(cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(command)),
            "tool: '-q': a flag has no values to separate\n"
            "tool: '--one <one>': a delimiter gives several values to an argument that holds one\n"
            "tool: '--list <list>...': the delimiter must be a visible ASCII character other than "
            "'-' and '='\n");
}

}  // namespace
