// Debug escaping of text: which characters are escaped, and how.
#include "cli_parse/text/escape.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "cli_parse/text/utf8.hpp"

namespace {

// The input is a std::string so that it can carry a null byte, given with an explicit length as in
// the "nul" row. The name doubles as the test name, so it is limited to letters, digits and
// underscores.
struct QuoteCase {
  const char* name;
  std::string input;
  std::string expected;
};

// Keeps test listings to the plain name, since inputs may hold control characters and invalid
// UTF-8.
void PrintTo(const QuoteCase& c, std::ostream* os) {
  *os << c.name;
}

class QuoteTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteTest, Renders) {
  const QuoteCase& c = GetParam();
  EXPECT_EQ(cli_parse::text::quoted(c.input), c.expected);
}

// Takes the bytes as numbers, which avoids two traps of string literals: 0xfe does not fit a
// signed char without narrowing, and in "\xfeb" the hex escape would swallow the letter b.
std::string bytes(std::initializer_list<unsigned char> list) {
  return std::string(list.begin(), list.end());
}

// Rules and the characters they catch.
INSTANTIATE_TEST_SUITE_P(
    Rules, QuoteTest,
    testing::Values(QuoteCase{"empty", "", R"("")"},
                    QuoteCase{"plain_ascii", "hello, world", R"("hello, world")"},
                    QuoteCase{"nul", std::string("a\0b", 3), R"("a\0b")"},
                    QuoteCase{"tab", "a\tb", R"("a\tb")"}, QuoteCase{"line_feed", "\n", R"("\n")"},
                    QuoteCase{"carriage_return", "a\r\n", R"("a\r\n")"},
                    QuoteCase{"backslash", "a\\b", R"("a\\b")"},
                    QuoteCase{"backslash_n_is_two_characters", "\\n", R"("\\n")"},
                    QuoteCase{"double_quotes", "say \"hi\"", R"("say \"hi\"")"},
                    QuoteCase{"single_quote_unchanged", "it's", R"("it's")"},
                    QuoteCase{"space_unchanged", " ", R"(" ")"},
                    QuoteCase{"other_c0_controls", "\x01\x1b\x1f", R"("\u{1}\u{1b}\u{1f}")"},
                    QuoteCase{"del", "\x7f", R"("\u{7f}")"},
                    QuoteCase{"c1_control", "\xc2\x85", R"("\u{85}")"},
                    QuoteCase{"precomposed_e_acute", "caf\xc3\xa9", "\"caf\xc3\xa9\""},
                    QuoteCase{"combining_acute_after_e", "e\xcc\x81", R"("e\u{301}")"},
                    QuoteCase{"combining_mark_alone", "\xcc\x81", R"("\u{301}")"},
                    // Grapheme_Extend, not a mark: halfwidth voiced sound mark (Lm).
                    QuoteCase{"grapheme_extend_letter", "\xef\xbe\x9e", R"("\u{ff9e}")"},
                    QuoteCase{"emoji_variation_selector", "\xe2\x9d\xa4\xef\xb8\x8f",
                              "\"\xe2\x9d\xa4\\u{fe0f}\""},
                    QuoteCase{"zero_width_joiner", "\xe2\x80\x8d", R"("\u{200d}")"},
                    QuoteCase{"zero_width_space", "\xe2\x80\x8b", R"("\u{200b}")"},
                    QuoteCase{"soft_hyphen", "\xc2\xad", R"("\u{ad}")"},
                    QuoteCase{"byte_order_mark", "\xef\xbb\xbf", R"("\u{feff}")"},
                    QuoteCase{"tag_character", "\xf3\xa0\x80\xa0", R"("\u{e0020}")"},
                    QuoteCase{"line_separator", "\xe2\x80\xa8", R"("\u{2028}")"},
                    QuoteCase{"paragraph_separator", "\xe2\x80\xa9", R"("\u{2029}")"},
                    QuoteCase{"no_break_space", "a\xc2\xa0z", R"("a\u{a0}z")"},
                    QuoteCase{"ideographic_space", "\xe3\x80\x80", R"("\u{3000}")"},
                    QuoteCase{"unassigned", "\xcd\xb8", R"("\u{378}")"},
                    QuoteCase{"unassigned_before_surrogates", "\xed\x9f\xbf", R"("\u{d7ff}")"},
                    QuoteCase{"noncharacter", "\xef\xbf\xbf", R"("\u{ffff}")"},
                    QuoteCase{"private_use", "\xee\x80\x80", R"("\u{e000}")"},
                    QuoteCase{"private_use_plane_16", "\xf4\x8f\xbf\xbd", R"("\u{10fffd}")"},
                    QuoteCase{"last_code_point", "\xf4\x8f\xbf\xbf", R"("\u{10ffff}")"},
                    QuoteCase{"letters_unchanged", "\xce\xa9 \xd0\x96 \xe6\x97\xa5\xe6\x9c\xac",
                              "\"\xce\xa9 \xd0\x96 \xe6\x97\xa5\xe6\x9c\xac\""},
                    QuoteCase{"emoji_unchanged", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
                    QuoteCase{"first_four_byte_character", "\xf0\x90\x80\x80",
                              "\"\xf0\x90\x80\x80\""},
                    QuoteCase{"cjk_range_end", "\xf0\xaa\x9b\x9f", "\"\xf0\xaa\x9b\x9f\""}),
    [](const testing::TestParamInfo<QuoteCase>& info) { return std::string(info.param.name); });

// Bytes outside well-formed UTF-8 come out one \xHH per byte; whatever follows
// them is decoded afresh.
INSTANTIATE_TEST_SUITE_P(
    InvalidUtf8, QuoteTest,
    testing::Values(
        QuoteCase{"byte_ff", bytes({0xff}), R"("\xFF")"},
        QuoteCase{"byte_fe_between_letters", "a" + bytes({0xfe}) + "b", R"("a\xFEb")"},
        QuoteCase{"stray_continuation", bytes({0x80, 0xbf}), R"("\x80\xBF")"},
        QuoteCase{"overlong_two_bytes", bytes({0xc0, 0xaf}), R"("\xC0\xAF")"},
        QuoteCase{"overlong_c1", bytes({0xc1, 0xbf}), R"("\xC1\xBF")"},
        QuoteCase{"overlong_three_bytes", bytes({0xe0, 0x80, 0xaf}), R"("\xE0\x80\xAF")"},
        QuoteCase{"overlong_four_bytes", bytes({0xf0, 0x8f, 0xbf, 0xbf}), R"("\xF0\x8F\xBF\xBF")"},
        QuoteCase{"encoded_high_surrogate", bytes({0xed, 0xa0, 0x80}), R"("\xED\xA0\x80")"},
        QuoteCase{"encoded_low_surrogate", bytes({0xed, 0xbf, 0xbf}), R"("\xED\xBF\xBF")"},
        QuoteCase{"above_10ffff", bytes({0xf4, 0x90, 0x80, 0x80}), R"("\xF4\x90\x80\x80")"},
        QuoteCase{"lead_byte_f5", bytes({0xf5, 0x80, 0x80, 0x80}), R"("\xF5\x80\x80\x80")"},
        QuoteCase{"truncated_at_end", "x" + bytes({0xe2, 0x82}), R"("x\xE2\x82")"},
        QuoteCase{"truncated_before_ascii", bytes({0xe2, 0x82}) + "A", R"("\xE2\x82A")"},
        QuoteCase{"truncated_before_quote", bytes({0xc3}) + "\"", R"("\xC3\"")"},
        QuoteCase{"truncated_before_valid", bytes({0xf0, 0xe2, 0x82, 0xac}),
                  "\"\\xF0\xe2\x82\xac\""},
        QuoteCase{"hex_digits_uppercase", bytes({0xab, 0xcd}), R"("\xAB\xCD")"},
        // The text "\xFF" and the byte 0xFF must not render alike.
        QuoteCase{"backslash_x_text", "\\xFF", R"("\\xFF")"}),
    [](const testing::TestParamInfo<QuoteCase>& info) { return std::string(info.param.name); });

// Two calls leave nothing between their results, so the expected text ends in three quotes: the
// one closing a\"b and the pair of the empty string.
TEST(WriteQuoted, AppendsToExistingContent) {
  std::string out = "value=";
  cli_parse::text::write_quoted(out, "a\"b");
  cli_parse::text::write_quoted(out, "");
  EXPECT_EQ(out, R"(value="a\"b""")");
}

std::string utf8(char32_t c) {
  std::string s;
  cli_parse::text::append_utf8(s, c);
  return s;
}

std::string hex_escape(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(c));
  return buffer;
}

// Every scalar value decodes, and comes out as itself exactly when the tables
// call it printable and not Grapheme_Extend. This also holds the ASCII fast
// path to the tables.
TEST(WriteQuoted, AgreesWithTablesForEveryScalarValue) {
  // Collects the failing code points, so that a broken table gives one message with all of them
  // rather than up to a million separate failures.
  std::string wrong;
  for (char32_t c = 0; c <= 0x10ffff; ++c) {
    // Surrogates are not scalar values and have no valid UTF-8 encoding.
    if (c >= 0xd800 && c <= 0xdfff) continue;
    // These six have short escapes of their own, such as \0 and \t, which the Rules rows check;
    // the general rule below would expect the wrong text for them.
    if (c == 0 || c == '\t' || c == '\n' || c == '\r' || c == '\\' || c == '"') continue;
    const std::string encoded = utf8(c);
    const bool as_itself = cli_parse::text::is_printable(c) && !cli_parse::text::is_grapheme_extend(c);
    const std::string expected = '"' + (as_itself ? encoded : hex_escape(c)) + '"';
    if (cli_parse::text::quoted(encoded) != expected) wrong += " " + hex_escape(c);
  }
  EXPECT_EQ(wrong, "");
}

// ---- text for a terminal or a document --------------------------------------

struct VisibleCase {
  const char* name;
  std::string input;
  cli_parse::text::Breaks breaks;
  std::string expected;
};

void PrintTo(const VisibleCase& c, std::ostream* os) {
  *os << c.name;
}

class VisibleTest : public testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleTest, EscapesControls) {
  const VisibleCase& c = GetParam();
  EXPECT_EQ(cli_parse::text::visible(c.input, c.breaks), c.expected);
}

