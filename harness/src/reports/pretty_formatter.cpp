// The default report: one line per test, the failures and the summary.
#include "reports/pretty_formatter.hpp"

#include <utility>

#include "reports/formatter.hpp"
#include "reports/report_text.hpp"

namespace cli_parse::harness {
namespace {

// Writes each test's line in one of two ways. In a serial run test_started() writes "test a ... "
// and test_finished() completes it with the result. Otherwise the whole line is written at the
// end, since tests running side by side would break into each other's open lines.
class PrettyFormatter final : public Formatter {
 public:
  PrettyFormatter(FormatterConfig config, ReportStream& out)
      : config_(std::move(config)), out_(out) {}

  void tests_listed(std::span<const TestEntry> tests) override {
    out_.write(report::listing(tests, true));
    out_.flush();
  }

  void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override {
    // The leading newline sets each run's heading apart from what stands above it.
    std::string text = "\n" + report::running_line(test_count) + "\n";
    if (shuffle_seed) text += "shuffle seed: " + std::to_string(*shuffle_seed) + "\n";
    out_.write(text);
    out_.flush();
  }

  void test_started(const TestEntry& test) override {
    if (!config_.serial) return;
    out_.write(line_start(test));
    // The text has no newline yet; flushing here shows the name while the test is still running.
    out_.flush();
  }

  void test_slow(const TestEntry& test, std::chrono::milliseconds limit) override {
    out_.write(report::slow_line(test, limit));
    out_.flush();
  }

  void test_finished(const CompletedTest& result) override {
    // One buffer for every line: a run of many tests allocates none for them.
    line_.clear();
    // A serial run has this part on the console already, so only the result, the time and the
    // newline are added.
    if (!config_.serial) add_line_start(line_, result.test);
    line_ += report::result_word(result, config_.palette);
    line_ += report::time_text(result, config_);
    line_ += '\n';
    out_.write(line_);
    out_.flush();
  }

  void run_finished(const RunSummary& summary) override {
    report::write_closing(out_, summary, config_);
    out_.flush();
  }

 private:
  static std::string line_start(const TestEntry& test) {
    std::string text;
    add_line_start(text, test);
    return text;
  }

  // Shared by both ways of writing, so the lines read alike: a test `a` that should fail starts
  // "test a - should fail ... ".
  static void add_line_start(std::string& text, const TestEntry& test) {
    text += "test ";
    text += test.name;
    text += report::test_label(test);
    text += " ... ";
  }

  FormatterConfig config_;
  ReportStream& out_;
  std::string line_;
};

}  // namespace

std::unique_ptr<Formatter> make_pretty_formatter(FormatterConfig config, ReportStream& out) {
  return std::make_unique<PrettyFormatter>(std::move(config), out);
}

}  // namespace cli_parse::harness
