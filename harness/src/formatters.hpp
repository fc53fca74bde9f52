#pragma once
// One factory per report format; make_formatter picks among them.

#include <memory>

#include "harness/formatter.hpp"

namespace harness {

std::unique_ptr<Formatter> make_pretty_formatter(FormatterConfig config, ReportStream& out);
std::unique_ptr<Formatter> make_terse_formatter(FormatterConfig config, ReportStream& out);
std::unique_ptr<Formatter> make_json_formatter(FormatterConfig config, ReportStream& out);
std::unique_ptr<Formatter> make_junit_formatter(FormatterConfig config, ReportStream& out);

}  // namespace harness
