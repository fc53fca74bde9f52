#pragma once
// Output capture: what a test writes to std::cout, std::cerr and std::clog
// goes into a buffer of that test's own, even while other tests write at the
// same time on other threads.
//
// The three streams get one routing buffer each, installed for the length of
// a run: a write from a thread that has a capture target set goes to that
// target, any other write to the stream's original buffer.

#include <string>

namespace harness {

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

class CaptureScope {
 public:
  explicit CaptureScope(std::string& target) noexcept;
  ~CaptureScope();
  CaptureScope(const CaptureScope&) = delete;
  CaptureScope& operator=(const CaptureScope&) = delete;

 private:
  std::string* previous_;
};

}  // namespace harness
