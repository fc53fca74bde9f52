#pragma once
// Everything a run writes: the console report (and the workflow commands
// after it), the report files beside it, the log file, and the error lines
// that say when one of them failed. Each is a format over its stream, and
// the runner tells them what happens through this unit, as it would a
// Formatter; which tests run, and when, is none of its business.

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
#include "reports/progress_line.hpp"
#include "terminal/palette.hpp"

namespace cli_parse::harness {

// Where and how a run's report goes.
struct ReportSettings {
  std::ostream* out = &std::cout;    // the report
  std::ostream* err = &std::cerr;    // error lines
  Palette palette;                   // the console report's colours; empty: none
  std::size_t progress_width = 0;    // the progress line's terminal width; 0: none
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
  // Between these, what the console report and the log are told reaches
  // them at once, at release (a batch of results, one write).
  void hold() noexcept;
  void release();

  // `on_console` false: for the report files and the log only, the console
  // having shown it already (a supervised run going on in a new process).
  void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed,
                   bool on_console = true);
  void test_started(const TestEntry& test, bool on_console = true);
  void test_slow(const TestEntry& test, std::chrono::milliseconds limit);
  void test_finished(const CompletedTest& result, bool on_console = true);
  // When the progress line wants drawing again, for its clock; nullopt
  // without one. tick() draws it.
  std::optional<std::chrono::steady_clock::time_point> next_tick() const;
  void tick();
  // Ends every format (the console report's closing sections and, on GitHub
  // Actions, the workflow commands), then delivers the report files and
  // writes an error line for each output that failed. Returns 101 when one
  // did, else 0.
  int finish(const RunSummary& summary);

 private:
  const RunOptions& options_;
  std::ostream& err_;
  ReportStream console_stream_;
  std::vector<std::unique_ptr<ReportFile>> files_;  // --junit-path, --json-path
  std::ofstream log_file_;                          // --logfile, opened by open()
  ReportStream log_stream_{log_file_};
  // Over the streams above, in the order they hear of each event: the
  // console report, the workflow commands, the report files, the log.
  std::vector<std::unique_ptr<Formatter>> formats_;
  // Around the console formats, on a terminal; one of formats_.
  ProgressLine* progress_ = nullptr;
  std::unique_ptr<Formatter> all_;          // passes each event on to formats_
  std::unique_ptr<Formatter> off_console_;  // to those of formats_ not on the console
};

}  // namespace cli_parse::harness
