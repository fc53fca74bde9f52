// Holds the generated tables to ICU's view of the same Unicode version, for
// every code point.

#include <unicode/uchar.h>
#include <unicode/uversion.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/text/display_width.hpp"
#include "cli_parse/text/escape.hpp"

namespace {

// "U+0378 U+0380..U+0383": mismatches as ranges, so a shifted table edge
// reads as one entry.
std::string describe(const std::vector<char32_t>& code_points) {
  std::string out;
  // The longest entry, " U+10FFFF..U+10FFFF", takes 19 characters and the terminator.
  char buffer[32];
  // No increment here: the body moves i past the run it printed. Runs are found only in ascending
  // input, which the sweeps below supply. For {0x378, 0x380, 0x381} the first pass has i == j and
  // prints one code point, the second stretches j to the last element and prints U+0380..U+0381.
  for (std::size_t i = 0; i < code_points.size();) {
    std::size_t j = i;
    while (j + 1 < code_points.size() && code_points[j + 1] == code_points[j] + 1) ++j;
    if (i == j) {
      std::snprintf(buffer, sizeof buffer, " U+%04X", static_cast<unsigned>(code_points[i]));
    } else {
      std::snprintf(buffer, sizeof buffer, " U+%04X..U+%04X", static_cast<unsigned>(code_points[i]),
                    static_cast<unsigned>(code_points[j]));
    }
    out += buffer;
    i = j + 1;
  }
  return out;
}

bool icu_printable(UChar32 c) {
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return false;
    case U_SPACE_SEPARATOR:
      // Other space separators, such as U+00A0 and U+3000, count as not printable.
      return c == 0x20;
    default:
      return true;
  }
}

// The columns by ICU's properties, by the rules of text/display_width.hpp.
std::size_t icu_columns(UChar32 c) {
  const auto category = u_charType(c);
  const auto hangul = u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE);
  // Tested before the width, so a combining mark that is also Wide, such as U+3099, takes 0
  // columns. U+00AD is a format character but is let through to take 1. Vowel and trailing jamo
  // are letters by category, so only the syllable type finds them.
  if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK ||
      (category == U_FORMAT_CHAR && c != 0xAD) || hangul == U_HST_VOWEL_JAMO ||
      hangul == U_HST_TRAILING_JAMO) {
    return 0;
  }
  const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

class IcuComparison : public testing::Test {
 protected:
  void SetUp() override {
    UVersionInfo version;
    u_getUnicodeVersion(version);
    // Major and minor only, as the update number does not count. The closing dot keeps "15.1."
    // from matching a table version such as "15.10.0".
    const std::string icu = std::to_string(version[0]) + "." + std::to_string(version[1]) + ".";
    const std::string_view tables = cli_parse::text::unicode_version();
    if (tables.substr(0, icu.size()) != icu) {
      // A skip in SetUp also keeps the test body from running, so differing versions are not
      // reported as mismatches.
      GTEST_SKIP() << "ICU implements Unicode " << icu << "x, the tables are Unicode " << tables
                   << ": nothing to compare";
    }
  }
};

TEST_F(IcuComparison, GraphemeExtend) {
  std::vector<char32_t> differ;
  // The bound is inclusive and surrogates are not left out. Ascending order is what lets describe
  // join neighbours into ranges.
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    // ICU returns its own UBool, so the cast makes both sides plain bool before they are compared.
    if (cli_parse::text::is_grapheme_extend(static_cast<char32_t>(c)) !=
        static_cast<bool>(u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND))) {
      differ.push_back(static_cast<char32_t>(c));
    }
  }
  EXPECT_TRUE(differ.empty()) << "differ from ICU:" << describe(differ);
}

TEST_F(IcuComparison, Printable) {
  std::vector<char32_t> differ;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    if (cli_parse::text::is_printable(static_cast<char32_t>(c)) != icu_printable(c)) {
      differ.push_back(static_cast<char32_t>(c));
    }
  }
  EXPECT_TRUE(differ.empty()) << "differ from ICU:" << describe(differ);
}

TEST_F(IcuComparison, ColumnWidth) {
  std::vector<char32_t> differ;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    // Control characters are compared too: icu_columns has no zero case for them, so they must
    // come out as 1.
    if (cli_parse::text::column_width(static_cast<char32_t>(c)) != icu_columns(c)) {
      differ.push_back(static_cast<char32_t>(c));
    }
  }
  EXPECT_TRUE(differ.empty()) << "differ from ICU:" << describe(differ);
}

}  // namespace
