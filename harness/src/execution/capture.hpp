#pragma once
// Output capture: what a test writes to std::cout, std::cerr and std::clog
// goes into a buffer of that test's own, even while other tests write at the
// same time on other threads.
//
// The three streams get one routing buffer each, installed for the length of
// a run: a write from a thread that has a capture target set goes to that
// target, any other write to the stream's original buffer.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cli_parse::harness {

// A test's captured output, bounded: past `limit` bytes it keeps the first
// half and the last half of the limit, and counts the bytes in between.
class CapturedOutput {
 public:
  explicit CapturedOutput(std::size_t limit);

  void append(std::string_view bytes);
  // The bytes left out so far.
  std::size_t omitted() const noexcept { return omitted_; }
  // What was kept; when bytes were left out, the start, the line
  // "[... <n> bytes of output left out ...]" and the end, each cut where a
  // UTF-8 character begins.
  std::string text() const;
  // What was kept, in order, as raw parts (the head, the tail's two halves),
  // for a signal handler: no allocation, no marker for bytes left out.
  std::array<std::string_view, 3> parts() const noexcept;

 private:
  std::size_t head_limit_;
  std::size_t tail_limit_;
  std::string head_;
  std::string tail_;  // a ring once full: its oldest byte is at tail_start_
  std::size_t tail_start_ = 0;
  std::size_t omitted_ = 0;
};

// Installs the routing on the three streams; the destructor puts the original
// buffers back. At most one may exist at a time; create and destroy it while
// no other thread writes to the streams.
class OutputCapture {
 public:
  OutputCapture();
  ~OutputCapture();
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;
};

// While it lives, the calling thread's writes to the three streams are
// appended to `target` (provided an OutputCapture is installed).
// Sends the calling thread's writes to the original streams again, for a
// thread that will never leave its CaptureScope (a test ending the process).
void end_capture_here() noexcept;

// The calling thread's captured output so far, as CapturedOutput::parts;
// empty when it has no capture target. Async-signal-safe.
using CapturedParts = std::array<std::string_view, 3>;
CapturedParts captured_here() noexcept;

class CaptureScope {
 public:
  explicit CaptureScope(CapturedOutput& target) noexcept;
  ~CaptureScope();
  CaptureScope(const CaptureScope&) = delete;
  CaptureScope& operator=(const CaptureScope&) = delete;

 private:
  CapturedOutput* previous_;
};

}  // namespace cli_parse::harness
