// A test file for Catch2: 20 tests of 10 checks each, every other check a fatal REQUIRE and the
// rest a non-fatal CHECK. Compiled to compare compile times (bench/README.md); harness_checks.cpp
// holds the same tests, and the framework's main is a file of its own, as its users build it.

#include <catch2/catch.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The code under test, the same in every file.
std::vector<std::string> words(std::string_view text) {
  // Splits on the space character alone, so tabs and line ends stay inside words. Each word is
  // copied into a string of its own, and the result does not depend on the caller's text staying
  // alive.
  std::vector<std::string> out;
  std::size_t at = 0;
  // Empty text never enters the loop and gives an empty vector. For "w0 x0 y0", at takes the
  // values 0, 3 and 6, and 9 ends the loop.
  while (at < text.size()) {
    // find gives npos, the largest size_t, once no space is left; min turns that into the end of
    // the text, so the last word needs no case of its own. For "w0 x0 y0" the ends are 2, 5 and 8.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    // end equals at when a space stands at the start or right after another one; skipping that
    // case keeps empty words out of the result.
    if (end > at) out.emplace_back(text.substr(at, end - at));
    // Steps over the space. After a last word that runs to the end this is size + 1, and the loop
    // condition stops there before substr could be given a start past the end, for which it
    // throws.
    at = end + 1;
  }
  return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The separator goes before every part but the first, so none trails, a single part comes back
    // unchanged, and no parts give an empty string.
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

int digit_sum(int n) {
  int sum = 0;
  // Takes digits from the lowest up: 1919 gives 9 + 1 + 9 + 1 = 20. Zero and negative numbers
  // never enter the loop and give 0.
  for (; n > 0; n /= 10) sum += n % 10;
  return sum;
}

// The pattern that the later tests repeat with other values: test i puts the suffix i on its words
// and uses i + 1 as its number. Catch2 wants each test case name used once, so a copied test needs
// a new one.
TEST_CASE("checks_00") {
  // A failed REQUIRE leaves the test case by an exception, so the calls of front() and back()
  // further down are not reached with an empty vector, where they would be undefined.
  REQUIRE(words("w0 x0 y0").size() == 3);
  CHECK(join(words("w0 x0 y0"), ",") == "w0,x0,y0");
  // The argument is the test's number written twice, so the expected sum is twice that number's
  // own digit sum: here 2 * 1.
  REQUIRE(digit_sum(11) == 2);
  CHECK(digit_sum(1) < 100);
  REQUIRE(words("").empty());
  // Holds because the words keep their order in the text: the first one is w0.
  CHECK(words("w0 x0 y0").front() != "x0");
  // Strings compare character by character; the last word is y0 itself, so the check holds by
  // equality.
  REQUIRE(words("w0 x0 y0").back() >= "y0");
  // The braces become an empty vector of parts. A size is unsigned, so <= 0u holds for 0 alone.
  CHECK(join({}, "-").size() <= 0u);
  // The + binds tighter than the operators Catch2 uses to take a check apart, so a failure would
  // report the finished sum, here 2, against 1.
  REQUIRE(digit_sum(1) + 1 > 1);
  // Catch2's macros are variadic, so the commas between these braces need no extra parentheses
  // around the vector.
  CHECK(words("w0 x0 y0") == std::vector<std::string>{"w0", "x0", "y0"});
}

TEST_CASE("checks_01") {
  REQUIRE(words("w1 x1 y1").size() == 3);
  CHECK(join(words("w1 x1 y1"), ",") == "w1,x1,y1");
  REQUIRE(digit_sum(22) == 4);
  CHECK(digit_sum(2) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w1 x1 y1").front() != "x1");
  REQUIRE(words("w1 x1 y1").back() >= "y1");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(2) + 2 > 2);
  CHECK(words("w1 x1 y1") == std::vector<std::string>{"w1", "x1", "y1"});
}

TEST_CASE("checks_02") {
  REQUIRE(words("w2 x2 y2").size() == 3);
  CHECK(join(words("w2 x2 y2"), ",") == "w2,x2,y2");
  REQUIRE(digit_sum(33) == 6);
  CHECK(digit_sum(3) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w2 x2 y2").front() != "x2");
  REQUIRE(words("w2 x2 y2").back() >= "y2");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(3) + 3 > 3);
  CHECK(words("w2 x2 y2") == std::vector<std::string>{"w2", "x2", "y2"});
}

TEST_CASE("checks_03") {
  REQUIRE(words("w3 x3 y3").size() == 3);
  CHECK(join(words("w3 x3 y3"), ",") == "w3,x3,y3");
  REQUIRE(digit_sum(44) == 8);
  CHECK(digit_sum(4) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w3 x3 y3").front() != "x3");
  REQUIRE(words("w3 x3 y3").back() >= "y3");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(4) + 4 > 4);
  CHECK(words("w3 x3 y3") == std::vector<std::string>{"w3", "x3", "y3"});
}

TEST_CASE("checks_04") {
  REQUIRE(words("w4 x4 y4").size() == 3);
  CHECK(join(words("w4 x4 y4"), ",") == "w4,x4,y4");
  // 5 + 5 = 10: the sum is left with two digits and is not summed again down to 1.
  REQUIRE(digit_sum(55) == 10);
  CHECK(digit_sum(5) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w4 x4 y4").front() != "x4");
  REQUIRE(words("w4 x4 y4").back() >= "y4");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(5) + 5 > 5);
  CHECK(words("w4 x4 y4") == std::vector<std::string>{"w4", "x4", "y4"});
}

TEST_CASE("checks_05") {
  REQUIRE(words("w5 x5 y5").size() == 3);
  CHECK(join(words("w5 x5 y5"), ",") == "w5,x5,y5");
  REQUIRE(digit_sum(66) == 12);
  CHECK(digit_sum(6) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w5 x5 y5").front() != "x5");
  REQUIRE(words("w5 x5 y5").back() >= "y5");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(6) + 6 > 6);
  CHECK(words("w5 x5 y5") == std::vector<std::string>{"w5", "x5", "y5"});
}

TEST_CASE("checks_06") {
  REQUIRE(words("w6 x6 y6").size() == 3);
  CHECK(join(words("w6 x6 y6"), ",") == "w6,x6,y6");
  REQUIRE(digit_sum(77) == 14);
  CHECK(digit_sum(7) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w6 x6 y6").front() != "x6");
  REQUIRE(words("w6 x6 y6").back() >= "y6");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(7) + 7 > 7);
  CHECK(words("w6 x6 y6") == std::vector<std::string>{"w6", "x6", "y6"});
}

TEST_CASE("checks_07") {
  REQUIRE(words("w7 x7 y7").size() == 3);
  CHECK(join(words("w7 x7 y7"), ",") == "w7,x7,y7");
  REQUIRE(digit_sum(88) == 16);
  CHECK(digit_sum(8) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w7 x7 y7").front() != "x7");
  REQUIRE(words("w7 x7 y7").back() >= "y7");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(8) + 8 > 8);
  CHECK(words("w7 x7 y7") == std::vector<std::string>{"w7", "x7", "y7"});
}

TEST_CASE("checks_08") {
  REQUIRE(words("w8 x8 y8").size() == 3);
  CHECK(join(words("w8 x8 y8"), ",") == "w8,x8,y8");
  REQUIRE(digit_sum(99) == 18);
  CHECK(digit_sum(9) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w8 x8 y8").front() != "x8");
  REQUIRE(words("w8 x8 y8").back() >= "y8");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(9) + 9 > 9);
  CHECK(words("w8 x8 y8") == std::vector<std::string>{"w8", "x8", "y8"});
}

TEST_CASE("checks_09") {
  REQUIRE(words("w9 x9 y9").size() == 3);
  CHECK(join(words("w9 x9 y9"), ",") == "w9,x9,y9");
  // From here on the test's number has two digits, so written twice it has four: 0 + 1 + 0 + 1 =
  // 2. A zero digit adds nothing but does not end the loop, since n is still 101 after the first
  // step.
  REQUIRE(digit_sum(1010) == 2);
  CHECK(digit_sum(10) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w9 x9 y9").front() != "x9");
  REQUIRE(words("w9 x9 y9").back() >= "y9");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(10) + 10 > 10);
  CHECK(words("w9 x9 y9") == std::vector<std::string>{"w9", "x9", "y9"});
}

TEST_CASE("checks_10") {
  // The suffix now has two digits, so the splits move: the words start at 0, 4 and 8 and end at 3,
  // 7 and 11.
  REQUIRE(words("w10 x10 y10").size() == 3);
  CHECK(join(words("w10 x10 y10"), ",") == "w10,x10,y10");
  REQUIRE(digit_sum(1111) == 4);
  CHECK(digit_sum(11) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w10 x10 y10").front() != "x10");
  // Compared as text, "y10" sorts before "y9", so the expected word has to carry this test's own
  // suffix.
  REQUIRE(words("w10 x10 y10").back() >= "y10");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(11) + 11 > 11);
  CHECK(words("w10 x10 y10") == std::vector<std::string>{"w10", "x10", "y10"});
}

TEST_CASE("checks_11") {
  REQUIRE(words("w11 x11 y11").size() == 3);
  CHECK(join(words("w11 x11 y11"), ",") == "w11,x11,y11");
  REQUIRE(digit_sum(1212) == 6);
  CHECK(digit_sum(12) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w11 x11 y11").front() != "x11");
  REQUIRE(words("w11 x11 y11").back() >= "y11");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(12) + 12 > 12);
  CHECK(words("w11 x11 y11") == std::vector<std::string>{"w11", "x11", "y11"});
}

TEST_CASE("checks_12") {
  REQUIRE(words("w12 x12 y12").size() == 3);
  CHECK(join(words("w12 x12 y12"), ",") == "w12,x12,y12");
  REQUIRE(digit_sum(1313) == 8);
  CHECK(digit_sum(13) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w12 x12 y12").front() != "x12");
  REQUIRE(words("w12 x12 y12").back() >= "y12");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(13) + 13 > 13);
  CHECK(words("w12 x12 y12") == std::vector<std::string>{"w12", "x12", "y12"});
}

TEST_CASE("checks_13") {
  REQUIRE(words("w13 x13 y13").size() == 3);
  CHECK(join(words("w13 x13 y13"), ",") == "w13,x13,y13");
  REQUIRE(digit_sum(1414) == 10);
  CHECK(digit_sum(14) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w13 x13 y13").front() != "x13");
  REQUIRE(words("w13 x13 y13").back() >= "y13");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(14) + 14 > 14);
  CHECK(words("w13 x13 y13") == std::vector<std::string>{"w13", "x13", "y13"});
}

TEST_CASE("checks_14") {
  REQUIRE(words("w14 x14 y14").size() == 3);
  CHECK(join(words("w14 x14 y14"), ",") == "w14,x14,y14");
  REQUIRE(digit_sum(1515) == 12);
  CHECK(digit_sum(15) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w14 x14 y14").front() != "x14");
  REQUIRE(words("w14 x14 y14").back() >= "y14");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(15) + 15 > 15);
  CHECK(words("w14 x14 y14") == std::vector<std::string>{"w14", "x14", "y14"});
}

TEST_CASE("checks_15") {
  REQUIRE(words("w15 x15 y15").size() == 3);
  CHECK(join(words("w15 x15 y15"), ",") == "w15,x15,y15");
  // 6 + 1 + 6 + 1 = 14, twice the 7 that digit_sum(16) gives.
  REQUIRE(digit_sum(1616) == 14);
  CHECK(digit_sum(16) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w15 x15 y15").front() != "x15");
  REQUIRE(words("w15 x15 y15").back() >= "y15");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(16) + 16 > 16);
  CHECK(words("w15 x15 y15") == std::vector<std::string>{"w15", "x15", "y15"});
}

TEST_CASE("checks_16") {
  REQUIRE(words("w16 x16 y16").size() == 3);
  CHECK(join(words("w16 x16 y16"), ",") == "w16,x16,y16");
  REQUIRE(digit_sum(1717) == 16);
  CHECK(digit_sum(17) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w16 x16 y16").front() != "x16");
  REQUIRE(words("w16 x16 y16").back() >= "y16");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(17) + 17 > 17);
  CHECK(words("w16 x16 y16") == std::vector<std::string>{"w16", "x16", "y16"});
}

TEST_CASE("checks_17") {
  REQUIRE(words("w17 x17 y17").size() == 3);
  CHECK(join(words("w17 x17 y17"), ",") == "w17,x17,y17");
  REQUIRE(digit_sum(1818) == 18);
  CHECK(digit_sum(18) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w17 x17 y17").front() != "x17");
  REQUIRE(words("w17 x17 y17").back() >= "y17");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(18) + 18 > 18);
  CHECK(words("w17 x17 y17") == std::vector<std::string>{"w17", "x17", "y17"});
}

TEST_CASE("checks_18") {
  REQUIRE(words("w18 x18 y18").size() == 3);
  CHECK(join(words("w18 x18 y18"), ",") == "w18,x18,y18");
  // 9 + 1 + 9 + 1 = 20, the largest sum expected in these tests; the bound of 100 in the next
  // check is far above it.
  REQUIRE(digit_sum(1919) == 20);
  CHECK(digit_sum(19) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w18 x18 y18").front() != "x18");
  REQUIRE(words("w18 x18 y18").back() >= "y18");
  CHECK(join({}, "-").size() <= 0u);
  REQUIRE(digit_sum(19) + 19 > 19);
  CHECK(words("w18 x18 y18") == std::vector<std::string>{"w18", "x18", "y18"});
}

TEST_CASE("checks_19") {
  REQUIRE(words("w19 x19 y19").size() == 3);
  CHECK(join(words("w19 x19 y19"), ",") == "w19,x19,y19");
  REQUIRE(digit_sum(2020) == 4);
  CHECK(digit_sum(20) < 100);
  REQUIRE(words("").empty());
  CHECK(words("w19 x19 y19").front() != "x19");
  REQUIRE(words("w19 x19 y19").back() >= "y19");
  CHECK(join({}, "-").size() <= 0u);
  // digit_sum(20) is 2, so this compares 22 with 20; the check holds whenever the digit sum is
  // above zero.
  REQUIRE(digit_sum(20) + 20 > 20);
  CHECK(words("w19 x19 y19") == std::vector<std::string>{"w19", "x19", "y19"});
}

}  // namespace
