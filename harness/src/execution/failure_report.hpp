#pragma once
// The report of a failed check, as written into the failing test's output.

#include <cstdint>
#include <string>
#include <string_view>

namespace cli_parse::harness {

// "thread '<thread_name>' (<thread_id>) panicked at <file>:<line>:<column>:\n<message>",
// with <file> as the build recorded it: relative to the project root where
// the build maps that root away (harness_relative_source_paths in CMake). The
// report without the empty line that precedes it in the output, nor the line
// break that ends it.
std::string failure_report(std::string_view thread_name, long thread_id, std::string_view file,
                           std::uint32_t line, std::uint32_t column, std::string_view message);

// The one line, after the first failure report of a run, that tells how to
// see a backtrace.
std::string backtrace_note();

}  // namespace cli_parse::harness
