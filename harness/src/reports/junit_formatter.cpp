// The junit report: one JUnit XML document written when the run ends.
#include "reports/junit_formatter.hpp"

#include <time.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <utility>
#include <vector>

#include "reports/formatter.hpp"
#include "reports/report_text.hpp"
#include "reports/xml_text.hpp"

namespace cli_parse::harness {
namespace {

// ISO 8601 without a zone designator, the form JUnit readers expect; UTC.
std::string utc_timestamp(std::chrono::system_clock::time_point at) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
  std::tm parts{};
  std::array<char, 64> text{};
  // gmtime_r gives null for a year that tm cannot hold, and strftime gives 0 when the text does
  // not fit; the epoch in the same format keeps the attribute readable.
  if (::gmtime_r(&seconds, &parts) == nullptr ||
      std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &parts) == 0) {
    return "1970-01-01T00:00:00";
  }
  return text.data();
}

std::string_view first_line(std::string_view text) {
  // Without a line break find_first_of gives npos, and substr then takes the whole text; "a\r\nb"
  // gives "a".
  return text.substr(0, text.find_first_of("\r\n"));
}

// The thrown type as the message names it ("test threw `std::runtime_error`:
// ..."), so that a dashboard can group errors by it.
std::string_view thrown_type(std::string_view message) {
  // In "test threw `std::runtime_error`: x" the backquotes are at 11 and 30, so the 18 characters
  // from 12 are taken. A missing first one passes npos on to close, so either gap ends in
  // "exception".
  const std::size_t open = message.find('`');
  const std::size_t close = open == std::string_view::npos ? open : message.find('`', open + 1);
  if (close == std::string_view::npos) return "exception";
  return message.substr(open + 1, close - open - 1);
}

void add_attribute(std::string& doc, std::string_view name, std::string_view value) {
  doc += ' ';
  doc += name;
  doc += "=\"";
  // The last argument is true for attribute values, false where element text is escaped below.
  write_xml_escaped(doc, value, true);
  doc += '"';
}

struct Counts {
  std::size_t tests = 0;
  std::size_t failures = 0;
  std::size_t errors = 0;
  std::size_t skipped = 0;
};

void add_counts(std::string& doc, const Counts& counts, std::chrono::nanoseconds elapsed) {
  doc += " errors=\"" + std::to_string(counts.errors) + "\" failures=\"" +
         std::to_string(counts.failures) + "\" tests=\"" + std::to_string(counts.tests) +
         "\" skipped=\"" + std::to_string(counts.skipped) + "\" time=\"" +
         report::seconds(elapsed, 3) + "\"";
}

class JunitFormatter final : public Formatter {
 public:
  JunitFormatter(FormatterConfig config, ReportStream& out)
      : config_(std::move(config)), out_(out) {}

  // A listing is for people: as the pretty report's.
  void tests_listed(std::span<const TestEntry> tests) override {
    out_.write(report::listing(tests, true));
    out_.flush();
  }

  void run_started(std::size_t, std::optional<std::uint64_t>) override {}
  void test_started(const TestEntry&) override {}
  void test_slow(const TestEntry&, std::chrono::milliseconds) override {}

  // Each case is kept as the text it becomes, so that a long run holds no
  // more than the document it writes.
  void test_finished(const CompletedTest& result) override {
    ++counts_.tests;
    if (result.outcome == Outcome::Ignored || result.outcome == Outcome::Skipped) {
      ++counts_.skipped;
    }
    // A case's kind is its first try's, as Maven Surefire writes reruns.
    if (result.outcome == Outcome::Failed) {
      ++(first_try(result).errored ? counts_.errors : counts_.failures);
    }
    std::string text;
    write_case(text, result);
    cases_.emplace_back(result.id, std::move(text));
  }

