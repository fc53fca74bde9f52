// Report files written beside the console report (--junit-path, --json-path
// and their environment settings), seen as a user sees them: the fixture
// programs run as child processes, and every JUnit file is checked against the
// harness's own schema. In-process runs cover a destination that changes
// while the tests run.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "execution/runner.hpp"
#include "json_check.hpp"
#include "process.hpp"
#include "reports/xml_text.hpp"
#include "scratch_dir.hpp"

namespace harness_test {
namespace {

namespace fs = std::filesystem;

const std::string kSchema = HARNESS_JUNIT_SCHEMA;
const std::string kXmllint = "/usr/bin/xmllint";
const std::string kSource = "tests/fixtures/harness_fixture.cpp";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The names in `dir`, sorted: what a run left behind.
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::size_t count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// How many test cases of `doc` hold at least one `what` (a test case may hold
// several failures).
std::size_t cases_with(const std::string& doc, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = doc.find("<testcase "); at != std::string::npos;) {
    const std::size_t next = doc.find("<testcase ", at + 1);
    if (doc.substr(at, next - at).find(what) != std::string::npos) ++n;
    at = next;
  }
  return n;
}

// The value of attribute `name` on the first `element` of `doc`.
std::string attribute(const std::string& doc, const std::string& element, const std::string& name) {
  const std::size_t start = doc.find("<" + element + " ");
  if (start == std::string::npos) return "<no " + element + ">";
  const std::size_t end = doc.find('>', start);
  const std::size_t at = doc.find(" " + name + "=\"", start);
  if (at == std::string::npos || at > end) return "<no " + name + ">";
  const std::size_t begin = at + name.size() + 3;
  return doc.substr(begin, doc.find('"', begin) - begin);
}

// Thread ids and run times vary; the rest must not.
std::string normalise(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\(\d+\) panicked at)"), "(<tid>) panicked at");
  text = std::regex_replace(text, std::regex(R"(finished in \d+\.\d\ds)"), "finished in <t>s");
  return std::regex_replace(text, std::regex(R"( time="\d+\.\d+")"), " time=\"<t>\"");
}

ProcessResult run_fixture(const ScratchDir& dir, const std::vector<std::string>& args,
                          const std::vector<std::string>& env = {},
                          const std::string& program = HARNESS_FIXTURE_PATH) {
  Command command;
  command.path = program;
  // A harness that fails to end must fail the test, not hang it.
  command.kill_after = std::chrono::seconds(60);
  command.argv.push_back("harness_fixture");
  for (const std::string& arg : args) command.argv.push_back(dir.expand(arg));
  command.env.push_back("PATH=/usr/bin:/bin");
  for (const std::string& var : env) command.env.push_back(dir.expand(var));
  return run_process(command);
}

bool have_xmllint() {
  return ::access(kXmllint.c_str(), X_OK) == 0;
}

::testing::AssertionResult matches_schema(const fs::path& file) {
  const ProcessResult lint =
      run_process({kXmllint, {"xmllint", "--noout", "--schema", kSchema, file.string()}, {}});
  if (lint.status == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "xmllint status " << lint.status << ":\n" << lint.err;
}

// The clock the report reads: std::time() may run a tick behind it.
std::string utc_now() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  std::array<char, 64> text{};
  std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &parts);
  return text.data();
}

std::string escaped_host_name() {
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "localhost";
  std::string out;
  cli_parse::harness::write_xml_escaped(out, name.data(), true);
  return out;
}

// The event line of `event` for test `name`; empty when there is none.
std::string event_line(const std::vector<std::string>& lines, const std::string& event,
                       const std::string& name) {
  const std::string head = R"({"type":"test","event":")" + event + R"(","name":")" + name + R"(")";
  for (const std::string& line : lines) {
    if (line.starts_with(head)) return line;
  }
  return "";
}

// Both files at once, beside a console that shows exactly what it shows
// without them, also when tests fail.
TEST(ReportFiles, AreWrittenBesideTheUsualConsoleReport) {
  ScratchDir dir;
  const ProcessResult plain = run_fixture(dir, {"--test-threads=1"});
  const std::string before = utc_now();
  const ProcessResult result = run_fixture(
      dir, {"--test-threads=1", "--junit-path", "{dir}/r.xml", "--json-path", "{dir}/r.json"});
  const std::string after = utc_now();

  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(normalise(result.out), normalise(plain.out));
  EXPECT_NE(result.out.find("\ntest result: FAILED. 5 passed; 3 failed;"), std::string::npos)
      << result.out;
  EXPECT_EQ(result.err, "");
  ASSERT_EQ(entries(dir.path()), (std::vector<std::string>{"r.json", "r.xml"}));

  const std::string raw = read_file(dir.path() / "r.xml");
  const std::string doc = normalise(raw);
  const std::string at = "\" file=\"" + kSource + "\" line=\"";
  // A failure names the check that failed; an error, a skip and a pass name the test.
  for (const std::string& expected : std::vector<std::string>{
           "<testsuites errors=\"1\" failures=\"2\" tests=\"10\" skipped=\"2\" time=\"<t>\">\n"
           "  <testsuite name=\"harness_fixture\" package=\"harness_fixture\" id=\"0\" "
           "errors=\"1\" failures=\"2\" tests=\"10\" skipped=\"2\" time=\"<t>\" timestamp=\"",
           "name=\"fail_check_eq\" time=\"<t>" + at +
               "37\">\n      <failure message=\"assertion `left == right` failed: sender "
               "differs\" type=\"assertion\">thread 'fail_check_eq' (<tid>) panicked at " +
               kSource + ":37:23:\nassertion `left == right` failed: sender differs\n",
           "name=\"fail_unwrap\" time=\"<t>" + at +
               "43\">\n      <failure message=\"called `Option::unwrap()` on a `None` value\" "
               "type=\"assertion\">",
           "name=\"throws_runtime_error\" time=\"<t>" + at +
               "74\">\n      <error message=\"test threw `std::runtime_error`: boom\" "
               "type=\"std::runtime_error\">thread 'throws_runtime_error' (<tid>) panicked at " +
               kSource + ":74:12:\ntest threw `std::runtime_error`: boom</error>\n",
           "name=\"ignored_plain\" time=\"<t>" + at + "47\">\n      <skipped/>\n",
           "name=\"ignored_with_reason\" time=\"<t>" + at +
               "51\">\n      <skipped message=\"needs the network\"/>\n",
           "name=\"pass_one\" time=\"<t>" + at + "56\"/>\n",
       }) {
    EXPECT_NE(doc.find(expected), std::string::npos) << expected << "\nnot in:\n" << doc;
  }
  const std::string timestamp = attribute(raw, "testsuite", "timestamp");
  EXPECT_LE(before, timestamp);
  EXPECT_LE(timestamp, after);
  EXPECT_EQ(attribute(raw, "testsuite", "hostname"), escaped_host_name());

  const std::vector<std::string> lines = split_lines(read_file(dir.path() / "r.json"));
  EXPECT_EQ(lines.size(), 1 + 2 * 10 + 1u);  // suite start, start and result per test, suite end
  for (const std::string& line : lines) EXPECT_TRUE(is_valid_json(line)) << line;
  for (const auto& [name, position] :
       {std::pair{"fail_check_eq", R"("line":37,"column":23)"},
        std::pair{"fail_unwrap", R"("line":43,"column":23)"},
        std::pair{"throws_runtime_error", R"("line":74,"column":12)"}}) {
    const std::string line = event_line(lines, "failed", name);
    EXPECT_NE(line.find(R"(,"file":")" + kSource + R"(",)" + position), std::string::npos) << line;
  }
  EXPECT_NE(lines.back().find(R"("event":"failed","passed":5,"failed":3,"ignored":2,)"),
            std::string::npos)
      << lines.back();

  if (!have_xmllint()) {
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed: schema validation skipped";
  }
  EXPECT_TRUE(matches_schema(dir.path() / "r.xml"));
}

