// The runner in-process: report texts, ordering, failures of every kind,
// threads, capture, colour and the unstable options.

#include "execution/runner.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/harness/check.hpp"
#include "json_check.hpp"
#include "options/selection.hpp"
#include "process.hpp"
#include "system/thread_setup.hpp"
#include "terminal/palette.hpp"

namespace {

using cli_parse::harness::RunOptions;
using cli_parse::harness::RunSettings;
using cli_parse::harness::TestEntry;
using cli_parse::harness::TestResult;

// What the harness wrote, readable from test threads while it writes, so a
// test can wait for a line of the report before it goes on.
class WatchedBuf : public std::streambuf {
 public:
  // Returns a copy made under the lock, so the caller can search it while the harness goes on
  // writing.
  std::string text() const {
    std::lock_guard lock(mutex_);
    return text_;
  }

  // Waits until the report holds `needle`; false after a generous bound, so
  // that a harness bug fails the test instead of hanging it.
  bool wait_for(const std::string& needle) const {
    // The condition is tested before the first wait, so text that was written before the call
    // counts too. The lock is given up while waiting, which lets the writer append.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60),
                             [&] { return text_.find(needle) != std::string::npos; });
  }

 protected:
  // The lock ends with the inner block, before the waiters are woken, so a woken thread need not
  // wait for this one to let go of the mutex.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    {
      std::lock_guard lock(mutex_);
      text_.append(s, static_cast<std::size_t>(n));
    }
    changed_.notify_all();
    return n;
  }
  // Single characters take the same way as longer text, so they too are locked and announced. An
  // eof adds nothing, and not_eof turns it into a value that means success to the stream.
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      const char ch = traits_type::to_char_type(c);
      xsputn(&ch, 1);
    }
    return traits_type::not_eof(c);
  }

 private:
  // Mutable, as is the condition variable, because the const readers text and wait_for have to
  // lock and wait.
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::string text_;
};

// Test functions take no arguments, so those that watch the report reach it through this pointer.
// It is set by run for the length of one run and null otherwise, so such tests must be started
// through run.
WatchedBuf* g_report = nullptr;  // the report of the run in progress

