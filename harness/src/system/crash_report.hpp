#pragma once
// A test that crashes the process takes the process with it. In a supervised
// run (survival/supervisor.hpp) the signal handler hands the test's id and
// captured output to the supervisor, which goes on with the run; otherwise
// it says what can still be said: which signal, and which tests were running.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace cli_parse::harness {

// While alive, SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT write the last
// words of the crashing test to the supervisor, when there is one, else on
// standard error the signal's name and the names of the running tests (with
// async-signal-safe calls only), remove the report files' temporary files,
// then end the process by that same signal, as it would have ended without
// the report. One at a time; the handlers found
// before it are restored when it ends.
class CrashReport {
 public:
  // At most `slots` tests run at the same time.
  explicit CrashReport(std::size_t slots);
  ~CrashReport();
  CrashReport(const CrashReport&) = delete;
  CrashReport& operator=(const CrashReport&) = delete;

  // Slot `slot` runs the test `name` (whose text outlives the run) / runs none.
  void set(std::size_t slot, std::string_view name) noexcept;
  void clear(std::size_t slot) noexcept;

 private:
  struct Slots;
  std::unique_ptr<Slots> slots_;
};

// "SIGSEGV (invalid memory reference)" for the signals above, "SIGKILL" or
// "signal <n>" for others.
std::string signal_text(int number);

// Enough for the handler's few calls, also after a stack overflow.
inline constexpr std::size_t kAltStackSize = 64 * 1024;

// A CrashScope's test id when it names no test (a pool thread's own scope).
inline constexpr std::size_t kNoTest = static_cast<std::size_t>(-1);

// On the thread that runs a test, for the life of the test: names the test
// (and its id in the run) for the report, and makes `alt_stack`
// (kAltStackSize bytes that stay for the thread's life) its alternate signal
// stack, so that a test that overflows its stack is still reported. On a
// thread of its own, whose alternate stack ends with it, that is one system
// call and nothing to undo; on a thread that goes on
// (`thread_outlives_scope`), the stack is given up again when the scope ends.
// Without `alt_stack` it only names the test (a thread that keeps an
// alternate stack of its own).
class CrashScope {
 public:
  CrashScope(std::string_view test_name, std::size_t test_id, char* alt_stack,
             bool thread_outlives_scope) noexcept;
  ~CrashScope();
  CrashScope(const CrashScope&) = delete;
  CrashScope& operator=(const CrashScope&) = delete;

 private:
  std::string_view previous_name_;
  std::size_t previous_id_;
  bool give_up_stack_ = false;
};

}  // namespace cli_parse::harness
