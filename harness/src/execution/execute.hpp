#pragma once
// Running one test function and turning how it ended into a CompletedTest.

#include <atomic>
#include <cstddef>
#include <string>

#include "results/completed_test.hpp"

namespace harness {

struct ExecuteContext {
  bool capture = true;                      // route the test's output into its own buffer
  bool backtrace = false;                   // append a backtrace to failure reports
  std::atomic<bool>* note_shown = nullptr;  // set once the run's first report got the note
};

// Runs `test` on the calling thread. Nothing the test throws escapes: an
// assertion failure, a returned error or any other exception fails it, with
// its failure report written into the captured output (or standard error when
// not capturing). The expected-failure setting is applied here.
CompletedTest execute_test(std::size_t id, const TestEntry& test, const ExecuteContext& context);

// Fails `result` for a reason the harness found rather than a check (an
// unmet expected failure, a time limit, a critical time): the note is the
// whole failure, placed at the test's own name.
void fail_with_note(CompletedTest& result, std::string note);

}  // namespace harness
