#pragma once
// The log file (--logfile): one line per finished test, "<result> <name>",
// the result being ok, failed or ignored; written as each test finishes.

#include <memory>

#include "delivery/report_stream.hpp"
#include "reports/formatter.hpp"

namespace cli_parse::harness {

// The formatter writing to `out` (which must outlive it).
std::unique_ptr<Formatter> make_log_formatter(ReportStream& out);

}  // namespace cli_parse::harness
