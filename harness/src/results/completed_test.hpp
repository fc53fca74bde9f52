#pragma once
// A test's result, as its thread hands it to the harness thread and as every
// format reports it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/harness/test_entry.hpp"

namespace cli_parse::harness {

// Skipped: the test ran and skipped itself (HARNESS_SKIP).
enum class Outcome { Ok, Failed, Ignored, Skipped };

// One failure of a test, of the several it may have (non-fatal checks, its
// other threads), as each format reports it.
struct TestFailure {
  // "thread ... panicked at <position>:" and the message, or a harness note.
  std::string report;
  std::string message;  // the report without its "panicked at" line
  std::string_view file;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  bool errored = false;  // the test threw something other than a failed check
};

struct CompletedTest {
  std::size_t id = 0;  // position in the run's start order
  TestEntry test;
  Outcome outcome = Outcome::Ok;
  // Everything the test wrote while captured, its failure report included.
  std::string output;
  // A failed test's failures, in the order they happened; the fields below
  // tell of all of them, or of the first.
  std::vector<TestFailure> failures;
  // For a failure: its report ("thread ... panicked at <position>:" and the
  // message), or the harness note when the test failed without one; of
  // several failures, their reports in order, an empty line between two.
  std::string failure_report;
  // Set when the harness failed the test itself and no report went into
  // `output` (a test that should have failed and did not, an exceeded time
  // limit): the reason, shown after the output as "note: ...".
  std::string harness_note;
  bool time_limit_exceeded = false;
  // Where the first failure happened: the failing check, or the test's own
  // name when no check failed (an exception, a returned error, a time limit).
  std::string_view failure_file;
  std::uint32_t failure_line = 0;
  std::uint32_t failure_column = 0;
  // What the first failure says: its report without its "panicked at" line.
  std::string failure_message;
  // The test ended by throwing something other than a failed check.
  bool errored = false;
  // Why a skipped test skipped itself.
  std::string skip_reason;
  std::chrono::nanoseconds duration{};
  // With --retries: the tries of this test that failed before this one, in
  // order, each a result of its own. Passed after them: flaky.
  std::vector<CompletedTest> failed_tries;
};

// A test that passed on a retry, after failing.
bool is_flaky(const CompletedTest& result) noexcept;

// Fails `result` for a reason the harness found rather than a check (an
// unmet expected failure, a time limit, a critical time): the note is the
// whole failure, placed at the test's own name.
void fail_with_note(CompletedTest& result, std::string note);

}  // namespace cli_parse::harness
