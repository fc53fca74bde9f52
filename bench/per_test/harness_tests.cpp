// The shapes of shapes.hpp as declared tests of this harness, with its ready main.
#include "cli_parse/harness.hpp"
#include "shapes.hpp"

#define PER_TEST(n)          \
  HARNESS_CASE(PerTest, n) { \
    PER_TEST_BODY;           \
  }
PER_TEST_ALL