struct Captured {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs the registry and collects the exit status and both streams. The settings come by value: out
// and err are replaced whatever the caller put there, and the rest, such as the palette or
// slow_after, is kept. The report lives in this call, so g_report is cleared before it goes away.
Captured run(std::span<const TestEntry> registry, const RunOptions& options,
             RunSettings settings = {}) {
  WatchedBuf report;
  std::ostream out(&report);
  std::ostringstream err;
  settings.out = &out;
  settings.err = &err;
  g_report = &report;
  const int status = cli_parse::harness::run_tests(registry, options, settings);
  g_report = nullptr;
  return {status, report.text(), err.str()};
}

// Options that differ from the defaults in the thread count alone. Most tests ask for one thread,
// which makes the order of the report lines fixed.
RunOptions threads(std::size_t count) {
  RunOptions options;
  options.test_threads = count;
  return options;
}

// Thread ids, run times and check positions vary; the rest must not.
std::string normalise(std::string text) {
  // The thread id differs from run to run. Only the number in front of "panicked at" is replaced,
  // so other numbers in brackets stay to be compared.
  text = std::regex_replace(text, std::regex(R"(\(\d+\) panicked at)"), "(<tid>) panicked at");
  // Line and column of a check move with every edit of this file; without this replacement the
  // exact reports would have to be changed each time.
  text =
      std::regex_replace(text, std::regex(R"(runner_test\.cpp:\d+:\d+)"), "runner_test.cpp:<pos>");
  // The summary's time has two decimals and a single test's time has three, so this pattern and
  // the next do not touch each other's text.
  text = std::regex_replace(text, std::regex(R"(finished in \d+\.\d\ds)"), "finished in <t>s");
  text = std::regex_replace(text, std::regex(R"(\d+\.\d{3}s)"), "<t>s");
  return text;
}

// Being constexpr, it lets a test hold its registry as a constant. The values are those of a plain
// unit test that is expected to pass; a test that needs something else changes the copy it gets,
// as is done with should_fail, kind and shared_thread further down.
constexpr TestEntry entry(std::string_view name, cli_parse::harness::TestFn function) {
  return TestEntry{.name = name,
                   .ignore = false,
                   .ignore_message = std::nullopt,
                   .source_file = "tests/unit/harness/runner_test.cpp",
                   .start_line = 1,
                   .start_col = 1,
                   .end_line = 1,
                   .end_col = 1 + static_cast<std::uint32_t>(name.size()),
                   .should_fail = {},
                   .compile_fail = false,
                   .no_run = false,
                   .kind = cli_parse::harness::TestKind::Unit,
                   .function = function};
}

// Changes and returns its own copy, so it can be wrapped around entry(). With a message the report
// reads "ignored, slow"; with nullopt it is just "ignored".
constexpr TestEntry ignored(TestEntry test, std::optional<std::string_view> message) {
  test.ignore = true;
  test.ignore_message = message;
  return test;
}

// Expected after the first failure of a run and not after later ones, so a report with two
// failures has it in one block.
const std::string kNote =
    "note: run with `HARNESS_BACKTRACE=1` environment variable to display a backtrace\n";

// A default TestResult counts as a pass.
TestResult passes() {
  return {};
}
// Prints before it fails, so that a report has to show captured output and failure message in that
// order. The return is needed because check_eq comes back when its values are equal.
TestResult prints_and_fails() {
  std::cout << "beta output\n";
  cli_parse::harness::check_eq(1, 2);
  return {};
}
TestResult check_fails() {
  cli_parse::harness::check(false, "false");
  return {};
}
// Used where a test must not start: if it ran after all, its failure would change the counts and
// the status. No return follows because fail_with does not come back.
TestResult never_runs() {
  cli_parse::harness::fail_with("an ignored test ran");
}

// Compares the whole report, blank lines included. The blocks with output and message come after
// the last result line, not beside the test that failed, and kNote appears in the first block
// only. One pass, two failures and one ignored test make four, and any failure makes the status
// 101.
TEST(Runner, SerialReportIsExact) {
  constexpr std::array registry = {
      entry("alpha_passes", passes), entry("beta_fails", prints_and_fails),
      entry("delta_fails", check_fails), ignored(entry("gamma_ignored", never_runs), "slow")};
  const Captured result = run(registry, threads(1));
  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(normalise(result.out),
            "\nrunning 4 tests\n"
            "test alpha_passes ... ok\n"
            "test beta_fails ... FAILED\n"
            "test delta_fails ... FAILED\n"
            "test gamma_ignored ... ignored, slow\n"
            "\nfailures:\n"
            "\n---- beta_fails stdout ----\n"
            "beta output\n"
            "\nthread 'beta_fails' (<tid>) panicked at tests/unit/harness/runner_test.cpp:<pos>:\n"
            "assertion `left == right` failed\n  left: 1\n right: 2\n" +
                kNote +
                "\n---- delta_fails stdout ----\n"
                "\nthread 'delta_fails' (<tid>) panicked at "
                "tests/unit/harness/runner_test.cpp:<pos>:\n"
                "assertion failed: false\n"
                "\n"
                "\nfailures:\n"
                "    beta_fails\n"
                "    delta_fails\n"
                "\ntest result: FAILED. 1 passed; 2 failed; 1 ignored; 0 measured; 0 filtered out; "
                "finished in <t>s\n\n");
}

TEST(Runner, SerialRunWritesTheLineStartBeforeTheTestRuns) {
  // Static, because a lambda that captures nothing can still use it, and a test function has no
  // room for captures.
  static std::string seen;
  constexpr std::array registry = {entry("looks_at_report", [] {
    // Taken while the test is running: with one thread its name is already written and the result
    // is still to come, so the text ends right after the dots.
    seen = g_report->text();
    return TestResult{};
  })};
  const Captured result = run(registry, threads(1));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(seen, "\nrunning 1 test\ntest looks_at_report ... ");
}

// A run with nothing to do is a success, with the heading and the summary still written.
TEST(Runner, EmptyRegistry) {
  const Captured result = run(std::span<const TestEntry>(), RunOptions{});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(normalise(result.out),
            "\nrunning 0 tests\n\ntest result: ok. 0 passed; 0 failed; 0 ignored; 0 measured; 0 "
            "filtered out; finished in <t>s\n\n");
}

TEST(Runner, FilteredOutCountsTheRest) {
  constexpr std::array registry = {entry("one", passes), entry("two", passes),
                                   entry("three", passes)};
  RunOptions options = threads(1);
  // "t" occurs in "two" and "three", and the skip then takes "three" away. One test runs and two
  // count as filtered out: "one", which did not match, and "three", which was skipped.
  options.filters = {"t"};
  options.skip = {"three"};
  const Captured result = run(registry, options);
  EXPECT_NE(result.out.find("\nrunning 1 test\ntest two ... ok\n"), std::string::npos);
  EXPECT_NE(result.out.find("1 passed; 0 failed; 0 ignored; 0 measured; 2 filtered out;"),
            std::string::npos);
}

// b fails first; a waits until b's result line is in the report, then fails.
TestResult a_fails_last() {
  // The wait fixes the order of the two failures, which would otherwise depend on the scheduler.
  // It needs the other test to run at the same time; on one thread this test would sit through the
  // full 60 seconds and fail with "timed out".
  if (!g_report->wait_for("test b_fails_first ... FAILED\n"))
    cli_parse::harness::fail_with("timed out");
  cli_parse::harness::fail_with("first");
}
TestResult b_fails_first() {
  cli_parse::harness::fail_with("second");
}

// The blocks follow the order in which the tests ended, b before a, while the closing list of
// names is sorted. The note goes with b because b failed first, not because of its place in the
// registry.
TEST(Runner, ParallelFailuresComeInCompletionOrderAndNamesSorted) {
  constexpr std::array registry = {entry("a_fails_last", a_fails_last),
                                   entry("b_fails_first", b_fails_first)};
  const Captured result = run(registry, threads(2));
  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(normalise(result.out),
            "\nrunning 2 tests\n"
            "test b_fails_first ... FAILED\n"
            "test a_fails_last ... FAILED\n"
            "\nfailures:\n"
            "\n---- b_fails_first stdout ----\n"
            "\nthread 'b_fails_first' (<tid>) panicked at "
            "tests/unit/harness/runner_test.cpp:<pos>:\nsecond\n" +
                kNote +
                "\n---- a_fails_last stdout ----\n"
                "\nthread 'a_fails_last' (<tid>) panicked at "
                "tests/unit/harness/runner_test.cpp:<pos>:\nfirst\n"
                "\n"
                "\nfailures:\n"
                "    a_fails_last\n"
                "    b_fails_first\n"
                "\ntest result: FAILED. 0 passed; 2 failed; 0 ignored; 0 measured; 0 filtered out; "
                "finished in <t>s\n\n");
}

// Ends only once the report has called it slow, so the slow line comes before the result however
// fast the machine is.
TestResult waits_to_be_called_slow() {
  if (!g_report->wait_for("has been running for over")) cli_parse::harness::fail_with("timed out");
  return {};
}

TEST(Runner, SlowTestGetsItsLineAndKeepsRunning) {
  constexpr std::array registry = {entry("slow_one", waits_to_be_called_slow)};
  RunSettings settings;
  // A short limit keeps the test quick, and the report states the limit it was given, so the
  // expected line says 5 milliseconds.
  settings.slow_after = std::chrono::milliseconds(5);
  const Captured result = run(registry, threads(2), settings);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(normalise(result.out),
            "\nrunning 1 test\n"
            "test slow_one has been running for over 5 milliseconds\n"
            "test slow_one ... ok\n"
            "\ntest result: ok. 1 passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; "
            "finished in <t>s\n\n");
}

// Written on whichever thread runs the test and read by the test body afterwards.
std::atomic<long> g_ran_on{0};
TestResult records_its_thread() {
  g_ran_on = cli_parse::harness::current_thread_id();
  return {};
}

TEST(Runner, RunsOnTheHarnessThreadWhenThreadsRunOut) {
  constexpr std::array registry = {entry("records_its_thread", records_its_thread)};
  RunSettings settings;
  // Fails as the system does when it is out of threads. The return type is spelled out because a
  // lambda that only throws would otherwise be taken to return void.
  settings.spawn = [](std::function<void()>) -> std::thread {
    throw std::system_error(EAGAIN, std::generic_category(), "no threads left");
  };
  const Captured result = run(registry, threads(2), settings);
  EXPECT_EQ(result.status, 0);
  // run calls the harness on the current thread, so equal ids show that the test ran right there
  // once no thread could be had.
  EXPECT_EQ(g_ran_on.load(), cli_parse::harness::current_thread_id());
  EXPECT_NE(result.out.find("test records_its_thread ... ok\n"), std::string::npos);
}

// EPERM does not mean that threads ran out, so there is no falling back to the harness thread: the
// exception leaves run_tests. The first test had its thread by then, and its result is still in
// the report before the exception gets out.
TEST(Runner, OtherThreadFailuresEndTheRunWithAnAssertionFailure) {
  constexpr std::array registry = {entry("first", passes), entry("second", passes)};
  RunSettings settings;
  static std::atomic<int> calls{0};
  // The static keeps its value between repeats in one process, and the first spawn must be the one
  // that succeeds.
  calls = 0;
  settings.spawn = [](std::function<void()> body) -> std::thread {
    if (calls++ == 0) return std::thread(std::move(body));
    throw std::system_error(EPERM, std::generic_category(), "refused");
  };
  // The runner is called directly with a stream of this test's own, because an exception passing
  // through run would take the collected report with it.
  std::ostringstream out;
  settings.out = &out;
  try {
    cli_parse::harness::run_tests(registry, threads(2), settings);
    FAIL() << "expected an assertion failure";
  } catch (const cli_parse::failure::AssertionFailure& failure) {
    // The message joins what was being done with the system's text and number for the error; the
    // "refused" given to the exception does not show.
    EXPECT_EQ(failure.message(),
              "failed to spawn thread to run test: Operation not permitted (os error 1)");
  }
  // The run did not finish: what was reported stays, no summary follows.
  EXPECT_EQ(out.str(), "\nrunning 2 tests\ntest first ... ok\n");
}

TestResult throws_runtime_error() {
  throw std::runtime_error("boom");
}
TestResult throws_int() {
  throw 42;
}
// Fails without throwing, by the value it returns.
TestResult returns_error() {
  return TestResult::error("could not open the file");
}
TestResult unwraps_none() {
  (void)cli_parse::harness::unwrap(std::optional<int>());
  return {};
}

struct FailureCase {
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  cli_parse::harness::TestFn function;
  // The text expected between the "panicked at" line and kNote.
  std::string message;
};

class RunnerFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RunnerFailure, IsReportedWithItsMessage) {
  // Const and not constexpr, as the name and function come from the parameter and are known only
  // at run time.
  const std::array registry = {entry(GetParam().name, GetParam().function)};
  const Captured result = run(registry, threads(1));
  EXPECT_EQ(result.status, 101);
  EXPECT_NE(result.out.find("test " + GetParam().name + " ... FAILED\n"), std::string::npos);
  // Looks for one unbroken piece from the block's heading to the note, so extra or missing lines
  // inside it are noticed. The note belongs here each time because the case is the only failure of
  // its run.
  EXPECT_NE(normalise(result.out)
                .find("\n---- " + GetParam().name + " stdout ----\n\nthread '" + GetParam().name +
                      "' (<tid>) panicked at tests/unit/harness/runner_test.cpp:<pos>:\n" +
                      GetParam().message + "\n" + kNote),
            std::string::npos)
      << result.out;
}

