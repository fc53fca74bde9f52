// The terse report: one character per test.
#include "reports/terse_formatter.hpp"

#include <utility>

#include "reports/formatter.hpp"
#include "reports/report_text.hpp"

namespace cli_parse::harness {
namespace {

// Prints each finished test as one coloured character and tracks how full the current row is, so
// that text needing a fresh line, a slow-test notice or the closing sections, first ends a row
// left open. The total handed over at the start of the run feeds the count after a full row, so
// run_started must come before the first result.
constexpr std::size_t kRowLength = 88;

class TerseFormatter final : public Formatter {
 public:
  TerseFormatter(FormatterConfig config, ReportStream& out)
      : config_(std::move(config)), out_(out) {}

  void tests_listed(std::span<const TestEntry> tests) override {
    out_.write(report::listing(tests, false));
    out_.flush();
  }

  void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override {
    total_ = test_count;
    std::string text = "\n" + report::running_line(test_count) + "\n";
    if (shuffle_seed) text += "shuffle seed: " + std::to_string(*shuffle_seed) + "\n";
    out_.write(text);
    out_.flush();
  }

  void test_started(const TestEntry&) override {}

  void test_slow(const TestEntry& test, std::chrono::milliseconds limit) override {
    // Restarts the row but not the count: after 10 results and a notice, the next full row ends at
    // 98, not 88.
    end_row();
    out_.write(report::slow_line(test, limit));
    out_.flush();
  }

  void test_finished(const CompletedTest& result) override {
    const Palette& palette = config_.palette;
    std::string text;
    switch (result.outcome) {
      case Outcome::Ok:
        text = is_flaky(result) ? palette.paint(palette.yellow, "f")
                                : palette.paint(palette.green, ".");
        break;
      case Outcome::Failed:
        text = palette.paint(palette.red, "F");
        break;
      case Outcome::Ignored:
        text = palette.paint(palette.yellow, "i");
        break;
      case Outcome::Skipped:
        text = palette.paint(palette.yellow, "s");
        break;
    }
    ++done_;
    // Counts tests, not bytes, so colour codes in the text don't shorten a row. With 200 tests,
    // rows end in " 88/200" and " 176/200"; the last 24 characters get no count.
    if (++column_ == kRowLength) {
      text += " " + std::to_string(done_) + "/" + std::to_string(total_) + "\n";
      column_ = 0;
    }
    out_.write(text);
    out_.flush();
  }

  void run_finished(const RunSummary& summary) override {
    end_row();
    report::write_closing(out_, summary, config_);
    out_.flush();
  }

 private:
  void end_row() {
    // A full row has already written its newline; a second one would leave an empty line.
    if (column_ == 0) return;
    out_.write("\n");
    column_ = 0;
  }

  FormatterConfig config_;
  ReportStream& out_;
  std::size_t total_ = 0;
  std::size_t done_ = 0;
  std::size_t column_ = 0;
};

}  // namespace

std::unique_ptr<Formatter> make_terse_formatter(FormatterConfig config, ReportStream& out) {
  return std::make_unique<TerseFormatter>(std::move(config), out);
}

}  // namespace cli_parse::harness
