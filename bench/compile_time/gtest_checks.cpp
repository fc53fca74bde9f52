// A test file for GoogleTest: 20 tests of 10 checks each, every other check a fatal ASSERT_* and
// the rest a non-fatal EXPECT_*. Compiled to compare compile times (bench/README.md);
// harness_checks.cpp, doctest_checks.cpp and catch2_checks.cpp hold the same tests.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The code under test, the same in every file.
std::vector<std::string> words(std::string_view text) {
  // A change to these three functions belongs in the sibling files too, or the compile times would
  // no longer be measured on the same code.
  std::vector<std::string> out;
  std::size_t at = 0;
  // Text with no characters skips the loop and returns no words. A trailing space is harmless as
  // well: at then lands exactly on size() and the loop ends.
  while (at < text.size()) {
    // Without min the last word would end at npos, since no space follows it. Both arguments are
    // size_t, as std::min needs two of one type. In "w10 x10 y10" the ends come out as 3, 7 and
    // 11.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    // Only a non-empty stretch is kept, so two spaces in a row do not yield an empty word.
    // emplace_back can build the string from the view directly; push_back could not, because that
    // string constructor is explicit.
    if (end > at) out.emplace_back(text.substr(at, end - at));
    // Moves to the character after the space. For "w10 x10 y10" at goes 0, 4, 8 and then 12, one
    // past the size of 11, which ends the loop.
    at = end + 1;
  }
  return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Testing for the first part, not the last, means no separator is written ahead of the text or
    // after it: three parts get two separators, and an empty list gets none.
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

int digit_sum(int n) {
  int sum = 0;
  // n % 10 is the lowest digit and n /= 10 drops it: 1212 adds 2, 1, 2 and 1 for 6. The n > 0
  // condition makes the result 0 for zero and for negative numbers.
  for (; n > 0; n /= 10) sum += n % 10;
  return sum;
}

// TEST joins both names into the name of a class, so a second test with the same pair in this file
// would not compile. The tests that follow repeat these ten checks, test i with the suffix i on
// its words and i + 1 as its number.
TEST(Checks, Checks00) {
  // A failed ASSERT_* returns from the test body, which keeps front() and back() below from
  // running on an empty vector. The literal is unsigned because the comparison happens inside a
  // template, where a plain 3 would be an int compared with a size_t.
  ASSERT_EQ(words("w0 x0 y0").size(), 3u);
  // The commas here sit inside the parentheses of join, so the preprocessor still sees two macro
  // arguments.
  EXPECT_EQ(join(words("w0 x0 y0"), ","), "w0,x0,y0");
  // 11 is this test's number, 1, written twice, which doubles its digit sum: 1 + 1 = 2.
  ASSERT_EQ(digit_sum(11), 2);
  EXPECT_LT(digit_sum(1), 100);
  ASSERT_TRUE(words("").empty());
  // The first word is w0; finding x0 here would mean the words had lost their order or the first
  // one was dropped.
  EXPECT_NE(words("w0 x0 y0").front(), "x0");
  // The comparison is one of text, and it holds by equality, since the last word is y0.
  ASSERT_GE(words("w0 x0 y0").back(), "y0");
  // {} stands for an empty vector of parts. As the size is unsigned, 0 is the one value that
  // passes.
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(1) + 1, 1);
  // EXPECT_EQ takes exactly two arguments, and braces do not shield commas from the preprocessor;
  // without the outer parentheses the vector would be split into several arguments.
  EXPECT_EQ(words("w0 x0 y0"), (std::vector<std::string>{"w0", "x0", "y0"}));
}

TEST(Checks, Checks01) {
  ASSERT_EQ(words("w1 x1 y1").size(), 3u);
  EXPECT_EQ(join(words("w1 x1 y1"), ","), "w1,x1,y1");
  ASSERT_EQ(digit_sum(22), 4);
  EXPECT_LT(digit_sum(2), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w1 x1 y1").front(), "x1");
  ASSERT_GE(words("w1 x1 y1").back(), "y1");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(2) + 2, 2);
  EXPECT_EQ(words("w1 x1 y1"), (std::vector<std::string>{"w1", "x1", "y1"}));
}

