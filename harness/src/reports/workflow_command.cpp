// GitHub Actions workflow commands: a failure as an annotation at its file and line.
#include "reports/workflow_command.hpp"

#include "cli_parse/text/escape.hpp"
#include "cli_parse/text/utf8.hpp"

namespace cli_parse::harness {
namespace {

// The command rules, on text repaired as the rest of the report repairs it:
// U+FFFD for ill-formed UTF-8, and control characters the workflow log
// cannot carry written as "\u{0}", as in the XML report.
std::string escape(std::string_view text, bool property) {
  std::string out;
  out.reserve(text.size());
  ::cli_parse::text::for_each_code_point(text, [&out, property](char32_t c) {
    switch (c) {
      case U'%':
        out += "%25";
        return;
      case U'\r':
        out += "%0D";
        return;
      case U'\n':
        out += "%0A";
        return;
      case U':':
        out += property ? "%3A" : ":";
        return;
      case U',':
        out += property ? "%2C" : ",";
        return;
      case U'\t':
        out += '\t';
        return;
      default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
      ::cli_parse::text::write_code_point_escape(out, c);
    } else {
      ::cli_parse::text::append_utf8(out, c);
    }
  });
  return out;
}

class WorkflowFormatter final : public Formatter {
 public:
  explicit WorkflowFormatter(ReportStream& out) : out_(out) {}

  void tests_listed(std::span<const TestEntry>) override {}
  void run_started(std::size_t, std::optional<std::uint64_t>) override {}
  void test_started(const TestEntry&) override {}
  void test_slow(const TestEntry&, std::chrono::milliseconds) override {}
  void test_finished(const CompletedTest&) override {}

  void run_finished(const RunSummary& summary) override {
    // Failures come in completion order; a run without any writes nothing.
    for (const CompletedTest& failure : summary.failures) out_.write(workflow_error(failure));
    out_.flush();
  }

 private:
  ReportStream& out_;
};

}  // namespace

std::unique_ptr<Formatter> make_workflow_formatter(ReportStream& out) {
  return std::make_unique<WorkflowFormatter>(out);
}

std::string escape_workflow_data(std::string_view text) {
  return escape(text, false);
}

std::string escape_workflow_property(std::string_view text) {
  return escape(text, true);
}

std::string workflow_error(const CompletedTest& test) {
  std::string lines;
  for (const TestFailure& failure : test.failures) {
    lines += "::error file=" + escape_workflow_property(failure.file);
    lines += ",line=" + std::to_string(failure.line);
    lines += ",col=" + std::to_string(failure.column);
    lines += ",title=" + escape_workflow_property(test.test.name);
    lines += "::" + escape_workflow_data(failure.message);
    lines += '\n';
  }
  return lines;
}

}  // namespace cli_parse::harness
