#pragma once
// Everything a run writes: the console report, the report files beside it,
// the log file, and the error lines that say when one of them failed. The
// runner tells it what happens, as it would a Formatter; which tests run,
// and when, is none of its business.

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "delivery/report_file.hpp"
#include "delivery/report_stream.hpp"
#include "options/options.hpp"
#include "reports/formatter.hpp"
#include "terminal/palette.hpp"

namespace harness {

// Where and how a run's report goes.
struct ReportSettings {
  std::ostream* out = &std::cout;    // the report
  std::ostream* err = &std::cerr;    // error lines
  Palette palette;                   // the console report's colours; empty: none
  std::string suite_name = "tests";  // names the JUnit suite
};

class Outputs {
 public:
  // `serial`: one test runs at a time, so its line starts before it runs.
  Outputs(const RunOptions& options, const ReportSettings& settings, bool serial);
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;

  // Before any test: checks that no two outputs name one file, then opens
  // the report files and the log file. False after an error line.
  bool open();
  // A write has failed: no further test should start.
  bool failed() const;
  // The console report so far, before the run stops without a summary.
  void flush();

  void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed);
  void test_started(const TestEntry& test);
  void test_slow(const TestEntry& test, std::chrono::milliseconds limit);
  // Also logs the result, with --logfile.
  void test_finished(const CompletedTest& result);
  // The closing sections and, on GitHub Actions, the workflow commands; then
  // delivers the report files and writes an error line for each output that
  // failed. Returns 101 when one did, else 0.
  int finish(const RunSummary& summary);

 private:
  const RunOptions& options_;
  std::ostream& err_;
  ReportStream console_stream_;
  std::unique_ptr<Formatter> console_;
  std::vector<std::unique_ptr<ReportFile>> files_;        // --junit-path, --json-path
  std::vector<std::unique_ptr<Formatter>> file_formats_;  // one for each of files_
  std::unique_ptr<Formatter> all_;                        // the console and the files
  std::ofstream log_file_;
  std::optional<ReportStream> log_;  // over log_file_ once it is open
};

}  // namespace harness