// The wording depends on how the test failed. A standard exception gives its type and its what()
// text; an int has no text to show, so the type is all there is; a returned error and an empty
// optional have wordings of their own.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RunnerFailure,
    ::testing::Values(
        FailureCase{"std_exception", throws_runtime_error, "test threw `std::runtime_error`: boom"},
        FailureCase{"other_exception", throws_int,
                    "test threw a non-standard exception of type `int`"},
        FailureCase{"error_text", returns_error, "test returned an error: could not open the file"},
        FailureCase{"unwrap", unwraps_none, "called `Option::unwrap()` on a `None` value"}),
    [](const auto& info) { return info.param.name; });

TestResult fails_with_boom() {
  cli_parse::harness::fail_with("boom happened");
}

struct ShouldFailCase {
  friend void PrintTo(const ShouldFailCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  cli_parse::harness::ShouldFail expectation;
  cli_parse::harness::TestFn function;
  // The result word after the dots.
  std::string word;
  std::string note;  // "" when the test passes
};

class RunnerShouldFail : public ::testing::TestWithParam<ShouldFailCase> {};

TEST_P(RunnerShouldFail, DecidesTheOutcome) {
  const ShouldFailCase& c = GetParam();
  // Starts as an ordinary entry, and only the expectation is changed, so nothing else can account
  // for a different outcome.
  TestEntry test = entry(c.name, c.function);
  test.should_fail = c.expectation;
  const std::array registry = {test};
  const Captured result = run(registry, threads(1));
  // The line of such a test carries "- should fail" between its name and the dots, whatever the
  // outcome.
  EXPECT_NE(result.out.find("test " + c.name + " - should fail ... " + c.word + "\n"),
            std::string::npos)
      << result.out;
  // The note doubles as the verdict: with an empty note the run must end with 0, otherwise with
  // 101.
  EXPECT_EQ(result.status, c.note.empty() ? 0 : 101);
  if (!c.note.empty()) {
    EXPECT_NE(result.out.find("note: " + c.note + "\n"), std::string::npos);
  }
}

using cli_parse::harness::ShouldFail;
// "boom" is contained in "boom happened", so that failure counts as ok. "bang" is not, so the same
// failure is FAILED and the note quotes both texts. A test that passes though it should fail is
// FAILED too.
INSTANTIATE_TEST_SUITE_P(
    Expectations, RunnerShouldFail,
    ::testing::Values(
        ShouldFailCase{"any_failure", {ShouldFail::Yes, {}}, fails_with_boom, "ok", ""},
        ShouldFailCase{
            "matching_text", {ShouldFail::YesWithMessage, "boom"}, fails_with_boom, "ok", ""},
        ShouldFailCase{"other_text",
                       {ShouldFail::YesWithMessage, "bang"},
                       fails_with_boom,
                       "FAILED",
                       "failure message did not contain the expected text\n      message: `boom "
                       "happened`,\nexpected text: `bang`"},
        ShouldFailCase{"no_failure",
                       {ShouldFail::Yes, {}},
                       passes,
                       "FAILED",
                       "test did not fail as expected"}),
    [](const auto& info) { return info.param.name; });

// Fails every write as a full disk does.
class FullDisk : public std::streambuf {
 protected:
  // Writing 0 characters marks the stream as failed, and errno is left for the reason that the
  // error line is expected to name.
  std::streamsize xsputn(const char*, std::streamsize) override {
    errno = ENOSPC;
    return 0;
  }
  // Single characters must fail as well, or a report written by the character would seem to get
  // through.
  int_type overflow(int_type) override {
    errno = ENOSPC;
    return traits_type::eof();
  }
};

TEST(Runner, WriteErrorEndsTheRunWithStatus101) {
  static std::atomic<int> runs{0};
  // The count is static so that the lambdas can reach it without a capture; a repeat in the same
  // process has to start from zero again.
  runs = 0;
  constexpr std::array registry = {entry("a",
                                         [] {
                                           ++runs;
                                           return TestResult{};
                                         }),
                                   entry("b", [] {
                                     ++runs;
                                     return TestResult{};
                                   })};
  FullDisk disk;
  std::ostream out(&disk);
  std::ostringstream err;
  RunSettings settings;
  settings.out = &out;
  settings.err = &err;
  // Called directly, as run would put its own buffer in place of the full disk.
  EXPECT_EQ(cli_parse::harness::run_tests(registry, threads(1), settings), 101);
  EXPECT_EQ(err.str(),
            "error: io error when listing tests: No space left on device (os error 28)\n");
  EXPECT_EQ(runs.load(), 0);  // the first line already failed

  // A new stream, since one that has failed stays failed and would turn text away before it
  // reached the disk. The separate error stream keeps the first message out of the second check.
  std::ostream list_out(&disk);
  std::ostringstream list_err;
  settings.out = &list_out;
  settings.err = &list_err;
  RunOptions list = threads(1);
  list.list = true;
  // Listing ends with the same status and the same text as running does.
  EXPECT_EQ(cli_parse::harness::list_tests(registry, list, settings), 101);
  EXPECT_EQ(list_err.str(),
            "error: io error when listing tests: No space left on device (os error 28)\n");
}

TEST(Runner, FailFastStartsNoTestAfterAFailure) {
  constexpr std::array registry = {entry("a_fails", check_fails), entry("b_never", never_runs)};
  RunOptions options = threads(1);
  options.fail_fast = true;
  const Captured result = run(registry, options);
  EXPECT_EQ(result.status, 101);
  // The second test is neither started nor mentioned. It is not counted as ignored either, as the
  // summary checked next shows.
  EXPECT_EQ(result.out.find("b_never"), std::string::npos);
  EXPECT_NE(result.out.find("0 passed; 1 failed; 0 ignored"), std::string::npos);
}

// Picks the names out of the lines of passed tests, in report order. "test " has 5 characters and
// " ... ok" has 7, so "test t3 ... ok" with its 14 leaves 2, "t3". The summary starts with "test "
// too but does not end that way, so it is passed over.
std::vector<std::string> result_names(const std::string& report) {
  std::vector<std::string> names;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("test ") && line.ends_with(" ... ok")) {
      names.push_back(line.substr(5, line.size() - 5 - 7));
    }
  }
  return names;
}

