#pragma once
// What a run is asked to do. The harness's command line and the environment
// settings it reads say it, and only this room reads them (command_line.hpp).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli_parse/harness/test_entry.hpp"
#include "terminal/terminal_settings.hpp"

namespace cli_parse::harness {

enum class ColorMode { Auto, Always, Never };
enum class Format { Pretty, Terse, Json, Junit };
enum class RunIgnored { No, Yes, Only };

// Warning and critical run times of one kind of test.
struct TimeThreshold {
  std::chrono::milliseconds warn;
  std::chrono::milliseconds critical;

  bool operator==(const TimeThreshold&) const = default;
};

struct TimeThresholds {
  TimeThreshold unit{std::chrono::milliseconds(50), std::chrono::milliseconds(100)};
  TimeThreshold integration{std::chrono::milliseconds(500), std::chrono::milliseconds(1000)};
  TimeThreshold doc{std::chrono::milliseconds(60000), std::chrono::milliseconds(120000)};

  // Those of a test of `kind`: tests of unknown kind count as unit tests.
  const TimeThreshold& of(TestKind kind) const noexcept {
    switch (kind) {
      case TestKind::Integration:
        return integration;
      case TestKind::DocExample:
        return doc;
      case TestKind::Unit:
      case TestKind::Unknown:
        break;
    }
    return unit;
  }
  bool operator==(const TimeThresholds&) const = default;
};

// The most rounds --repeat takes: enough for any chase (about 30 years of
// 1 ms rounds), and small enough that no count of tests over all rounds wraps.
inline constexpr std::uint64_t kMaxRepeat = 1'000'000'000;

// The most a failing test is run again: every try's result is kept until the
// test is done, so that each can be reported.
inline constexpr std::uint64_t kMaxRetries = 100;

// The bytes of a test's output that capture keeps unless told otherwise:
// past them, the first and the last half of them stay (4 MiB in all).
inline constexpr std::size_t kDefaultCaptureLimit = std::size_t{4} << 20;

struct RunOptions {
  std::vector<std::string> filters;  // free arguments, and TESTBRIDGE_TEST_ONLY
  std::vector<std::string> skip;     // --skip, repeatable
  bool exact = false;
  // A run or listing whose filters select no test fails (a mistyped filter in CI).
  bool fail_if_no_tests = false;  // --fail-if-no-tests, or HARNESS_FAIL_IF_NO_TESTS
  bool list = false;
  bool help = false;
  bool bench = false;  // --bench: run benchmarks (there are none) instead of tests
  RunIgnored run_ignored = RunIgnored::No;
  std::optional<std::size_t> test_threads;  // --test-threads, else HARNESS_TEST_THREADS
  bool capture = true;                      // --no-capture / --nocapture / HARNESS_NOCAPTURE
  // Bytes of a test's output that capture keeps (HARNESS_CAPTURE_LIMIT).
  std::size_t capture_limit = kDefaultCaptureLimit;
  bool show_output = false;
  // Each test in a process of its own (--isolate / HARNESS_ISOLATE); a test
  // marked `isolate` is so anyway.
  bool isolate = false;
  ColorMode color = ColorMode::Auto;
  Format format = Format::Pretty;
  std::optional<std::string> logfile;
  // A test still running this long fails, and the run ends without it.
  std::optional<std::chrono::milliseconds> timeout;  // --timeout, else HARNESS_TIMEOUT
  std::uint64_t repeat = 1;  // --repeat: rounds of the selection, at most kMaxRepeat
  // A failing test runs again up to this many more times (--retries, else
  // HARNESS_RETRIES); passing on a retry, it is flaky.
  std::uint64_t retries = 0;
  // Report files written beside the console report (stable, no -Z).
  std::optional<std::string> junit_path;
  std::optional<std::string> json_path;
  // One shard of the selection, from the test runner's environment: index < total.
  struct Shard {
    std::uint64_t index = 0;
    std::uint64_t total = 1;
    bool operator==(const Shard&) const = default;
  };
  std::optional<Shard> shard;
  // Files to create before the tests run, telling the runner that sharding
  // is understood.
  std::vector<std::string> shard_status_files;
  // Created when the run starts and removed when it ends: left behind, it
  // tells the test runner that the process ended early.
  std::optional<std::string> premature_exit_file;
  // Unstable, accepted only with `-Z unstable-options`.
  bool fail_fast = false;
  bool report_time = false;
  bool ensure_time = false;
  bool shuffle = false;
  std::optional<std::uint64_t> shuffle_seed;
  TimeThresholds time_thresholds;
  // From the environment alone.
  bool backtrace = false;                // failure reports carry a backtrace
  std::optional<std::size_t> min_stack;  // bytes, for every test thread
  bool no_color = false;                 // NO_COLOR
  bool force_color = false;              // CLICOLOR_FORCE, FORCE_COLOR
  bool workflow_commands = false;        // GITHUB_ACTIONS: failures as annotations
  TerminalSettings terminal;             // TERM and where its description is

  bool operator==(const RunOptions&) const = default;
};

// A bad command line or setting: the text that follows "error: ".
struct OptionsError {
  std::string message;
};

}  // namespace cli_parse::harness