constexpr auto kKeep = cli_parse::text::Breaks::Keep;
constexpr auto kEscape = cli_parse::text::Breaks::Escape;

INSTANTIATE_TEST_SUITE_P(
    Rules, VisibleTest,
    testing::Values(
        VisibleCase{"plain", "caf\xc3\xa9 \"x\" \\u{1b}", kEscape, "caf\xc3\xa9 \"x\" \\u{1b}"},
        VisibleCase{"title_sequence", "\x1b]0;owned\x07", kEscape, "\\u{1b}]0;owned\\u{7}"},
        VisibleCase{"nul_and_carriage_return", std::string("a\0b\r", 4), kKeep, "a\\u{0}b\\u{d}"},
        VisibleCase{"del", "a\x7f", kKeep, "a\\u{7f}"},
        VisibleCase{"c1_first_and_last", "\xc2\x80\xc2\x9b\xc2\x9f", kKeep,
                    "\\u{80}\\u{9b}\\u{9f}"},
        VisibleCase{"after_c1_printable", "\xc2\xa0\xc2\xa9", kEscape, "\xc2\xa0\xc2\xa9"},
        VisibleCase{"lone_csi_byte", bytes({0x9b}) + "31m", kKeep, "\\x9B31m"},
        VisibleCase{"breaks_kept", "a\tb\nc", kKeep, "a\tb\nc"},
        VisibleCase{"breaks_escaped", "a\tb\nc", kEscape, "a\\u{9}b\\u{a}c"}),
    [](const testing::TestParamInfo<VisibleCase>& info) { return std::string(info.param.name); });

