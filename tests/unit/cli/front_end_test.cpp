// quib's tree as a shell and a terminal meet it: what completion offers at
// each place of a command line, never anything hidden; and help at a width,
// golden texts at 80 columns, and at every width from 40 to 120 no line too
// long and no word lost or cut.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/complete.hpp"
#include "cli_parse/text/display_width.hpp"
#include "golden_file.hpp"
#include "print.hpp"

namespace {

using cli_parse::cli::Cli;
using Words = std::vector<std::string_view>;

std::vector<std::string> offered(const Words& words) {
  const cli_parse::cmdline::Completion completion =
      cli_parse::cmdline::complete(Cli::command_tree(), words, words.size() - 1);
  std::vector<std::string> out;
  for (const cli_parse::cmdline::Candidate& candidate : completion.candidates)
    out.push_back(candidate.word);
  if (completion.paths) out.push_back("<paths after '" + completion.path_prefix + "'>");
  return out;
}

struct QuibCase {
  Words words;
  std::vector<std::string> offered;
};

void PrintTo(const QuibCase& c, std::ostream* os) {
  for (std::string_view word : c.words) *os << '"' << word << "\" ";
}

// Checks one row of the table below.
void check_quib_complete(const QuibCase& c) {
  EXPECT_EQ(offered(c.words), c.offered);
}

TEST(QuibComplete, CommandLines) {
  const std::vector<QuibCase> cases = {
      QuibCase{{"quib", "li"}, {"list", "live", "list-working"}},
      QuibCase{{"quib", "live", "s"}, {"start", "stop", "signoff"}},
      QuibCase{{"quib", "live", "list"}, {"list", "list-psyches"}},
      QuibCase{{"quib", "help", "live", "c"}, {"commune", "context-save", "clear-psyche"}},
      QuibCase{{"quib", "poll", "x", "--s"}, {"--setup", "--session-id"}},
      QuibCase{{"quib", "poll", "x", "--setup", "--s"}, {"--session-id"}},
      QuibCase{{"quib", "live", "signoff", "me", "-"}, {"--message", "-m", "--help", "-h"}},
      QuibCase{{"quib", "ask", "t", "-"}, {"--help", "-h"}},
      QuibCase{{"quib", "-"}, {"--help", "-h", "--version", "-V"}},
      QuibCase{{"quib", "new-alarm", "me", "10m", "--message-file", "no"}, {"<paths after ''>"}},
      QuibCase{{"quib", "new-alarm", "me", "10m", "--message-file=no"},
               {"<paths after '--message-file='>"}},
      QuibCase{{"quib", "poll", "x", "--timeout", ""}, {}},
      QuibCase{{"quib", "send", "t", "--", "--"}, {"<paths after ''>"}},
      QuibCase{{"quib", "live", "amend-signoff", "me", "extra", "-"}, {"<paths after ''>"}},
      QuibCase{{"quib", "foobar", ""}, {}},
      QuibCase{{"quib", "_ps"}, {}},
      QuibCase{{"quib", "de"}, {}},
      QuibCase{{"quib", "a"}, {}}};
  for (const QuibCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_quib_complete(c);
  }
}

TEST(QuibComplete, OffersTheVisibleSubcommandsInOrder) {
  EXPECT_EQ(offered({"quib", ""}), cli_parse::cli::kVisibleSubcommands);
}

// No prefix of a hidden subcommand or of a hidden alias brings it up.
TEST(QuibComplete, NeverOffersWhatHelpHides) {
  const cli_parse::cmdline::Command tree = Cli::command_tree();
  std::vector<std::string> hidden = {"deliver", "ask"};
  std::size_t hidden_subcommands = 0;
  for (const cli_parse::cmdline::Command& sub : tree.subcommands()) {
    if (sub.is_hidden()) {
      hidden.emplace_back(sub.name());
      ++hidden_subcommands;
    }
  }
  // Each subcommand is offered or hidden; the offered ones include the built-in `help`.
  ASSERT_EQ(hidden_subcommands + cli_parse::cli::kVisibleSubcommands.size(),
            tree.subcommands().size() + 1);
  for (const std::string& name : hidden) {
    for (std::size_t length = 1; length <= name.size(); ++length) {
      const std::string prefix = name.substr(0, length);
      for (const std::string& word : offered({"quib", prefix})) {
        EXPECT_EQ(std::find(hidden.begin(), hidden.end(), word), hidden.end())
            << word << " offered for " << prefix;
      }
    }
  }
}

// Each subcommand and option written out in a line the parser accepts is
// offered for its own first letters.
TEST(QuibComplete, AgreesWithTheParser) {
  const std::vector<Words> accepted = {
      {"quib", "poll", "myid", "listen", "--setup", "--live", "--psyche", "--timeout", "9"},
      {"quib", "send", "target", "--reply-to", "me", "--deferred"},
      {"quib", "live", "signoff", "myid", "--message", "done"},
      {"quib", "live", "revive", "myid", "--period", "300"},
      {"quib", "new-alarm", "me", "10m", "--message-file", "body.txt", "wake"},
      {"quib", "doctor", "--fix"},
      {"quib", "stop", "--all"}};
  for (const Words& words : accepted) {
    ASSERT_TRUE(Cli::parse_args(words)) << words[1];
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string_view word = words[i];
      const bool is_option = word.starts_with("--");
      const bool is_subcommand = i == 1 || (i == 2 && words[1] == "live");
      if (!is_option && !is_subcommand) continue;
      Words prefix(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(i));
      prefix.push_back(word.substr(0, is_option ? 3 : 1));
      const std::vector<std::string> got = offered(prefix);
      EXPECT_NE(std::find(got.begin(), got.end(), word), got.end()) << word;
    }
  }
}