// The file holds the very document the console format writes to standard output.
struct SameDocumentCase {
  friend void PrintTo(const SameDocumentCase& c, std::ostream* os) { *os << c.format; }
  std::string format;
  std::string path_option;
};

class ReportFileDocument : public ::testing::TestWithParam<SameDocumentCase> {};

TEST_P(ReportFileDocument, EqualsTheConsoleFormat) {
  ScratchDir dir;
  const ProcessResult result =
      run_fixture(dir,
                  {"--test-threads=2", "-Zunstable-options", "--format", GetParam().format,
                   GetParam().path_option, "{dir}/report"},
                  {"HARNESS_UNSTABLE=1"});
  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find("throws_runtime_error"), std::string::npos) << result.out;
  ASSERT_EQ(entries(dir.path()), std::vector<std::string>{"report"});
  EXPECT_EQ(read_file(dir.path() / "report"), result.out);
}

INSTANTIATE_TEST_SUITE_P(Harness, ReportFileDocument,
                         ::testing::Values(SameDocumentCase{"junit", "--junit-path"},
                                           SameDocumentCase{"json", "--json-path"}),
                         [](const auto& info) { return info.param.format; });

// Every kind of run gives a JUnit file that validates against the schema and
// whose totals agree with its test cases.
struct SchemaCase {
  friend void PrintTo(const SchemaCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  std::vector<std::string> args;
  int status;
  std::size_t tests;
  std::size_t failures;  // <failure> elements; the counts are of the cases holding them
  std::size_t errors;
  std::size_t skipped;
  std::vector<std::string> env = {};
  std::string program = HARNESS_FIXTURE_PATH;
};

class JunitSchema : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(JunitSchema, ValidatesAndCountsAgree) {
  const SchemaCase& c = GetParam();
  ScratchDir dir;
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--junit-path", "{dir}/r.xml"});
  const ProcessResult result = run_fixture(dir, args, c.env, c.program);
  EXPECT_EQ(result.status, c.status) << result.err;
  ASSERT_EQ(entries(dir.path()), std::vector<std::string>{"r.xml"});

  const std::string doc = read_file(dir.path() / "r.xml");
  EXPECT_EQ(count(doc, "<testcase "), c.tests);
  EXPECT_EQ(count(doc, "<failure "), c.failures);
  EXPECT_EQ(count(doc, "<error "), c.errors);
  EXPECT_EQ(count(doc, "<skipped"), c.skipped);
  for (const std::string element : {"testsuites", "testsuite"}) {
    EXPECT_EQ(attribute(doc, element, "tests"), std::to_string(c.tests)) << element;
    EXPECT_EQ(attribute(doc, element, "failures"), std::to_string(cases_with(doc, "<failure ")))
        << element;
    EXPECT_EQ(attribute(doc, element, "errors"), std::to_string(cases_with(doc, "<error ")))
        << element;
    EXPECT_EQ(attribute(doc, element, "skipped"), std::to_string(c.skipped)) << element;
  }

