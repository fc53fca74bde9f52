#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string_view>

#include "text/escape.hpp"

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
  EXPECT_EQ(text::is_grapheme_extend(c.c), c.grapheme_extend);
  EXPECT_EQ(text::is_printable(c.c), c.printable);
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

TEST(UnicodeVersion, IsDotted) {
  const std::string_view v = text::unicode_version();
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.find_first_not_of("0123456789."), std::string_view::npos) << v;
  EXPECT_EQ(std::count(v.begin(), v.end(), '.'), 2) << v;
}

}  // namespace
