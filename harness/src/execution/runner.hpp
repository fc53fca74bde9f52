#pragma once
// The runner proper: runs the tests that parsed options select from a
// registry, one thread each, and tells the outputs what happens. It neither
// reads the process's command line nor exits (but see run_tests); run.hpp
// wraps it for a test program's main.

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>

#include "cli_parse/harness/test_entry.hpp"
#include "options/options.hpp"
#include "reports/outputs.hpp"

namespace cli_parse::harness {

// What a run takes from its process besides the options: where the report
// goes, and how threads and seeds are had (tests replace them).
struct RunSettings : ReportSettings {
  // A test still running this long after its start gets a line in the report
  // (only while several tests run at once).
  std::chrono::milliseconds slow_after{60'000};
  unsigned hardware_threads = 0;  // 0: as many as the process may use
  // Starts a test thread; empty: std::thread. Must throw std::system_error
  // when the thread cannot be created, as std::thread does.
  std::function<std::thread(std::function<void()>)> spawn;
  // The seed of a shuffled run not given one; empty: a fresh one.
  std::function<std::uint64_t()> seed;
};

// Runs the selected tests and reports them; returns the exit status: 0 when
// no test failed, 101 when one did or writing the report failed (then
// "error: io error when listing tests: <error>" goes to `err`). When a test
// thread cannot be created for lack of resources the test runs on the calling
// thread; any other refusal raises failure::AssertionFailure
// "failed to spawn thread to run test: <error>" once running tests are done.
// A test on the calling thread that passes the time limit cannot give that
// thread back: another thread finishes the report and the process exits
// with status 101.
int run_tests(std::span<const TestEntry> registry, const RunOptions& options,
              const RunSettings& settings);

// Writes the listing of the selected tests; returns 0, or 101 after a write
// error (reported on `err` as above).
int list_tests(std::span<const TestEntry> registry, const RunOptions& options,
               const RunSettings& settings);

}  // namespace cli_parse::harness
