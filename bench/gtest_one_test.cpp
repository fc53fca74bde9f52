// A GoogleTest program of one trivial test, built twice: with
// cli_parse::gtest_main (the harness runs it, supervised) and with
// GTest::gtest_main, so that what a run costs beside its tests, the fork of
// the supervised run included, is timed under both (bench/README.md).
#include <gtest/gtest.h>

namespace {

TEST(One, Passes) {
  EXPECT_EQ(1 + 1, 2);
}

}  // namespace
