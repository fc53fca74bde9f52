// Tests that run alone and serial groups: the order the schedule gives, and
// a ported suite that shares a counter, run as a whole program.

#include "execution/schedule.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "process.hpp"

namespace {

using cli_parse::harness::Schedule;
using cli_parse::harness::TestEntry;

TestEntry test(std::string_view group = {}, bool alone = false) {
  TestEntry entry;
  entry.serial_group = group;
  entry.alone = alone;
  return entry;
}

// The tests `schedule` lets start while `running` run, taken one by one.
std::vector<std::size_t> take_all(Schedule& schedule, std::size_t running) {
  std::vector<std::size_t> taken;
  while (const std::optional<std::size_t> index = schedule.take(running + taken.size())) {
    taken.push_back(*index);
  }
  return taken;
}

using Taken = std::vector<std::size_t>;

TEST(Schedule, AnAloneTestWaitsForTheOthersAndHoldsBackTheRest) {
  const std::vector<TestEntry> tests = {test(), test(), test({}, true), test(), test()};
  Schedule schedule(tests);
  EXPECT_EQ(take_all(schedule, 0), (Taken{0, 1}));
  schedule.finished(0);
  EXPECT_EQ(take_all(schedule, 1), Taken{});
  schedule.finished(1);
  EXPECT_EQ(take_all(schedule, 0), Taken{2});
  EXPECT_EQ(take_all(schedule, 0), Taken{});
  schedule.finished(2);
  EXPECT_EQ(take_all(schedule, 0), (Taken{3, 4}));
}

TEST(Schedule, AGroupRunsInOrderBesideOtherTests) {
  const std::vector<TestEntry> tests = {test("g"), test("g"), test(), test("h"),
                                        test("g"), test("h"), test()};
  Schedule schedule(tests);
  EXPECT_EQ(take_all(schedule, 0), (Taken{0, 2, 3, 6}));
  // A freed test goes before later ones, in start order.
  schedule.finished(3);
  schedule.finished(0);
  EXPECT_EQ(take_all(schedule, 2), (Taken{1, 5}));
  schedule.finished(1);
  EXPECT_EQ(take_all(schedule, 2), Taken{4});
  schedule.finished(4);
  schedule.finished(5);
  EXPECT_EQ(take_all(schedule, 2), Taken{});
}

TEST(Schedule, AnAloneTestOfAGroupWaitsForItsGroupAndTheOthers) {
  const std::vector<TestEntry> tests = {test("g"), test("g", true), test()};
  Schedule schedule(tests);
  EXPECT_EQ(take_all(schedule, 0), (Taken{0, 2}));  // the alone test waits for its group
  schedule.finished(0);
  EXPECT_EQ(take_all(schedule, 1), Taken{});  // and then for the test still running
  schedule.finished(2);
  EXPECT_EQ(take_all(schedule, 0), Taken{1});
  EXPECT_EQ(take_all(schedule, 0), Taken{});
}

// The suite of tests/fixtures/harness_fixture_counter.cpp, unmarked and marked
// three ways: what its tests saw of each other.
struct CounterCase {
  const char* program;
  int status;
  std::vector<std::string> seen;  // lines printed after a run without failures
};

class CounterSuite : public testing::TestWithParam<CounterCase> {};

TEST_P(CounterSuite, RunsAsMarked) {
  const CounterCase& c = GetParam();
  harness_test::Command command;
  command.path = c.program;
  command.argv = {c.program, "--test-threads", "8"};
  command.kill_after = std::chrono::seconds(60);
  const harness_test::ProcessResult result = harness_test::run_process(command);
  EXPECT_EQ(result.status, c.status) << result.out << result.err;
  for (const std::string& line : c.seen) {
    EXPECT_NE(result.out.find(line + "\n"), std::string::npos) << line << "\n" << result.out;
  }
  if (c.status != 0) {
    EXPECT_NE(result.out.find("assertion failed: !touched"), std::string::npos) << result.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Marks, CounterSuite,
    testing::Values(
        CounterCase{HARNESS_COUNTER_FIXTURE_PATH, 101, {}},
        // Alone: no test beside a Counter test, the others beside each other.
        CounterCase{HARNESS_COUNTER_ALONE_FIXTURE_PATH,
                    0,
                    {"most Counter tests at once: 1", "Counter tests beside another test: 0",
                     "other tests beside another test: 4", "other tests beside a Counter test: 0"}},
        // Serial: one Counter test at a time, every other test beside one.
        CounterCase{HARNESS_COUNTER_SERIAL_FIXTURE_PATH,
                    0,
                    {"most Counter tests at once: 1", "other tests beside another test: 4",
                     "other tests beside a Counter test: 4"}},
        CounterCase{HARNESS_COUNTER_GROUP_FIXTURE_PATH,
                    0,
                    {"most Counter tests at once: 1", "other tests beside another test: 4",
                     "other tests beside a Counter test: 4"}}));

}  // namespace
