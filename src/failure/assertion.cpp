// AssertionFailure: its message, position and call stack, and fail().
#include "cli_parse/failure/assertion.hpp"

#include <execinfo.h>

#include <cstdio>
#include <utility>

namespace cli_parse::failure {

AssertionFailure::AssertionFailure(std::string message, Location where)
    : message_(std::move(message)), where_(where) {
  // Keeps at most 64 return addresses, innermost first, so a deeper stack loses its outermost
  // callers.
  void* buffer[64];
  const int depth = ::backtrace(buffer, 64);
  // Only the first `depth` entries were filled; the rest of the buffer is uninitialised and must
  // not be copied.
  frames_.assign(buffer, buffer + (depth > 0 ? depth : 0));
}

void fail(std::string message, Location where) {
  throw AssertionFailure(std::move(message), where);
}

std::string panic_line(std::string_view thread, std::optional<long> thread_id,
                       std::string_view file, std::uint32_t line, std::uint32_t column) {
  // "main", 7, "a.cpp", 3, 5 give "thread 'main' (7) panicked at a.cpp:3:5:", with no line break,
  // which the caller adds.
  std::string text = "thread '" + std::string(thread) + "'";
  if (thread_id) text += " (" + std::to_string(*thread_id) + ")";
  return text + " panicked at " + std::string(file) + ":" + std::to_string(line) + ":" +
         std::to_string(column) + ":";
}

void print_uncaught(const AssertionFailure& failure, std::string_view thread_label) {
  const Location& where = failure.where();
  const std::string report =
      "\n" + panic_line(thread_label, std::nullopt, where.file, where.line, where.column) + "\n" +
      failure.message() + "\n";
  // Written by its size, so a null character inside the message does not cut the report short.
  std::fwrite(report.data(), 1, report.size(), stderr);
}

}  // namespace cli_parse::failure
