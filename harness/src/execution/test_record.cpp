/*
 * Ties each thread to the test it works for and gathers that test's failures from every such
 * thread. TestOnThread installs a record in the thread-local state, start_test_thread copies the
 * record and context into a new thread, and record_failure adds to whichever record the calling
 * thread holds. Taking the failures closes the record, and later ones go to standard error.
 */
#include "execution/test_record.hpp"

#include <exception>
#include <iostream>
#include <memory>
#include <thread>
#include <utility>

#include "execution/failure_report.hpp"
#include "execution/thrown.hpp"
#include "system/thread_setup.hpp"

namespace cli_parse::harness {
namespace {

thread_local ThreadState t_state;

failure::AssertionFailure at_test(const TestEntry& test, std::string message) {
  return failure::AssertionFailure(
      std::move(message),
      failure::Location{test.source_file.data(), test.start_line, test.start_col});
}

}  // namespace

namespace detail {

void TestRecord::add(RecordedFailure failure) {
  {
    // The lock covers only the list, not the slow write below. `failure` is moved from only on the
    // path that returns, so it is still whole there.
    const std::lock_guard lock(mutex_);
    if (!taken_) {
      failures_.push_back(std::move(failure));
      return;
    }
  }
  const failure::Location& where = failure.failure.where();
  std::cerr << "\na check failed on a thread of test `" << test_.name << "` after the test ended:\n"
            << failure_report(test_.name, failure.thread_id, where.file, where.line, where.column,
                              failure.failure.message())
            << '\n'
            << std::flush;
}

std::vector<RecordedFailure> TestRecord::take() {
  const std::lock_guard lock(mutex_);
  taken_ = true;
  return std::move(failures_);
}

std::size_t TestRecord::size() {
  const std::lock_guard lock(mutex_);
  return failures_.size();
}

namespace {

// Calls body(data) with `inherited` as the calling thread's test and context;
// what it throws is recorded as a failure of that test.
void run_inherited(Inherited inherited, void (*body)(void*), void* data) noexcept {
  // With no test to record for, an exception from `body` leaves this noexcept function and
  // terminates the process.
  if (inherited.test == nullptr) {
    body(data);
    return;
  }
  // Copied before `inherited` is moved away, because the handlers still need the record.
  const std::shared_ptr<TestRecord> test = inherited.test;
  ThreadState outer = std::exchange(t_state, ThreadState{std::move(inherited), 0, std::nullopt});
  try {
    body(data);
  } catch (const failure::AssertionFailure& failure) {
    test->add({failure, current_thread_id()});
  } catch (const SkipRequest&) {
    test->add({at_test(test->test(),
                       "HARNESS_SKIP on a thread the test started: only the test's own thread "
                       "can skip it"),
               current_thread_id()});
  } catch (...) {
    const Thrown thrown = current_thrown();
    test->add({at_test(test->test(),
                       "thread threw " + thrown.name() + (thrown.what ? ": " + *thrown.what : "")),
               current_thread_id()});
  }
  t_state = std::move(outer);
}

}  // namespace

struct ThreadHandle {
  std::thread thread;
};

// Takes ownership of `body`: the new thread destroys it after the run, or the handler does when
// the thread cannot be created.
TestThread start_test_thread(void (*run)(void*), void* body, void (*destroy)(void*)) {
  try {
    auto handle = std::make_unique<ThreadHandle>();
    handle->thread = std::thread([inherited = t_state.inherited, run, body, destroy]() mutable {
      run_inherited(std::move(inherited), run, body);
      destroy(body);
    });
    return TestThread(handle.release());
  } catch (...) {
    destroy(body);
    throw;
  }
}

ContextLine::ContextLine(std::string line) {
  t_state.inherited.context.push_back(std::move(line));
}

// Pops the newest line, whichever it is, so these objects must end in reverse order on the thread
// that made them.
ContextLine::~ContextLine() {
  t_state.inherited.context.pop_back();
}

}  // namespace detail

TestThread& TestThread::operator=(TestThread&& other) noexcept {
  if (this != &other) {
    // Waits for the thread held so far, since destroying a joinable std::thread terminates the
    // process.
    join();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

TestThread::~TestThread() {
  join();
}

void TestThread::join() {
  if (handle_ == nullptr) return;
  handle_->thread.join();
  delete std::exchange(handle_, nullptr);
}

RecordFailures::RecordFailures() noexcept {
  // A count, not a flag: when an inner scope ends, the outer one still records.
  ++t_state.recording;
}

RecordFailures::~RecordFailures() {
  --t_state.recording;
}

TestOnThread::TestOnThread(std::shared_ptr<detail::TestRecord> record)
    : outer_(std::exchange(
          t_state, ThreadState{detail::Inherited{std::move(record), {}}, 0, std::nullopt})) {}

TestOnThread::~TestOnThread() {
  t_state = std::move(outer_);
}

std::string context_text() {
  std::string text;
  for (const std::string& line : t_state.inherited.context) text += "\ncontext: " + line;
  return text;
}

// An exception that escapes a destructor during unwinding would terminate the process.
bool must_record() noexcept {
  return t_state.recording > 0 || std::uncaught_exceptions() > 0;
}

void note_thrown(const std::string& message) {
  if (t_state.inherited.test == nullptr) return;
  // With two failures recorded this stores 2; a tear-down failure then takes index 2, and the
  // thrown one belongs just before it.
  t_state.thrown.emplace(t_state.inherited.test->size(), message);
}

std::optional<std::size_t> thrown_position(const std::string& message) {
  // A different message means something other than the noted check ended the test.
  if (!t_state.thrown || t_state.thrown->second != message) return std::nullopt;
  return t_state.thrown->first;
}

bool record_failure(failure::AssertionFailure failure) {
  if (t_state.inherited.test == nullptr) return false;
  t_state.inherited.test->add({std::move(failure), current_thread_id()});
  return true;
}

}  // namespace cli_parse::harness
