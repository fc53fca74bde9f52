#pragma once
// What surrounds a test's checks: the scoped context that every failure in
// its scope shows (HARNESS_CONTEXT, HARNESS_CAPTURE), the threads a test
// starts whose checks fail that test (spawn), and code whose failures must be
// recorded rather than thrown (RecordFailures: a fixture's tear-down).
//
// The context of a thread is a stack of lines, one per HARNESS_CONTEXT or
// HARNESS_CAPTURE alive on it, outermost first; a failure's message ends
// with one line "context: <line>" for each. A thread that spawn starts takes
// a copy of the stack of the thread that starts it, as it is then.

#include <string>
#include <utility>

#include "cli_parse/harness/check.hpp"

namespace cli_parse::harness {

class TestThread;

namespace detail {

// A std::thread, owned by a TestThread; defined where threads are started, so
// that a test file pays for no <thread>.
struct ThreadHandle;

// Starts a thread that calls run(body) as a part of the calling thread's
// test, with its context as it stands, then destroy(body). A failed fatal
// check, or anything else thrown, ends run only: it is recorded as a failure
// of the test ("thread threw ..." for an exception, at the test's name), and
// the test fails when it ends. Without a test (spawned outside any), what run
// throws ends the process, as an exception leaving any thread does. When no
// thread can be started, destroys body and throws std::system_error.
TestThread start_test_thread(void (*run)(void*), void* body, void (*destroy)(void*));

// One line of the calling thread's context, for the object's lifetime.
class ContextLine {
 public:
  explicit ContextLine(std::string line);
  ~ContextLine();
  ContextLine(const ContextLine&) = delete;
  ContextLine& operator=(const ContextLine&) = delete;
};

#define HARNESS_DETAIL_JOIN2(a, b) a##b
#define HARNESS_DETAIL_JOIN(a, b) HARNESS_DETAIL_JOIN2(a, b)

}  // namespace detail

// While one lives on a thread, a failing fatal check there records its
// failure and returns, as a non-fatal one does, rather than throw: for code
// that runs where an exception would end the process, as a fixture's
// tear-down in a destructor. (Checks that cannot return, as unwrap and
// fail_with, still throw.) A thread unwinding an exception records so
// without one.
class RecordFailures {
 public:
  RecordFailures() noexcept;
  ~RecordFailures();
  RecordFailures(const RecordFailures&) = delete;
  RecordFailures& operator=(const RecordFailures&) = delete;
};

// A thread a test started with spawn: joined by join(), or when it goes out
// of scope.
class TestThread {
 public:
  TestThread() noexcept = default;
  TestThread(TestThread&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  TestThread& operator=(TestThread&& other) noexcept;
  ~TestThread();

  // Waits for the thread to end; returns at once when it has none (any more).
  void join();
  bool joinable() const noexcept { return handle_ != nullptr; }

 private:
  friend TestThread detail::start_test_thread(void (*)(void*), void*, void (*)(void*));
  explicit TestThread(detail::ThreadHandle* handle) noexcept : handle_(handle) {}
  detail::ThreadHandle* handle_ = nullptr;
};

// Starts a thread that calls body() as a part of the running test: its
// failed checks fail the test, with the test's context as it stands here. A
// failed fatal check (or an exception) there ends body, not the test. Join
// the thread (or let the TestThread go out of scope) before the test ends: a
// failure after that is written to standard error, as the test's report is
// already made.
template <class F>
TestThread spawn(F body) {
  return detail::start_test_thread([](void* f) { (*static_cast<F*>(f))(); }, new F(std::move(body)),
                                   [](void* f) { delete static_cast<F*>(f); });
}

}  // namespace cli_parse::harness

// HARNESS_CONTEXT(line): adds `line` (a std::string or text literal) to the
// context of every failure on this thread until the end of the enclosing
// scope:
//
//   for (std::size_t i = 0; i < rows.size(); ++i) {
//     HARNESS_CONTEXT("row " + std::to_string(i));
//     harness::expect_eq(parse(rows[i].input), rows[i].expected);
//   }
#define HARNESS_CONTEXT(line)                                                           \
  const ::cli_parse::harness::detail::ContextLine HARNESS_DETAIL_JOIN(harness_context_, \
                                                                      __COUNTER__)(line)

// HARNESS_CAPTURE(expr): the context line "expr = <value>", the value as
// check messages show their operands, taken where it stands.
#define HARNESS_CAPTURE(expr)                                          \
  const ::cli_parse::harness::detail::ContextLine HARNESS_DETAIL_JOIN( \
      harness_context_,                                                \
      __COUNTER__)(#expr " = " + ::cli_parse::harness::detail::operand_text(expr))
