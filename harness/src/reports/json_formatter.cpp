// The json report: one JSON object per line, for tools.
#include "reports/json_formatter.hpp"

#include <utility>

#include "reports/formatter.hpp"
#include "reports/json_text.hpp"
#include "reports/report_text.hpp"

namespace cli_parse::harness {
namespace {

// Writes the events of a run as JSON objects, one to a line. A test's event starts in test_event
// with its type, event and name, gains the fields of its outcome, and leaves through emit, which
// flushes the stream. A listing is gathered into one text and written at once instead. No totals
// are kept between events: the closing object takes them from the RunSummary. Fields appear in the
// order of the calls that add them.
std::string_view kind_name(TestKind kind) {
  switch (kind) {
    case TestKind::Unit:
      return "unit";
    case TestKind::Integration:
      return "integration";
    case TestKind::DocExample:
      return "doc";
    case TestKind::Unknown:
      break;
  }
  return "unknown";
}

class JsonFormatter final : public Formatter {
 public:
  JsonFormatter(FormatterConfig config, ReportStream& out)
      : config_(std::move(config)), out_(out) {}

  void tests_listed(std::span<const TestEntry> tests) override {
    // Counted while the test lines are built, for the closing object.
    std::size_t ignored = 0;
    // The opening line, from which a reader takes the listing: a line the
    // program printed before it is no part of it.
    std::string text = JsonLine().text("type", "suite").text("event", "discovery").line();
    for (const TestEntry& test : tests) {
      if (test.ignore) ++ignored;
      JsonLine line;
      line.text("type", "test")
          .text("event", "discovered")
          .text("name", test.name)
          .text("kind", kind_name(test.kind))
          .boolean("ignore", test.ignore);
      // Goes by the message, not the flag: select_tests can clear `ignore` and leave the message,
      // so an object may hold "ignore":false and still give a reason.
      if (test.ignore_message) line.text("ignore_message", *test.ignore_message);
      line.text("source_path", test.source_file)
          .number("start_line", test.start_line)
          .number("start_col", test.start_col)
          .number("end_line", test.end_line)
          .number("end_col", test.end_col);
      text += line.line();
    }
    JsonLine suite;
    suite.text("type", "suite")
        .text("event", "completed")
        .number("tests", tests.size())
        .number("benchmarks", 0)
        .number("total", tests.size())
        .number("ignored", ignored);
    out_.write(text + suite.line());
    out_.flush();
  }

  void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override {
    JsonLine line;
    line.text("type", "suite").text("event", "started").number("test_count", test_count);
    // Tests whether there is a seed, not its value, so a seed of 0 is written too.
    if (shuffle_seed) line.number("shuffle_seed", *shuffle_seed);
    emit(line);
  }

  void test_started(const TestEntry& test) override { emit(test_event("started", test.name)); }

  // The limit is left out of the event; only the test's name is told.
  void test_slow(const TestEntry& test, std::chrono::milliseconds) override {
    emit(test_event("timeout", test.name));
  }

  void test_finished(const CompletedTest& result) override {
    JsonLine line;
    switch (result.outcome) {
      case Outcome::Ok:
        line = test_event("ok", result.test.name);
        add_time(line, result);
        // A passed or skipped test shows its output only on request and when there is some; a
        // failed one has "stdout" even when it is empty.
        if (config_.show_output && !result.output.empty()) line.text("stdout", result.output);
        if (is_flaky(result)) line.boolean("flaky", true);
        add_failed_tries(line, result);
        break;
      case Outcome::Failed:
        line = test_event("failed", result.test.name);
        // These fields describe the last try; earlier ones go into "failed_tries".
        line.text("stdout", result.output)
            .text("message", result.failure_report)
            .text("file", result.failure_file)
            .number("line", result.failure_line)
            .number("column", result.failure_column);
        add_time(line, result);
        add_failed_tries(line, result);
        break;
      case Outcome::Ignored:
        line = test_event("ignored", result.test.name);
        // The reason is called "message" here, but "ignore_message" in a listing.
        if (result.test.ignore_message) line.text("message", *result.test.ignore_message);
        break;
      case Outcome::Skipped:
        line = test_event("skipped", result.test.name);
        line.text("message", result.skip_reason);
        add_time(line, result);
        if (config_.show_output && !result.output.empty()) line.text("stdout", result.output);
        break;
    }
    emit(line);
  }

  void run_finished(const RunSummary& summary) override {
    JsonLine line;
    // The event goes by the failed count alone; skipped, flaky and unfinished tests show in fields
    // of their own.
    line.text("type", "suite")
        .text("event", summary.failed == 0 ? "ok" : "failed")
        .number("passed", summary.passed)
        .number("failed", summary.failed)
        .number("ignored", summary.ignored);
    // This and the other conditional counts are left out at zero, so a reader must take a missing
    // one as 0.
    if (summary.skipped != 0) line.number("skipped", summary.skipped);
    if (!summary.flaky.empty()) line.number("flaky", summary.flaky.size());
    line.number("measured", summary.measured).number("filtered_out", summary.filtered_out);
    if (summary.not_finished != 0) line.number("not_finished", summary.not_finished);
    if (summary.rounds != 0) line.number("rounds", summary.rounds);
    if (summary.shuffle_seed) line.number("shuffle_seed", *summary.shuffle_seed);
    // Added raw to stand as a JSON number; text() would put it in quotes. Unlike a test's time, it
    // does not depend on report_time.
    line.raw("exec_time", report::seconds(summary.elapsed, 3));
    emit(line);
  }

 private:
  static JsonLine test_event(std::string_view event, std::string_view name) {
    JsonLine line;
    line.text("type", "test").text("event", event).text("name", name);
    return line;
  }

  void add_time(JsonLine& line, const CompletedTest& result) const {
    if (config_.report_time) line.raw("exec_time", report::seconds(result.duration, 3));
  }

  // The tries that failed before the last, each as a failed event says it.
  static void add_failed_tries(JsonLine& line, const CompletedTest& result) {
    // Without failed tries the field is absent, not an empty array.
    if (result.failed_tries.empty()) return;
    std::string tries = "[";
    for (const CompletedTest& failed : result.failed_tries) {
      // Longer than the opening bracket means an object is already in, so a comma is due.
      if (tries.size() > 1) tries += ',';
      JsonLine one;
      one.text("stdout", failed.output)
          .text("message", failed.failure_report)
          .text("file", failed.failure_file)
          .number("line", failed.failure_line)
          .number("column", failed.failure_column);
      // line() closes the object but ends in "}\n"; a break left inside the array would spread the
      // event over several lines.
      std::string object = one.line();
      object.pop_back();  // its line break
      tries += object;
    }
    // Already JSON, so it goes in raw; as text the whole array would become one escaped string.
    line.raw("failed_tries", tries + "]");
  }

  void emit(const JsonLine& line) {
    // Flushed after each event, so that none waits for the next one to be passed on.
    out_.write(line.line());
    out_.flush();
  }

  FormatterConfig config_;
  ReportStream& out_;
};

}  // namespace

std::unique_ptr<Formatter> make_json_formatter(FormatterConfig config, ReportStream& out) {
  return std::make_unique<JsonFormatter>(std::move(config), out);
}

}  // namespace cli_parse::harness
