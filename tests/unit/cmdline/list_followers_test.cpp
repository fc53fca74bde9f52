// A positional list followed by required single positionals, as in
// `cp SRC... DEST`: the last words go to the followers, the rest to the list.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/complete.hpp"

namespace {

using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ErrorKind;
using cli_parse::cmdline::Matches;
using cli_parse::cmdline::ValueRange;
using cli_parse::cmdline::ValueType;
using Strings = std::vector<std::string>;

// The list needs at least one word and DEST exactly one, so the shortest accepted line has two.
// The flag is there to stand between the positionals and show that it doesn't disturb the split.
Command copy_tree() {
  return Command("cp")
      .arg(Arg("src").value_name("SRC").num_args(ValueRange::at_least(1)).required())
      .arg(Arg("dest").value_name("DEST").required())
      .arg(Arg("verbose").long_name("verbose").short_name('v').action(
          cli_parse::cmdline::Action::SetTrue));
}

// Takes the words by value so that a test can pass a braced list; the span views that copy only
// during the call.
cli_parse::cmdline::Result<Matches> parse(const Command& tree,
                                          std::vector<std::string_view> words) {
  return cli_parse::cmdline::parse(tree, std::span<const std::string_view>(words));
}

// One row: the whole line with the program's name first, then how its positionals should be split.
struct Shared {
  std::vector<std::string_view> words;
  Strings src;
  std::string dest;
};

TEST(ListFollowers, LastWordsGoToTheFollowers) {
  const Command tree = copy_tree();
  // In the third row "-v" is set aside as a flag, so a, b and c are split as in the second. In the
  // last row "--" makes "-c" a plain word, and as the last one it becomes DEST.
  for (const Shared& c : std::vector<Shared>{
           {{"cp", "a", "b"}, {"a"}, "b"},
           {{"cp", "a", "b", "c"}, {"a", "b"}, "c"},
           {{"cp", "a", "-v", "b", "c"}, {"a", "b"}, "c"},
           {{"cp", "a", "b", "--", "-c"}, {"a", "b"}, "-c"},
       }) {
    auto result = parse(tree, c.words);
    ASSERT_TRUE(result) << result.error().debug();
    EXPECT_EQ(result->take_all<std::string>("src"), c.src);
    EXPECT_EQ(result->take_one<std::string>("dest"), c.dest);
  }
}

TEST(ListFollowers, EachFollowerTakesOneOfTheLastWordsInOrder) {
  const Command tree = Command("t")
                           .arg(Arg("list").num_args(ValueRange::at_least(2)).required())
                           .arg(Arg("n").value_type(ValueType::U32).required())
                           .arg(Arg("last").required());
  // Five words with two followers leave 5 - 2 = 3 for the list; "7" then goes to n and "z" to
  // last.
  auto result = parse(tree, {"t", "a", "b", "c", "7", "z"});
  ASSERT_TRUE(result) << result.error().debug();
  EXPECT_EQ(result->take_all<std::string>("list"), (Strings{"a", "b", "c"}));
  EXPECT_EQ(result->take_one<std::uint32_t>("n"), 7U);
  EXPECT_EQ(result->take_one<std::string>("last"), "z");

  // The list keeps its least number of words; the followers go without.
  auto few = parse(tree, {"t", "a", "b", "7"});
  // Three words would leave the list 3 - 2 = 1, below its least of 2. So it keeps "a" and "b", "7"
  // goes to n, and only <last> is reported missing.
  ASSERT_FALSE(few);
  EXPECT_EQ(few.error().render(),
            "error: the following required arguments were not provided:\n"
            "  <last>\n\nUsage: t <list>... <n> <last>\n\n"
            "For more information, try '--help'.\n");

  // A follower's value is read by its own type.
  auto typed = parse(tree, {"t", "a", "b", "x", "z"});
  // Four words leave the list "a" and "b", so "x" falls to n, which is a u32. The error is about
  // the value, not about a missing argument.
  ASSERT_FALSE(typed);
  EXPECT_EQ(typed.error().kind(), ErrorKind::ValueValidation) << typed.error().debug();
}

TEST(ListFollowers, TooFewWordsLeaveTheFollowerMissing) {
  // The single word goes to SRC, which needs one itself, so DEST is the one reported.
  auto result = parse(copy_tree(), {"cp", "a"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::MissingRequiredArgument);
  EXPECT_EQ(result.error().render(),
            "error: the following required arguments were not provided:\n"
            "  <DEST>\n\nUsage: cp [OPTIONS] <SRC>... <DEST>\n\n"
            "For more information, try '--help'.\n");
}

TEST(ListFollowers, AHelpRequestLaterOnTheLineWins) {
  // Without "--help" this line would fail for want of DEST, as in the test above. The help request
  // has to be noticed before that error is returned.
  auto result = parse(copy_tree(), {"cp", "a", "--help"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::DisplayHelp);
}

TEST(ListFollowers, CompletionOffersTheFollowersValuesToo) {
  // Static, so the table outlives the tree whose argument is declared with it.
  static constexpr std::array<cli_parse::cmdline::Choice, 2> modes{{{"fast", ""}, {"full", ""}}};
  const Command tree = Command("t")
                           .arg(Arg("in").num_args(ValueRange::at_least(1)).required())
                           .arg(Arg("mode").choices(modes).required());
  const std::vector<std::string_view> words{"t", "a", "f"};
  // Index 2 is the unfinished "f". It could be one more word of the list or already the mode, so
  // the mode's choices are offered, and both begin with "f".
  const cli_parse::cmdline::Completion got = cli_parse::cmdline::complete(tree, words, 2);
  // Fatal, because the next lines index the candidates.
  ASSERT_EQ(got.candidates.size(), 2U);
  EXPECT_EQ(got.candidates[0].word, "fast");
  EXPECT_EQ(got.candidates[1].word, "full");
}

TEST(ListFollowers, TheTreeIsNoDefect) {
  // An empty text means no defects: a list before required single positionals is an accepted
  // shape.
  EXPECT_EQ(cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(copy_tree())), "");
}

}  // namespace