  if (!have_xmllint()) {
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed: schema validation skipped";
  }
  EXPECT_TRUE(matches_schema(dir.path() / "r.xml"));
}

INSTANTIATE_TEST_SUITE_P(
    Harness, JunitSchema,
    ::testing::Values(SchemaCase{"passing", {"pass"}, 0, 2, 0, 0, 0},
                      SchemaCase{"failing", {"fail"}, 101, 3, 2, 0, 0},  // expect_failure passes
                      SchemaCase{"ignored_and_throwing", {"ignored", "throws"}, 101, 3, 0, 1, 2},
                      // The seed is a property of the suite.
                      SchemaCase{"shuffled_whole_run",
                                 {"-Zunstable-options", "--shuffle-seed", "3"},
                                 101,
                                 10,
                                 2,
                                 1,
                                 2,
                                 {"HARNESS_UNSTABLE=1"}},
                      // The stuck test fails at its limit and the run goes on without it.
                      SchemaCase{"time_limit",
                                 {"--test-threads=1", "--timeout", "0.2", "a_passes", "b_hangs",
                                  "c_fails"},
                                 101,
                                 3,
                                 2,
                                 0,
                                 0,
                                 {},
                                 HARNESS_CRASH_FIXTURE_PATH},
                      // Several failures a test, on its thread, in tear-downs, long
                      // texts compared, and skips.
                      SchemaCase{"every_kind_of_failure",
                                 {"--test-threads=1"},
                                 101,
                                 8,
                                 14,
                                 0,
                                 1,
                                 {},
                                 HARNESS_RESULTS_FIXTURE_PATH},
                      // Tried again: a flaky case's failed tries, and the reruns of a
                      // case that failed each try, in Maven Surefire's elements.
                      SchemaCase{"retried",
                                 {"--test-threads=1", "--retries=2"},
                                 101,
                                 4,
                                 1,
                                 0,
                                 0,
                                 {},
                                 HARNESS_RETRIES_FIXTURE_PATH}),
    [](const auto& info) { return info.param.name; });

// A test that ends its process, in every way it can, loses no other test's
// result: the others pass and fail as they would, the failed one says how
// its process ended with what it wrote before, and the summary and the
// report files hold them all, in one test thread and in several.
struct SurvivalCase {
  friend void PrintTo(const SurvivalCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  std::string threads;
  std::string test;
  std::string note;    // how the test failed
  std::string output;  // what it wrote before
  std::string output_isolated;
  bool isolate = false;  // with --isolate
};

class Survival : public ::testing::TestWithParam<SurvivalCase> {};

TEST_P(Survival, EveryOtherResultAndTheReportStay) {
  const SurvivalCase& c = GetParam();
  ScratchDir dir;
  const ProcessResult result = run_fixture(
      dir,
      {"--test-threads=" + c.threads, "--timeout=0.5", "--junit-path", "{dir}/r.xml", "--json-path",
       "{dir}/r.json", "--exact", "a_passes", "b_fails", c.test, "z_passes"},
      {c.isolate ? "HARNESS_ISOLATE=1" : "HARNESS_ISOLATE=0"}, HARNESS_SURVIVAL_FIXTURE_PATH);
  const std::string& output = c.isolate ? c.output_isolated : c.output;
  EXPECT_EQ(result.status, 101) << result.err;
  for (const std::string& line : std::vector<std::string>{
           "test a_passes ... ok\n", "test b_fails ... FAILED\n", "test z_passes ... ok\n",
           "---- " + c.test + " stdout ----\n" + output + "note: " + c.note + "\n",
           "---- b_fails stdout ----\nb_fails wrote this\n",
           "test result: FAILED. 2 passed; 2 failed; 0 ignored; 0 measured; 9 filtered out; "
           "finished in "}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line << "\nin:\n" << result.out;
  }
  EXPECT_EQ(count(result.out, "test " + c.test + " ... "), 1u) << result.out;
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"r.json", "r.xml"}));
  const std::string doc = read_file(dir.path() / "r.xml");
  EXPECT_EQ(attribute(doc, "testsuite", "tests"), "4") << doc;
  EXPECT_EQ(attribute(doc, "testsuite", "failures"), "2") << doc;
  EXPECT_NE(doc.find("<failure message=\"" + c.note + "\" type=\"assertion\">"), std::string::npos)
      << doc;
  const std::vector<std::string> events = split_lines(read_file(dir.path() / "r.json"));
  ASSERT_FALSE(events.empty());
  EXPECT_NE(events.back().find(R"({"type":"suite","event":"failed","passed":2,"failed":2,)"),
            std::string::npos)
      << events.back();
  EXPECT_EQ(count(read_file(dir.path() / "r.json"), R"("event":"started","name":)"), 4u);
  if (!have_xmllint()) {
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed: schema validation skipped";
  }
  EXPECT_TRUE(matches_schema(dir.path() / "r.xml"));
}

