// The shapes of shapes.hpp as doctest tests; its main is a file of its own.
#include <doctest/doctest.h>

#include "shapes.hpp"

#define PER_TEST(n) \
  TEST_CASE(#n) {   \
    PER_TEST_BODY;  \
  }
PER_TEST_ALL