TEST(Runner, ShuffledOrderFollowsTheSeedAndIsPrinted) {
  constexpr std::array registry = {entry("t0", passes), entry("t1", passes), entry("t2", passes),
                                   entry("t3", passes), entry("t4", passes), entry("t5", passes)};
  std::vector<TestEntry> expected(registry.begin(), registry.end());
  // The expected order comes from the same function the runner should use. This test therefore
  // shows that the seed reaches it; what shuffling does to a list is checked in the next test.
  cli_parse::harness::shuffle_tests(expected, 7);
  std::vector<std::string> expected_names;
  for (const TestEntry& test : expected) expected_names.emplace_back(test.name);

  RunOptions seeded = threads(1);
  // A seed alone is enough to turn shuffling on.
  seeded.shuffle_seed = 7;
  const Captured by_option = run(registry, seeded);
  EXPECT_NE(by_option.out.find("\nrunning 6 tests\nshuffle seed: 7\n"), std::string::npos);
  EXPECT_EQ(result_names(by_option.out), expected_names);

  RunOptions shuffled = threads(1);
  shuffled.shuffle = true;
  RunSettings settings;
  // With shuffle on and no seed in the options, the runner asks this function for one. It returns
  // the same 7 here, so both runs must give the same order.
  settings.seed = [] { return std::uint64_t{7}; };
  const Captured by_fresh_seed = run(registry, shuffled, settings);
  EXPECT_NE(by_fresh_seed.out.find("shuffle seed: 7\n"), std::string::npos);
  EXPECT_EQ(result_names(by_fresh_seed.out), expected_names);
}

