// The shapes of shapes.hpp as GoogleTest tests, with its own gtest_main.
#include <gtest/gtest.h>

#include "shapes.hpp"

#define PER_TEST(n)  \
  TEST(PerTest, n) { \
    PER_TEST_BODY;   \
  }
PER_TEST_ALL
