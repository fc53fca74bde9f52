#include "execution/failure_report.hpp"

#include <unistd.h>

#include "failure/assertion.hpp"
#include "options/environment.hpp"

namespace harness {

std::string failure_report(std::string_view thread_name, long thread_id, std::string_view file,
                           std::uint32_t line, std::uint32_t column, std::string_view message) {
  return failure::panic_line(thread_name, thread_id, relative_source_path(file), line, column) +
         "\n" + std::string(message);
}

std::string backtrace_note() {
  return "note: run with `" + std::string(kBacktraceSetting) +
         "=1` environment variable to display a backtrace\n";
}

std::string_view relative_source_path(std::string_view file) {
#ifdef HARNESS_SOURCE_ROOT
  constexpr std::string_view root = HARNESS_SOURCE_ROOT;
  if (!root.empty() && file.starts_with(root)) file.remove_prefix(root.size());
#endif
  return file;
}

long current_thread_id() noexcept {
  return static_cast<long>(::gettid());
}

}  // namespace harness
