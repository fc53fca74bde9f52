// The stream a report is written to, and the first write error it met.
#include "delivery/report_stream.hpp"

#include <cerrno>
#include <string>
#include <system_error>

#include "cli_parse/text/os_text.hpp"

namespace cli_parse::harness {

std::string io_error_line(std::string_view reason) {
  return "error: io error when listing tests: " + std::string(reason) + "\n";
}

void ReportStream::write(std::string_view text) {
  if (error_) return;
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
    error_ = text::os_error_text(saved_errno);
  }
}

}  // namespace cli_parse::harness
