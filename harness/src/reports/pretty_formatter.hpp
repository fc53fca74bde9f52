#pragma once
// The default report: one line per test, then the captured outputs of
// failures and the summary.

#include <memory>

#include "delivery/report_stream.hpp"
#include "reports/formatter.hpp"

namespace cli_parse::harness {

// The formatter writing to `out` (which must outlive it).
std::unique_ptr<Formatter> make_pretty_formatter(FormatterConfig config, ReportStream& out);

}  // namespace cli_parse::harness
