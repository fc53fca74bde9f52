// The log file: one line per finished test.
#include "reports/log_formatter.hpp"

#include <string>
#include <string_view>

namespace cli_parse::harness {
namespace {

// Ignored leaves the switch and meets the return below it, so every path ends in a return without
// a default case.
std::string_view log_word(Outcome outcome) {
  switch (outcome) {
    case Outcome::Ok:
      return "ok";
    case Outcome::Failed:
      return "failed";
    case Outcome::Skipped:
      return "skipped";
    case Outcome::Ignored:
      break;
  }
  return "ignored";
}

void add_failure_lines(std::string& text, const CompletedTest& result) {
  for (const TestFailure& failure : result.failures) {
    text += "  " + std::string(failure.file) + ':' + std::to_string(failure.line) + ':' +
            std::to_string(failure.column) + ": " +
            failure.message.substr(0, failure.message.find('\n')) + '\n';
  }
}

class LogFormatter final : public Formatter {
 public:
  explicit LogFormatter(ReportStream& out) : out_(out) {}

  void tests_listed(std::span<const TestEntry>) override {}
  void run_started(std::size_t, std::optional<std::uint64_t>) override {}
  void test_started(const TestEntry&) override {}
  void test_slow(const TestEntry&, std::chrono::milliseconds) override {}

  void test_finished(const CompletedTest& result) override {
    // The flaky check comes before the outcome's word, because log_word alone has no word for a
    // test that passed on a retry.
    std::string text = std::string(is_flaky(result) ? "flaky" : log_word(result.outcome)) + ' ' +
                       std::string(result.test.name);
    if (result.outcome == Outcome::Skipped) text += ": " + result.skip_reason;
    if (!result.failed_tries.empty()) {
      // The last try is not in failed_tries, hence the + 1: two failed tries and then a pass read
      // "passed on try 3".
      const std::string tries = std::to_string(result.failed_tries.size() + 1);
      text += is_flaky(result) ? ": passed on try " + tries : ": failed all " + tries + " tries";
    }
    text += '\n';
    // Each failure on a line of its own: where, and the first line of what;
    // of every try that failed.
    for (const CompletedTest& failed : result.failed_tries) add_failure_lines(text, failed);
    // The last try's own failures follow those of the earlier tries, which keeps the lines in the
    // order the tries ran.
    if (result.outcome == Outcome::Failed) add_failure_lines(text, result);
    out_.write(text);
    out_.flush();
  }

  void run_finished(const RunSummary&) override {}

 private:
  ReportStream& out_;
};

}  // namespace

std::unique_ptr<Formatter> make_log_formatter(ReportStream& out) {
  return std::make_unique<LogFormatter>(out);
}

}  // namespace cli_parse::harness
