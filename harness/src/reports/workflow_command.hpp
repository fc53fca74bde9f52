#pragma once
// GitHub Actions workflow commands: a line in the log that the service turns
// into an annotation on the pull request, placed at a file and line.

#include <memory>
#include <string>
#include <string_view>

#include "delivery/report_stream.hpp"
#include "reports/formatter.hpp"
#include "results/completed_test.hpp"

namespace cli_parse::harness {

// "::error file=<file>,line=<n>,col=<n>,title=<test>::<message>\n" for each
// failure of a failed test, in order, placed at its failing check (or at the
// test's name), escaped
// by the workflow-command rules: '%', CR and LF in the message; also ':' and
// ',' in the properties. Ill-formed UTF-8 becomes U+FFFD and other control
// characters "\u{0}", as in the rest of the report.
std::string workflow_error(const CompletedTest& test);

// The workflow commands as a format, for a readable console report to end
// with: when the run finishes, workflow_error() of each failure, to `out`
// (which must outlive it).
std::unique_ptr<Formatter> make_workflow_formatter(ReportStream& out);

// The escapes themselves: of a message, and of a property value.
std::string escape_workflow_data(std::string_view text);
std::string escape_workflow_property(std::string_view text);

}  // namespace cli_parse::harness
