#pragma once
// Random test order that can be repeated from its seed.

#include <cstdint>
#include <vector>

#include "harness/test_entry.hpp"

namespace harness {

// Reorders `tests` pseudo-randomly from `seed`. The same seed and the same
// tests give the same order on every platform and compiler.
void shuffle_tests(std::vector<TestEntry>& tests, std::uint64_t seed);

// A seed for a run that was not given one.
std::uint64_t fresh_seed();

}  // namespace harness
