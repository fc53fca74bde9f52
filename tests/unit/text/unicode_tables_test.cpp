// The generated Unicode tables held to known characters: properties and columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string_view>

#include "cli_parse/text/display_width.hpp"
#include "cli_parse/text/escape.hpp"

namespace {

struct PropertyCase {
  char32_t c;
  bool grapheme_extend;
  bool printable;
};

void PrintTo(const PropertyCase& c, std::ostream* os) {
  *os << "U+" << std::hex << std::uppercase << static_cast<unsigned long>(c.c);
}

class PropertyTest : public testing::TestWithParam<PropertyCase> {};

TEST_P(PropertyTest, MatchesCharacterDatabase) {
  const PropertyCase& c = GetParam();
  EXPECT_EQ(cli_parse::text::is_grapheme_extend(c.c), c.grapheme_extend);
  EXPECT_EQ(cli_parse::text::is_printable(c.c), c.printable);
}

// Range edges and one representative per category the printable set names.
INSTANTIATE_TEST_SUITE_P(
    Samples, PropertyTest,
    testing::Values(PropertyCase{0x0000, false, false},  // Cc, first code point
                    PropertyCase{0x001F, false, false},  // Cc
                    PropertyCase{0x0020, false, true},   // Zs, the one printable space
                    PropertyCase{0x0041, false, true},   // Lu
                    PropertyCase{0x007E, false, true},   // Sm
                    PropertyCase{0x007F, false, false},  // Cc
                    PropertyCase{0x009F, false, false},  // Cc
                    PropertyCase{0x00A0, false, false},  // Zs
                    PropertyCase{0x00A1, false, true},   // Po
                    PropertyCase{0x00AD, false, false},  // Cf
                    PropertyCase{0x02FF, false, true},   // Sk, just before the marks
                    PropertyCase{0x0300, true, true},    // Mn, first Grapheme_Extend
                    PropertyCase{0x036F, true, true},    // Mn
                    PropertyCase{0x0370, false, true},   // Lu
                    PropertyCase{0x0378, false, false},  // Cn
                    PropertyCase{0x0488, true, true},    // Me
                    PropertyCase{0x09BE, true, true},    // Mc with Other_Grapheme_Extend
                    PropertyCase{0x0903, false, true},   // Mc without it
                    PropertyCase{0x200B, false, false},  // Cf
                    PropertyCase{0x200C, true, false},   // Cf and Grapheme_Extend
                    PropertyCase{0x2028, false, false},  // Zl
                    PropertyCase{0x2029, false, false},  // Zp
                    PropertyCase{0x3000, false, false},  // Zs
                    PropertyCase{0x3400, false, true},   // Lo, start of a First/Last range
                    PropertyCase{0x4DBF, false, true},   // Lo, its end
                    PropertyCase{0xAC00, false, true},   // Lo, Hangul range
                    PropertyCase{0xD7A4, false, false},  // Cn after the Hangul range
                    PropertyCase{0xD800, false, false},  // Cs
                    PropertyCase{0xDFFF, false, false},  // Cs
                    PropertyCase{0xE000, false, false},  // Co
                    PropertyCase{0xF8FF, false, false},  // Co
                    PropertyCase{0xF900, false, true},   // Lo
                    PropertyCase{0xFDD0, false, false},  // Cn, noncharacter
                    PropertyCase{0xFF9E, true, true},    // Lm with Grapheme_Extend
                    PropertyCase{0xFFFD, false, true},   // So
                    PropertyCase{0x10000, false, true},  // Lo, first supplementary
                    PropertyCase{0x1F600, false, true},  // So
                    PropertyCase{0x1F3FB, false, true},  // Sk, emoji modifier: Extend to
                    //   grapheme breaking, yet not Grapheme_Extend
                    PropertyCase{0x2A6DF, false, true},    // Lo, end of a First/Last range
                    PropertyCase{0x2A6E0, false, false},   // Cn
                    PropertyCase{0xE0001, false, false},   // Cf
                    PropertyCase{0xE0020, true, false},    // Cf, tag
                    PropertyCase{0xE01EF, true, true},     // Mn, last Grapheme_Extend
                    PropertyCase{0xF0000, false, false},   // Co, plane 15
                    PropertyCase{0x10FFFF, false, false},  // Cn, last code point
                    PropertyCase{0x110000, false, false},  // not a code point
                    PropertyCase{0xFFFFFFFF, false, false}));

struct WidthCase {
  char32_t c;
  std::size_t columns;
};

void PrintTo(const WidthCase& c, std::ostream* os) {
  *os << "U+" << std::hex << std::uppercase << static_cast<unsigned long>(c.c);
}

class ColumnWidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(ColumnWidthTest, MatchesCharacterDatabase) {
  EXPECT_EQ(cli_parse::text::column_width(GetParam().c), GetParam().columns);
}

// Range edges of the wide and zero-width tables, and the rules between them.
INSTANTIATE_TEST_SUITE_P(
    Samples, ColumnWidthTest,
    testing::Values(WidthCase{0x0000, 1},   // Cc: not the tables' business
                    WidthCase{0x0041, 1},   // Na
                    WidthCase{0x00AD, 1},   // Cf, SOFT HYPHEN: shown as a hyphen
                    WidthCase{0x00E9, 1},   // precomposed letter
                    WidthCase{0x0300, 0},   // Mn, first combining mark
                    WidthCase{0x0488, 0},   // Me
                    WidthCase{0x0903, 1},   // Mc: a spacing mark
                    WidthCase{0x10FF, 1},   // just before the wide Hangul
                    WidthCase{0x1100, 2},   // Hangul leading consonant, W
                    WidthCase{0x115F, 2},   // its last
                    WidthCase{0x1160, 0},   // Hangul medial vowel (V)
                    WidthCase{0x11FF, 0},   // Hangul final consonant (T)
                    WidthCase{0x200B, 0},   // Cf, ZERO WIDTH SPACE
                    WidthCase{0x200D, 0},   // Cf, ZERO WIDTH JOINER
                    WidthCase{0x2E80, 2},   // CJK radical, W
                    WidthCase{0x3000, 2},   // IDEOGRAPHIC SPACE, F
                    WidthCase{0x3099, 0},   // Mn of East_Asian_Width W: the mark wins
                    WidthCase{0x4DBF, 2},   // end of CJK Extension A
                    WidthCase{0x4E00, 2},   // CJK Unified Ideographs
                    WidthCase{0xAC00, 2},   // Hangul syllable
                    WidthCase{0xD7B0, 0},   // Hangul medial vowel, extended (V)
                    WidthCase{0xFE0F, 0},   // Mn, VARIATION SELECTOR-16
                    WidthCase{0xFF01, 2},   // fullwidth punctuation, F
                    WidthCase{0xFF61, 1},   // halfwidth, H
                    WidthCase{0xFFFD, 1},   // REPLACEMENT CHARACTER, A
                    WidthCase{0x1F3FB, 2},  // emoji modifier, W
                    WidthCase{0x1F600, 2},  // emoji, W
                    WidthCase{0x2FFFD, 2},  // unassigned in plane 2: W by default
                    WidthCase{0x2FFFE, 1},  // noncharacter, outside the default
                    WidthCase{0x3FFFD, 2},  // plane 3 default
                    WidthCase{0xE0001, 0},  // Cf, tag
                    WidthCase{0x10FFFF, 1}));

TEST(DisplayWidth, SumsColumnsNotBytesOrCodePoints) {
  struct Case {
    std::string_view text;
    std::size_t columns;  // here bytes and code points each give another count
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xe4\xb8\xad\xe6\x96\x87", 4},              // two ideographs: 6 bytes, 2 code points
      {"e\xcc\x81t\xc3\xa9", 3},                    // é decomposed, then precomposed: 6, 4
      {"\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", 4},      // emoji and its skin tone: 8, 2
      {"\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab", 2},  // one syllable in conjoining jamo: 9, 3
      {"a\xe2\x80\x8b\xe2\x80\x8d"
       "b",
       2},              // zero-width space and joiner: 8, 4
      {"\xff\xfe", 2},  // two ill-formed bytes: two U+FFFD
      {"\xe2\x82", 1},  // a truncated sequence: one U+FFFD
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cli_parse::text::display_width(c.text), c.columns) << testing::PrintToString(c.text);
  }
}

TEST(UnicodeVersion, IsDotted) {
  const std::string_view v = cli_parse::text::unicode_version();
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.find_first_not_of("0123456789."), std::string_view::npos) << v;
  EXPECT_EQ(std::count(v.begin(), v.end(), '.'), 2) << v;
}

}  // namespace
