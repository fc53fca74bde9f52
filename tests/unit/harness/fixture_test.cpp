// Black-box tests: run the fixture program and compare its exit status,
// standard output and standard error with golden files, after replacing what
// varies from run to run (timings, thread ids). UPDATE_GOLDEN=1 rewrites a
// golden file that differs, and its test fails naming it
// (support/golden_file.hpp).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "golden_file.hpp"
#include "json_check.hpp"
#include "process.hpp"
#include "scratch_dir.hpp"
#include "terminal/terminfo.hpp"
#include "terminfo_builder.hpp"

namespace harness_test {
namespace {

namespace fs = std::filesystem;

const std::string kNote =
    "note: run with `HARNESS_BACKTRACE=1` environment variable to display a backtrace";

struct Case {
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
  std::string name;  // golden file tests/fixtures/golden/harness_<name>.txt
  std::vector<std::string> args;
  std::vector<std::string> env = {};  // besides PATH; {dir} is a scratch folder
  bool parallel = false;              // several tests at once: lines in completion order
  bool dev_full = false;              // standard output cannot be written
  bool logfile = false;               // the run writes {dir}/log.txt
  bool stdout_unread = false;         // standard output is a pipe nobody reads
  bool terminal = false;              // standard output is a terminal
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string normalise(std::string text) {
  static const std::vector<std::pair<std::regex, std::string>> rules = {
      {std::regex(R"(\(\d+\) panicked at)"), "(<tid>) panicked at"},
      // The harness's own checks move within their file as it changes; a
      // check that moves to another file shows.
      {std::regex(R"(panicked at (harness/src/[^:]+):\d+:\d+:)"),
       "panicked at $1:<line>:<column>:"},
      {std::regex(R"(finished in \d+\.\d\ds)"), "finished in <t>s"},
      {std::regex(R"(<\d+\.\d{3}s>)"), "<<t>s>"},
      {std::regex(R"("exec_time":\d+\.\d+)"), "\"exec_time\":<t>"},
      {std::regex(R"( time="\d+\.\d+")"), " time=\"<t>\""},
      {std::regex(R"( timestamp="\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d")"), " timestamp=\"<ts>\""},
      {std::regex(R"( hostname="[^"]*")"), " hostname=\"<host>\""},
      {std::regex(R"(ran for \d+\.\d+s)"), "ran for <t>s"},
  };
  for (const auto& [pattern, replacement] : rules) {
    text = std::regex_replace(text, pattern, replacement);
  }
  return replace_all(std::move(text), "\x1b", "\\e");
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// With several tests at once, result lines and captured outputs come in
// completion order and the backtrace note follows whichever failure came
// first: sort the lines and output blocks, and count the notes instead.
std::string order_free(const std::string& text, int& notes) {
  std::vector<std::string> lines = split_lines(text);
  notes += static_cast<int>(std::count(lines.begin(), lines.end(), kNote));
  lines.erase(std::remove(lines.begin(), lines.end(), kNote), lines.end());

  const auto is_result = [](const std::string& line) {
    return line.starts_with("test ") && line.find(" ... ") != std::string::npos;
  };
  for (auto it = lines.begin(); it != lines.end();) {
    if (!is_result(*it)) {
      ++it;
      continue;
    }
    auto end = std::find_if_not(it, lines.end(), is_result);
    std::sort(it, end);
    it = end;
  }

  const auto first = std::find(lines.begin(), lines.end(), "failures:");
  const auto second =
      first == lines.end() ? lines.end() : std::find(first + 1, lines.end(), "failures:");
  if (second != lines.end() && second - first > 3) {
    // Between the headings: an empty line, the blocks, an empty line.
    std::vector<std::vector<std::string>> blocks;
    for (auto it = first + 2; it != second - 1; ++it) {
      if (it->starts_with("---- ")) blocks.emplace_back();
      if (!blocks.empty()) blocks.back().push_back(*it);
    }
    std::sort(blocks.begin(), blocks.end());
    std::vector<std::string> sorted;
    for (const auto& block : blocks) sorted.insert(sorted.end(), block.begin(), block.end());
    std::copy(sorted.begin(), sorted.end(), first + 2);
  }

  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  if (!text.empty() && text.back() != '\n' && !out.empty()) out.pop_back();
  return out;
}

class FixtureRun {
 public:
  const fs::path& dir() const { return dir_.path(); }

  ProcessResult run(const Case& test_case,
                    const std::string& program = HARNESS_FIXTURE_PATH) const {
    Command command;
    command.path = program;
    // A harness that fails to end must fail the test, not hang it.
    command.kill_after = std::chrono::seconds(60);
    command.argv.push_back("harness_fixture");
    for (const std::string& arg : test_case.args) command.argv.push_back(expand(arg));
    command.env.push_back("PATH=/usr/bin:/bin");
    for (const std::string& var : test_case.env) command.env.push_back(expand(var));
    command.stdout_to_dev_full = test_case.dev_full;
    command.stdout_unread = test_case.stdout_unread;
    command.stdout_to_terminal = test_case.terminal;
    return run_process(command);
  }

  std::string expand(const std::string& text) const { return dir_.expand(text); }

 private:
  ScratchDir dir_;
};

std::string transcript(const Case& test_case, const ProcessResult& result, const FixtureRun& run) {
  std::string out = normalise(replace_all(result.out, run.dir().string(), "{dir}"));
  std::string err = normalise(replace_all(result.err, run.dir().string(), "{dir}"));
  std::string text = "status: " + std::to_string(result.status) + "\n";
  if (test_case.parallel) {
    int notes = 0;
    out = order_free(out, notes);
    err = order_free(err, notes);
    text += "backtrace notes: " + std::to_string(notes) + "\n";
  }
  text += "--- stdout\n" + out + "--- stderr\n" + err;
  if (test_case.logfile) text += "--- logfile\n" + read_file(run.dir() / "log.txt");
  return text;
}

std::vector<Case> cases() {
  const std::string unstable = "HARNESS_UNSTABLE=1";
  return {
      {"default", {}, {}, true},
      {"threads_1", {"--test-threads", "1"}},
      {"env_threads_1", {}, {"HARNESS_TEST_THREADS=1"}},
      {"env_threads_bad", {}, {"HARNESS_TEST_THREADS=abc"}},
      {"filter", {"--test-threads=1", "pass"}},
      {"two_filters", {"--test-threads=1", "pass_one", "unwrap"}},
      {"filter_none", {"nothing_matches"}},
      {"exact", {"--test-threads=1", "--exact", "pass_one", "pass"}},
      {"skip", {"--test-threads=1", "--skip", "fail", "--skip", "throws"}},
      // `*` and `?` make a filter a pattern over the whole name; plain ones stay substrings.
      {"pattern", {"--test-threads=1", "pass_*", "*_unw?ap", "capture", "--skip", "*two"}},
      // A mistyped filter fails the run, or the listing, before anything is written.
      {"fail_if_no_tests", {"--fail-if-no-tests", "pass_*_"}},
      {"fail_if_no_tests_list", {"--list", "nothing_matches"}, {"HARNESS_FAIL_IF_NO_TESTS=1"}},
      {"fail_if_no_tests_off", {"--list", "nothing_matches"}, {"HARNESS_FAIL_IF_NO_TESTS=0"}},
      {"ignored", {"--test-threads=1", "--ignored"}},
      {"include_ignored", {"--test-threads=1", "--include-ignored"}},
      {"list", {"--list"}},
      {"list_filtered", {"--list", "--exact", "pass_two"}},
      {"list_none", {"--list", "nothing_matches"}},
      {"list_terse", {"--list", "-q", "pass"}},
      {"list_json", {"--list", "-Z", "unstable-options", "--format", "json", "pass"}, {unstable}},
      {"help", {"-h"}},
      {"bench", {"--bench"}},
      {"show_output", {"--test-threads=1", "--show-output"}},
      {"no_capture", {"--test-threads=1", "--no-capture"}},
      {"env_no_capture", {"--test-threads=1", "pass", "capture"}, {"HARNESS_NOCAPTURE=1"}},
      {"color_always", {"--test-threads=1", "--color", "always"}},
      {"color_always_terminfo",
       {"--test-threads=1", "--color=always", "--skip", "ignored"},
       {"TERM=fixterm", "TERMINFO={dir}/terminfo"}},
      {"color_never", {"--test-threads=1", "--color", "never", "pass"}},
      {"color_auto_piped", {"--test-threads=1", "--color", "auto", "pass"}, {"TERM=xterm"}},
      {"terse", {"--test-threads=1", "-q"}},
      {"terse_parallel", {"--quiet", "pass", "ignored"}, {}, true},
      {"json", {"--test-threads=1", "-Zunstable-options", "--format=json"}, {unstable}},
      {"junit", {"--test-threads=1", "-Z", "unstable-options", "--format", "junit"}, {unstable}},
      {"report_time",
       {"--test-threads=1", "-Z", "unstable-options", "--report-time", "pass"},
       {unstable}},
      {"ensure_time",
       {"--test-threads=1", "-Z", "unstable-options", "--ensure-time", "slow", "pass_one"},
       {unstable, "HARNESS_FIXTURE_SLOW_MS=300", "HARNESS_TIME_INTEGRATION=100,200"}},
      {"shuffle_seed",
       {"--test-threads=1", "-Z", "unstable-options", "--shuffle-seed", "42"},
       {unstable}},
      {"env_shuffle_seed", {"--test-threads=1"}, {"HARNESS_SHUFFLE_SEED=42"}},
      {"fail_fast", {"--test-threads=1", "-Z", "unstable-options", "--fail-fast"}, {unstable}},
      {"logfile", {"--test-threads=1", "--logfile", "{dir}/log.txt"}, {}, false, false, true},
      {"without_run_main",
       {"--test-threads=1", "--exact", "pass_one", "fail_unwrap"},
       {"HARNESS_FIXTURE_WITHOUT_RUN_MAIN=1"}},
      {"logfile_unwritable", {"--logfile", "{dir}/missing/log.txt", "pass"}},
      {"write_error", {"--test-threads=1", "pass"}, {}, false, true},
      {"list_write_error", {"--list"}, {}, false, true},
      {"broken_pipe", {"--test-threads=1", "pass"}, {}, false, false, false, true},
      {"logfile_write_error", {"--test-threads=1", "--logfile", "/dev/full", "pass"}},
      // A stack size no thread can have is ignored, not a refusal of every thread.
      {"min_stack_unusable",
       {"--test-threads=1", "pass"},
       {"HARNESS_MIN_STACK=18446744073709551615"}},
      // On GitHub Actions each failure also becomes an annotation at its check.
      {"github_actions", {"--test-threads=1", "fail"}, {"GITHUB_ACTIONS=true"}},
      {"testbridge_filter", {"--test-threads=1"}, {"TESTBRIDGE_TEST_ONLY=pass_"}},
      // Too large to be a size: ignored like any other text that is not one.
      {"min_stack_not_a_size",
       {"--test-threads=1", "pass"},
       {"HARNESS_MIN_STACK=99999999999999999999999"}},
  };
}

// The transcript of `test_case` run by `program` against its golden file
// tests/fixtures/golden/<prefix><name>.txt.
void expect_golden(const Case& test_case, const FixtureRun& run, const ProcessResult& result,
                   const std::string& prefix) {
  golden_file::expect_matches(fs::path(HARNESS_GOLDEN_DIR) / (prefix + test_case.name + ".txt"),
                              transcript(test_case, result, run));
}

class FixtureGolden : public ::testing::TestWithParam<Case> {};

TEST_P(FixtureGolden, MatchesGoldenFile) {
  const Case& test_case = GetParam();
  FixtureRun run;
  // A terminal description of our own, so colours do not depend on the machine.
  fs::create_directories(run.dir() / "terminfo" / "f");
  std::ofstream(run.dir() / "terminfo" / "f" / "fixterm", std::ios::binary)
      << compiled_terminfo("fixterm|terminal of the tests",
                           {{cli_parse::harness::kExitAttributeMode, "\x1b[m(reset)"},
                            {cli_parse::harness::kSetAForeground, "\x1b[%p1%{10}%+%dm"}});

  expect_golden(test_case, run, run.run(test_case), "harness_");
}

INSTANTIATE_TEST_SUITE_P(Harness, FixtureGolden, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

// Runs whose tests crash, hang or repeat (tests/fixtures/harness_fixture_crash.cpp).
class CrashFixtureGolden : public ::testing::TestWithParam<Case> {};

TEST_P(CrashFixtureGolden, MatchesGoldenFile) {
  FixtureRun run;
  expect_golden(GetParam(), run, run.run(GetParam(), HARNESS_CRASH_FIXTURE_PATH), "harness_crash_");
}

INSTANTIATE_TEST_SUITE_P(
    Harness, CrashFixtureGolden,
    ::testing::Values(
        // The crashed test fails with its signal and what it wrote, and the
        // run goes on: the test after it runs, the summary counts both.
        Case{"null_deref", {"--test-threads=1", "a_passes", "crash_null_deref", "c_fails"}},
        // The stuck test fails at its limit, its process ends with it, and the
        // run goes on in another: the test after it runs.
        Case{"time_limit",
             {"--test-threads=1", "--timeout", "0.2", "a_passes", "b_hangs", "c_fails"}},
        Case{"time_limit_parallel",
             {"--test-threads=2", "--timeout=0.2", "b_hangs", "c_fails"},
             {},
             true},
        Case{"time_limit_from_environment",
             {"--test-threads=1", "b_hangs", "a_passes"},
             {"HARNESS_TIMEOUT=0.2"}},
        // Out of threads, the stuck test runs on the harness's own thread, and
        // its limit still ends it; the run goes on in a process of its own.
        Case{"time_limit_on_harness_thread",
             {"--test-threads=1", "--timeout", "0.2", "a_forbids_threads", "b_hangs", "c_fails"},
             {"HARNESS_FIXTURE_THREADS=exhausted"}},
        // Each round's stuck test fails at its limit, and the next round runs.
        Case{"repeat_time_limit", {"--test-threads=1", "--timeout=0.2", "--repeat=3", "b_hangs"}},
        // A refusal other than running out of threads ends the run unfinished:
        // no summary follows the lines already reported.
        Case{"spawn_refused",
             {"--test-threads=1", "a_forbids_threads", "a_passes"},
             {"HARNESS_FIXTURE_THREADS=refused"}},
        Case{"repeat", {"--test-threads=1", "--repeat", "3", "a_passes"}},
        Case{"repeat_shuffled",
             {"--test-threads=1", "--repeat=2", "-Zunstable-options", "--shuffle-seed", "5",
              "a_passes", "c_fails"},
             {"HARNESS_UNSTABLE=1"}},
        // No round starts after the one with a failure.
        Case{"repeat_fail_fast",
             {"--test-threads=1", "--repeat=3", "-Zunstable-options", "--fail-fast", "a_passes",
              "c_fails"},
             {"HARNESS_UNSTABLE=1"}}),
    [](const auto& info) { return info.param.name; });

// Runs past what the run holds (tests/fixtures/harness_fixture_limits.cpp).
class LimitsFixtureGolden : public ::testing::TestWithParam<Case> {};

TEST_P(LimitsFixtureGolden, MatchesGoldenFile) {
  FixtureRun run;
  expect_golden(GetParam(), run, run.run(GetParam(), HARNESS_LIMITS_FIXTURE_PATH),
                "harness_limits_");
}

INSTANTIATE_TEST_SUITE_P(
    Harness, LimitsFixtureGolden,
    ::testing::Values(
        // A test that ends the process fails, and the run ends as far as it got.
        Case{"process_end", {"--test-threads=1", "a_passes", "c_fails", "h_ends_the_process"}}),
    [](const auto& info) { return info.param.name; });

// Tests with several failures each, with context, on a thread the test
// started and in tear-downs, long texts compared, tests that skip themselves,
// and a test failing in all these ways at once
// (tests/fixtures/harness_fixture_results.cpp), in each format.
class ResultsFixtureGolden : public ::testing::TestWithParam<Case> {};

TEST_P(ResultsFixtureGolden, MatchesGoldenFile) {
  FixtureRun run;
  expect_golden(GetParam(), run, run.run(GetParam(), HARNESS_RESULTS_FIXTURE_PATH),
                "harness_results_");
}

INSTANTIATE_TEST_SUITE_P(
    Harness, ResultsFixtureGolden,
    ::testing::Values(
        Case{"pretty", {"--test-threads=1"}}, Case{"terse", {"--test-threads=1", "-q"}},
        Case{"json",
             {"--test-threads=1", "-Zunstable-options", "--format=json"},
             {"HARNESS_UNSTABLE=1"}},
        Case{"junit",
             {"--test-threads=1", "-Zunstable-options", "--format=junit"},
             {"HARNESS_UNSTABLE=1"}},
        Case{"logfile", {"--test-threads=1", "--logfile", "{dir}/log.txt"}, {}, false, false, true},
        Case{"github_actions", {"--test-threads=1"}, {"GITHUB_ACTIONS=true"}},
        // A run in which every test skips ends with the status CTest reads as skipped.
        Case{"skip_only", {"--test-threads=1", "--exact", "e_skips"}}),
    [](const auto& info) { return info.param.name; });

// Tests that fail some tries (tests/fixtures/harness_fixture_retries.cpp):
// with --retries a test that passes on a retry is flaky in every format and
// the run passes; one that fails every try fails with each try's failure.
class RetriesFixtureGolden : public ::testing::TestWithParam<Case> {};

TEST_P(RetriesFixtureGolden, MatchesGoldenFile) {
  FixtureRun run;
  expect_golden(GetParam(), run, run.run(GetParam(), HARNESS_RETRIES_FIXTURE_PATH),
                "harness_retries_");
}

INSTANTIATE_TEST_SUITE_P(
    Harness, RetriesFixtureGolden,
    ::testing::Values(
        // Only flaky tests failed: the run passes.
        Case{"flaky_pass", {"--test-threads=1", "--retries", "2", "a_", "b_", "c_"}},
        Case{"pretty", {"--test-threads=1", "--retries=2"}},
        Case{"terse", {"--test-threads=1", "-q"}, {"HARNESS_RETRIES=2"}},
        // Too few retries: the flaky test fails with each try's failure.
        Case{"too_few", {"--test-threads=1", "--retries", "1", "b_"}},
        Case{"json",
             {"--test-threads=1", "--retries=2", "-Zunstable-options", "--format=json"},
             {"HARNESS_UNSTABLE=1"}},
        Case{"junit",
             {"--test-threads=1", "--retries=2", "-Zunstable-options", "--format=junit"},
             {"HARNESS_UNSTABLE=1"}},
        Case{"logfile",
             {"--test-threads=1", "--retries=2", "--logfile", "{dir}/log.txt"},
             {},
             false,
             false,
             true},
        // Several at once: each retry is queued beside the other tests.
        Case{"parallel", {"--test-threads=4", "--retries=2"}, {}, true},
        // A failure counts for --fail-fast only once its tries are over.
        Case{"fail_fast",
             {"--test-threads=1", "--retries=1", "-Zunstable-options", "--fail-fast"},
             {"HARNESS_UNSTABLE=1"}},
        // Without --retries a failure is final, as before.
        Case{"none", {"--test-threads=1"}}, Case{"bad_count", {"--retries=101"}},
        Case{"bad_setting", {}, {"HARNESS_RETRIES=x"}}),
    [](const auto& info) { return info.param.name; });

// Tests that declare themselves (tests/fixtures/harness_fixture_declared.cpp):
// listed and run in source order, marks taken, and each table row a test of its
// own, selected, sharded and reported alone.
class DeclaredFixtureGolden : public ::testing::TestWithParam<Case> {};

TEST_P(DeclaredFixtureGolden, MatchesGoldenFile) {
  FixtureRun run;
  expect_golden(GetParam(), run, run.run(GetParam(), HARNESS_DECLARED_FIXTURE_PATH),
                "harness_declared_");
}

INSTANTIATE_TEST_SUITE_P(
    Harness, DeclaredFixtureGolden,
    ::testing::Values(
        Case{"list", {"--list"}},
        Case{"list_json",
             {"--list", "-Z", "unstable-options", "--format", "json", "lengths", "ignored"},
             {"HARNESS_UNSTABLE=1"}},
        // Of three rows, the bad one fails and the others pass.
        Case{"run", {"--test-threads=1"}},
        Case{"json",
             {"--test-threads=1", "-Zunstable-options", "--format=json", "lengths"},
             {"HARNESS_UNSTABLE=1"}},
        Case{"junit",
             {"--test-threads=1", "-Z", "unstable-options", "--format", "junit", "lengths"},
             {"HARNESS_UNSTABLE=1"}},
        // Rows picked by name, then every second of them: the shard's.
        Case{"shard",
             {"--test-threads=1", "--exact", "lengths/one", "lengths/three", "lengths/two",
              "squares/3"},
             {"TEST_TOTAL_SHARDS=2", "TEST_SHARD_INDEX=1"}}),
    [](const auto& info) { return info.param.name; });

// Declared cases (tests/fixtures/harness_fixture_cases.cpp): bodies that
// return nothing, names beside the program's own and of free text, the test of
// a header both files include listed once, fixtures whose tear-down fails the
// test, their suite set-up once and tear-down after the run, typed tests.
class CasesFixtureGolden : public ::testing::TestWithParam<Case> {};

TEST_P(CasesFixtureGolden, MatchesGoldenFile) {
  FixtureRun run;
  expect_golden(GetParam(), run, run.run(GetParam(), HARNESS_CASES_FIXTURE_PATH), "harness_cases_");
}

INSTANTIATE_TEST_SUITE_P(
    Harness, CasesFixtureGolden,
    ::testing::Values(Case{"list", {"--list"}},
                      Case{"list_json",
                           {"--list", "-Z", "unstable-options", "--format", "json"},
                           {"HARNESS_UNSTABLE=1"}},
                      Case{"run", {"--test-threads=1"}},
                      // A suite by its name and a dot; one test by its full name.
                      Case{"suite", {"--test-threads=1", "Math."}},
                      Case{"exact", {"--test-threads=1", "--exact", "Counter.sees_its_members"}},
                      Case{"junit",
                           {"--test-threads=1", "-Z", "unstable-options", "--format", "junit",
                            "adds", "quoted"},
                           {"HARNESS_UNSTABLE=1"}}),
    [](const auto& info) { return info.param.name; });

// Programs refused before any test, with both positions of two tests of one
// name (two files' tests, or two rows of a table), or a name that is not
// UTF-8, which no report could give back to select it.
class RefusedFixtureGolden : public ::testing::TestWithParam<Case> {};

TEST_P(RefusedFixtureGolden, MatchesGoldenFile) {
  FixtureRun run;
  expect_golden(GetParam(), run, run.run(GetParam(), HARNESS_REFUSED_FIXTURE_PATH),
                "harness_refused_");
}

INSTANTIATE_TEST_SUITE_P(
    Harness, RefusedFixtureGolden,
    ::testing::Values(Case{"duplicate_tests", {"--list"}},
                      Case{"duplicate_rows", {}, {"HARNESS_FIXTURE_REFUSED=rows"}},
                      Case{"not_utf8", {"--list"}, {"HARNESS_FIXTURE_REFUSED=not_utf8"}}),
    [](const auto& info) { return info.param.name; });

// Two tests of one name in one file, in two namespaces, are refused too.
TEST(RefusedFixture, TwoTestsOfOneNameInOneFile) {
  const Case one_file{"one_file", {"--list"}};
  FixtureRun run;
  expect_golden(one_file, run, run.run(one_file, HARNESS_REFUSED_ONE_FILE_FIXTURE_PATH),
                "harness_refused_");
}

// Every command-line error: status 101, nothing on standard output, the
// message on standard error, and no test run.
struct ErrorCase {
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.message; }
  std::vector<std::string> args;
  std::string message;
  std::vector<std::string> env = {};
};

class FixtureCommandLineError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FixtureCommandLineError, StopsBeforeAnyTest) {
  FixtureRun run;
  Case test_case{"error", GetParam().args, GetParam().env};
  const ProcessResult result = run.run(test_case);
  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "error: " + GetParam().message + "\n");
}

const std::string kNeedsZ = " is unstable and needs -Z unstable-options";

INSTANTIATE_TEST_SUITE_P(
    Harness, FixtureCommandLineError,
    ::testing::Values(
        ErrorCase{{"--frobnicate"}, "Unrecognized option: '--frobnicate'"},
        ErrorCase{{"-x"}, "Unrecognized option: '-x'"},
        ErrorCase{{"--skip"}, "Argument to option '--skip' missing"},
        ErrorCase{{"--test-threads"}, "Argument to option '--test-threads' missing"},
        ErrorCase{{"--list", "--list"}, "Option '--list' given more than once"},
        ErrorCase{{"--color", "never", "--color=always"}, "Option '--color' given more than once"},
        ErrorCase{{"--exact=yes"}, "Option '--exact' does not take an argument"},
        ErrorCase{{"--test-threads", "0"}, "argument for --test-threads must not be 0"},
        ErrorCase{{"--test-threads", "two"},
                  "argument for --test-threads must be a number > 0 (error: invalid digit found "
                  "in string)"},
        ErrorCase{{"--test-threads="},
                  "argument for --test-threads must be a number > 0 (error: cannot parse integer "
                  "from empty string)"},
        ErrorCase{{"--color", "blue"},
                  "argument for --color must be auto, always, or never (was blue)"},
        ErrorCase{{"--format", "xml"},
                  "argument for --format must be pretty, terse, json or junit (was xml)"},
        ErrorCase{{"-Z", "unstable-options", "--shuffle-seed", "-1"},
                  "argument for --shuffle-seed must be a number (error: invalid digit found in "
                  "string)",
                  {"HARNESS_UNSTABLE=1"}},
        ErrorCase{{"--ignored", "--include-ignored"},
                  "the options --include-ignored and --ignored are mutually exclusive"},
        ErrorCase{{"-Z", "unstable-options"},
                  "the -Z flag is only accepted when HARNESS_UNSTABLE=1 enables unstable features"},
        ErrorCase{{"-Z", "everything"},
                  "unrecognized -Z value 'everything' (the only one is unstable-options)",
                  {"HARNESS_UNSTABLE=1"}},
        ErrorCase{{},
                  "TEST_SHARD_INDEX must be less than TEST_TOTAL_SHARDS (was 3 of 3)",
                  {"TEST_TOTAL_SHARDS=3", "TEST_SHARD_INDEX=3"}},
        ErrorCase{{},
                  "GTEST_TOTAL_SHARDS must be a number > 0 (was 'x', error: invalid digit found "
                  "in string)",
                  {"GTEST_TOTAL_SHARDS=x", "GTEST_SHARD_INDEX=0"}},
        ErrorCase{
            {}, "TEST_TOTAL_SHARDS must be set with TEST_SHARD_INDEX", {"TEST_SHARD_INDEX=1"}},
        ErrorCase{{"--fail-fast"}, "option '--fail-fast'" + kNeedsZ},
        ErrorCase{{"--report-time"}, "option '--report-time'" + kNeedsZ},
        ErrorCase{{"--ensure-time"}, "option '--ensure-time'" + kNeedsZ},
        ErrorCase{{"--shuffle"}, "option '--shuffle'" + kNeedsZ},
        ErrorCase{{"--shuffle-seed", "3"}, "option '--shuffle-seed'" + kNeedsZ},
        ErrorCase{{"--format", "json"}, "option '--format json'" + kNeedsZ},
        ErrorCase{{"--format", "junit"}, "option '--format junit'" + kNeedsZ},
        ErrorCase{{"--force-run-in-process"}, "option '--force-run-in-process'" + kNeedsZ},
        ErrorCase{{"--exclude-should-fail"}, "option '--exclude-should-fail'" + kNeedsZ}));

// Each line of the json report is a JSON document of its own.
TEST(FixtureJson, EveryLineIsValidJson) {
  FixtureRun run;
  const ProcessResult result =
      run.run({"json", {"-Zunstable-options", "--format=json"}, {"HARNESS_UNSTABLE=1"}});
  const std::vector<std::string> lines = split_lines(result.out);
  ASSERT_EQ(lines.size(), 1 + 2 * 10 + 1u);  // suite start, start and result per test, suite end
  for (const std::string& line : lines) EXPECT_TRUE(is_valid_json(line)) << line;
}

std::size_t count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string attribute(const std::string& text, const std::string& element,
                      const std::string& name) {
  const std::size_t start = text.find("<" + element + " ");
  const std::size_t at = text.find(" " + name + "=\"", start);
  const std::size_t begin = at + name.size() + 3;
  return text.substr(begin, text.find('"', begin) - begin);
}

// The suite's counts agree with its test cases, and an XML parser accepts it.
TEST(FixtureJunit, IsWellFormedAndCountsAgree) {
  FixtureRun run;
  const ProcessResult result =
      run.run({"junit", {"-Zunstable-options", "--format=junit"}, {"HARNESS_UNSTABLE=1"}});
  const std::string& doc = result.out;
  EXPECT_EQ(attribute(doc, "testsuite", "tests"), std::to_string(count(doc, "<testcase ")));
  EXPECT_EQ(attribute(doc, "testsuite", "failures"), std::to_string(count(doc, "<failure ")));
  EXPECT_EQ(attribute(doc, "testsuite", "skipped"), std::to_string(count(doc, "<skipped")));
  EXPECT_EQ(attribute(doc, "testsuite", "errors"), std::to_string(count(doc, "<error ")));
  EXPECT_EQ(count(doc, "<testcase "), 10u);

  if (::access("/usr/bin/xmllint", X_OK) != 0) {
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed: XML validation skipped";
  }
  const fs::path file = run.dir() / "report.xml";
  std::ofstream(file, std::ios::binary) << doc;
  const ProcessResult lint =
      run_process({"/usr/bin/xmllint", {"xmllint", "--noout", file.string()}, {}});
  EXPECT_EQ(lint.status, 0) << lint.err;
  EXPECT_EQ(lint.err, "");
}

// A hostile terminal description (a crafted setaf, or an entry file too large
// to read) must neither crash nor stall the run: the tests report as usual, in
// the colours the entry defines where they are well-defined, in ANSI otherwise.
struct HostileEntryCase {
  friend void PrintTo(const HostileEntryCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  std::string setaf;
  std::string green;        // what the result word "ok" is painted with
  std::uintmax_t size = 0;  // when not 0, the entry file is padded to this size
};

class FixtureHostileTerminfo : public ::testing::TestWithParam<HostileEntryCase> {};

TEST_P(FixtureHostileTerminfo, RunsWithSafeColours) {
  const HostileEntryCase& c = GetParam();
  FixtureRun run;
  fs::create_directories(run.dir() / "terminfo" / "h");
  const fs::path entry = run.dir() / "terminfo" / "h" / "hostile";
  std::ofstream(entry, std::ios::binary)
      << compiled_terminfo("hostile", {{cli_parse::harness::kExitAttributeMode, "\x1b[0m"},
                                       {cli_parse::harness::kSetAForeground, c.setaf}});
  if (c.size != 0) fs::resize_file(entry, c.size);

  const ProcessResult result = run.run({"hostile",
                                        {"--color", "always", "--test-threads", "1", "pass"},
                                        {"TERM=hostile", "TERMINFO={dir}/terminfo"}});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string ok = c.green + "ok\x1b[0m";
  EXPECT_NE(result.out.find("test pass_one ... " + ok + "\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("test result: " + ok + ". 2 passed;"), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Harness, FixtureHostileTerminfo,
    ::testing::Values(HostileEntryCase{"int_min_div_minus_one",
                                       "\x1b[3%p1%d;%{2147483647}%{1}%+%{0}%{1}%-%/%dm",
                                       "\x1b[32;-2147483648m"},
                      HostileEntryCase{"int_min_mod_minus_one",
                                       "\x1b[3%p1%d;%{2147483647}%{1}%+%{0}%{1}%-%m%dm",
                                       "\x1b[32;0m"},
                      HostileEntryCase{"overflowing_constant", "\x1b[3%p1%d;%{99999999999}%dm",
                                       "\x1b[32;1215752191m"},
                      HostileEntryCase{"overflowing_sum", "\x1b[3%p1%d;%{2147483647}%p1%+%dm",
                                       "\x1b[32;-2147483647m"},
                      HostileEntryCase{"huge_width", "\x1b[3%p1%2000000000dm", "\x1b[32m"},
                      HostileEntryCase{"oversized_entry", "<%p1%d>", "\x1b[32m", 300'000'000}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace harness_test

namespace harness_test {
namespace {

// The result names of a pretty run with one thread, in order.
std::vector<std::string> result_names(const std::string& out) {
  std::vector<std::string> names;
  for (const std::string& line : split_lines(out)) {
    if (!line.starts_with("test ") || line.find(" ... ") == std::string::npos) continue;
    names.push_back(line.substr(5, line.find(" ... ") - 5));
  }
  return names;
}

struct ShardCase {
  friend void PrintTo(const ShardCase& c, std::ostream* os) { *os << c.prefix; }
  std::string prefix;  // TEST_ (Bazel) or GTEST_
  std::vector<std::string> args;
};

class FixtureShards : public ::testing::TestWithParam<ShardCase> {};

// The shards of a run, taken together, run every selected test exactly once,
// each runner's status file is created, and each shard counts the others'
// tests as filtered out.
TEST_P(FixtureShards, TogetherRunEverySelectedTestOnce) {
  const ShardCase& c = GetParam();
  FixtureRun run;
  std::vector<std::string> args = {"--test-threads=1", "--include-ignored"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ProcessResult whole = run.run({"whole", args});
  std::vector<std::string> expected = result_names(whole.out);
  ASSERT_GE(expected.size(), 3u) << whole.out;

  std::vector<std::string> seen;
  for (int index = 0; index < 3; ++index) {
    const std::string status = "{dir}/status" + std::to_string(index);
    const ProcessResult shard =
        run.run({"shard",
                 args,
                 {c.prefix + "TOTAL_SHARDS=3", c.prefix + "SHARD_INDEX=" + std::to_string(index),
                  c.prefix + "SHARD_STATUS_FILE=" + status}});
    EXPECT_TRUE(fs::exists(run.expand(status))) << status;
    const std::vector<std::string> names = result_names(shard.out);
    EXPECT_FALSE(names.empty()) << shard.out;
    seen.insert(seen.end(), names.begin(), names.end());
  }
  std::sort(expected.begin(), expected.end());
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, expected);
}

// A sanitizer's allocator keeps freed memory for a while: there the peak
// says nothing, and the test is not built.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HARNESS_TEST_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HARNESS_TEST_SANITIZED
#endif
#endif

#ifndef HARNESS_TEST_SANITIZED
// Rounds cost no memory when no report lists every result: a passed test's
// output is not kept. Each round here writes 1 MiB, which a run that kept
// it would hold 40 times over.
TEST(FixtureRepeat, MemoryStaysFlatOverRounds) {
  FixtureRun run;
  const auto peak = [&run](const std::string& rounds) {
    const ProcessResult result =
        run.run({"rounds",
                 {"--test-threads=1", "-q", "--repeat", rounds, "f_passes_loudly"},
                 {"HARNESS_FIXTURE_OUTPUT_KB=1024"}},
                HARNESS_CRASH_FIXTURE_PATH);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.max_rss_kib;
  };
  const long few = peak("2");
  const long many = peak("40");
  EXPECT_LT(many, few + 16 * 1024)
      << "peak resident KiB: " << few << " for 2 rounds, " << many << " for 40";
}
#endif

// HARNESS_MIN_STACK reaches the test threads: a test prints the stack size
// of its thread, below the size asked for by default and at least that size
// with the setting.
TEST(FixtureMinStack, GivesTestThreadsTheStackAsked) {
  FixtureRun run;
  const auto stack_size = [&run](const std::vector<std::string>& env) -> std::size_t {
    const ProcessResult result =
        run.run({"min_stack", {"--test-threads=1", "--no-capture", "g_prints_its_stack_size"}, env},
                HARNESS_CRASH_FIXTURE_PATH);
    EXPECT_EQ(result.status, 0) << result.err;
    std::smatch size;
    if (!std::regex_search(result.out, size, std::regex(R"(stack size: (\d+))"))) {
      ADD_FAILURE() << "no stack size in:\n" << result.out;
      return 0;
    }
    return std::stoull(size[1]);
  };
  constexpr std::size_t kAsked = std::size_t{64} << 20;
  EXPECT_LT(stack_size({}), kAsked);
  EXPECT_GE(stack_size({"HARNESS_MIN_STACK=" + std::to_string(kAsked)}), kAsked);
}

// A status file that is a FIFO nobody reads is refused at once, not waited on.
TEST(FixtureShardStatus, FifoWithoutReaderIsAnError) {
  FixtureRun run;
  const std::string fifo = run.expand("{dir}/status");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const ProcessResult result = run.run(
      {"fifo",
       {"pass"},
       {"TEST_TOTAL_SHARDS=1", "TEST_SHARD_INDEX=0", "TEST_SHARD_STATUS_FILE={dir}/status"}});
  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "error: cannot create the shard status file '" + fifo +
                            "': No such device or address (a FIFO that nobody reads)\n");

  // With a reader it is opened and closed like any file.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const ProcessResult read = run.run(
      {"fifo",
       {"pass"},
       {"TEST_TOTAL_SHARDS=1", "TEST_SHARD_INDEX=0", "TEST_SHARD_STATUS_FILE={dir}/status"}});
  ::close(reader);
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_TRUE(fs::is_fifo(fifo));
}

INSTANTIATE_TEST_SUITE_P(Harness, FixtureShards,
                         ::testing::Values(ShardCase{"TEST_", {}}, ShardCase{"GTEST_", {}},
                                           // Counted after the filters.
                                           ShardCase{"TEST_", {"pass", "fail"}}),
                         [](const auto& info) {
                           return info.param.prefix + std::to_string(info.param.args.size());
                         });

struct ColourCase {
  friend void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  bool terminal;
  std::vector<std::string> env;
  bool coloured;
  std::vector<std::string> args = {};
};

class FixtureColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(FixtureColour, FollowsTheTerminalConventions) {
  const ColourCase& c = GetParam();
  FixtureRun run;
  // A terminal whose description has no colours.
  fs::create_directories(run.dir() / "terminfo" / "p");
  std::ofstream(run.dir() / "terminfo" / "p" / "plainterm", std::ios::binary)
      << compiled_terminfo("plainterm|a terminal without colours", {{0, "\a"}});
  Case test_case{c.name, {"--test-threads=1", "pass_one"}, c.env};
  test_case.args.insert(test_case.args.end(), c.args.begin(), c.args.end());
  test_case.terminal = c.terminal;
  const ProcessResult result = run.run(test_case);
  ASSERT_EQ(result.status, 0) << result.err;
  ASSERT_NE(result.out.find("test result: "), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find('\x1b') != std::string::npos, c.coloured) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Harness, FixtureColour,
    ::testing::Values(
        ColourCase{"terminal", true, {"TERM=xterm"}, true},
        ColourCase{"terminal_no_color", true, {"TERM=xterm", "NO_COLOR=1"}, false},
        ColourCase{"terminal_empty_no_color", true, {"TERM=xterm", "NO_COLOR="}, true},
        ColourCase{"terminal_dumb", true, {"TERM=dumb"}, false},
        ColourCase{"terminal_without_term", true, {}, false},
        ColourCase{
            "terminal_without_colours", true, {"TERM=plainterm", "TERMINFO={dir}/terminfo"}, false},
        ColourCase{"terminal_no_capture", true, {"TERM=xterm"}, false, {"--no-capture"}},
        ColourCase{"pipe", false, {"TERM=xterm"}, false},
        ColourCase{"pipe_force_color", false, {"FORCE_COLOR=1"}, true},
        ColourCase{"pipe_clicolor_force", false, {"CLICOLOR_FORCE=1"}, true},
        ColourCase{"pipe_force_color_0", false, {"FORCE_COLOR=0"}, false},
        ColourCase{"pipe_no_color_wins", false, {"FORCE_COLOR=1", "NO_COLOR=1"}, false},
        ColourCase{"never_wins", false, {"FORCE_COLOR=1"}, false, {"--color=never"}},
        ColourCase{"always_wins", true, {"TERM=dumb", "NO_COLOR=1"}, true, {"--color=always"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace harness_test
