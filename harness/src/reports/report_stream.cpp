/*
 * Passes text to an output stream and remembers the first failure as a message; after that, writes
 * and flushes do nothing, so callers can check error() once at the end.
 */
#include "harness/report_stream.hpp"

#include <cerrno>
#include <string>
#include <system_error>

namespace harness {

std::string os_error_text(int error) {
  return std::generic_category().message(error) + " (os error " + std::to_string(error) + ")";
}

void ReportStream::write(std::string_view text) {
  if (error_) return;
  // Cleared so that check() cannot blame this write for an older errno.
  errno = 0;
  out_->write(text.data(), static_cast<std::streamsize>(text.size()));
  check(errno);
}

void ReportStream::flush() {
  if (error_) return;
  errno = 0;
  out_->flush();
  check(errno);
}

void ReportStream::check(int saved_errno) {
  if (*out_) return;
  if (saved_errno == 0) {
    error_ = "write failed";
  } else {
    error_ = os_error_text(saved_errno);
  }
}

}  // namespace harness
