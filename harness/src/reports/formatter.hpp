#pragma once
// Report formats: the runner tells a Formatter what happens, in order, on the
// harness thread; the formatter writes the report. A listing (--list) is an
// event of its own, told to a formatter that runs nothing.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "delivery/report_stream.hpp"
#include "cli_parse/harness/test_entry.hpp"
#include "options/options.hpp"
#include "results/completed_test.hpp"
#include "results/run_summary.hpp"
#include "terminal/palette.hpp"

namespace cli_parse::harness {

struct FormatterConfig {
  bool serial = false;  // one test at a time: its line starts before it runs
  bool show_output = false;
  bool report_time = false;
  TimeThresholds thresholds;
  Palette palette;         // empty: no colour
  std::string suite_name;  // JUnit suite and class name
  // The JUnit suite's timestamp and hostname: the runner fills them, tests
  // give fixed values.
  std::chrono::system_clock::time_point run_started_at{};
  std::string hostname;
};

class Formatter {
 public:
  virtual ~Formatter() = default;
  // --list: the selected tests, nothing run.
  virtual void tests_listed(std::span<const TestEntry> tests) = 0;
  virtual void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) = 0;
  // Every test, ignored ones included, when its turn comes.
  virtual void test_started(const TestEntry& test) = 0;
  // A test still running `limit` after its start.
  virtual void test_slow(const TestEntry& test, std::chrono::milliseconds limit) = 0;
  virtual void test_finished(const CompletedTest& result) = 0;
  virtual void run_finished(const RunSummary& summary) = 0;
};

// The formatter for `format`, writing to `out` (which must outlive it).
std::unique_ptr<Formatter> make_formatter(Format format, FormatterConfig config, ReportStream& out);

// A formatter passing every event on to each of `formatters`, in order.
std::unique_ptr<Formatter> make_fan_out(std::vector<Formatter*> formatters);

}  // namespace cli_parse::harness
