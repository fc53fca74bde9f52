// quib's help at a width, as a terminal shows it: golden texts at 80 columns,
// and at every width from 40 to 120 no line too long and no word lost or cut.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "cmdline/cmdline.hpp"
#include "cmdline/wrap.hpp"

namespace {

using cli::Cli;
using Words = std::vector<std::string_view>;

std::string read_golden(const std::string& name) {
  std::ifstream in(std::filesystem::path(CLI_GOLDEN_DIR) / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The help text the parser answers `words` with, wrapped at `width`.
std::string help_at(const Words& words, std::size_t width) {
  const cmdline::Result<cmdline::Matches> result =
      cmdline::parse(Cli::command_tree().help_width(width), words);
  return result ? std::string("accepted") : result.error().render();
}

struct WrappedCase {
  Words words;
  std::string golden;
};

void PrintTo(const WrappedCase& c, std::ostream* os) {
  *os << c.golden;
}

class WrappedHelpTest : public testing::TestWithParam<WrappedCase> {};

// With UPDATE_GOLDEN=1 the golden files are written instead (review the diff).
TEST_P(WrappedHelpTest, IsTheGoldenTextAt80) {
  const std::string actual = help_at(GetParam().words, 80);
  if (const char* update = std::getenv("UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(std::filesystem::path(CLI_GOLDEN_DIR) / GetParam().golden, std::ios::binary)
        << actual;
  }
  const std::string expected = read_golden(GetParam().golden);
  ASSERT_FALSE(expected.empty()) << "missing golden file " << GetParam().golden;
  EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Golden, WrappedHelpTest,
                         testing::Values(WrappedCase{{"quib", "--help"}, "quib_80.txt"},
                                         WrappedCase{{"quib", "live", "--help"}, "live_80.txt"},
                                         WrappedCase{{"quib", "poll", "-h"}, "poll_80.txt"},
                                         WrappedCase{{"quib", "new-alarm", "-h"},
                                                     "new_alarm_80.txt"}));

std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// Every help text of the tree: the top level and each subcommand's.
std::vector<Words> every_help() {
  static const cmdline::Command tree = Cli::command_tree().resolve_all();
  std::vector<Words> out = {{"quib", "--help"}};
  for (const cmdline::Command& sub : tree.subcommands()) {
    out.push_back({"quib", sub.name(), "--help"});
    for (const cmdline::Command& nested : sub.subcommands()) {
      out.push_back({"quib", sub.name(), nested.name(), "--help"});
    }
  }
  return out;
}

TEST(WrappedHelp, FitsEveryWidthWithoutCuttingAWord) {
  for (const Words& words : every_help()) {
    const std::string plain = Cli::parse_args(words).error().render();
    for (std::size_t width = 40; width <= 120; width += 4) {
      const std::string wrapped = help_at(words, width);
      EXPECT_EQ(words_of(wrapped), words_of(plain)) << words[1] << " at " << width;
      std::istringstream lines(wrapped);
      for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(cmdline::columns(line), width) << words[1] << ": " << line;
      }
    }
  }
}

// The parse entry's texts do not change: wrapping is only for a terminal.
TEST(WrappedHelp, TheParseEntryDoesNotWrap) {
  const cmdline::Result<Cli> result = Cli::parse_args({"quib", "--help"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().render(), read_golden("quib.txt"));
  EXPECT_EQ(help_at({"quib", "--help"}, 0), read_golden("quib.txt"));
}

}  // namespace
