// The one UTF-8 reading: what decodes, what is ill-formed and how far an
// ill-formed run reaches.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/text/utf8.hpp"

namespace {

// Each case gives the bytes and what reading their first character must yield: a code point with
// its length, or length 0 with the extent of the ill-formed run. The parameterized test holds
// decode_utf8, valid_sequence_length and invalid_prefix_length to the same case. The plain tests
// after it cover whole strings, where validity, iteration and re-encoding must agree on those
// runs.
struct DecodeCase {
  std::string_view name;
  std::string bytes;
  char32_t code_point;  // meaningful when length != 0
  std::size_t length;   // 0: ill-formed at the start
  std::size_t invalid;  // bytes the ill-formed run covers (when length == 0)
  // Names the case in test listings, not its bytes.
  friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, ReadsTheFirstCharacter) {
  const DecodeCase& c = GetParam();
  const cli_parse::text::Decoded d = cli_parse::text::decode_utf8(c.bytes);
  EXPECT_EQ(d.length, c.length);
  EXPECT_EQ(cli_parse::text::valid_sequence_length(c.bytes), c.length);
  // On ill-formed input only the run length is checked, so decode_utf8's code_point is left open
  // there.
  if (c.length != 0) {
    EXPECT_EQ(d.code_point, c.code_point);
  } else {
    EXPECT_EQ(cli_parse::text::invalid_prefix_length(c.bytes), c.invalid);
  }
}

// A run covers the bytes that could still begin a valid sequence, and at least one. E2 82 lacks
// only its last byte, so it counts 2, and F0 9F 98 before z counts 3. ED cannot be followed by A0,
// so that run stops at 1. The case names become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodeTest,
    testing::Values(DecodeCase{"ascii", "az", U'a', 1, 0},
                    DecodeCase{"two_bytes", "\xC3\xA9x", U'\u00E9', 2, 0},
                    DecodeCase{"three_bytes", "\xE2\x82\xAC", U'\u20AC', 3, 0},
                    DecodeCase{"four_bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4, 0},
                    DecodeCase{"last_scalar", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4, 0},
                    DecodeCase{"overlong_two", "\xC0\x80", 0, 0, 1},
                    DecodeCase{"overlong_three", "\xE0\x80\x80", 0, 0, 1},
                    DecodeCase{"surrogate", "\xED\xA0\x80", 0, 0, 1},
                    DecodeCase{"past_last_scalar", "\xF4\x90\x80\x80", 0, 0, 1},
                    DecodeCase{"truncated", "\xE2\x82", 0, 0, 2},
                    DecodeCase{"truncated_then_ascii", "\xF0\x9F\x98z", 0, 0, 3},
                    DecodeCase{"stray_continuation", "\x80z", 0, 0, 1},
                    DecodeCase{"never_a_lead", "\xFF", 0, 0, 1}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Utf8, ValidityCoversEveryByte) {
  EXPECT_TRUE(cli_parse::text::is_valid_utf8(""));
  EXPECT_TRUE(cli_parse::text::is_valid_utf8("plain \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));
  EXPECT_FALSE(cli_parse::text::is_valid_utf8("ok\xC3"));        // cut at the end
  EXPECT_FALSE(cli_parse::text::is_valid_utf8("\xED\xBF\xBF"));  // surrogate
  EXPECT_FALSE(cli_parse::text::is_valid_utf8("a\xC1\xBF"));     // overlong
}

TEST(Utf8, EachIllFormedRunBecomesOneReplacement) {
  std::vector<char32_t> seen;
  cli_parse::text::for_each_code_point("a\xE2\x82z\xC3\xA9\x80", [&seen](char32_t c) { seen.push_back(c); });
  // E2 82 is cut short by z and gives one U+FFFD, not two; the lone 80 at the end gives another.
  EXPECT_EQ(seen, (std::vector<char32_t>{U'a', U'\uFFFD', U'z', U'\u00E9', U'\uFFFD'}));
  std::string encoded;
  for (char32_t c : seen) cli_parse::text::append_utf8(encoded, c);
  // Encoding the code points again must equal to_valid_utf8 of the same bytes, so both split
  // ill-formed input alike.
  EXPECT_EQ(encoded, cli_parse::text::to_valid_utf8("a\xE2\x82z\xC3\xA9\x80"));
}

}  // namespace
