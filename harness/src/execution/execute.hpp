#pragma once
// Running one test function and turning how it ended into a CompletedTest.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>

#include "options/options.hpp"
#include "results/completed_test.hpp"

namespace cli_parse::harness {

struct ExecuteContext {
  bool capture = true;                               // route the test's output into its own buffer
  std::size_t capture_limit = kDefaultCaptureLimit;  // of that buffer: see CapturedOutput
  bool backtrace = false;                            // append a backtrace to failure reports
  std::atomic<bool>* note_shown = nullptr;           // set once the run's first report got the note
  std::optional<std::chrono::milliseconds> timeout;  // the test's time limit, for what it starts
};

// Runs `test` on the calling thread. Nothing the test throws escapes: an
// assertion failure, a returned error or any other exception fails it, with
// its failure report written into the captured output (or standard error when
// not capturing). The expected-failure setting is applied here.
CompletedTest execute_test(std::size_t id, const TestEntry& test, const ExecuteContext& context);

// The test that execute_test runs on the calling thread, as far as it got
// (its captured output so far), with the thread's capture ended; nullopt when
// none runs there. For a test that ends the process, which never returns.
std::optional<CompletedTest> take_test_running_here();

// What bounds the test running on the calling thread, for a process it
// starts: the moment its time limit ends (nullopt: none) and the limit of its
// captured output. Without a test here, no time limit and the default limit.
struct LimitsHere {
  std::optional<std::chrono::steady_clock::time_point> deadline;
  std::size_t capture_limit = kDefaultCaptureLimit;
};
LimitsHere limits_here();

}  // namespace cli_parse::harness