TEST(Shuffle, IsAPermutationThatDependsOnTheSeed) {
  std::vector<TestEntry> tests;
  // These strings last longer than the entries made from them, which matters because entry takes
  // its name as a view.
  static const std::array<std::string, 10> names = {"a", "b", "c", "d", "e",
                                                    "f", "g", "h", "i", "j"};
  for (const std::string& name : names) tests.push_back(entry(name, passes));
  // Shuffles a fresh copy each time, so that the seed is all that differs, and joins the
  // one-letter names into a string that stands for the whole order.
  auto order = [&](std::uint64_t seed) {
    std::vector<TestEntry> copy = tests;
    cli_parse::harness::shuffle_tests(copy, seed);
    std::string text;
    for (const TestEntry& test : copy) text += test.name;
    return text;
  };
  EXPECT_EQ(order(1), order(1));
  EXPECT_NE(order(1), order(2));
  // Sorting undoes the order, so a lost or repeated test would show as a wrong letter.
  std::string sorted = order(3);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, "abcdefghij");
}

// Written by the test function while it runs and read after run has returned.
std::string g_thread_name;
TestResult records_thread_name() {
  // Linux thread names take at most 16 bytes with the closing zero, so this is more than enough.
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  g_thread_name = name;
  cli_parse::harness::fail_with("look at my name");
}

TEST(Runner, TestThreadIsNamedAfterTheTest) {
  constexpr std::array registry = {entry("a_test_with_a_rather_long_name", records_thread_name)};
  const Captured result = run(registry, threads(1));
  EXPECT_EQ(g_thread_name, "a_test_with_a_r");  // the kernel keeps 15 bytes
  // The failure message has the full name, so it does not depend on the shortened one the kernel
  // holds.
  EXPECT_NE(result.out.find("thread 'a_test_with_a_rather_long_name' ("), std::string::npos);
}

// A lone test that may share a thread runs on the thread that runs the
// run, named after it while it runs; a registry test keeps a thread of its
// own even alone.
long g_test_thread = 0;
TestResult records_thread() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  g_thread_name = name;
  g_test_thread = cli_parse::harness::current_thread_id();
  return {};
}

TEST(Runner, LoneTestRunsOnTheRunsThreadOnlyIfItMayShareOne) {
  // The same test runs with and without leave to share a thread, with four threads allowed both
  // times.
  for (const bool shared : {true, false}) {
    TestEntry test = entry("lone_test", records_thread);
    test.shared_thread = shared;
    // Fifteen bytes and the closing zero, the longest name Linux gives back. It is kept so that
    // this thread can have its name again.
    char before[16] = {};
    pthread_getname_np(pthread_self(), before, sizeof before);
    // A name of known text, so the check after the run can tell whether the runner put the
    // caller's name back.
    pthread_setname_np(pthread_self(), "the_caller");
    const Captured result = run(std::span(&test, 1), threads(4));
    char after[16] = {};
    pthread_getname_np(pthread_self(), after, sizeof after);
    // Done ahead of the checks, so the thread has its old name whatever they find.
    pthread_setname_np(pthread_self(), before);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(g_thread_name, "lone_test") << shared;
    // Checks both directions: the ids must be equal when sharing is allowed and different when it
    // is not.
    EXPECT_EQ(g_test_thread == cli_parse::harness::current_thread_id(), shared);
    EXPECT_STREQ(after, "the_caller") << shared;
  }
}

