// A unit test program in which one test passes and one skips itself, for
// the tests of what unit_main.cpp makes of a skip.

#include <gtest/gtest.h>

TEST(SkipFixture, Passes) {
  EXPECT_EQ(1 + 1, 2);
}

TEST(SkipFixture, SkipsItself) {
  GTEST_SKIP() << "needs what this machine lacks";
}
