#pragma once
// One character per test: '.' passed, 'F' failed, 'i' ignored; a row holds
// 88 and ends with the count so far. Sections and summary as the pretty report.

#include <memory>

#include "delivery/report_stream.hpp"
#include "reports/formatter.hpp"

namespace cli_parse::harness {

// The formatter writing to `out` (which must outlive it).
std::unique_ptr<Formatter> make_terse_formatter(FormatterConfig config, ReportStream& out);

}  // namespace cli_parse::harness
