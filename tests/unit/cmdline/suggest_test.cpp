// Jaro similarity and the suggestions built on it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cmdline/suggest.hpp"
#include "cli_parse/text/escape.hpp"

namespace {

using Strings = std::vector<std::string>;

struct JaroCase {
  std::string a;
  std::string b;
  double expected;
};

// Escaped, so that stray bytes print as text.
void PrintTo(const JaroCase& c, std::ostream* os) {
  *os << cli_parse::text::quoted(c.a) << " ~ " << cli_parse::text::quoted(c.b);
}

class JaroTest : public testing::TestWithParam<JaroCase> {};

// Both orders of the arguments are tried, and the tolerance absorbs rounding in values such as
// 17/18 that a double cannot hold exactly.
TEST_P(JaroTest, KnownValues) {
  const JaroCase& c = GetParam();
  EXPECT_NEAR(cli_parse::cmdline::jaro(c.a, c.b), c.expected, 1e-9);
  EXPECT_NEAR(cli_parse::cmdline::jaro(c.b, c.a), c.expected, 1e-9) << "not symmetric";
}

// With m matching characters and t half the number of matches out of order, the score is (m/|a| +
// m/|b| + (m - t)/m) / 3. MARTHA and MARHTA match in all 6 with T and H swapped, so t = 1 and (1 +
// 1 + 5/6) / 3 = 17/18. DIXON and DICKSONX share D, I, O, N in order: (4/5 + 4/8 + 1) / 3 = 23/30.
// For "ab" and "ba" the window is 2/2 - 1 = 0, so neither letter may match one place away.
INSTANTIATE_TEST_SUITE_P(
    Pairs, JaroTest,
    testing::Values(JaroCase{"install", "install", 1.0}, JaroCase{"", "", 1.0},
                    JaroCase{"abc", "xyz", 0.0}, JaroCase{"", "abc", 0.0},
                    JaroCase{"MARTHA", "MARHTA", 17.0 / 18.0},
                    JaroCase{"DIXON", "DICKSONX", 23.0 / 30.0},
                    JaroCase{"DWAYNE", "DUANE", 37.0 / 45.0},
                    // Matches only count within half the longer length, minus one.
                    JaroCase{"ab", "ba", 0.0}, JaroCase{"foobar", "doctor", 2.0 / 3.0},
                    JaroCase{"jbos", "jobs", 11.0 / 12.0},
                    // Code points, not bytes: "é" is one character against one.
                    JaroCase{"caf\xc3\xa9", "cafe", 5.0 / 6.0},
                    // Stray bytes count one each and equal only themselves.
                    JaroCase{"ab\xff", "ab\xfe", 7.0 / 9.0}, JaroCase{"\xff\xff", "\xff\xff", 1.0},
                    // Longer than a command-line word usually is.
                    JaroCase{std::string(100, 'a'), std::string(99, 'a') + "b", (2 * 0.99 + 1) / 3},
                    JaroCase{std::string(10, 'a'), std::string(9, 'a') + "b", (2 * 0.9 + 1) / 3}),
    case_names::printed);

TEST(Suggestions, MostSimilarFirstAboveTheThreshold) {
  const std::vector<std::string_view> names{"remove", "rm", "add", "help"};
  // "rm" scores (2/3 + 2/2 + 1) / 3 = 0.89 and "remove" (3/3 + 3/6 + 1) / 3 = 0.83, so the result
  // reverses their order in `names`.
  EXPECT_EQ(cli_parse::cmdline::suggestions("rmv", names), (Strings{"rm", "remove"}));
  EXPECT_EQ(cli_parse::cmdline::suggestions("ad", names), (Strings{"add"}));
  EXPECT_EQ(cli_parse::cmdline::suggestions("zzz", names), Strings{});
  EXPECT_EQ(cli_parse::cmdline::suggestions("rmv", {}), Strings{});
}

TEST(Suggestions, TheThresholdIsExclusive) {
  const std::vector<std::string_view> names{"doctor"};
  EXPECT_EQ(cli_parse::cmdline::suggestions("foobar", names), Strings{});  // 0.67
  // The threshold comes from jaro() itself rather than from 17/18, so it equals the score to the
  // last bit and the next check really tests equality.
  const double exact = cli_parse::cmdline::jaro("MARTHA", "MARHTA");
  const std::vector<std::string_view> martha{"MARHTA"};
  EXPECT_EQ(cli_parse::cmdline::suggestions("MARTHA", martha, exact), Strings{});
  EXPECT_EQ(cli_parse::cmdline::suggestions("MARTHA", martha, exact - 1e-9), Strings{"MARHTA"});
}

TEST(Suggestions, TiesKeepCandidateOrderAndRepeatsAreDropped) {
  const std::vector<std::string_view> names{"tab", "tax", "tab", "tan"};
  // Each candidate shares two of three letters with "taz" and scores 7/9, so only the order of the
  // list can decide. The second "tab" goes and the first keeps its place.
  EXPECT_EQ(cli_parse::cmdline::suggestions("taz", names, 0.5), (Strings{"tab", "tax", "tan"}));
  const std::vector<std::string_view> reversed{"tan", "tax", "tab"};
  EXPECT_EQ(cli_parse::cmdline::suggestions("taz", reversed, 0.5), (Strings{"tan", "tax", "tab"}));
}

}  // namespace
