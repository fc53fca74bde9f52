#pragma once
// The junit report: one JUnit XML document, written when the run ends, with
// the test cases in start order. harness/schema/junit.xsd describes it.

#include <memory>

#include "delivery/report_stream.hpp"
#include "reports/formatter.hpp"

namespace cli_parse::harness {

// The formatter writing to `out` (which must outlive it).
std::unique_ptr<Formatter> make_junit_formatter(FormatterConfig config, ReportStream& out);

}  // namespace cli_parse::harness
