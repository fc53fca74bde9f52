// What every report format shares: the events a Formatter is told.
#include "reports/formatter.hpp"

#include <utility>

#include "reports/json_formatter.hpp"
#include "reports/junit_formatter.hpp"
#include "reports/pretty_formatter.hpp"
#include "reports/terse_formatter.hpp"

namespace cli_parse::harness {

// Picks the formatter for a report format, and lets several formatters follow one run.
// make_formatter passes the configuration and the stream to the factory of the chosen format.
// make_fan_out wraps a list in a FanOut, itself a Formatter, so the teller of events need not know
// how many reports there are. Each event goes through the list in order before the call returns.
std::unique_ptr<Formatter> make_formatter(Format format, FormatterConfig config,
                                          ReportStream& out) {
  switch (format) {
    case Format::Terse:
      return make_terse_formatter(std::move(config), out);
    case Format::Json:
      return make_json_formatter(std::move(config), out);
    case Format::Junit:
      return make_junit_formatter(std::move(config), out);
    case Format::Pretty:
      // Pretty is the fallback after the switch, so the function returns a formatter on every
      // path.
      break;
  }
  return make_pretty_formatter(std::move(config), out);
}

namespace {

class FanOut final : public Formatter {
 public:
  explicit FanOut(std::vector<Formatter*> formatters) : formatters_(std::move(formatters)) {}

  void tests_listed(std::span<const TestEntry> tests) override {
    for (Formatter* f : formatters_) f->tests_listed(tests);
  }

  void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override {
    for (Formatter* f : formatters_) f->run_started(test_count, shuffle_seed);
  }
  void test_started(const TestEntry& test) override {
    for (Formatter* f : formatters_) f->test_started(test);
  }
  void test_slow(const TestEntry& test, std::chrono::milliseconds limit) override {
    for (Formatter* f : formatters_) f->test_slow(test, limit);
  }
  void test_finished(const CompletedTest& result) override {
    for (Formatter* f : formatters_) f->test_finished(result);
  }
  void run_finished(const RunSummary& summary) override {
    for (Formatter* f : formatters_) f->run_finished(summary);
  }

 private:
  // Not owned: the formatters must outlive this object, and none may be null, since events are
  // forwarded unchecked.
  std::vector<Formatter*> formatters_;
};

}  // namespace

std::unique_ptr<Formatter> make_fan_out(std::vector<Formatter*> formatters) {
  return std::make_unique<FanOut>(std::move(formatters));
}

}  // namespace cli_parse::harness