TestResult prints_hello() {
  std::cout << "hello\n";
  return {};
}

// The test that printed nothing has no block of its own but is in the list of names. That list is
// sorted, so "a_quiet_one" comes first though it ran second.
TEST(Runner, ShowOutputAddsTheSuccessesSection) {
  constexpr std::array registry = {entry("prints_hello", prints_hello),
                                   entry("a_quiet_one", passes)};
  RunOptions options = threads(1);
  options.show_output = true;
  const Captured result = run(registry, options);
  EXPECT_EQ(normalise(result.out),
            "\nrunning 2 tests\n"
            "test prints_hello ... ok\n"
            "test a_quiet_one ... ok\n"
            "\nsuccesses:\n"
            "\n---- prints_hello stdout ----\n"
            "hello\n"
            "\n"
            "\nsuccesses:\n"
            "    a_quiet_one\n"
            "    prints_hello\n"
            "\ntest result: ok. 2 passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; "
            "finished in <t>s\n\n");
}

TEST(Runner, WithoutCaptureOutputGoesToTheStreams) {
  constexpr std::array registry = {entry("prints_and_fails", prints_and_fails)};
  std::ostringstream out;
  std::ostringstream err;
  // rdbuf returns the buffer it replaces. Both have to be put back before out and err go out of
  // scope, or the global streams would point at buffers that no longer exist.
  std::streambuf* old_out = std::cout.rdbuf(out.rdbuf());
  std::streambuf* old_err = std::cerr.rdbuf(err.rdbuf());
  RunOptions options = threads(1);
  options.capture = false;
  const Captured result = run(registry, options);
  std::cout.rdbuf(old_out);
  std::cerr.rdbuf(old_err);
  // The test's own printing goes to standard output and the failure message to standard error,
  // while the report still goes to the stream given in the settings.
  EXPECT_EQ(out.str(), "beta output\n");
  EXPECT_EQ(normalise(err.str()),
            "\nthread 'prints_and_fails' (<tid>) panicked at "
            "tests/unit/harness/runner_test.cpp:<pos>:\n"
            "assertion `left == right` failed\n  left: 1\n right: 2\n" +
                kNote);
  // Nothing was captured, so the failures section has no output blocks.
  EXPECT_NE(result.out.find("\nfailures:\n\nfailures:\n    prints_and_fails\n"), std::string::npos);
}

// The runner paints with the palette it is given, and only then.
TEST(Runner, PaintsWithTheGivenPalette) {
  constexpr std::array registry = {entry("fails", check_fails), entry("passes", passes),
                                   ignored(entry("skipped", never_runs), std::nullopt)};
  RunSettings settings;
  // Readable marks instead of colour codes: green, red, yellow and the one that ends a colour. The
  // checks can then show that just the result word is painted, not the line around it.
  settings.palette = cli_parse::harness::Palette{"<g>", "<r>", "<y>", "</>"};
  const Captured painted = run(registry, threads(1), settings);
  EXPECT_NE(painted.out.find("test fails ... <r>FAILED</>\ntest passes ... <g>ok</>\n"
                             "test skipped ... <y>ignored</>\n"),
            std::string::npos)
      << painted.out;
  EXPECT_NE(painted.out.find("test result: <r>FAILED</>."), std::string::npos);
  const Captured plain = run(registry, threads(1), RunSettings());
  // Searched as it was written, without normalise, whose placeholders contain this character
  // themselves.
  EXPECT_EQ(plain.out.find('<'), std::string::npos) << plain.out;
}

// When the console report is coloured: one decision over the options, the
// colour conventions and where standard output goes.
struct ColourCase {
  friend void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  cli_parse::harness::ColorMode mode;
  bool capture;
  bool terminal;  // standard output is a terminal
  bool coloured;
  // Further changes to the options for cases that need them; the default does nothing, so the
  // others can leave it out.
  std::function<void(RunOptions&)> more = [](RunOptions&) {};
};

class ConsoleColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ConsoleColour, FollowsOptionsAndConventions) {
  const ColourCase& c = GetParam();
  RunOptions options;
  options.color = c.mode;
  options.capture = c.capture;
  // A terminal with no description found: taken to understand ANSI escapes.
  options.terminal.term = "terminal-without-a-description";
  // A path that does not exist keeps the outcome from depending on the terminal descriptions
  // installed on the machine.
  options.terminal.terminfo = "/nonexistent";
  // Comes after the settings above so that a case can replace them, as "dumb_terminal" does with
  // the terminal's name.
  c.more(options);
  const cli_parse::harness::Palette palette =
      cli_parse::harness::console_palette(options, c.terminal);
  // An empty palette means no colour at all.
  EXPECT_EQ(palette,
            c.coloured ? cli_parse::harness::ansi_palette() : cli_parse::harness::Palette{});
}

