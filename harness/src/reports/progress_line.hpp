#pragma once
// The progress line of a console report on a terminal: how many tests of the
// round are done, which are running (their names cut to the width) and the
// time since the run started. It stands after whatever the report wrote
// last, is erased before the report writes anything else, drawn again after,
// and erased at the end, so that the report's own text stays as it is.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "delivery/report_stream.hpp"
#include "reports/formatter.hpp"

namespace cli_parse::harness {

class ProgressLine final : public Formatter {
 public:
  using Clock = std::chrono::steady_clock;

  // Around `console`, whose writes go to `out`, on a terminal `width` columns
  // wide; `now` tells the time (tests give their own).
  ProgressLine(std::unique_ptr<Formatter> console, ReportStream& out, std::size_t width,
               std::function<Clock::time_point()> now = Clock::now);

  void tests_listed(std::span<const TestEntry> tests) override;
  void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override;
  void test_started(const TestEntry& test) override;
  void test_slow(const TestEntry& test, std::chrono::milliseconds limit) override;
  void test_finished(const CompletedTest& result) override;
  void run_finished(const RunSummary& summary) override;

  // Draws the line again with the time now.
  void tick();
  // Takes the line off the terminal (before the run stops with no summary).
  void erase();

 private:
  void draw();
  std::size_t compose(std::string& line, std::size_t room) const;

  std::unique_ptr<Formatter> console_;
  ReportStream& out_;
  std::size_t width_;
  std::function<Clock::time_point()> now_;
  Clock::time_point started_;
  std::size_t total_ = 0;
  std::size_t done_ = 0;
  std::vector<std::string> running_;  // names, in start order
  std::size_t drawn_ = 0;             // columns the line takes now
  bool finished_ = false;
};

}  // namespace cli_parse::harness
