// Fixtures' suite set-up and tear-down when their tests run at once, and the
// positions the case forms record, whichever compiler built them.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_parse/harness/cases.hpp"
#include "cli_parse/harness/check.hpp"
#include "cli_parse/harness/test.hpp"
#include "declaration/suites.hpp"
#include "execution/runner.hpp"

namespace {

// The set-up takes a while, so that the other tests, started meanwhile,
// would see it unfinished if they did not wait for it.
struct Slow {
  static inline std::atomic<int> set_ups = 0;
  static inline std::atomic<bool> set_up_done = false;
  static inline std::atomic<int> tear_downs = 0;
  static inline std::atomic<int> ran = 0;
  static void set_up_suite() {
    ++set_ups;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    set_up_done = true;
  }
  static void tear_down_suite() { ++tear_downs; }
  Slow() {
    HARNESS_CHECK(set_up_done);
    ++ran;
  }
};

HARNESS_FIXTURE_CASE(Slow, one) {}
HARNESS_FIXTURE_CASE(Slow, two) {}
HARNESS_FIXTURE_CASE(Slow, three) {}
HARNESS_FIXTURE_CASE(Slow, four) {}

struct Refused {
  static void set_up_suite() { cli_parse::harness::fail_with("no database"); }
  static void tear_down_suite() { cli_parse::harness::fail_with("torn down without a set-up"); }
};

HARNESS_FIXTURE_CASE(Refused, first) {}
HARNESS_FIXTURE_CASE(Refused, second) {}

HARNESS_CASE(Cases, placed) {}
HARNESS_CASE_NAMED("a \"quoted\" name") {}

int run(const std::string& filter, unsigned threads, std::string& out) {
  cli_parse::harness::RunOptions options;
  options.test_threads = threads;
  options.filters = {filter};
  std::ostringstream report;
  std::ostringstream err;
  cli_parse::harness::RunSettings settings;
  settings.out = &report;
  settings.err = &err;
  const int status =
      cli_parse::harness::run_tests(cli_parse::harness::declared_tests(), options, settings);
  out = report.str();
  return status;
}

TEST(Cases, SuiteSetUpRunsOnceBeforeTestsThatRunAtOnce) {
  std::string out;
  EXPECT_EQ(run("Slow.", 4, out), 0) << out;
  EXPECT_EQ(Slow::ran, 4);
  EXPECT_EQ(Slow::set_ups, 1);
  EXPECT_EQ(Slow::tear_downs, 0);
  cli_parse::harness::tear_down_suites();
  EXPECT_EQ(Slow::tear_downs, 1);
  cli_parse::harness::tear_down_suites();  // once: the run's end forgets it
  EXPECT_EQ(Slow::tear_downs, 1);
}

TEST(Cases, AFailedSuiteSetUpFailsEachOfItsTestsAndSkipsTheTearDown) {
  std::string out;
  EXPECT_EQ(run("Refused.", 1, out), 101);
  EXPECT_NE(out.find("test Refused.first ... FAILED"), std::string::npos) << out;
  EXPECT_NE(out.find("test Refused.second ... FAILED"), std::string::npos) << out;
  EXPECT_NE(out.find("no database"), out.rfind("no database")) << out;
  EXPECT_NO_THROW(cli_parse::harness::tear_down_suites());
}

// Each position points at the test's name in this file, as the listing, the
// reports and CTest's source lines take it.
TEST(Cases, EachRecordsWhereItsNameStands) {
  std::ifstream in(std::string(HARNESS_TEST_SOURCE_DIR) + "/cases_test.cpp");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<cli_parse::harness::TestEntry> tests = cli_parse::harness::declared_tests();
  const auto spelled = [&](std::string_view name) {
    const auto at = std::find_if(tests.begin(), tests.end(),
                                 [&](const auto& test) { return test.name == name; });
    if (at == tests.end()) return std::string("(not declared)");
    EXPECT_EQ(at->source_file, "tests/unit/harness/cases_test.cpp");
    EXPECT_EQ(at->end_line, at->start_line);
    if (at->start_line < 1 || at->start_line > lines.size()) return std::string("(no line)");
    return lines[at->start_line - 1].substr(at->start_col - 1, at->end_col - at->start_col);
  };
  EXPECT_EQ(spelled("Cases.placed"), "placed");
  EXPECT_EQ(spelled("a \"quoted\" name"), "\"a \\\"quoted\\\" name\"");
  EXPECT_EQ(spelled("Slow.two"), "two");
}

}  // namespace
