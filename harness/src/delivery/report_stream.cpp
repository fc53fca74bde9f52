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
  // Most writes end a line: without a control sequence, only what follows
  // the last line end moves the column.
  if (!in_escape_ && text.find('\x1b') == std::string_view::npos) {
    const std::size_t end = text.find_last_of("\n\r");
    if (end != std::string_view::npos) {
      column_ = 0;
      text.remove_prefix(end + 1);
    }
  }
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
  if (held_ != 0) {
    flush_due_ = true;
    return;
  }
  errno = 0;
  out_->flush();
  check(errno);
}

void ReportStream::release() {
  if (held_ == 0 || --held_ != 0 || !flush_due_) return;
  flush_due_ = false;
  flush();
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
