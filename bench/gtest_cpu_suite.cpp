// A GoogleTest suite of 200 CPU-bound tests, 20 suites of 10, built twice:
// with cli_parse::gtest_main (the harness runs it) and with
// GTest::gtest_main, to time the same file under both (bench/README.md).
#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The primes below `limit`, counted the slow way: a few milliseconds of work.
int CountPrimes(int limit) {
  int count = 0;
  for (int n = 2; n < limit; ++n) {
    bool prime = true;
    for (int d = 2; d * d <= n; ++d) {
      if (n % d == 0) {
        prime = false;
        break;
      }
    }
    count += prime ? 1 : 0;
  }
  return count;
}

}  // namespace

#define CPU_TEST(suite, name) \
  TEST(suite, name) { EXPECT_EQ(CountPrimes(200000), 17984); }
#define CPU_SUITE(suite)                                                                \
  CPU_TEST(suite, T0)                                                                   \
  CPU_TEST(suite, T1)                                                                   \
  CPU_TEST(suite, T2)                                                                   \
  CPU_TEST(suite, T3)                                                                   \
  CPU_TEST(suite, T4) CPU_TEST(suite, T5) CPU_TEST(suite, T6) CPU_TEST(suite, T7) \
      CPU_TEST(suite, T8) CPU_TEST(suite, T9)

CPU_SUITE(S00)
CPU_SUITE(S01)
CPU_SUITE(S02)
CPU_SUITE(S03)
CPU_SUITE(S04)
CPU_SUITE(S05)
CPU_SUITE(S06)
CPU_SUITE(S07)
CPU_SUITE(S08)
CPU_SUITE(S09)
CPU_SUITE(S10)
CPU_SUITE(S11)
CPU_SUITE(S12)
CPU_SUITE(S13)
CPU_SUITE(S14)
CPU_SUITE(S15)
CPU_SUITE(S16)
CPU_SUITE(S17)
CPU_SUITE(S18)
CPU_SUITE(S19)
