// The names of a table's rows: printable and short, whatever the rows hold.

#include "declaration/row_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LabelCase {
  // GoogleTest finds this by argument-dependent lookup and shows the case's name instead of the
  // raw bytes of the label.
  friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  std::string label;
  // Reaches the expected text only where the label is empty or cut, as in "#4" or "...#7".
  std::size_t row;
  std::string expected;
};

class RowLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(RowLabel, IsPrintableAndShort) {
  EXPECT_EQ(cli_parse::harness::row_label(GetParam().label, GetParam().row), GetParam().expected);
}

// Ten digits, 26 small letters and four capitals: 40 characters, the longest label that is kept
// whole.
const std::string k40 = "0123456789abcdefghijklmnopqrstuvwxyzABCD";

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Harness, RowLabel,
    ::testing::Values(
        LabelCase{"plain", "Ada Lovelace", 1, "Ada Lovelace"},
        LabelCase{"quotes_and_backslashes", R"("a\b")", 1, R"("a\b")"},
        LabelCase{"non_ascii", "caf\xc3\xa9 \xe2\x9c\x93", 1, "caf\xc3\xa9 \xe2\x9c\x93"},
        LabelCase{"empty", "", 4, "#4"},
        LabelCase{"controls", "tab\there\n\x7f", 1, "tab\\u{9}here\\u{a}\\u{7f}"},
        LabelCase{"format_character", "zero\xe2\x80\x8bwidth", 1, "zero\\u{200b}width"},
        LabelCase{"not_utf8", "caf\xe9 \xc0\xaf", 1, "caf\\xE9 \\xC0\\xAF"},
        LabelCase{"spaces_at_the_ends", "  two  inner  ", 1, "\\u{20} two  inner \\u{20}"},
        LabelCase{"combining_mark_first",
                  "\xcc\x81"
                  "e\xcc\x81",
                  1, "\\u{301}e\xcc\x81"},
        LabelCase{"forty_characters", k40, 1, k40},
        LabelCase{"forty_one_characters", k40 + "!", 7, k40 + "...#7"},
        // Characters, not bytes: forty two-byte characters are not cut.
        LabelCase{"forty_wide_characters", repeated("\xc3\xa9", 40), 2, repeated("\xc3\xa9", 40)},
        LabelCase{"forty_one_wide_characters", repeated("\xc3\xa9", 41), 2,
                  repeated("\xc3\xa9", 40) + "...#2"},
        // An escape is never cut in two.
        LabelCase{"escape_at_the_limit", k40.substr(0, 38) + "\n", 3, k40.substr(0, 38) + "...#3"}),
    [](const auto& info) { return info.param.name; });

// The same escapes apply, but there is no limit and no row number: the 80 characters of the last
// check come back whole.
TEST(PrintableName, EscapesAsLabelsDoWithoutCutting) {
  EXPECT_EQ(cli_parse::harness::printable_name("names"), "names");
  EXPECT_EQ(cli_parse::harness::printable_name("a/b\n"), "a/b\\u{a}");
  EXPECT_EQ(cli_parse::harness::printable_name(k40 + k40), k40 + k40);
}

}  // namespace