std::vector<SurvivalCase> survival_cases() {
  const SurvivalCase ends[] = {
      {"segv", "", "end_segv", "crashed with signal SIGSEGV (invalid memory reference)",
       "before the crash\n", "before the crash\n"},
      {"abort", "", "end_abort", "crashed with signal SIGABRT (aborted)", "before abort\n",
       "before abort\n"},
      {"stack_overflow", "", "end_stack_overflow",
       "crashed with signal SIGSEGV (invalid memory reference)", "", ""},
      {"exit", "", "end_exit", "ended the process with status 3", "before exit\n", "before exit\n"},
      // Nothing runs in the process as _exit ends it: what the test wrote
      // is gone with it, unless it went to a pipe (--isolate).
      {"underscore_exit", "", "end_underscore_exit", "ended the process with status 4", "",
       "before _exit\n"},
      {"hang", "", "end_hang", "exceeded the time limit of 0.5s", "", ""},
  };
  std::vector<SurvivalCase> cases;
  for (const bool isolate : {false, true}) {
    for (const char* threads : {"1", "4"}) {
      for (SurvivalCase c : ends) {
        c.name += std::string("_threads_") + threads + (isolate ? "_isolated" : "");
        c.threads = threads;
        c.isolate = isolate;
        cases.push_back(std::move(c));
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Harness, Survival, ::testing::ValuesIn(survival_cases()),
                         [](const auto& info) { return info.param.name; });

// A test run alone runs on the test process's own thread: ending that
// process in any way still fails it in the summary and the report files.
class LoneTestSurvival : public ::testing::TestWithParam<SurvivalCase> {};

TEST_P(LoneTestSurvival, FailsInTheReport) {
  const SurvivalCase& c = GetParam();
  ScratchDir dir;
  const ProcessResult result =
      run_fixture(dir, {"--timeout=0.5", "--junit-path", "{dir}/r.xml", "--exact", c.test}, {},
                  HARNESS_SURVIVAL_FIXTURE_PATH);
  EXPECT_EQ(result.status, 101) << result.err;
  for (const std::string& line : std::vector<std::string>{
           "test " + c.test + " ... FAILED",
           "---- " + c.test + " stdout ----\n" + c.output + "note: " + c.note + "\n",
           "test result: FAILED. 0 passed; 1 failed; 0 ignored; 0 measured; 12 filtered out; "}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line << "\nin:\n" << result.out;
  }
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"r.xml"});
  const std::string doc = read_file(dir.path() / "r.xml");
  EXPECT_EQ(attribute(doc, "testsuite", "failures"), "1") << doc;
  EXPECT_NE(doc.find("<failure message=\"" + c.note + "\" type=\"assertion\">"), std::string::npos)
      << doc;
}

std::vector<SurvivalCase> lone_cases() {
  std::vector<SurvivalCase> lone;
  for (SurvivalCase c : survival_cases()) {
    if (c.threads != "1" || c.isolate) continue;
    c.name.resize(c.name.find("_threads_"));
    lone.push_back(std::move(c));
  }
  return lone;
}

INSTANTIATE_TEST_SUITE_P(Harness, LoneTestSurvival, ::testing::ValuesIn(lone_cases()),
                         [](const auto& info) { return info.param.name; });

// A shuffled run goes on in the order it started in: each process after the
// first takes the first one's seed, not a fresh one, so that every result
// stays with its test.
TEST(ReportFiles, ShuffledRunSurvivesInItsOrder) {
  ScratchDir dir;
  const ProcessResult result =
      run_fixture(dir,
                  {"--test-threads=1", "-Zunstable-options", "--shuffle", "--skip", "end_hang",
                   "--skip", "c_flaky", "--skip", "x_ignores_stop_signals"},
                  {"HARNESS_UNSTABLE=1"}, HARNESS_SURVIVAL_FIXTURE_PATH);
  EXPECT_EQ(result.status, 101) << result.err;
  EXPECT_NE(result.out.find("test result: FAILED. 4 passed; 6 failed;"), std::string::npos)
      << result.out;
  for (const std::string failed : {"b_fails", "end_abort", "end_exit", "end_segv",
                                   "end_stack_overflow", "end_underscore_exit"}) {
    EXPECT_NE(result.out.find("\n    " + failed + "\n"), std::string::npos) << result.out;
  }
  EXPECT_EQ(count(result.out, "shuffle seed: "), 1u) << result.out;
}

// A test that passed on a retry before another crashed stays flaky, with its
// failed try, in the report of the process that finishes the run.
TEST(ReportFiles, FlakyResultSurvivesACrashAfterIt) {
  ScratchDir dir;
  const ProcessResult result =
      run_fixture(dir,
                  {"--test-threads=1", "--retries=1", "--junit-path", "{dir}/r.xml", "--exact",
                   "a_passes", "c_flaky", "end_segv", "z_passes"},
                  {}, HARNESS_SURVIVAL_FIXTURE_PATH);
  EXPECT_EQ(result.status, 101) << result.err;
  for (const std::string line :
       {"test c_flaky ... ok, flaky (passed on try 2)\n", "---- c_flaky stdout (try 1) ----\n",
        "test result: FAILED. 3 passed; 1 failed; 1 flaky; "}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line << "\nin:\n" << result.out;
  }
  EXPECT_NE(read_file(dir.path() / "r.xml").find("<flakyFailure"), std::string::npos)
      << read_file(dir.path() / "r.xml");
}

// In a process of its own, everything a test writes is its output: printf,
// write(2) and a thread of its own too, in the console report and the
// report files, and nowhere else; so for a test marked `isolate`, without
// the option.
TEST(ReportFiles, IsolatedTestsOutputIsAllCaptured) {
  ScratchDir dir;
  const ProcessResult result =
      run_fixture(dir,
                  {"--isolate", "--show-output", "--test-threads=1", "--junit-path", "{dir}/r.xml",
                   "--exact", "write_around_streams"},
                  {}, HARNESS_SURVIVAL_FIXTURE_PATH);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string written = "through printf\nthrough write(2)\nfrom a thread of its own\n";
  EXPECT_NE(result.out.find("---- write_around_streams stdout ----\n" + written), std::string::npos)
      << result.out;
  EXPECT_EQ(count(result.out, "through printf"), 1u) << result.out;
  EXPECT_NE(read_file(dir.path() / "r.xml").find("<system-out>" + written + "</system-out>"),
            std::string::npos)
      << read_file(dir.path() / "r.xml");

  const ProcessResult marked =
      run_fixture(dir, {"--show-output", "--exact", "y_marked_isolated", "a_passes"}, {},
                  HARNESS_SURVIVAL_FIXTURE_PATH);
  EXPECT_EQ(marked.status, 0) << marked.err;
  EXPECT_NE(marked.out.find("---- y_marked_isolated stdout ----\ny_marked_isolated wrote this "
                            "through printf\n"),
            std::string::npos)
      << marked.out;
  EXPECT_EQ(count(marked.out, "through printf"), 1u) << marked.out;
}

// The environment names the files when the options do not.
struct EnvironmentCase {
  friend void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.setting; }
  std::string setting;
  bool junit;  // the file is the JUnit document, else the JSON event stream
};

class ReportFileFromEnvironment : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(ReportFileFromEnvironment, IsWritten) {
  ScratchDir dir;
  const ProcessResult result =
      run_fixture(dir, {"--test-threads=1", "pass"}, {GetParam().setting + "={dir}/report"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("\ntest result: ok. 2 passed;"), std::string::npos) << result.out;
  ASSERT_EQ(entries(dir.path()), std::vector<std::string>{"report"});
  const std::string text = read_file(dir.path() / "report");
  if (GetParam().junit) {
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites "))
        << text;
    EXPECT_EQ(count(text, "<testcase "), 2u) << text;
  } else {
    const std::vector<std::string> lines = split_lines(text);
    EXPECT_EQ(lines.size(), 1 + 2 * 2 + 1u) << text;
    for (const std::string& line : lines) EXPECT_TRUE(is_valid_json(line)) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Harness, ReportFileFromEnvironment,
                         ::testing::Values(EnvironmentCase{"HARNESS_JUNIT_PATH", true},
                                           EnvironmentCase{"XML_OUTPUT_FILE", true},
                                           EnvironmentCase{"HARNESS_JSON_PATH", false}),
                         [](const auto& info) { return info.param.setting; });

// A path that cannot be written stops the run before any test, and leaves nothing behind.
struct UnwritableCase {
  friend void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::string message;  // on standard error, {dir} for the scratch folder
};

class ReportFileUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(ReportFileUnwritable, StopsBeforeAnyTest) {
  ScratchDir dir;
  fs::create_directory(dir.path() / "folder");
  std::ofstream(dir.path() / "plain") << "kept\n";
  fs::create_symlink("missing", dir.path() / "dangling");
  std::vector<std::string> args = {"--test-threads=1"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const ProcessResult result = run_fixture(dir, args, GetParam().env);
  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, dir.expand(GetParam().message) + "\n");
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"dangling", "folder", "plain"}));
  EXPECT_EQ(entries(dir.path() / "folder"), std::vector<std::string>{});
  EXPECT_EQ(read_file(dir.path() / "plain"), "kept\n");
}

