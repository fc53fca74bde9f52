#pragma once
// The report of a failed check, as written into the failing test's output.

#include <cstdint>
#include <string>
#include <string_view>

namespace harness {

// "thread '<thread_name>' (<thread_id>) panicked at <file>:<line>:<column>:\n<message>",
// with <file> relative to the project root: the report without the empty
// line that precedes it in the output, nor the line break that ends it.
std::string failure_report(std::string_view thread_name, long thread_id, std::string_view file,
                           std::uint32_t line, std::uint32_t column, std::string_view message);

// The one line, after the first failure report of a run, that tells how to
// see a backtrace.
std::string backtrace_note();

// `file` without a leading project root, for builds that did not map it away.
std::string_view relative_source_path(std::string_view file);

// The operating system's id of the calling thread.
long current_thread_id() noexcept;

}  // namespace harness
