// The report of a failed check, as written into the failing test's output.
#include "execution/failure_report.hpp"

#include "cli_parse/failure/assertion.hpp"
#include "options/environment.hpp"

namespace cli_parse::harness {

std::string failure_report(std::string_view thread_name, long thread_id, std::string_view file,
                           std::uint32_t line, std::uint32_t column, std::string_view message) {
  // No line break follows the message; the caller adds it.
  return failure::panic_line(thread_name, thread_id, file, line, column) + "\n" +
         std::string(message);
}

std::string backtrace_note() {
  return "note: run with `" + std::string(kBacktraceSetting) +
         "=1` environment variable to display a backtrace\n";
}

}  // namespace cli_parse::harness