INSTANTIATE_TEST_SUITE_P(
    Harness, ReportFileUnwritable,
    ::testing::Values(
        UnwritableCase{
            "junit_under_a_file",
            {"--junit-path", "{dir}/plain/r.xml"},
            {},
            "error: cannot write the JUnit report to '{dir}/plain/r.xml': Not a directory"},
        UnwritableCase{
            "json_under_a_file",
            {"--json-path", "{dir}/plain/sub/r.json"},
            {},
            "error: cannot write the JSON report to '{dir}/plain/sub/r.json': Not a directory"},
        UnwritableCase{"junit_path_is_a_folder",
                       {"--junit-path", "{dir}/folder"},
                       {},
                       "error: cannot write the JUnit report to '{dir}/folder': Is a directory"},
        UnwritableCase{"junit_empty_path",
                       {"--junit-path="},
                       {},
                       "error: cannot write the JUnit report to '': No such file or directory"},
        UnwritableCase{"dangling_link",
                       {"--junit-path", "{dir}/dangling"},
                       {},
                       "error: cannot write the JUnit report to '{dir}/dangling': a symbolic link "
                       "to a missing file"},
        UnwritableCase{
            "from_environment",
            {},
            {"XML_OUTPUT_FILE={dir}/plain/r.xml"},
            "error: cannot write the JUnit report to '{dir}/plain/r.xml': Not a directory"},
        // Two outputs on one file, compared as files: an error before any test.
        UnwritableCase{"same_path_twice",
                       {"--junit-path", "{dir}/r", "--json-path", "{dir}/r"},
                       {},
                       "error: the JUnit report ('{dir}/r') and the JSON report ('{dir}/r') name "
                       "the same file"},
        UnwritableCase{"same_file_other_spelling",
                       {"--junit-path", "{dir}/r", "--json-path", "{dir}/folder/../r"},
                       {},
                       "error: the JUnit report ('{dir}/r') and the JSON report "
                       "('{dir}/folder/../r') name the same file"},
        UnwritableCase{"same_file_as_the_log",
                       {"--logfile", "{dir}/plain", "--junit-path", "{dir}/folder/../plain"},
                       {},
                       "error: the JUnit report ('{dir}/folder/../plain') and the log file "
                       "('{dir}/plain') name the same file"},
        UnwritableCase{"same_file_from_the_environment",
                       {"--json-path", "{dir}/r"},
                       {"XML_OUTPUT_FILE={dir}/r"},
                       "error: the JUnit report ('{dir}/r') and the JSON report ('{dir}/r') name "
                       "the same file"}),
    [](const auto& info) { return info.param.name; });

// No output may replace the running program, however the path reaches it:
// refused before any test, and the program is intact afterwards (a copy, so
// that a harness that replaces it breaks nothing else).
struct OwnProgramCase {
  friend void PrintTo(const OwnProgramCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::string message;  // on standard error, {dir} for the scratch folder
};

class ReportFileOverTheProgram : public ::testing::TestWithParam<OwnProgramCase> {};

TEST_P(ReportFileOverTheProgram, IsRefusedAndTheProgramStays) {
  ScratchDir dir;
  const fs::path program = dir.path() / "prog";
  fs::copy_file(HARNESS_FIXTURE_PATH, program);
  fs::create_symlink("prog", dir.path() / "link");
  const std::string bytes = read_file(program);
  std::vector<std::string> args = {"--test-threads=1"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  args.push_back("pass_one");
  const ProcessResult result = run_fixture(dir, args, GetParam().env, program.string());
  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, dir.expand(GetParam().message) + "\n");
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"link", "prog"}));
  EXPECT_TRUE(read_file(program) == bytes) << "the program's bytes changed";
  const ProcessResult again = run_fixture(dir, {"--list", "pass_one"}, {}, program.string());
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "pass_one: test\n\n1 test, 0 benchmarks\n");
}

INSTANTIATE_TEST_SUITE_P(
    Harness, ReportFileOverTheProgram,
    ::testing::Values(
        OwnProgramCase{"junit_path",
                       {"--junit-path", "{dir}/prog"},
                       {},
                       "error: the JUnit report ('{dir}/prog') is the running test program"},
        OwnProgramCase{"json_path_through_a_link",
                       {"--json-path", "{dir}/link"},
                       {},
                       "error: the JSON report ('{dir}/link') is the running test program"},
        OwnProgramCase{"proc_self_exe",
                       {"--junit-path", "/proc/self/exe"},
                       {},
                       "error: the JUnit report ('/proc/self/exe') is the running test program"},
        OwnProgramCase{"from_the_environment",
                       {},
                       {"XML_OUTPUT_FILE={dir}/./prog"},
                       "error: the JUnit report ('{dir}/./prog') is the running test "
                       "program"},
        OwnProgramCase{"log_file",
                       {"--logfile", "{dir}/prog"},
                       {},
                       "error: the log file ('{dir}/prog') is the running test program"},
        OwnProgramCase{"shard_status_file",
                       {},
                       {"TEST_SHARD_STATUS_FILE={dir}/link"},
                       "error: the shard status file ('{dir}/link') is the running test program"}),
    [](const auto& info) { return info.param.name; });

// A named FIFO whose reader the test holds open: opened at the start (so a
// run never waits at its end), read once the run is over.
class Fifo {
 public:
  explicit Fifo(const fs::path& path) : path_(path) {
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader_ < 0) throw std::runtime_error("cannot open the FIFO");
  }
  ~Fifo() { ::close(reader_); }
  Fifo(const Fifo&) = delete;
  Fifo& operator=(const Fifo&) = delete;

  // What is waiting in the FIFO (its writer is gone).
  std::string drain() const {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader_, buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

 private:
  fs::path path_;
  int reader_ = -1;
};

