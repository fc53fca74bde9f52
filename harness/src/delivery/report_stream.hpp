#pragma once
// The stream a report is written to, remembering the first write error.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace cli_parse::harness {

// "error: io error when listing tests: <reason>\n": the line that ends a run
// whose report could not be written.
std::string io_error_line(std::string_view reason);

class ReportStream {
 public:
  explicit ReportStream(std::ostream& out) : out_(&out) {}

  // Writes are dropped once an error has been seen.
  void write(std::string_view text);
  void flush();

  // While held (holds nest), flush() only notes that a flush is due, and the
  // last release() does it: a batch of results reaches the stream at once.
  void hold() noexcept { ++held_; }
  void release();

  // The first error, as "<reason> (os error <n>)", or "write failed" when the
  // stream gave no reason.
  const std::optional<std::string>& error() const noexcept { return error_; }

  // Where a terminal showing the stream has its cursor: the characters
  // written since the last line break ('\b' moving back one), escape
  // sequences (ESC [ ... final byte) not counted, a character of several
  // bytes counted once.
  std::size_t column() const noexcept { return column_; }

 private:
  void check(int saved_errno);
  void advance(std::string_view text) noexcept;

  std::size_t column_ = 0;
  bool in_escape_ = false;  // between ESC and the final byte of its sequence

  std::ostream* out_;
  std::optional<std::string> error_;
  std::size_t held_ = 0;
  bool flush_due_ = false;
};

}  // namespace cli_parse::harness
