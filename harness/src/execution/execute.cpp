// Running one test function, and how it ended as a CompletedTest.
#include "execution/execute.hpp"

#include <chrono>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "execution/capture.hpp"
#include "execution/failure_report.hpp"
#include "execution/thrown.hpp"
#include "cli_parse/failure/assertion.hpp"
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
  std::vector<void*> frames;
  bool errored = false;  // something other than a failed check was thrown
};

// A failure with no check to point at is reported at the test's own name.
Panic panic_at_test(const TestEntry& test, std::string message) {
  return Panic{std::move(message), test.source_file, test.start_line, test.start_col, {}};
}

std::optional<Panic> call(const TestEntry& test) {
  try {
    const TestResult result =
        test.row_function != nullptr ? test.row_function(test.row) : test.function();
    if (result.is_ok()) return std::nullopt;
    return panic_at_test(test, "test returned an error: " + result.error_text());
  } catch (const failure::AssertionFailure& failure) {
    return Panic{failure.message(), failure.where().file, failure.where().line,
                 failure.where().column, failure.frames()};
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
};
thread_local Running* t_running = nullptr;

}  // namespace

std::optional<CompletedTest> take_test_running_here() {
  Running* const running = t_running;
  if (running == nullptr) return std::nullopt;
  end_capture_here();
  t_running = nullptr;
  CompletedTest result = *running->result;
  result.output = running->output->text();
  return result;
}

CompletedTest execute_test(std::size_t id, const TestEntry& test, const ExecuteContext& context) {
  CompletedTest result;
  result.id = id;
  result.test = test;

  std::optional<Panic> panic;
  {
    CapturedOutput output(context.capture_limit);
    std::optional<CaptureScope> scope;
    if (context.capture) scope.emplace(output);
    const auto start = std::chrono::steady_clock::now();
    Running running{&result, &output};
    Running* const outer = t_running;
    t_running = &running;
    panic = call(test);
    t_running = outer;
    result.duration = std::chrono::steady_clock::now() - start;
    scope.reset();
    result.output = output.text();
  }

  if (panic) {
    result.failure_report = failure_report(test.name, current_thread_id(), panic->file, panic->line,
                                           panic->column, panic->message);
    std::string text = "\n" + result.failure_report + "\n";
    if (context.backtrace) {
      if (!panic->frames.empty()) text += format_backtrace(panic->frames);
    } else if (test.should_fail.kind == ShouldFail::No && context.note_shown != nullptr &&
               !context.note_shown->exchange(true)) {
      // The note is for the reader of unexpected failures: an expected one
      // does not use it up.
      text += backtrace_note();
    }
    if (context.capture) {
      result.output += text;
    } else {
      std::cerr << text << std::flush;
    }
    result.failure_message = panic->message;
    result.failure_file = panic->file;
    result.failure_line = panic->line;
    result.failure_column = panic->column;
    result.errored = panic->errored;
  }

  const ShouldFail& expected = test.should_fail;
  if (expected.kind == ShouldFail::No) {
    result.outcome = panic ? Outcome::Failed : Outcome::Ok;
  } else if (!panic) {
    fail_with_note(result, "test did not fail as expected");
  } else if (expected.kind == ShouldFail::YesWithMessage &&
             panic->message.find(expected.message) == std::string::npos) {
    fail_with_note(result, "failure message did not contain the expected text\n      message: `" +
                               panic->message + "`,\nexpected text: `" +
                               std::string(expected.message) + "`");
  } else {
    result.outcome = Outcome::Ok;
  }
  return result;
}

}  // namespace cli_parse::harness
