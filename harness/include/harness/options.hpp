#pragma once
// The harness's own command line and environment settings: what a run is
// asked to do. Parsing never prints; the caller reports errors.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace harness {

enum class ColorMode { Auto, Always, Never };
enum class Format { Pretty, Terse, Json, Junit };
enum class RunIgnored { No, Yes, Only };

// Warning and critical run times of one kind of test.
struct TimeThreshold {
  std::chrono::milliseconds warn;
  std::chrono::milliseconds critical;
};

struct TimeThresholds {
  TimeThreshold unit{std::chrono::milliseconds(50), std::chrono::milliseconds(100)};
  TimeThreshold integration{std::chrono::milliseconds(500), std::chrono::milliseconds(1000)};
  TimeThreshold doc{std::chrono::milliseconds(60000), std::chrono::milliseconds(120000)};
};

// The most rounds --repeat takes: enough for any chase (about 30 years of
// 1 ms rounds), and small enough that no count of tests over all rounds wraps.
inline constexpr std::uint64_t kMaxRepeat = 1'000'000'000;

struct RunOptions {
  std::vector<std::string> filters;  // free arguments
  std::vector<std::string> skip;     // --skip, repeatable
  bool exact = false;
  bool list = false;
  bool help = false;
  bool bench = false;  // --bench: run benchmarks (there are none) instead of tests
  RunIgnored run_ignored = RunIgnored::No;
  std::optional<std::size_t> test_threads;  // --test-threads, else the environment
  bool capture = true;                      // --no-capture / --nocapture / environment
  bool show_output = false;
  ColorMode color = ColorMode::Auto;
  Format format = Format::Pretty;
  std::optional<std::string> logfile;
  // A test still running this long fails, and the run ends without it.
  std::optional<std::chrono::milliseconds> timeout;  // --timeout, else HARNESS_TIMEOUT
  std::uint64_t repeat = 1;  // --repeat: rounds of the selection, at most kMaxRepeat
  // Report files written beside the console report (stable, no -Z):
  // --junit-path, else HARNESS_JUNIT_PATH, else XML_OUTPUT_FILE; --json-path,
  // else HARNESS_JSON_PATH.
  std::optional<std::string> junit_path;
  std::optional<std::string> json_path;
  // One shard of the selection, from the test runner's environment
  // (TEST_/GTEST_ TOTAL_SHARDS and SHARD_INDEX): index < total.
  struct Shard {
    std::uint64_t index = 0;
    std::uint64_t total = 1;
  };
  std::optional<Shard> shard;
  // Files to create before the tests run, telling the runner that sharding
  // is understood (TEST_SHARD_STATUS_FILE, GTEST_SHARD_STATUS_FILE).
  std::vector<std::string> shard_status_files;
  // Unstable, accepted only with `-Z unstable-options`.
  bool fail_fast = false;
  bool report_time = false;
  bool ensure_time = false;
  bool shuffle = false;
  std::optional<std::uint64_t> shuffle_seed;
  TimeThresholds time_thresholds;
};

// A bad command line: the text that follows "error: ".
struct OptionsError {
  std::string message;
};

// Reads one environment setting; nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment.
EnvLookup process_environment();

// The setting `name` when it is set and not empty: the runners' conventions
// (CI, sharding, colour) read an empty setting as unset.
std::optional<std::string> non_empty_setting(const EnvLookup& env, std::string_view name);

// Parses the harness's arguments (`args` excludes the program path). Pure:
// never prints or exits. An environment setting for the number of test
// threads that is not a positive integer is a defect of the caller's setup
// and raises failure::AssertionFailure quoting the value.
std::variant<RunOptions, OptionsError> parse_options(const std::vector<std::string>& args,
                                                     const EnvLookup& env);

// The text printed for -h/--help; its first line is
// "Usage: <program_path> [OPTIONS] [FILTERS...]".
std::string usage_text(std::string_view program_path);

}  // namespace harness
