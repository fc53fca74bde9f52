// Running one test function, and how it ended as a CompletedTest.
#include "execution/execute.hpp"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli_parse/failure/assertion.hpp"
#include "execution/capture.hpp"
#include "execution/failure_report.hpp"
#include "execution/test_record.hpp"
#include "execution/thrown.hpp"
#include "system/backtrace.hpp"
#include "system/thread_setup.hpp"

namespace cli_parse::harness {
namespace {

// How a test ended when it did not end well.
struct Panic {
  std::string message;
  std::string_view file;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  // Left empty for a returned error or an exception that is no failed check; execute_test then
  // appends no backtrace for it.
  std::vector<void*> frames;
  bool errored = false;  // something other than a failed check was thrown
  // Stays 0 in what call returns; execute_test fills it in before the report is built.
  long thread_id = 0;
};

// A failure with no check to point at is reported at the test's own name.
Panic panic_at_test(const TestEntry& test, std::string message) {
  return Panic{std::move(message), test.source_file, test.start_line, test.start_col, {}};
}

// Runs the test; how it ended when it did not end well. `skip_reason` is
// set when it skipped itself.
std::optional<Panic> call(const TestEntry& test, std::optional<std::string>& skip_reason) {
  // A test ends in one of four ways here: an ok result or a skip gives nullopt, and an error
  // result, a failed check or any other exception gives a Panic. The catch-all comes last because
  // a skip is also thrown and must not count as a failure.
  try {
    const TestResult result =
        test.row_function != nullptr ? test.row_function(test.row) : test.function();
    if (result.is_ok()) return std::nullopt;
    return panic_at_test(test, "test returned an error: " + result.error_text());
  } catch (const failure::AssertionFailure& failure) {
    return Panic{failure.message(), failure.where().file, failure.where().line,
                 failure.where().column, failure.frames()};
  } catch (const SkipRequest& skip) {
    skip_reason = skip.reason;
    return std::nullopt;
  } catch (...) {
    const Thrown thrown = current_thrown();
    Panic panic = panic_at_test(
        test, "test threw " + thrown.name() + (thrown.what ? ": " + *thrown.what : ""));
    panic.errored = true;
    return panic;
  }
}

// What execute_test fills on this thread while the test runs.
struct Running {
  CompletedTest* result;
  const CapturedOutput* output;
  LimitsHere limits;
};
// Null while no test runs on this thread. It points at a local of execute_test, so it has to be
// reset before that local goes out of scope.
thread_local Running* t_running = nullptr;

}  // namespace

LimitsHere limits_here() {
  const Running* const running = t_running;
  return running != nullptr ? running->limits : LimitsHere{};
}

std::optional<CompletedTest> take_test_running_here() {
  Running* const running = t_running;
  if (running == nullptr) return std::nullopt;
  // The capture ends first, so that nothing this thread writes later reaches the buffer read
  // below. With t_running cleared, a second call returns nullopt.
  end_capture_here();
  t_running = nullptr;
  // At this point execute_test has set only the id and the test; the output is added here, and the
  // outcome and duration are left to the caller.
  CompletedTest result = *running->result;
  result.output = running->output->text();
  return result;
}

CompletedTest execute_test(std::size_t id, const TestEntry& test, const ExecuteContext& context) {
  CompletedTest result;
  result.id = id;
  result.test = test;

  std::vector<Panic> panics;
  std::optional<std::string> skip_reason;
  {
    // Declared before the scope that points at it, so it is destroyed after that scope. Without
    // capture it stays empty, and so does the text taken from it.
    CapturedOutput output(context.capture_limit);
    std::optional<CaptureScope> scope;
    if (context.capture) scope.emplace(output);
    const auto start = std::chrono::steady_clock::now();
    Running running{&result, &output, {std::nullopt, context.capture_limit}};
    if (context.timeout) running.limits.deadline = start + *context.timeout;
    // A test may itself run tests on this thread: the inner call puts the outer test back when it
    // is done, so limits_here answers for the outer one again.
    Running* const outer = t_running;
    t_running = &running;
    const auto record = std::make_shared<detail::TestRecord>(test);
    std::optional<Panic> panic;
    std::optional<std::size_t> panic_position;
    {
      const TestOnThread on_thread(record);
      panic = call(test, skip_reason);
      // Looked up by message among the failures recorded so far; an exception that is no failed
      // check has no such place and goes to the end.
      if (panic && !panic->errored) panic_position = thrown_position(panic->message);
    }
    for (RecordedFailure& recorded : record->take()) {
      const failure::Location& where = recorded.failure.where();
      panics.push_back(Panic{recorded.failure.message(), where.file, where.line, where.column,
                             recorded.failure.frames(), false, recorded.thread_id});
    }
    // The failure that ended the test stands where its check threw it, when
    // a check did: failures recorded as it unwound (a tear-down's) follow.
    if (panic) {
      panic->thread_id = current_thread_id();
      // With three recorded failures and position 2, the thrown one lands at index 2 and the
      // third, recorded while unwinding, moves to index 3. Without a position it goes last; the
      // outer min keeps the iterator within the vector.
      const std::size_t at = std::min(panic_position.value_or(panics.size()), panics.size());
      panics.insert(panics.begin() + static_cast<std::ptrdiff_t>(at), std::move(*panic));
    }
    t_running = outer;
    result.duration = std::chrono::steady_clock::now() - start;
    scope.reset();
    result.output = output.text();
  }

  if (!panics.empty()) {
    std::string text;
    for (const Panic& panic : panics) {
      TestFailure failure{failure_report(test.name, panic.thread_id, panic.file, panic.line,
                                         panic.column, panic.message),
                          panic.message,
                          panic.file,
                          panic.line,
                          panic.column,
                          panic.errored};
      // The output gets each report between line breaks and with its backtrace, while
      // result.failure_report joins the bare reports with an empty line: A and B become "A\n\nB".
      text += "\n" + failure.report + "\n";
      if (context.backtrace && !panic.frames.empty()) text += format_backtrace(panic.frames);
      if (!result.failure_report.empty()) result.failure_report += "\n\n";
      result.failure_report += failure.report;
      result.failures.push_back(std::move(failure));
    }
    // The exchange stands last, so the flag is only taken when the note will be printed, and being
    // atomic it lets just one of several tests failing at once print it.
    if (!context.backtrace && test.should_fail.kind == ShouldFail::No &&
        context.note_shown != nullptr && !context.note_shown->exchange(true)) {
      // The note is for the reader of unexpected failures: an expected one
      // does not use it up.
      text += backtrace_note();
    }
    if (context.capture) {
      // Added after the captured text was taken, so the capture limit never cuts a failure report.
      result.output += text;
    } else {
      std::cerr << text << std::flush;
    }
    // The single-failure fields repeat the first failure in order, but errored is set when any of
    // them was an unexpected exception.
    const TestFailure& first = result.failures.front();
    result.failure_message = first.message;
    result.failure_file = first.file;
    result.failure_line = first.line;
    result.failure_column = first.column;
    result.errored =
        std::any_of(panics.begin(), panics.end(), [](const Panic& panic) { return panic.errored; });
  }

  const ShouldFail& expected = test.should_fail;
  const auto says_expected = [&expected](const TestFailure& failure) {
    return failure.message.find(expected.message) != std::string::npos;
  };
  // A skip counts only when no failure was recorded before it; otherwise the test is judged by its
  // failures. It is checked before the expected failure, so a skipped test is not blamed for not
  // failing.
  if (panics.empty() && skip_reason) {
    result.outcome = Outcome::Skipped;
    result.skip_reason = std::move(*skip_reason);
  } else if (expected.kind == ShouldFail::No) {
    result.outcome = panics.empty() ? Outcome::Ok : Outcome::Failed;
  } else if (panics.empty()) {
    fail_with_note(result, "test did not fail as expected");
  } else if (expected.kind == ShouldFail::YesWithMessage &&
             std::none_of(result.failures.begin(), result.failures.end(), says_expected)) {
    // Every failure's message was searched, but the note quotes only the first.
    fail_with_note(result, "failure message did not contain the expected text\n      message: `" +
                               result.failure_message + "`,\nexpected text: `" +
                               std::string(expected.message) + "`");
  } else {
    // The expected failure came: the outcome is Ok, yet the failures and their reports stay in the
    // result.
    result.outcome = Outcome::Ok;
  }
  return result;
}

}  // namespace cli_parse::harness
