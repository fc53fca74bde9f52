#pragma once
// The three shapes of test program timed beside GoogleTest, doctest and
// Catch2 (bench/README.md), written once for every framework: each file
// defines PER_TEST(n) as one test of its framework named after n, then
// expands PER_TEST_ALL. PER_TEST_SHAPE picks the shape:
//   1  10,000 trivial tests (the cost of a test itself)
//   2  one trivial test (the cost of a program's start-up)
//   3  200 tests of about 5 ms of work each (how well the cores are used)
// A compiler that cannot take 10,000 tests in one file builds shape 1 from
// ten files, each with PER_TEST_PART set to t0 ... t9.

#include <cstdint>

#ifndef PER_TEST_SHAPE
#error "PER_TEST_SHAPE must be 1, 2 or 3"
#endif

namespace per_test {

// About 5 ms of one core's work that no compiler folds away: a chain of
// multiplications, each depending on the last.
// Where each test leaves its result, so that the work is done.
inline volatile std::uint64_t sink = 0;
inline std::uint64_t work() {
  volatile std::uint64_t seed = 88172645463325252ULL;
  std::uint64_t x = seed;
  for (std::uint32_t i = 0; i < 4'000'000; ++i)
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
  return x;
}

}  // namespace per_test

#if PER_TEST_SHAPE == 3
#define PER_TEST_BODY ::per_test::sink = ::per_test::work()
#else
#define PER_TEST_BODY (void)0
#endif

// clang-format off
#define PER_TEST_TEN(n) PER_TEST(n##0) PER_TEST(n##1) PER_TEST(n##2) PER_TEST(n##3) \
  PER_TEST(n##4) PER_TEST(n##5) PER_TEST(n##6) PER_TEST(n##7) PER_TEST(n##8) PER_TEST(n##9)
#define PER_TEST_HUNDRED(n) PER_TEST_TEN(n##0) PER_TEST_TEN(n##1) PER_TEST_TEN(n##2) \
  PER_TEST_TEN(n##3) PER_TEST_TEN(n##4) PER_TEST_TEN(n##5) PER_TEST_TEN(n##6) \
  PER_TEST_TEN(n##7) PER_TEST_TEN(n##8) PER_TEST_TEN(n##9)
#define PER_TEST_THOUSAND(n) PER_TEST_HUNDRED(n##0) PER_TEST_HUNDRED(n##1) \
  PER_TEST_HUNDRED(n##2) PER_TEST_HUNDRED(n##3) PER_TEST_HUNDRED(n##4) PER_TEST_HUNDRED(n##5) \
  PER_TEST_HUNDRED(n##6) PER_TEST_HUNDRED(n##7) PER_TEST_HUNDRED(n##8) PER_TEST_HUNDRED(n##9)
#if PER_TEST_SHAPE == 1 && defined(PER_TEST_PART)
#define PER_TEST_THOUSAND_OF(n) PER_TEST_THOUSAND(n)
#define PER_TEST_ALL PER_TEST_THOUSAND_OF(PER_TEST_PART)
#elif PER_TEST_SHAPE == 1
#define PER_TEST_ALL PER_TEST_THOUSAND(t0) PER_TEST_THOUSAND(t1) PER_TEST_THOUSAND(t2) \
  PER_TEST_THOUSAND(t3) PER_TEST_THOUSAND(t4) PER_TEST_THOUSAND(t5) PER_TEST_THOUSAND(t6) \
  PER_TEST_THOUSAND(t7) PER_TEST_THOUSAND(t8) PER_TEST_THOUSAND(t9)
#elif PER_TEST_SHAPE == 2
#define PER_TEST_ALL PER_TEST(t0)
#else
#define PER_TEST_ALL PER_TEST_HUNDRED(t0) PER_TEST_HUNDRED(t1)
#endif
// clang-format on
