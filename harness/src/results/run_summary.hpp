#pragma once
// The tallies of a run, as its report closes with them.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "results/completed_test.hpp"

namespace cli_parse::harness {

// The exit status of a run in which every test that ran skipped itself (and
// at least one ran): a test runner's "skipped", as CTest reads it.
inline constexpr int kAllSkippedStatus = 77;

struct RunSummary {
  std::size_t passed = 0;
  std::size_t failed = 0;
  std::size_t ignored = 0;
  std::size_t skipped = 0;  // tests that skipped themselves as they ran
  std::size_t measured = 0;
  std::size_t filtered_out = 0;
  // Selected tests that never reported: a time limit ended the run first.
  std::size_t not_finished = 0;
  std::uint64_t rounds = 0;  // with --repeat: the rounds run; 0 otherwise
  // The seed of a shuffled run: the first round's (round r used seed + r).
  std::optional<std::uint64_t> shuffle_seed;
  std::vector<CompletedTest> failures;   // completion order
  std::vector<CompletedTest> successes;  // completion order; kept only with --show-output
  // Tests that passed on a retry (counted in `passed` too), completion order.
  std::vector<CompletedTest> flaky;
  std::chrono::nanoseconds elapsed{};
};

}  // namespace cli_parse::harness
