/*
 * Reorders a list of tests from a seed and makes seeds from the clock and process id. A seed from
 * fresh_seed, kept and passed to shuffle_tests with the same list, gives the same order again.
 */
#include "harness/shuffle.hpp"

#include <chrono>
#include <utility>

#include <unistd.h>

namespace harness {
namespace {

// splitmix64: tiny, and fully specified, unlike the standard distributions.
std::uint64_t next(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

void shuffle_tests(std::vector<TestEntry>& tests, std::uint64_t seed) {
  std::uint64_t state = seed;
  for (std::size_t i = tests.size(); i > 1; --i) {
    // The remainder is at most i - 1, so j may pick the slot itself, which then keeps its test.
    const auto j = static_cast<std::size_t>(next(state) % i);
    std::swap(tests[i - 1], tests[j]);
  }
}

std::uint64_t fresh_seed() {
  std::uint64_t state =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
      (static_cast<std::uint64_t>(::getpid()) << 32);
  return next(state);
}

}  // namespace harness