bool is_junit(const std::string& text) {
  return text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites ") &&
         text.ends_with("</testsuites>\n");
}

// A path that is not a regular file is written through, never replaced: a
// FIFO stays a FIFO, and its reader gets the whole document.
TEST(ReportFiles, FifoIsWrittenThroughAndStaysAFifo) {
  ScratchDir dir;
  const Fifo fifo(dir.path() / "f");
  fs::create_symlink("f", dir.path() / "link");
  for (const std::string path : {"{dir}/f", "{dir}/link"}) {
    const ProcessResult result =
        run_fixture(dir, {"--test-threads=1", "--junit-path", path, "pass"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string doc = fifo.drain();
    EXPECT_TRUE(is_junit(doc)) << doc;
    EXPECT_EQ(count(doc, "<testcase "), 2u) << doc;
    EXPECT_TRUE(fs::is_fifo(dir.path() / "f"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"f", "link"}));
    if (have_xmllint()) {
      std::ofstream(dir.path() / "copy.xml") << doc;
      EXPECT_TRUE(matches_schema(dir.path() / "copy.xml"));
      fs::remove(dir.path() / "copy.xml");
    }
  }
}

// A path naming the process's own standard output gets the document after
// the console report, in the same stream, instead of replacing the file
// that stream writes to.
TEST(ReportFiles, StandardOutputIsWrittenThrough) {
  ScratchDir dir;
  Command command{HARNESS_FIXTURE_PATH,
                  {"harness_fixture", "-q", "pass", "--junit-path", dir.expand("{dir}/out")},
                  {"PATH=/usr/bin:/bin"}};
  command.stdout_to_file = dir.expand("{dir}/out");
  command.kill_after = std::chrono::seconds(60);
  const ProcessResult result = run_process(command);
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string out = read_file(dir.path() / "out");
  const std::size_t xml = out.find("<?xml");
  ASSERT_NE(xml, std::string::npos) << out;
  EXPECT_NE(out.substr(0, xml).find("\ntest result: ok. 2 passed;"), std::string::npos) << out;
  EXPECT_TRUE(is_junit(out.substr(xml))) << out;
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"out"});
}

// A regular destination is replaced whole; a link to it stays a link; missing
// folders are made; a name as long as the folder takes, and a file an
// earlier process with this pid left, block nothing.
struct ReplacedCase {
  friend void PrintTo(const ReplacedCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  std::string path;                // the report path given
  std::string report;              // where the document must land
  std::vector<std::string> after;  // the scratch folder's entries after the run
};

class ReportFileReplaced : public ::testing::TestWithParam<ReplacedCase> {};

TEST_P(ReportFileReplaced, HoldsTheWholeReport) {
  const ReplacedCase& c = GetParam();
  ScratchDir dir;
  std::ofstream(dir.path() / "old.xml") << "an old report\n";
  fs::permissions(dir.path() / "old.xml", fs::perms(0640));
  fs::create_symlink("old.xml", dir.path() / "link.xml");
  const ProcessResult result =
      run_fixture(dir, {"--test-threads=1", "--junit-path", c.path, "pass"});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string doc = read_file(dir.expand(c.report));
  EXPECT_TRUE(is_junit(doc)) << doc;
  EXPECT_EQ(entries(dir.path()), c.after);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.xml"));
  // A replaced report keeps its permissions.
  EXPECT_EQ(fs::status(dir.path() / "old.xml").permissions(), fs::perms(0640));
}

const std::string kLongName = std::string(250, 'n') + ".xml";

INSTANTIATE_TEST_SUITE_P(
    Harness, ReportFileReplaced,
    ::testing::Values(
        ReplacedCase{"new_file", "{dir}/r.xml", "{dir}/r.xml", {"link.xml", "old.xml", "r.xml"}},
        ReplacedCase{"existing_file", "{dir}/old.xml", "{dir}/old.xml", {"link.xml", "old.xml"}},
        ReplacedCase{"through_a_link", "{dir}/link.xml", "{dir}/old.xml", {"link.xml", "old.xml"}},
        ReplacedCase{
            "missing_folders", "{dir}/a/b/r.xml", "{dir}/a/b/r.xml", {"a", "link.xml", "old.xml"}},
        ReplacedCase{"longest_name",
                     "{dir}/" + kLongName,
                     "{dir}/" + kLongName,
                     {"link.xml", kLongName, "old.xml"}}),
    [](const auto& info) { return info.param.name; });

// In a sticky folder another user's report cannot be replaced: that is found
// before the tests run, not after them. Needs root, to be that other user.
TEST(ReportFiles, ReplacementRefusedInAStickyFolderIsFoundFirst) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the fixture as another user";
  ScratchDir dir;
  const fs::path shared = dir.path() / "shared";
  fs::create_directory(shared);
  fs::permissions(dir.path(), fs::perms(0755));
  fs::permissions(shared, fs::perms(01777));
  std::ofstream(shared / "r.xml") << "root's report\n";
  Command command{"/usr/bin/setpriv",
                  {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--",
                   HARNESS_FIXTURE_PATH, "--junit-path", (shared / "r.xml").string(), "pass"},
                  {"PATH=/usr/bin:/bin"}};
  command.kill_after = std::chrono::seconds(60);
  const ProcessResult result = run_process(command);
  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "error: cannot write the JUnit report to '" + (shared / "r.xml").string() +
                            "': Operation not permitted\n");
  EXPECT_EQ(read_file(shared / "r.xml"), "root's report\n");
  EXPECT_EQ(entries(shared), std::vector<std::string>{"r.xml"});
}

// A run stopped by a signal while its report waits in a temporary file
// leaves nothing behind, and ends by that signal.
class ReportFileStopped : public ::testing::TestWithParam<int> {};

