// The shapes of shapes.hpp as Catch2 tests; its main is a file of its own.
#include <catch2/catch.hpp>

#include "shapes.hpp"

#define PER_TEST(n) \
  TEST_CASE(#n) {   \
    PER_TEST_BODY;  \
  }
PER_TEST_ALL