TEST(Checks, Checks02) {
  ASSERT_EQ(words("w2 x2 y2").size(), 3u);
  EXPECT_EQ(join(words("w2 x2 y2"), ","), "w2,x2,y2");
  ASSERT_EQ(digit_sum(33), 6);
  EXPECT_LT(digit_sum(3), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w2 x2 y2").front(), "x2");
  ASSERT_GE(words("w2 x2 y2").back(), "y2");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(3) + 3, 3);
  EXPECT_EQ(words("w2 x2 y2"), (std::vector<std::string>{"w2", "x2", "y2"}));
}

TEST(Checks, Checks03) {
  ASSERT_EQ(words("w3 x3 y3").size(), 3u);
  EXPECT_EQ(join(words("w3 x3 y3"), ","), "w3,x3,y3");
  ASSERT_EQ(digit_sum(44), 8);
  EXPECT_LT(digit_sum(4), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w3 x3 y3").front(), "x3");
  ASSERT_GE(words("w3 x3 y3").back(), "y3");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(4) + 4, 4);
  EXPECT_EQ(words("w3 x3 y3"), (std::vector<std::string>{"w3", "x3", "y3"}));
}

TEST(Checks, Checks04) {
  ASSERT_EQ(words("w4 x4 y4").size(), 3u);
  EXPECT_EQ(join(words("w4 x4 y4"), ","), "w4,x4,y4");
  // The sum is taken once and not reduced to a single digit, so 55 gives 10 and not 1.
  ASSERT_EQ(digit_sum(55), 10);
  EXPECT_LT(digit_sum(5), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w4 x4 y4").front(), "x4");
  ASSERT_GE(words("w4 x4 y4").back(), "y4");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(5) + 5, 5);
  EXPECT_EQ(words("w4 x4 y4"), (std::vector<std::string>{"w4", "x4", "y4"}));
}

TEST(Checks, Checks05) {
  ASSERT_EQ(words("w5 x5 y5").size(), 3u);
  EXPECT_EQ(join(words("w5 x5 y5"), ","), "w5,x5,y5");
  ASSERT_EQ(digit_sum(66), 12);
  EXPECT_LT(digit_sum(6), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w5 x5 y5").front(), "x5");
  ASSERT_GE(words("w5 x5 y5").back(), "y5");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(6) + 6, 6);
  EXPECT_EQ(words("w5 x5 y5"), (std::vector<std::string>{"w5", "x5", "y5"}));
}

TEST(Checks, Checks06) {
  ASSERT_EQ(words("w6 x6 y6").size(), 3u);
  EXPECT_EQ(join(words("w6 x6 y6"), ","), "w6,x6,y6");
  ASSERT_EQ(digit_sum(77), 14);
  EXPECT_LT(digit_sum(7), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w6 x6 y6").front(), "x6");
  ASSERT_GE(words("w6 x6 y6").back(), "y6");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(7) + 7, 7);
  EXPECT_EQ(words("w6 x6 y6"), (std::vector<std::string>{"w6", "x6", "y6"}));
}

TEST(Checks, Checks07) {
  ASSERT_EQ(words("w7 x7 y7").size(), 3u);
  EXPECT_EQ(join(words("w7 x7 y7"), ","), "w7,x7,y7");
  ASSERT_EQ(digit_sum(88), 16);
  EXPECT_LT(digit_sum(8), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w7 x7 y7").front(), "x7");
  ASSERT_GE(words("w7 x7 y7").back(), "y7");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(8) + 8, 8);
  EXPECT_EQ(words("w7 x7 y7"), (std::vector<std::string>{"w7", "x7", "y7"}));
}