TEST(Shown, QuotesAWordOnlyWhenItCannotStandAsItself) {
  EXPECT_EQ(cli_parse::text::shown("--caf\xc3\xa9"), "--caf\xc3\xa9");
  EXPECT_EQ(cli_parse::text::shown("a\\u{1b}"), "a\\u{1b}");
  EXPECT_EQ(cli_parse::text::shown("\x1b]0;t\x07"), R"("\u{1b}]0;t\u{7}")");
  EXPECT_EQ(cli_parse::text::shown("a\tb"), R"("a\tb")");
  EXPECT_EQ(cli_parse::text::shown("\xc2\x9b"), R"("\u{9b}")");
  EXPECT_EQ(cli_parse::text::shown("1\xff"), R"("1\xFF")");
}

TEST(IsControl, CoversC0DelAndC1Only) {
  std::string wrong;
  // Runs well past 0xa0, so that a range reaching too far is caught as well as one that is too
  // short.
  for (char32_t c = 0; c < 0x200; ++c) {
    // DEL, 0x7f, directly precedes the C1 controls 0x80 to 0x9f, so one range covers both. At the
    // edges, 0x1f and 0x9f are controls, while 0x20 and 0xa0 are not.
    const bool expected = c < 0x20 || (c >= 0x7f && c < 0xa0);
    if (cli_parse::text::is_control(c) != expected) wrong += " " + hex_escape(c);
  }
  EXPECT_EQ(wrong, "");
}

}  // namespace
