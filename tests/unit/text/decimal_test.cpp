// The shared decimal reader: what it accepts, and why it refuses the rest.

#include "cli_parse/text/decimal.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using cli_parse::text::DecimalError;

struct DecimalCase {
  std::string name;
  std::string digits;
  std::uint64_t max;
  DecimalError error;
  std::uint64_t value;  // when read
  // Found by argument-dependent lookup, it makes GoogleTest print the row's name instead of the
  // raw bytes of the struct.
  friend void PrintTo(const DecimalCase& c, std::ostream* os) { *os << c.name; }
};

class Decimal : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(Decimal, ReadsDigitsWithinTheLimit) {
  const DecimalCase& c = GetParam();
  // 77 is no row's expected value, so both a missing write after success and a stray write after a
  // refusal show up.
  std::uint64_t out = 77;
  EXPECT_EQ(cli_parse::text::read_decimal(c.digits, out, c.max), c.error);
  EXPECT_EQ(out, c.error == DecimalError::None ? c.value : 77u) << "refused input leaves it alone";
}

constexpr std::uint64_t kU64 = UINT64_MAX;

// The names become test names, so they must be unique and use only letters, digits and
// underscores. In wraps_around the number is 2^64, which unsigned 64-bit arithmetic would turn
// into 0: overflow has to be noticed while reading, not from the result. In long_then_letter the
// reader cannot stop at the overflow, because the later letter decides the error.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decimal,
    ::testing::Values(
        DecimalCase{"zero", "0", kU64, DecimalError::None, 0},
        DecimalCase{"leading_zeros", "0042", kU64, DecimalError::None, 42},
        DecimalCase{"largest", "18446744073709551615", kU64, DecimalError::None, kU64},
        DecimalCase{"at_max", "4294967295", UINT32_MAX, DecimalError::None, UINT32_MAX},
        DecimalCase{"above_max", "4294967296", UINT32_MAX, DecimalError::TooLarge, 0},
        DecimalCase{"wraps_around", "18446744073709551616", kU64, DecimalError::TooLarge, 0},
        DecimalCase{"far_too_large", "99999999999999999999999", kU64, DecimalError::TooLarge, 0},
        DecimalCase{"empty", "", kU64, DecimalError::Empty, 0},
        DecimalCase{"sign", "+1", kU64, DecimalError::InvalidDigit, 0},
        DecimalCase{"negative", "-1", kU64, DecimalError::InvalidDigit, 0},
        DecimalCase{"space", " 1", kU64, DecimalError::InvalidDigit, 0},
        DecimalCase{"hex", "0x10", kU64, DecimalError::InvalidDigit, 0},
        // A digit of another script is not a decimal digit here.
        DecimalCase{"arabic_indic", "\xd9\xa1", kU64, DecimalError::InvalidDigit, 0},
        // An invalid digit is named before the size of what precedes it.
        DecimalCase{"long_then_letter", "99999999999999999999999x", kU64,
                    DecimalError::InvalidDigit, 0}),
    [](const auto& info) { return info.param.name; });

// Without a third argument the limit follows from the output type. Cut to eight bits, 256 would
// become 0, so the final 255 shows that the refused read wrote nothing.
TEST(Decimal, NarrowTypesStopAtTheirOwnLimit) {
  std::uint8_t small = 0;
  EXPECT_EQ(cli_parse::text::read_decimal("255", small), DecimalError::None);
  EXPECT_EQ(small, 255);
  EXPECT_EQ(cli_parse::text::read_decimal("256", small), DecimalError::TooLarge);
  EXPECT_EQ(small, 255);
}

}  // namespace