// ---- help at a width --------------------------------------------------------

std::string read_golden(const std::string& name) {
  std::ifstream in(std::filesystem::path(CLI_GOLDEN_DIR) / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The help text the parser answers `words` with, wrapped at `width`.
std::string help_at(const Words& words, std::size_t width) {
  const cli_parse::cmdline::Result<cli_parse::cmdline::Matches> result =
      cli_parse::cmdline::parse(Cli::command_tree().help_width(width), words);
  return result ? std::string("accepted") : result.error().render();
}

struct WrappedCase {
  Words words;
  std::string golden;
};

void PrintTo(const WrappedCase& c, std::ostream* os) {
  *os << c.golden;
}

// Checks one row of the table below (golden_file.hpp: UPDATE_GOLDEN=1
// rewrites a file that differs, and the test fails naming it).
void check_wrapped_help(const WrappedCase& c) {
  golden_file::expect_matches(std::filesystem::path(CLI_GOLDEN_DIR) / c.golden,
                              help_at(c.words, 80));
}

TEST(WrappedHelp, Golden) {
  const std::vector<WrappedCase> cases = {
      WrappedCase{{"quib", "--help"}, "quib_80.txt"},
      WrappedCase{{"quib", "live", "--help"}, "live_80.txt"},
      WrappedCase{{"quib", "poll", "-h"}, "poll_80.txt"},
      WrappedCase{{"quib", "new-alarm", "-h"}, "new_alarm_80.txt"}};
  for (const WrappedCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_wrapped_help(c);
  }
}

std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// Every help text of the tree: the top level and each subcommand's.
std::vector<Words> every_help() {
  static const cli_parse::cmdline::Command tree = Cli::command_tree().resolve_all();
  std::vector<Words> out = {{"quib", "--help"}};
  for (const cli_parse::cmdline::Command& sub : tree.subcommands()) {
    out.push_back({"quib", sub.name(), "--help"});
    for (const cli_parse::cmdline::Command& nested : sub.subcommands()) {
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
        EXPECT_LE(cli_parse::text::display_width(line), width) << words[1] << ": " << line;
      }
    }
  }
}

// The parse entry's texts do not change: wrapping is only for a terminal.
TEST(WrappedHelp, TheParseEntryDoesNotWrap) {
  const cli_parse::cli::Result<Cli> result = Cli::parse_args({"quib", "--help"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().render(), read_golden("quib.txt"));
  EXPECT_EQ(help_at({"quib", "--help"}, 0), read_golden("quib.txt"));
}

}  // namespace