TEST(Checks, Checks08) {
  ASSERT_EQ(words("w8 x8 y8").size(), 3u);
  EXPECT_EQ(join(words("w8 x8 y8"), ","), "w8,x8,y8");
  // 9 + 9 = 18, the largest sum among the tests whose number has a single digit.
  ASSERT_EQ(digit_sum(99), 18);
  EXPECT_LT(digit_sum(9), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w8 x8 y8").front(), "x8");
  ASSERT_GE(words("w8 x8 y8").back(), "y8");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(9) + 9, 9);
  EXPECT_EQ(words("w8 x8 y8"), (std::vector<std::string>{"w8", "x8", "y8"}));
}

TEST(Checks, Checks09) {
  ASSERT_EQ(words("w9 x9 y9").size(), 3u);
  EXPECT_EQ(join(words("w9 x9 y9"), ","), "w9,x9,y9");
  // The first test whose number has two digits, so the argument grows to four. The zeros in 1010
  // count for nothing, yet the loop goes on through them because n stays above zero: 1010, 101,
  // 10, 1.
  ASSERT_EQ(digit_sum(1010), 2);
  EXPECT_LT(digit_sum(10), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w9 x9 y9").front(), "x9");
  ASSERT_GE(words("w9 x9 y9").back(), "y9");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(10) + 10, 10);
  EXPECT_EQ(words("w9 x9 y9"), (std::vector<std::string>{"w9", "x9", "y9"}));
}

TEST(Checks, Checks10) {
  ASSERT_EQ(words("w10 x10 y10").size(), 3u);
  EXPECT_EQ(join(words("w10 x10 y10"), ","), "w10,x10,y10");
  ASSERT_EQ(digit_sum(1111), 4);
  EXPECT_LT(digit_sum(11), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w10 x10 y10").front(), "x10");
  // "y10" is less than "y9" as text, so a copied check must take over its own test's suffix and
  // not keep an earlier one.
  ASSERT_GE(words("w10 x10 y10").back(), "y10");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(11) + 11, 11);
  EXPECT_EQ(words("w10 x10 y10"), (std::vector<std::string>{"w10", "x10", "y10"}));
}

TEST(Checks, Checks11) {
  ASSERT_EQ(words("w11 x11 y11").size(), 3u);
  EXPECT_EQ(join(words("w11 x11 y11"), ","), "w11,x11,y11");
  ASSERT_EQ(digit_sum(1212), 6);
  EXPECT_LT(digit_sum(12), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w11 x11 y11").front(), "x11");
  ASSERT_GE(words("w11 x11 y11").back(), "y11");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(12) + 12, 12);
  EXPECT_EQ(words("w11 x11 y11"), (std::vector<std::string>{"w11", "x11", "y11"}));
}

TEST(Checks, Checks12) {
  ASSERT_EQ(words("w12 x12 y12").size(), 3u);
  EXPECT_EQ(join(words("w12 x12 y12"), ","), "w12,x12,y12");
  ASSERT_EQ(digit_sum(1313), 8);
  EXPECT_LT(digit_sum(13), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w12 x12 y12").front(), "x12");
  ASSERT_GE(words("w12 x12 y12").back(), "y12");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(13) + 13, 13);
  EXPECT_EQ(words("w12 x12 y12"), (std::vector<std::string>{"w12", "x12", "y12"}));
}

TEST(Checks, Checks13) {
  ASSERT_EQ(words("w13 x13 y13").size(), 3u);
  EXPECT_EQ(join(words("w13 x13 y13"), ","), "w13,x13,y13");
  // 4 + 1 + 4 + 1 = 10, twice the 5 of digit_sum(14).
  ASSERT_EQ(digit_sum(1414), 10);
  EXPECT_LT(digit_sum(14), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w13 x13 y13").front(), "x13");
  ASSERT_GE(words("w13 x13 y13").back(), "y13");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(14) + 14, 14);
  EXPECT_EQ(words("w13 x13 y13"), (std::vector<std::string>{"w13", "x13", "y13"}));
}

