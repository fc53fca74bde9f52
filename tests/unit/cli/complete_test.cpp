// Completion on quib's tree: what a shell offers at each place of a command
// line, and that nothing hidden is ever offered.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "cmdline/cmdline.hpp"
#include "cmdline/complete.hpp"

namespace {

using cli::Cli;
using Words = std::vector<std::string_view>;

// Completes the last of `words`, so `words` must not be empty: `words.size() - 1` would wrap
// around. The result is flattened into one list, the candidates in the order they came and then,
// if paths fit too, one marker that holds the path prefix. Comparing two vectors thus checks
// words, order and paths at once.
std::vector<std::string> offered(const Words& words) {
  const cmdline::Completion completion =
      cmdline::complete(Cli::command_tree(), words, words.size() - 1);
  std::vector<std::string> out;
  for (const cmdline::Candidate& candidate : completion.candidates) out.push_back(candidate.word);
  if (completion.paths) out.push_back("<paths after '" + completion.path_prefix + "'>");
  return out;
}

// The last of `words` is the one being completed and those before it are its context. An empty
// last word asks for whatever fits at that place.
struct QuibCase {
  Words words;
  std::vector<std::string> offered;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `QuibCase`. The quotes make an empty last word visible.
void PrintTo(const QuibCase& c, std::ostream* os) {
  for (std::string_view word : c.words) *os << '"' << word << "\" ";
}

class QuibCompleteTest : public testing::TestWithParam<QuibCase> {};

TEST_P(QuibCompleteTest, Offers) {
  EXPECT_EQ(offered(GetParam().words), GetParam().offered);
}

// "--setup" is not offered again once the line has it, and after a bare "--" even "--" is
// completed as a path. "de" and "a" begin the hidden aliases "deliver" and "ask" and bring up
// nothing, yet "ask" typed in full still leads to its options.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, QuibCompleteTest,
    testing::Values(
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
        QuibCase{{"quib", "foobar", ""}, {}}, QuibCase{{"quib", "_ps"}, {}},
        QuibCase{{"quib", "de"}, {}}, QuibCase{{"quib", "a"}, {}}));

// The whole list is compared, so a new visible subcommand must be added here at its place in the
// tree.
TEST(QuibComplete, OffersTheVisibleSubcommandsInOrder) {
  const std::vector<std::string> expected = {
      "setup",     "poll",      "send",           "ring",
      "list",      "whoami",    "stop",           "cleanup-session",
      "gsd-setup", "reboot",    "session-resume", "plugin-session-start",
      "live",      "new-alarm", "list-working",   "doctor",
      "help"};
  EXPECT_EQ(offered({"quib", ""}), expected);
}

// No prefix of a hidden subcommand or of a hidden alias brings it up.
TEST(QuibComplete, NeverOffersWhatHelpHides) {
  const cmdline::Command tree = Cli::command_tree();
  // The aliases are written out because the loop below collects just the names of subcommands.
  std::vector<std::string> hidden = {"deliver", "ask"};
  for (const cmdline::Command& sub : tree.subcommands()) {
    if (sub.is_hidden()) hidden.emplace_back(sub.name());
  }
  // Two aliases and twelve hidden subcommands. Without this check the loops below would pass on a
  // list that had lost its entries.
  ASSERT_EQ(hidden.size(), 14U);
  for (const std::string& name : hidden) {
    // "ask" is tried as "a", "as" and "ask".
    for (std::size_t length = 1; length <= name.size(); ++length) {
      const std::string prefix = name.substr(0, length);
      for (const std::string& word : offered({"quib", prefix})) {
        // Visible words may share the prefix: "s" from "signoff" can bring up "send".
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
    // A line the parser rejects would prove nothing about agreement, so the test stops there.
    ASSERT_TRUE(Cli::parse_args(words)) << words[1];
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string_view word = words[i];
      const bool is_option = word.starts_with("--");
      const bool is_subcommand = i == 1 || (i == 2 && words[1] == "live");
      // Positional values and option values, such as "myid" or "9", are free text that completion
      // cannot know.
      if (!is_option && !is_subcommand) continue;
      Words prefix(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(i));
      // Keeps one letter of the name: "--setup" becomes "--s" and "signoff" becomes "s".
      prefix.push_back(word.substr(0, is_option ? 3 : 1));
      const std::vector<std::string> got = offered(prefix);
      EXPECT_NE(std::find(got.begin(), got.end(), word), got.end()) << word;
    }
  }
}

}  // namespace
