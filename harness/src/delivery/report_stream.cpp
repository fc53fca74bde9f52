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
  advance(text);
}

void ReportStream::advance(std::string_view text) noexcept {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (in_escape_) {
      // The final byte of a control sequence; '[' opens one.
      if (byte >= 0x40 && byte <= 0x7e && c != '[') in_escape_ = false;
    } else if (c == '\x1b') {
      in_escape_ = true;
    } else if (c == '\n' || c == '\r') {
      column_ = 0;
    } else if (c == '\b') {
      if (column_ != 0) --column_;
    } else if (byte >= 0x20 && (byte & 0xc0) != 0x80) {
      ++column_;
    }
  }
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
