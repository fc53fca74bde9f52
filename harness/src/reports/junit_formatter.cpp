// The junit report: one JUnit XML document, written when the run ends, with
// the test cases in start order.

#include <algorithm>
#include <utility>
#include <vector>

#include "harness/formatter.hpp"
#include "harness/xml_text.hpp"
#include "report_text.hpp"

namespace harness {
namespace {

class JunitFormatter final : public Formatter {
 public:
  JunitFormatter(FormatterConfig config, ReportStream& out)
      : config_(std::move(config)), out_(out) {}

  void run_started(std::size_t, std::optional<std::uint64_t> shuffle_seed) override {
    shuffle_seed_ = shuffle_seed;
  }
  void test_started(const TestEntry&) override {}
  void test_slow(const TestEntry&, std::chrono::milliseconds) override {}
  void test_finished(const CompletedTest& result) override { results_.push_back(result); }

  void run_finished(const RunSummary& summary) override {
    std::sort(results_.begin(), results_.end(),
              [](const CompletedTest& a, const CompletedTest& b) { return a.id < b.id; });
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n";
    doc += "  <testsuite name=\"";
    write_xml_escaped(doc, config_.suite_name, true);
    doc += "\" package=\"";
    write_xml_escaped(doc, config_.suite_name, true);
    doc += "\" id=\"0\" errors=\"0\" failures=\"" + std::to_string(summary.failed) + "\" tests=\"" +
           std::to_string(results_.size()) + "\" skipped=\"" + std::to_string(summary.ignored) +
           "\" time=\"" + report::seconds(summary.elapsed, 3) + "\">\n";
    if (shuffle_seed_) {
      doc += "    <properties>\n      <property name=\"shuffle_seed\" value=\"" +
             std::to_string(*shuffle_seed_) + "\"/>\n    </properties>\n";
    }
    for (const CompletedTest& result : results_) write_case(doc, result);
    doc += "    <system-out/>\n    <system-err/>\n  </testsuite>\n</testsuites>\n";
    out_.write(doc);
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
    doc += "    <testcase classname=\"";
    write_xml_escaped(doc, class_name, true);
    doc += "\" name=\"";
    write_xml_escaped(doc, case_name, true);
    doc +=
        "\" time=\"" +
        report::seconds(
            result.outcome == Outcome::Ignored ? std::chrono::nanoseconds(0) : result.duration, 3) +
        "\"";
    if (result.outcome == Outcome::Ok && result.output.empty()) {
      doc += "/>\n";
      return;
    }
    doc += ">\n";
    if (result.outcome == Outcome::Ignored) {
      doc += "      <skipped/>\n";
    } else if (result.outcome == Outcome::Failed) {
      doc += "      <failure type=\"assertion\" message=\"";
      write_xml_escaped(doc, result.failure, true);
      doc += "\">";
      write_xml_escaped(doc, result.failure, false);
      doc += "</failure>\n";
    }
    if (!result.output.empty()) {
      doc += "      <system-out>";
      write_xml_escaped(doc, result.output, false);
      doc += "</system-out>\n";
    }
    doc += "    </testcase>\n";
  }

  FormatterConfig config_;
  ReportStream& out_;
  std::optional<std::uint64_t> shuffle_seed_;
  std::vector<CompletedTest> results_;
};

}  // namespace

std::unique_ptr<Formatter> make_junit_formatter(FormatterConfig config, ReportStream& out) {
  return std::make_unique<JunitFormatter>(std::move(config), out);
}

}  // namespace harness
