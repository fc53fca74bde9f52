// A test file for the harness, as its users write one (one include, the ready main of
// cli_parse::harness_main): 20 tests of 10 checks each, every other check a fatal HARNESS_CHECK
// and the rest a non-fatal HARNESS_EXPECT. Compiled to compare compile times (bench/README.md);
// gtest_checks.cpp, doctest_checks.cpp and catch2_checks.cpp hold the same tests.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/harness.hpp"

namespace {

// The code under test, the same in every file.
std::vector<std::string> words(std::string_view text) {
  // Each piece is stored as its own copy, so the result stays valid after the viewed text is gone.
  // Text without a word, such as "" or "   ", leaves it empty.
  std::vector<std::string> out;
  std::size_t at = 0;
  // For "w0 x0 y0", which has 8 characters, the words are cut from 0 to 2, 3 to 5 and 6 to 8; then
  // at is 9 and the loop ends.
  while (at < text.size()) {
    // After the last space find returns npos, the largest size_t, and min turns that into the
    // text's length. Without it, npos + 1 below would wrap to 0 and the loop would start again
    // from the beginning.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    // A leading space, or a second one in a row, gives end == at and adds nothing, so "a  b"
    // yields two words and no empty one between them. emplace_back is needed because a string_view
    // converts to std::string only explicitly.
    if (end > at) out.emplace_back(text.substr(at, end - at));
    // Steps over the space just found. After the last word this is one past the length, which is
    // why the loop tests with < and not with !=.
    at = end + 1;
  }
  return out;
}

// Puts the separator between neighbours only, so one part comes back unchanged and an empty list
// gives an empty string. Joining what words() returns with " " gives the text back with its extra
// spaces dropped.
std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Writing the separator before every part but the first avoids having to cut one off the end.
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

// Adds the decimal digits from the last to the first: 1919 gives 9 + 1 + 9 + 1 = 20. Zero and
// negative numbers skip the loop and give 0.
int digit_sum(int n) {
  int sum = 0;
  for (; n > 0; n /= 10) sum += n % 10;
  return sum;
}

// The ten checks use all six comparison operators and one bare bool, over sizes, strings, ints and
// vectors, so the compiler meets the macros with varied operand types. The later cases repeat the
// pattern with other numbers: case i uses the words wi, xi and yi, and n = i + 1 for digit_sum. A
// change to the pattern belongs in every case, and in the sister files too, or the timings no
// longer compare like with like.
HARNESS_CASE(Checks, checks_00) {
  // Comes first and is fatal, so the front() and back() calls further down are not reached with an
  // empty vector, on which they would be undefined.
  HARNESS_CHECK(words("w0 x0 y0").size() == 3);
  HARNESS_EXPECT(join(words("w0 x0 y0"), ",") == "w0,x0,y0");
  // The argument is n written twice, here 1 and 1, so the expected sum is twice the digit sum of
  // n.
  HARNESS_CHECK(digit_sum(11) == 2);
  // Holds for any 32-bit int: the largest digit sum there is 82, from 1999999999.
  HARNESS_EXPECT(digit_sum(1) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w0 x0 y0").front() != "x0");
  // back() is exactly "y0", so >= holds through equality.
  HARNESS_CHECK(words("w0 x0 y0").back() >= "y0");
  // The braces make an empty vector, so the loop in join does not run and the size is 0. The u
  // suffix keeps both sides of the comparison unsigned.
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(1) + 1 > 1);
  // Braces do not shield commas from the preprocessor, so the macro receives this expression as
  // three arguments and has to be variadic to accept it.
  HARNESS_EXPECT(words("w0 x0 y0") == std::vector<std::string>{"w0", "x0", "y0"});
}

HARNESS_CASE(Checks, checks_01) {
  HARNESS_CHECK(words("w1 x1 y1").size() == 3);
  HARNESS_EXPECT(join(words("w1 x1 y1"), ",") == "w1,x1,y1");
  HARNESS_CHECK(digit_sum(22) == 4);
  HARNESS_EXPECT(digit_sum(2) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w1 x1 y1").front() != "x1");
  HARNESS_CHECK(words("w1 x1 y1").back() >= "y1");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(2) + 2 > 2);
  HARNESS_EXPECT(words("w1 x1 y1") == std::vector<std::string>{"w1", "x1", "y1"});
}

HARNESS_CASE(Checks, checks_02) {
  HARNESS_CHECK(words("w2 x2 y2").size() == 3);
  HARNESS_EXPECT(join(words("w2 x2 y2"), ",") == "w2,x2,y2");
  HARNESS_CHECK(digit_sum(33) == 6);
  HARNESS_EXPECT(digit_sum(3) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w2 x2 y2").front() != "x2");
  HARNESS_CHECK(words("w2 x2 y2").back() >= "y2");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(3) + 3 > 3);
  HARNESS_EXPECT(words("w2 x2 y2") == std::vector<std::string>{"w2", "x2", "y2"});
}

HARNESS_CASE(Checks, checks_03) {
  HARNESS_CHECK(words("w3 x3 y3").size() == 3);
  HARNESS_EXPECT(join(words("w3 x3 y3"), ",") == "w3,x3,y3");
  HARNESS_CHECK(digit_sum(44) == 8);
  HARNESS_EXPECT(digit_sum(4) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w3 x3 y3").front() != "x3");
  HARNESS_CHECK(words("w3 x3 y3").back() >= "y3");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(4) + 4 > 4);
  HARNESS_EXPECT(words("w3 x3 y3") == std::vector<std::string>{"w3", "x3", "y3"});
}

HARNESS_CASE(Checks, checks_04) {
  HARNESS_CHECK(words("w4 x4 y4").size() == 3);
  HARNESS_EXPECT(join(words("w4 x4 y4"), ",") == "w4,x4,y4");
  // The first sum with two digits: 5 + 5 = 10.
  HARNESS_CHECK(digit_sum(55) == 10);
  HARNESS_EXPECT(digit_sum(5) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w4 x4 y4").front() != "x4");
  HARNESS_CHECK(words("w4 x4 y4").back() >= "y4");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(5) + 5 > 5);
  HARNESS_EXPECT(words("w4 x4 y4") == std::vector<std::string>{"w4", "x4", "y4"});
}

HARNESS_CASE(Checks, checks_05) {
  HARNESS_CHECK(words("w5 x5 y5").size() == 3);
  HARNESS_EXPECT(join(words("w5 x5 y5"), ",") == "w5,x5,y5");
  HARNESS_CHECK(digit_sum(66) == 12);
  HARNESS_EXPECT(digit_sum(6) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w5 x5 y5").front() != "x5");
  HARNESS_CHECK(words("w5 x5 y5").back() >= "y5");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(6) + 6 > 6);
  HARNESS_EXPECT(words("w5 x5 y5") == std::vector<std::string>{"w5", "x5", "y5"});
}

HARNESS_CASE(Checks, checks_06) {
  HARNESS_CHECK(words("w6 x6 y6").size() == 3);
  HARNESS_EXPECT(join(words("w6 x6 y6"), ",") == "w6,x6,y6");
  HARNESS_CHECK(digit_sum(77) == 14);
  HARNESS_EXPECT(digit_sum(7) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w6 x6 y6").front() != "x6");
  HARNESS_CHECK(words("w6 x6 y6").back() >= "y6");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(7) + 7 > 7);
  HARNESS_EXPECT(words("w6 x6 y6") == std::vector<std::string>{"w6", "x6", "y6"});
}

HARNESS_CASE(Checks, checks_07) {
  HARNESS_CHECK(words("w7 x7 y7").size() == 3);
  HARNESS_EXPECT(join(words("w7 x7 y7"), ",") == "w7,x7,y7");
  HARNESS_CHECK(digit_sum(88) == 16);
  HARNESS_EXPECT(digit_sum(8) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w7 x7 y7").front() != "x7");
  HARNESS_CHECK(words("w7 x7 y7").back() >= "y7");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(8) + 8 > 8);
  HARNESS_EXPECT(words("w7 x7 y7") == std::vector<std::string>{"w7", "x7", "y7"});
}

HARNESS_CASE(Checks, checks_08) {
  HARNESS_CHECK(words("w8 x8 y8").size() == 3);
  HARNESS_EXPECT(join(words("w8 x8 y8"), ",") == "w8,x8,y8");
  HARNESS_CHECK(digit_sum(99) == 18);
  HARNESS_EXPECT(digit_sum(9) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w8 x8 y8").front() != "x8");
  HARNESS_CHECK(words("w8 x8 y8").back() >= "y8");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(9) + 9 > 9);
  HARNESS_EXPECT(words("w8 x8 y8") == std::vector<std::string>{"w8", "x8", "y8"});
}

HARNESS_CASE(Checks, checks_09) {
  HARNESS_CHECK(words("w9 x9 y9").size() == 3);
  HARNESS_EXPECT(join(words("w9 x9 y9"), ",") == "w9,x9,y9");
  // From here n has two digits, so n written twice has four: 1010 gives 0 + 1 + 0 + 1 = 2, and the
  // zeros add nothing.
  HARNESS_CHECK(digit_sum(1010) == 2);
  HARNESS_EXPECT(digit_sum(10) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w9 x9 y9").front() != "x9");
  HARNESS_CHECK(words("w9 x9 y9").back() >= "y9");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  // digit_sum(10) is 1, so this compares 11 with 10. Any n above 0 passes, since its digit sum is
  // at least 1.
  HARNESS_CHECK(digit_sum(10) + 10 > 10);
  HARNESS_EXPECT(words("w9 x9 y9") == std::vector<std::string>{"w9", "x9", "y9"});
}

HARNESS_CASE(Checks, checks_10) {
  // The words now have three characters, and the cuts fall at 0 to 3, 4 to 7 and 8 to 11.
  HARNESS_CHECK(words("w10 x10 y10").size() == 3);
  HARNESS_EXPECT(join(words("w10 x10 y10"), ",") == "w10,x10,y10");
  HARNESS_CHECK(digit_sum(1111) == 4);
  HARNESS_EXPECT(digit_sum(11) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w10 x10 y10").front() != "x10");
  // Strings compare character by character, not as numbers: "y10" sorts before "y9". The check
  // passes because both sides are equal.
  HARNESS_CHECK(words("w10 x10 y10").back() >= "y10");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(11) + 11 > 11);
  HARNESS_EXPECT(words("w10 x10 y10") == std::vector<std::string>{"w10", "x10", "y10"});
}

HARNESS_CASE(Checks, checks_11) {
  HARNESS_CHECK(words("w11 x11 y11").size() == 3);
  HARNESS_EXPECT(join(words("w11 x11 y11"), ",") == "w11,x11,y11");
  HARNESS_CHECK(digit_sum(1212) == 6);
  HARNESS_EXPECT(digit_sum(12) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w11 x11 y11").front() != "x11");
  HARNESS_CHECK(words("w11 x11 y11").back() >= "y11");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(12) + 12 > 12);
  HARNESS_EXPECT(words("w11 x11 y11") == std::vector<std::string>{"w11", "x11", "y11"});
}

HARNESS_CASE(Checks, checks_12) {
  HARNESS_CHECK(words("w12 x12 y12").size() == 3);
  HARNESS_EXPECT(join(words("w12 x12 y12"), ",") == "w12,x12,y12");
  HARNESS_CHECK(digit_sum(1313) == 8);
  HARNESS_EXPECT(digit_sum(13) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w12 x12 y12").front() != "x12");
  HARNESS_CHECK(words("w12 x12 y12").back() >= "y12");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(13) + 13 > 13);
  HARNESS_EXPECT(words("w12 x12 y12") == std::vector<std::string>{"w12", "x12", "y12"});
}

HARNESS_CASE(Checks, checks_13) {
  HARNESS_CHECK(words("w13 x13 y13").size() == 3);
  HARNESS_EXPECT(join(words("w13 x13 y13"), ",") == "w13,x13,y13");
  HARNESS_CHECK(digit_sum(1414) == 10);
  HARNESS_EXPECT(digit_sum(14) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w13 x13 y13").front() != "x13");
  HARNESS_CHECK(words("w13 x13 y13").back() >= "y13");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(14) + 14 > 14);
  HARNESS_EXPECT(words("w13 x13 y13") == std::vector<std::string>{"w13", "x13", "y13"});
}

HARNESS_CASE(Checks, checks_14) {
  HARNESS_CHECK(words("w14 x14 y14").size() == 3);
  HARNESS_EXPECT(join(words("w14 x14 y14"), ",") == "w14,x14,y14");
  HARNESS_CHECK(digit_sum(1515) == 12);
  HARNESS_EXPECT(digit_sum(15) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w14 x14 y14").front() != "x14");
  HARNESS_CHECK(words("w14 x14 y14").back() >= "y14");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(15) + 15 > 15);
  HARNESS_EXPECT(words("w14 x14 y14") == std::vector<std::string>{"w14", "x14", "y14"});
}

HARNESS_CASE(Checks, checks_15) {
  HARNESS_CHECK(words("w15 x15 y15").size() == 3);
  HARNESS_EXPECT(join(words("w15 x15 y15"), ",") == "w15,x15,y15");
  HARNESS_CHECK(digit_sum(1616) == 14);
  HARNESS_EXPECT(digit_sum(16) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w15 x15 y15").front() != "x15");
  HARNESS_CHECK(words("w15 x15 y15").back() >= "y15");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(16) + 16 > 16);
  HARNESS_EXPECT(words("w15 x15 y15") == std::vector<std::string>{"w15", "x15", "y15"});
}

HARNESS_CASE(Checks, checks_16) {
  HARNESS_CHECK(words("w16 x16 y16").size() == 3);
  HARNESS_EXPECT(join(words("w16 x16 y16"), ",") == "w16,x16,y16");
  HARNESS_CHECK(digit_sum(1717) == 16);
  HARNESS_EXPECT(digit_sum(17) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w16 x16 y16").front() != "x16");
  HARNESS_CHECK(words("w16 x16 y16").back() >= "y16");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(17) + 17 > 17);
  HARNESS_EXPECT(words("w16 x16 y16") == std::vector<std::string>{"w16", "x16", "y16"});
}

HARNESS_CASE(Checks, checks_17) {
  HARNESS_CHECK(words("w17 x17 y17").size() == 3);
  HARNESS_EXPECT(join(words("w17 x17 y17"), ",") == "w17,x17,y17");
  HARNESS_CHECK(digit_sum(1818) == 18);
  HARNESS_EXPECT(digit_sum(18) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w17 x17 y17").front() != "x17");
  HARNESS_CHECK(words("w17 x17 y17").back() >= "y17");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(18) + 18 > 18);
  HARNESS_EXPECT(words("w17 x17 y17") == std::vector<std::string>{"w17", "x17", "y17"});
}

HARNESS_CASE(Checks, checks_18) {
  HARNESS_CHECK(words("w18 x18 y18").size() == 3);
  HARNESS_EXPECT(join(words("w18 x18 y18"), ",") == "w18,x18,y18");
  // The largest sum in these cases: 9 + 1 + 9 + 1 = 20.
  HARNESS_CHECK(digit_sum(1919) == 20);
  HARNESS_EXPECT(digit_sum(19) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w18 x18 y18").front() != "x18");
  HARNESS_CHECK(words("w18 x18 y18").back() >= "y18");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(19) + 19 > 19);
  HARNESS_EXPECT(words("w18 x18 y18") == std::vector<std::string>{"w18", "x18", "y18"});
}

HARNESS_CASE(Checks, checks_19) {
  HARNESS_CHECK(words("w19 x19 y19").size() == 3);
  HARNESS_EXPECT(join(words("w19 x19 y19"), ",") == "w19,x19,y19");
  // The sum falls back to 0 + 2 + 0 + 2 = 4, as it follows the digits and not the size of n.
  HARNESS_CHECK(digit_sum(2020) == 4);
  HARNESS_EXPECT(digit_sum(20) < 100);
  HARNESS_CHECK(words("").empty());
  HARNESS_EXPECT(words("w19 x19 y19").front() != "x19");
  HARNESS_CHECK(words("w19 x19 y19").back() >= "y19");
  HARNESS_EXPECT(join({}, "-").size() <= 0u);
  HARNESS_CHECK(digit_sum(20) + 20 > 20);
  HARNESS_EXPECT(words("w19 x19 y19") == std::vector<std::string>{"w19", "x19", "y19"});
}

}  // namespace