using cli_parse::harness::ColorMode;
// Always holds through a pipe and without capture, whereas Auto wants both capture and a terminal.
// Of the conventions, force_color makes up for the missing terminal, but no_color beats it when
// both are set. The JSON format beats even Always.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConsoleColour,
    ::testing::Values(ColourCase{"always", ColorMode::Always, true, false, true},
                      ColourCase{"always_without_capture", ColorMode::Always, false, false, true},
                      ColourCase{"auto_on_terminal", ColorMode::Auto, true, true, true},
                      ColourCase{"auto_piped", ColorMode::Auto, true, false, false},
                      ColourCase{"auto_without_capture", ColorMode::Auto, false, true, false},
                      ColourCase{"never", ColorMode::Never, true, true, false},
                      ColourCase{"no_color", ColorMode::Auto, true, true, false,
                                 [](RunOptions& o) { o.no_color = true; }},
                      ColourCase{"forced_through_a_pipe", ColorMode::Auto, true, false, true,
                                 [](RunOptions& o) { o.force_color = true; }},
                      ColourCase{"no_color_wins_over_forced", ColorMode::Auto, true, false, false,
                                 [](RunOptions& o) { o.no_color = o.force_color = true; }},
                      ColourCase{"dumb_terminal", ColorMode::Auto, true, true, false,
                                 [](RunOptions& o) { o.terminal.term = "dumb"; }},
                      ColourCase{
                          "always_but_json", ColorMode::Always, true, true, false,
                          [](RunOptions& o) { o.format = cli_parse::harness::Format::Json; }}),
    [](const auto& info) { return info.param.name; });

// Kept from being inlined so that it has a frame of its own, whose name the backtrace can show.
[[gnu::noinline]] TestResult fails_for_backtrace() {
  cli_parse::harness::fail_with("with a backtrace");
}

TEST(Runner, BacktraceSettingAddsASymbolisedBacktrace) {
  constexpr std::array registry = {entry("fails_for_backtrace", fails_for_backtrace)};
  RunOptions options = threads(1);
  options.backtrace = true;
  const Captured result = run(registry, options, RunSettings());
  EXPECT_NE(result.out.find("with a backtrace\nstack backtrace:\n"), std::string::npos);
  // The name followed by an offset shows that addresses were turned into symbols.
  EXPECT_NE(result.out.find("fails_for_backtrace()+0x"), std::string::npos) << result.out;
  // The note tells how to get a backtrace, so it has no place beside one.
  EXPECT_EQ(result.out.find("note: run with"), std::string::npos);
}

TEST(Runner, EnsureTimeFailsTestsPastTheirCriticalTime) {
  TestEntry test = entry("takes_any_time", passes);
  // The limits set below are those for integration tests, and entry makes unit tests, so without
  // this line they would not apply.
  test.kind = cli_parse::harness::TestKind::Integration;
  const std::array registry = {test};
  RunOptions options = threads(1);
  options.ensure_time = true;
  // With both limits at zero, any run time is too long, and a test that passes by itself is
  // reported as failed.
  options.time_thresholds.integration = {std::chrono::milliseconds(0),
                                         std::chrono::milliseconds(0)};
  const Captured result = run(registry, options);
  EXPECT_EQ(result.status, 101);
  // In "<<t>s>" the outer brackets belong to the report and the inner ones come from normalise.
  EXPECT_EQ(normalise(result.out),
            "\nrunning 1 test\n"
            "test takes_any_time ... FAILED (time limit exceeded) <<t>s>\n"
            "\nfailures:\n"
            "\n---- takes_any_time stdout ----\n"
            "note: test ran for <t>s, longer than its critical time of <t>s\n"
            "\n"
            "\nfailures:\n"
            "    takes_any_time\n"
            "\ntest result: FAILED. 0 passed; 1 failed; 0 ignored; 0 measured; 0 filtered out; "
            "finished in <t>s\n\n");
}

TEST(Runner, ReportTimeShowsEachRunTime) {
  constexpr std::array registry = {entry("timed", passes)};
  RunOptions options = threads(1);
  // Adds the time in brackets to the result line without setting any limit.
  options.report_time = true;
  const Captured result = run(registry, options);
  EXPECT_NE(normalise(result.out).find("test timed ... ok <<t>s>\n"), std::string::npos);
}

TEST(Runner, LogfileRecordsEachResult) {
  // The thread id in the name keeps test processes that run at the same time from using one file.
  const std::filesystem::path log =
      std::filesystem::temp_directory_path() /
      ("harness_log_" + std::to_string(cli_parse::harness::current_thread_id()) + ".txt");
  constexpr std::array registry = {entry("a_passes", passes), entry("b_fails", check_fails),
                                   ignored(entry("c_ignored", never_runs), std::nullopt)};
  RunOptions options = threads(1);
  options.logfile = log.string();
  run(registry, options);
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Removed before the checks, so that nothing is left behind when they fail.
  std::filesystem::remove(log);
  // A failure's line gives its position (where check_fails checks) and its
  // message's first line.
  EXPECT_TRUE(
      text.starts_with("ok a_passes\nfailed b_fails\n  tests/unit/harness/runner_test.cpp:"))
      << text;
  // The line and column in between change with this file, so the log is compared from both ends.
  // An ignored test gets its line too, without the reason or a position.
  EXPECT_TRUE(text.ends_with(": assertion failed: false\nignored c_ignored\n")) << text;
}

