#pragma once
// The failures of a running test, recorded from any of its threads while it
// goes on, and what each thread knows of the test it works for.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/harness/context.hpp"
#include "cli_parse/harness/test_entry.hpp"

namespace cli_parse::harness {

// A failure recorded for a test: the failure and the thread it happened on.
struct RecordedFailure {
  failure::AssertionFailure failure;
  long thread_id = 0;
};

namespace detail {

struct TestRecord {
 public:
  explicit TestRecord(const TestEntry& test) : test_(test) {}

  const TestEntry& test() const noexcept { return test_; }

  // Adds `failure`; once the failures are taken, writes it to standard error
  // instead, since the test's report is made.
  void add(RecordedFailure failure);

  // The failures in the order they were added; the record takes no more.
  std::vector<RecordedFailure> take();

  // How many failures it holds.
  std::size_t size();

 private:
  const TestEntry test_;
  std::mutex mutex_;
  std::vector<RecordedFailure> failures_;  // guarded by mutex_
  bool taken_ = false;                     // guarded by mutex_
};

// What a thread started by a test takes from the thread that starts it.
struct Inherited {
  std::shared_ptr<TestRecord> test;  // null when no test runs there
  std::vector<std::string> context;
};

}  // namespace detail

// What a thread knows of the test it works for.
struct ThreadState {
  detail::Inherited inherited;
  int recording = 0;  // RecordFailures scopes alive
  // The last fatal failure a check threw here, and how many failures the
  // test had recorded then.
  std::optional<std::pair<std::size_t, std::string>> thrown;
};

// Makes `record` the test of the calling thread, with an empty context, for
// the object's lifetime.
class TestOnThread {
 public:
  explicit TestOnThread(std::shared_ptr<detail::TestRecord> record);
  ~TestOnThread();
  TestOnThread(const TestOnThread&) = delete;
  TestOnThread& operator=(const TestOnThread&) = delete;

 private:
  ThreadState outer_;
};

// "\ncontext: <line>" for each line of the calling thread's context; empty
// without one.
std::string context_text();

// Whether a failed fatal check on this thread is to be recorded rather than
// thrown: it stands in a RecordFailures scope or unwinds an exception.
bool must_record() noexcept;

// Records `failure` for the test of the calling thread; false when no test
// runs there.
bool record_failure(failure::AssertionFailure failure);

// Notes that a fatal check is about to throw `message` on the calling
// thread, after the failures recorded so far.
void note_thrown(const std::string& message);

// Where the failure `message` that ended the test on the calling thread
// stands among its recorded failures, when a check there threw it: failures
// recorded while it unwound (a tear-down's) come after it.
std::optional<std::size_t> thrown_position(const std::string& message);

// What skip() throws and execute_test catches.
struct SkipRequest {
  std::string reason;
};

}  // namespace cli_parse::harness