TEST_P(ReportFileStopped, LeavesNoTemporaryFile) {
  ScratchDir dir;
  Command command{HARNESS_CRASH_FIXTURE_PATH,
                  {"harness_fixture_crash", "--test-threads=1", "--junit-path",
                   dir.expand("{dir}/r.xml"), "b_hangs"},
                  {"PATH=/usr/bin:/bin"}};
  command.kill_after = std::chrono::seconds(30);
  command.signal = GetParam();
  command.signal_when = [&dir] { return !entries(dir.path()).empty(); };
  const ProcessResult result = run_process(command);
  EXPECT_EQ(result.status, 128 + GetParam()) << result.err;
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
}

// A test process that does not end on the stop signal is killed after a
// grace period: the run still ends by that signal and leaves nothing behind.
TEST(ReportFiles, StopReachesARunWhoseTestIgnoresIt) {
  ScratchDir dir;
  Command command{HARNESS_SURVIVAL_FIXTURE_PATH,
                  {"harness_fixture_survival", "--junit-path", dir.expand("{dir}/r.xml"), "--exact",
                   "x_ignores_stop_signals"},
                  {"PATH=/usr/bin:/bin"}};
  command.kill_after = std::chrono::seconds(30);
  command.signal = SIGTERM;
  command.signal_when = [&dir] { return !entries(dir.path()).empty(); };
  const ProcessResult result = run_process(command);
  EXPECT_EQ(result.status, 128 + SIGTERM) << result.err;
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Harness, ReportFileStopped, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// A test past its time limit ends with its process: it cannot crash later,
// while the report is being delivered, and the test beside it still reports.
TEST(ReportFiles, TestPastItsLimitEndsWithItsProcess) {
  ScratchDir dir;
  const ProcessResult result =
      run_fixture(dir,
                  {"--test-threads=2", "--timeout=0.2", "--junit-path", "{dir}/r.xml",
                   "--json-path", "{dir}/r.json", "d_crashes_late", "e_fails_loudly"},
                  {}, HARNESS_CRASH_FIXTURE_PATH);
  EXPECT_EQ(result.status, 101) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find("test d_crashes_late ... FAILED (time limit exceeded)\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("0 passed; 2 failed;"), std::string::npos) << result.out;
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"r.json", "r.xml"}));
}

// The files name the seed the run started with, whatever round came last.
TEST(ReportFiles, RecordTheSeedTheRunStartedWith) {
  ScratchDir dir;
  const ProcessResult result =
      run_fixture(dir,
                  {"--test-threads=1", "-Zunstable-options", "--shuffle-seed", "7", "--repeat", "3",
                   "--junit-path", "{dir}/r.xml", "--json-path", "{dir}/r.json", "pass"},
                  {"HARNESS_UNSTABLE=1"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(read_file(dir.path() / "r.xml").find(R"(<property name="shuffle_seed" value="7"/>)"),
            std::string::npos);
  const std::vector<std::string> lines = split_lines(read_file(dir.path() / "r.json"));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(R"("rounds":3,"shuffle_seed":7,)"), std::string::npos)
      << lines.back();
}

// A crashing test ends its process, not the run: the report file holds it
// with the others, and no temporary file stays.
TEST(ReportFiles, CrashIsInTheReport) {
  ScratchDir dir;
  const ProcessResult result = run_fixture(
      dir, {"--test-threads=1", "--junit-path", "{dir}/r.xml", "crash_null_deref", "a_passes"}, {},
      HARNESS_CRASH_FIXTURE_PATH);
  EXPECT_EQ(result.status, 101) << result.err;
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"r.xml"});
  const std::string doc = read_file(dir.path() / "r.xml");
  EXPECT_NE(
      doc.find(R"x(<failure message="crashed with signal SIGSEGV (invalid memory reference)")x"),
      std::string::npos)
      << doc;
  EXPECT_NE(doc.find(R"(name="a_passes")"), std::string::npos) << doc;
}