// Holds control characters, two bytes that are not UTF-8, the "]]>" that would end a CDATA
// section, and the characters that are markup in XML. The message then adds quotes and an escape
// character.
TestResult prints_awkward_bytes() {
  std::cout << "ctl \x01\x02 bell \x07 bad \xff\xfe end ]]> <x> & \"q\"\n";
  cli_parse::harness::fail_with("message with <angle> & \"quotes\" and \x1b escape");
}

// Names and output no XML or JSON document may hold as they are.
constexpr std::array kAwkward = {
    entry("a&b", prints_awkward_bytes),
    entry("ctl\x01name", passes),
    entry("invalid\xc3(utf8", passes),
    entry("mod::inner::quote\"name", passes),
    ignored(entry("tag<x>", never_runs), "why <not> & \"so\""),
};

TEST(Runner, JunitReportEscapesEverything) {
  RunOptions options = threads(2);
  options.format = cli_parse::harness::Format::Junit;
  RunSettings settings;
  settings.suite_name = "suite\"name";
  const Captured result = run(kAwkward, options, settings);
  const std::string& doc = result.out;
  // Five entries count as tests: one fails, one is skipped, and the other three pass. A failed
  // check counts under failures, not under errors.
  EXPECT_NE(doc.find("<testsuite name=\"suite&quot;name\" package=\"suite&quot;name\" id=\"0\" "
                     "errors=\"0\" failures=\"1\" tests=\"5\" skipped=\"1\" time=\""),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("<testcase classname=\"suite&quot;name\" name=\"a&amp;b\" time=\""),
            std::string::npos);
  // XML 1.0 does not allow this character even as a reference, so it has to be spelled out in
  // visible text.
  EXPECT_NE(doc.find("name=\"ctl\\u{1}name\""), std::string::npos);
  // The byte that starts no valid sequence becomes U+FFFD, which is EF BF BD in UTF-8, and the
  // bracket after it is kept.
  EXPECT_NE(doc.find("name=\"invalid\xEF\xBF\xBD(utf8\""), std::string::npos);
  // The name is split at its last "::". What is before it joins the suite name in classname, and
  // the rest is the name of the test case.
  EXPECT_NE(doc.find("classname=\"suite&quot;name::mod::inner\" name=\"quote&quot;name\""),
            std::string::npos);
  // An ignored test is still a test case, with zero time and its reason as the message.
  EXPECT_NE(
      doc.find("name=\"tag&lt;x&gt;\" time=\"0.000\" file=\"tests/unit/harness/runner_test.cpp\" "
               "line=\"1\">\n      <skipped message=\"why &lt;not&gt; &amp; &quot;so&quot;\"/>\n"),
      std::string::npos)
      << doc;
  // Each of the two bad bytes gets its own replacement character. Quotes may stay as they are in
  // element text, unlike in the attributes above.
  EXPECT_NE(doc.find("<system-out>ctl \\u{1}\\u{2} bell \\u{7} bad \xEF\xBF\xBD\xEF\xBF\xBD end "
                     "]]&gt; &lt;x&gt; &amp; \"q\"\n"),
            std::string::npos);
  EXPECT_NE(doc.find("message with &lt;angle&gt; &amp; &quot;quotes&quot; and \\u{1b} escape"),
            std::string::npos);

  // The checks on the text have already been made at this point, so a missing tool costs no more
  // than the validation.
  if (::access("/usr/bin/xmllint", X_OK) != 0) {
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed: XML validation skipped";
  }
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("harness_junit_" + std::to_string(cli_parse::harness::current_thread_id()) + ".xml");
  // The unnamed stream is closed at the end of this statement, so the whole document is in the
  // file before xmllint opens it.
  std::ofstream(file, std::ios::binary) << doc;
  // With --noout the tool does not print the document back, and a well-formed one leaves its error
  // stream empty.
  const harness_test::ProcessResult lint =
      harness_test::run_process({"/usr/bin/xmllint", {"xmllint", "--noout", file.string()}, {}});
  std::filesystem::remove(file);
  EXPECT_EQ(lint.status, 0) << lint.err;
  EXPECT_EQ(lint.err, "");
}

TEST(Runner, JsonReportLinesAreValidWhateverTheNames) {
  RunOptions options = threads(2);
  options.format = cli_parse::harness::Format::Json;
  options.report_time = true;
  options.show_output = true;
  const Captured result = run(kAwkward, options);
  std::istringstream in(result.out);
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    // Each line has to be a JSON document by itself, so that a reader can take the report line by
    // line.
    EXPECT_TRUE(harness_test::is_valid_json(line)) << line;
  }
  // One line opens the suite, each test has two, and one closes it: 1 + 2 * 5 + 1 = 12. The
  // ignored test has two lines like the others. An unescaped newline in the output would raise the
  // number.
  EXPECT_EQ(lines, 1 + 2 * kAwkward.size() + 1);
  EXPECT_NE(result.out.find(R"("name":"ctl\u0001name")"), std::string::npos);
  // Of the five entries, "a&b" fails and "tag<x>" is ignored, which leaves three passes.
  EXPECT_NE(result.out.find("{\"type\":\"suite\",\"event\":\"failed\",\"passed\":3,\"failed\":1,"
                            "\"ignored\":1,\"measured\":0,\"filtered_out\":0,\"exec_time\":"),
            std::string::npos);
}

}  // namespace
