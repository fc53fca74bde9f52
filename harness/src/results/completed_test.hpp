#pragma once
// A test's result as handed from its thread to the harness thread, and the
// tallies of a run.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/test_entry.hpp"

namespace harness {

enum class Outcome { Ok, Failed, Ignored };

struct CompletedTest {
  std::size_t id = 0;  // position in the run's start order
  TestEntry test;
  Outcome outcome = Outcome::Ok;
  // Everything the test wrote while captured, its failure report included.
  std::string output;
  // For a failure: its report ("thread ... panicked at <position>:" and the
  // message), or the harness note when the test failed without one.
  std::string failure_report;
  // Set when the harness failed the test itself and no report went into
  // `output` (a test that should have failed and did not, an exceeded time
  // limit): the reason, shown after the output as "note: ...".
  std::string harness_note;
  bool time_limit_exceeded = false;
  // Where a failure happened: the failing check, or the test's own name when
  // no check failed (an exception, a returned error, a time limit).
  std::string_view failure_file;
  std::uint32_t failure_line = 0;
  std::uint32_t failure_column = 0;
  // What the failure says: the report without its "panicked at" line.
  std::string failure_message;
  // The failure was not a failed check: the test threw something else.
  bool errored = false;
  std::chrono::nanoseconds duration{};
};

struct RunSummary {
  std::size_t passed = 0;
  std::size_t failed = 0;
  std::size_t ignored = 0;
  std::size_t measured = 0;
  std::size_t filtered_out = 0;
  // Selected tests that never reported: a time limit ended the run first.
  std::size_t not_finished = 0;
  std::uint64_t rounds = 0;  // with --repeat: the rounds run; 0 otherwise
  // The seed of a shuffled run: the first round's (round r used seed + r).
  std::optional<std::uint64_t> shuffle_seed;
  std::vector<CompletedTest> failures;   // completion order
  std::vector<CompletedTest> successes;  // completion order; kept only with --show-output
  std::chrono::nanoseconds elapsed{};
};

}  // namespace harness