TEST(Checks, Checks14) {
  ASSERT_EQ(words("w14 x14 y14").size(), 3u);
  EXPECT_EQ(join(words("w14 x14 y14"), ","), "w14,x14,y14");
  ASSERT_EQ(digit_sum(1515), 12);
  EXPECT_LT(digit_sum(15), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w14 x14 y14").front(), "x14");
  ASSERT_GE(words("w14 x14 y14").back(), "y14");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(15) + 15, 15);
  EXPECT_EQ(words("w14 x14 y14"), (std::vector<std::string>{"w14", "x14", "y14"}));
}

TEST(Checks, Checks15) {
  ASSERT_EQ(words("w15 x15 y15").size(), 3u);
  EXPECT_EQ(join(words("w15 x15 y15"), ","), "w15,x15,y15");
  ASSERT_EQ(digit_sum(1616), 14);
  EXPECT_LT(digit_sum(16), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w15 x15 y15").front(), "x15");
  ASSERT_GE(words("w15 x15 y15").back(), "y15");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(16) + 16, 16);
  EXPECT_EQ(words("w15 x15 y15"), (std::vector<std::string>{"w15", "x15", "y15"}));
}

TEST(Checks, Checks16) {
  ASSERT_EQ(words("w16 x16 y16").size(), 3u);
  EXPECT_EQ(join(words("w16 x16 y16"), ","), "w16,x16,y16");
  ASSERT_EQ(digit_sum(1717), 16);
  EXPECT_LT(digit_sum(17), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w16 x16 y16").front(), "x16");
  ASSERT_GE(words("w16 x16 y16").back(), "y16");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(17) + 17, 17);
  EXPECT_EQ(words("w16 x16 y16"), (std::vector<std::string>{"w16", "x16", "y16"}));
}

TEST(Checks, Checks17) {
  ASSERT_EQ(words("w17 x17 y17").size(), 3u);
  EXPECT_EQ(join(words("w17 x17 y17"), ","), "w17,x17,y17");
  ASSERT_EQ(digit_sum(1818), 18);
  EXPECT_LT(digit_sum(18), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w17 x17 y17").front(), "x17");
  ASSERT_GE(words("w17 x17 y17").back(), "y17");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(18) + 18, 18);
  EXPECT_EQ(words("w17 x17 y17"), (std::vector<std::string>{"w17", "x17", "y17"}));
}

TEST(Checks, Checks18) {
  ASSERT_EQ(words("w18 x18 y18").size(), 3u);
  EXPECT_EQ(join(words("w18 x18 y18"), ","), "w18,x18,y18");
  // 9 + 1 + 9 + 1 = 20, the highest sum expected in this file.
  ASSERT_EQ(digit_sum(1919), 20);
  EXPECT_LT(digit_sum(19), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w18 x18 y18").front(), "x18");
  ASSERT_GE(words("w18 x18 y18").back(), "y18");
  EXPECT_LE(join({}, "-").size(), 0u);
  ASSERT_GT(digit_sum(19) + 19, 19);
  EXPECT_EQ(words("w18 x18 y18"), (std::vector<std::string>{"w18", "x18", "y18"}));
}

TEST(Checks, Checks19) {
  ASSERT_EQ(words("w19 x19 y19").size(), 3u);
  EXPECT_EQ(join(words("w19 x19 y19"), ","), "w19,x19,y19");
  // 0 + 2 + 0 + 2 = 4: the sum drops from the previous test's 20 because the tens digit moved on
  // and the units went back to zero.
  ASSERT_EQ(digit_sum(2020), 4);
  EXPECT_LT(digit_sum(20), 100);
  ASSERT_TRUE(words("").empty());
  EXPECT_NE(words("w19 x19 y19").front(), "x19");
  ASSERT_GE(words("w19 x19 y19").back(), "y19");
  EXPECT_LE(join({}, "-").size(), 0u);
  // Compares 2 + 20 = 22 with 20, so it fails only if the digit sum is zero or less.
  ASSERT_GT(digit_sum(20) + 20, 20);
  EXPECT_EQ(words("w19 x19 y19"), (std::vector<std::string>{"w19", "x19", "y19"}));
}

}  // namespace