  void run_finished(const RunSummary& summary) override {
    // Results arrive in the order tests finish, which may differ from the order they started: ids
    // 2, 0, 1 are written as 0, 1, 2.
    std::sort(cases_.begin(), cases_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Counted from the test cases, so that the totals always agree with them.
    const Counts& counts = counts_;
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites";
    add_counts(doc, counts, summary.elapsed);
    doc += ">\n  <testsuite";
    add_attribute(doc, "name", config_.suite_name);
    add_attribute(doc, "package", config_.suite_name);
    doc += " id=\"0\"";
    add_counts(doc, counts, summary.elapsed);
    add_attribute(doc, "timestamp", utc_timestamp(config_.run_started_at));
    add_attribute(doc, "hostname", config_.hostname);
    doc += ">\n";
    if (summary.shuffle_seed) {
      doc += "    <properties>\n      <property name=\"shuffle_seed\" value=\"" +
             std::to_string(*summary.shuffle_seed) + "\"/>\n    </properties>\n";
    }
    out_.write(doc);
    for (auto& [id, text] : cases_) {
      out_.write(text);
      // Swapping with a temporary frees each text once it is written, where clear() could keep its
      // memory; the cases can therefore be written only once.
      std::string().swap(text);
    }
    out_.write("    <system-out/>\n    <system-err/>\n  </testsuite>\n</testsuites>\n");
    out_.flush();
  }

 private:
  void write_case(std::string& doc, const CompletedTest& result) const {
    // A name "a::b::c" reads as test c of class <suite>::a::b.
    const std::string_view name = result.test.name;
    const std::size_t split = name.rfind("::");
    std::string class_name = config_.suite_name;
    std::string_view case_name = name;
    if (split != std::string_view::npos) {
      class_name += "::";
      class_name += name.substr(0, split);
      case_name = name.substr(split + 2);
    }
    // A failure points at the check that failed, anything else at the test.
    const CompletedTest& reported = first_try(result);
    const bool failed = result.outcome == Outcome::Failed && !reported.failure_file.empty();
    const std::string_view file = failed ? reported.failure_file : result.test.source_file;
    const std::uint32_t line = failed ? reported.failure_line : result.test.start_line;

    doc += "    <testcase";
    add_attribute(doc, "classname", class_name);
    add_attribute(doc, "name", case_name);
    doc +=
        " time=\"" +
        report::seconds(
            result.outcome == Outcome::Ignored ? std::chrono::nanoseconds(0) : result.duration, 3) +
        "\"";
    if (!file.empty()) add_attribute(doc, "file", file);
    if (line != 0) doc += " line=\"" + std::to_string(line) + "\"";
    if (result.outcome == Outcome::Ok && result.output.empty() && result.failed_tries.empty()) {
      doc += "/>\n";
      return;
    }
    doc += ">\n";
    if (result.outcome == Outcome::Ignored) {
      doc += "      <skipped";
      if (result.test.ignore_message) add_attribute(doc, "message", *result.test.ignore_message);
      doc += "/>\n";
    } else if (result.outcome == Outcome::Skipped) {
      doc += "      <skipped";
      add_attribute(doc, "message", result.skip_reason);
      doc += "/>\n";
    } else if (result.outcome == Outcome::Failed) {
      // One element per failure, in order; a case holds failures or errors,
      // so a test that ended by throwing lists all of its failures as errors.
      // Tried again, the first try's failures are the case's, and each later
      // try's are <rerunFailure> or <rerunError> (Maven Surefire's reruns).
      const CompletedTest& first = first_try(result);
      const std::string_view element = first.errored ? "error" : "failure";
      for (const TestFailure& failure : first.failures) {
        doc += "      <";
        doc += element;
        add_problem_attributes(doc, failure);
        doc += '>';
        write_xml_escaped(doc, failure.report, false);
        doc += "</";
        doc += element;
        doc += ">\n";
      }
      for (std::size_t i = 1; i < result.failed_tries.size(); ++i) {
        write_try(doc, result.failed_tries[i], "rerun");
      }
      if (!result.failed_tries.empty()) write_try(doc, result, "rerun");
    } else {
      // Passed on a retry: each failed try a <flakyFailure> or <flakyError>.
      for (const CompletedTest& failed : result.failed_tries) write_try(doc, failed, "flaky");
    }
    const std::string& output = first_try(result).output;
    if (!output.empty()) {
      doc += "      <system-out>";
      write_xml_escaped(doc, output, false);
      doc += "</system-out>\n";
    }
    doc += "    </testcase>\n";
  }

  // The try a case reports as its own: the first of a failed test.
  static const CompletedTest& first_try(const CompletedTest& result) {
    return result.outcome == Outcome::Failed && !result.failed_tries.empty()
               ? result.failed_tries.front()
               : result;
  }

  static void add_problem_attributes(std::string& doc, const TestFailure& failure) {
    add_attribute(doc, "message", first_line(failure.message));
    add_attribute(doc, "type", failure.errored ? thrown_type(failure.message) : "assertion");
  }

  // A try that failed, as Surefire writes one: an element per failure,
  // `<kind>Failure` or `<kind>Error`, the report as its stack trace; the
  // try's output goes with its first.
  static void write_try(std::string& doc, const CompletedTest& failed, std::string_view kind) {
    const std::string element = std::string(kind) + (failed.errored ? "Error" : "Failure");
    bool first = true;
    for (const TestFailure& failure : failed.failures) {
      doc += "      <" + element;
      add_problem_attributes(doc, failure);
      doc += ">\n        <stackTrace>";
      write_xml_escaped(doc, failure.report, false);
      doc += "</stackTrace>\n";
      if (first && !failed.output.empty()) {
        doc += "        <system-out>";
        write_xml_escaped(doc, failed.output, false);
        doc += "</system-out>\n";
      }
      first = false;
      doc += "      </" + element + ">\n";
    }
  }

  FormatterConfig config_;
  ReportStream& out_;
  Counts counts_;
  std::vector<std::pair<std::size_t, std::string>> cases_;  // start order id, text
};

}  // namespace

std::unique_ptr<Formatter> make_junit_formatter(FormatterConfig config, ReportStream& out) {
  return std::make_unique<JunitFormatter>(std::move(config), out);
}

}  // namespace cli_parse::harness
