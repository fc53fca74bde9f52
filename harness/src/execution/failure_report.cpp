#include "harness/failure_report.hpp"

#include <unistd.h>

namespace harness {

std::string failure_report(std::string_view thread_name, long thread_id, std::string_view file,
                           std::uint32_t line, std::uint32_t column, std::string_view message) {
  std::string out = "\nthread '";
  out += thread_name;
  out += "' (";
  out += std::to_string(thread_id);
  out += ") panicked at ";
  out += file;
  out += ':';
  out += std::to_string(line);
  out += ':';
  out += std::to_string(column);
  out += ":\n";
  out += message;
  out += '\n';
  return out;
}

std::string_view backtrace_note() {
  return "note: run with `HARNESS_BACKTRACE=1` environment variable to display a backtrace\n";
}

long current_thread_id() noexcept {
  return static_cast<long>(::gettid());
}

}  // namespace harness