// A test that ends the process (exit or quick_exit, with status 0) fails
// with its output and the status, the run goes on (the other tests report,
// also those running beside it), no temporary file stays, and Bazel's
// premature-exit file is left to say so; a run that ends normally removes
// that file.
struct ProcessEndCase {
  friend void PrintTo(const ProcessEndCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  std::string threads;
  std::string how;  // HARNESS_FIXTURE_END
};

class ReportFileProcessEnd : public ::testing::TestWithParam<ProcessEndCase> {};

TEST_P(ReportFileProcessEnd, FailsTheRunAndLeavesThePrematureExitFile) {
  ScratchDir dir;
  const ProcessResult result = run_fixture(
      dir,
      {"--test-threads=" + GetParam().threads, "--junit-path", "{dir}/r.xml", "a_passes", "c_fails",
       "h_ends_the_process"},
      {"TEST_PREMATURE_EXIT_FILE={dir}/premature", "HARNESS_FIXTURE_END=" + GetParam().how},
      HARNESS_LIMITS_FIXTURE_PATH);
  EXPECT_EQ(result.status, 101) << result.out << result.err;
  EXPECT_NE(result.out.find("test h_ends_the_process ... FAILED\n"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("---- h_ends_the_process stdout ----\nending the process\nnote: "
                            "ended the process with status 0\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\ntest result: FAILED. 1 passed; 2 failed;"), std::string::npos)
      << result.out;
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"premature", "r.xml"}));
  const std::string doc = read_file(dir.path() / "r.xml");
  EXPECT_TRUE(is_junit(doc)) << doc;
  EXPECT_NE(doc.find(R"(<failure message="ended the process with status 0" type="assertion">)"),
            std::string::npos)
      << doc;

  ScratchDir normal;
  const ProcessResult passed =
      run_fixture(normal, {"a_passes"}, {"TEST_PREMATURE_EXIT_FILE={dir}/premature"},
                  HARNESS_LIMITS_FIXTURE_PATH);
  EXPECT_EQ(passed.status, 0) << passed.err;
  EXPECT_EQ(entries(normal.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Harness, ReportFileProcessEnd,
                         ::testing::Values(ProcessEndCase{"exit", "1", "exit"},
                                           ProcessEndCase{"quick_exit", "1", "quick_exit"},
                                           ProcessEndCase{"exit_in_parallel", "4", "exit"}),
                         [](const auto& info) { return info.param.name; });

// A test's output past the capture limit keeps its start and its end, and
// every format that shows it says how many bytes were left out.
TEST(ReportFiles, ShowOutputPastTheCaptureLimitCut) {
  ScratchDir dir;
  const ProcessResult result = run_fixture(
      dir, {"--junit-path", "{dir}/r.xml", "--json-path", "{dir}/r.json", "d_fails_loudly"},
      {"HARNESS_CAPTURE_LIMIT=40"}, HARNESS_LIMITS_FIXTURE_PATH);
  EXPECT_EQ(result.status, 101) << result.err;
  const std::string kept =
      "first line\n.........\n[... 1005 bytes of output left out ...]\n..........last line\n\n"
      "thread 'd_fails_loudly' (";
  EXPECT_NE(result.out.find("---- d_fails_loudly stdout ----\n" + kept), std::string::npos)
      << result.out;
  EXPECT_NE(read_file(dir.path() / "r.xml").find("<system-out>" + kept), std::string::npos)
      << read_file(dir.path() / "r.xml");
  EXPECT_NE(read_file(dir.path() / "r.json")
                .find(R"("stdout":"first line\n.........\n[... 1005 bytes of output left out )"
                      R"(...]\n..........last line\n\nthread 'd_fails_loudly' ()"),
            std::string::npos)
      << read_file(dir.path() / "r.json");
}

// In-process: the run's one test changes the destination after the check at
// the start, so that writing the file at the end fails.
fs::path g_report_path;

cli_parse::harness::TestResult removes_the_folder() {
  fs::remove_all(g_report_path.parent_path());
  return {};
}

cli_parse::harness::TestResult puts_a_folder_at_the_path() {
  fs::create_directories(g_report_path / "inside");
  return {};
}

struct LateFailureCase {
  friend void PrintTo(const LateFailureCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  cli_parse::harness::TestFn sabotage;
  std::string reason;
  std::vector<std::string> left_in_folder;  // the folder's contents after the run
};

class ReportFileLateFailure : public ::testing::TestWithParam<LateFailureCase> {};

TEST_P(ReportFileLateFailure, IsAnIoErrorWithStatus101) {
  ScratchDir dir;
  const fs::path folder = dir.path() / "reports";
  fs::create_directory(folder);
  g_report_path = folder / "r.xml";
  const std::array<cli_parse::harness::TestEntry, 1> registry = {
      cli_parse::harness::TestEntry{.name = "changes_the_destination",
                                    .ignore = false,
                                    .ignore_message = std::nullopt,
                                    .source_file = "tests/unit/harness/report_files_test.cpp",
                                    .start_line = 1,
                                    .start_col = 1,
                                    .end_line = 1,
                                    .end_col = 24,
                                    .should_fail = {},
                                    .compile_fail = false,
                                    .no_run = false,
                                    .kind = cli_parse::harness::TestKind::Unit,
                                    .function = GetParam().sabotage}};
  cli_parse::harness::RunOptions options;
  options.test_threads = 1;
  options.junit_path = g_report_path.string();
  std::ostringstream out;
  std::ostringstream err;
  cli_parse::harness::RunSettings settings;
  settings.out = &out;
  settings.err = &err;

  EXPECT_EQ(cli_parse::harness::run_tests(registry, options, settings), 101);
  EXPECT_NE(out.str().find("test changes_the_destination ... ok\n"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("test result: ok. 1 passed;"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(), "error: io error when writing the JUnit report '" + g_report_path.string() +
                           "': " + GetParam().reason + "\n");
  if (GetParam().left_in_folder.empty()) {
    EXPECT_FALSE(fs::exists(folder));
  } else {
    EXPECT_EQ(entries(folder), GetParam().left_in_folder);
  }
}

INSTANTIATE_TEST_SUITE_P(Harness, ReportFileLateFailure,
                         ::testing::Values(LateFailureCase{"folder_removed",
                                                           removes_the_folder,
                                                           "No such file or directory (os error 2)",
                                                           {}},
                                           // The rename is refused; the temporary file goes.
                                           LateFailureCase{"folder_at_the_path",
                                                           puts_a_folder_at_the_path,
                                                           "Is a directory (os error 21)",
                                                           {"r.xml"}}),
                         [](const auto& info) { return info.param.name; });

// In-process: a test that changes the working folder moves no report, as
// the paths are fixed when the run starts.
cli_parse::harness::TestResult changes_the_working_folder() {
  fs::current_path(g_report_path / "elsewhere");
  return {};
}

TEST(ReportFiles, StayWhereGivenWhenATestChangesFolder) {
  ScratchDir dir;
  fs::create_directory(dir.path() / "elsewhere");
  g_report_path = dir.path();
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  const std::array<cli_parse::harness::TestEntry, 1> registry = {
      cli_parse::harness::TestEntry{.name = "changes_folder",
                                    .ignore = false,
                                    .ignore_message = std::nullopt,
                                    .source_file = "tests/unit/harness/report_files_test.cpp",
                                    .start_line = 1,
                                    .start_col = 1,
                                    .end_line = 1,
                                    .end_col = 24,
                                    .should_fail = {},
                                    .compile_fail = false,
                                    .no_run = false,
                                    .kind = cli_parse::harness::TestKind::Unit,
                                    .function = changes_the_working_folder}};
  cli_parse::harness::RunOptions options;
  options.test_threads = 1;
  options.junit_path = "r.xml";
  options.json_path = "sub/r.json";
  std::ostringstream out;
  std::ostringstream err;
  cli_parse::harness::RunSettings settings;
  settings.out = &out;
  settings.err = &err;
  const int status = cli_parse::harness::run_tests(registry, options, settings);
  fs::current_path(before);

  EXPECT_EQ(status, 0) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"elsewhere", "r.xml", "sub"}));
  EXPECT_EQ(entries(dir.path() / "elsewhere"), std::vector<std::string>{});
  EXPECT_EQ(entries(dir.path() / "sub"), std::vector<std::string>{"r.json"});
  EXPECT_TRUE(is_junit(read_file(dir.path() / "r.xml")));
}

}  // namespace
}  // namespace harness_test
