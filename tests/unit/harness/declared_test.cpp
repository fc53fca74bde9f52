// Tests that declare themselves, in this process: the cases of cases_test.cpp,
// the HARNESS_TEST tests of registration_test.cpp and the declarations below
// are all it declares.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "cli_parse/harness/check.hpp"
#include "cli_parse/harness/table.hpp"
#include "cli_parse/harness/test.hpp"
#include "execution/runner.hpp"

namespace {

HARNESS_TEST(declared_marked) {
  return cli_parse::harness::TestResult::error("as expected");
}
const cli_parse::harness::Declaration declared_marked_again =
    cli_parse::harness::should_fail(declared_marked, "as expected");

// The rows wait until all three run at once, each on its own thread.
struct Meeting {
  // Guards both containers below; the wait releases it, otherwise the first row would keep the
  // others out.
  std::mutex mutex;
  std::condition_variable arrived;
  // A set, so one thread running two rows counts once and cannot satisfy the wait for three.
  std::set<std::thread::id> threads;
  std::vector<int> rows;
};
// Nothing empties this, so the sizes checked later hold for one run of the rows per process.
Meeting g_meeting;

// Not in ascending order, so the sorted names expected below cannot come from declaration order.
constexpr int kRows[] = {3, 1, 2};

const cli_parse::harness::Declaration meeting =
    cli_parse::harness::table("meeting", kRows, [](int row) {
      std::unique_lock lock(g_meeting.mutex);
      g_meeting.threads.insert(std::this_thread::get_id());
      g_meeting.rows.push_back(row);
      g_meeting.arrived.notify_all();
      if (!g_meeting.arrived.wait_for(lock, std::chrono::seconds(30),
                                      [] { return g_meeting.threads.size() == 3; })) {
        cli_parse::harness::fail_with("the other rows did not run beside this one");
      }
    });

// Declared after the rows above, "été" stays after them though its name orders after every
// ASCII name: declared tests stand in source order, not in name order.
constexpr int kOneRow[] = {1};
const cli_parse::harness::Declaration accented =
    cli_parse::harness::table("\xc3\xa9t\xc3\xa9", kOneRow, [](int) {});

std::vector<std::string> names(const std::vector<cli_parse::harness::TestEntry>& tests) {
  std::vector<std::string> out;
  for (const cli_parse::harness::TestEntry& test : tests) out.emplace_back(test.name);
  return out;
}

TEST(Declared, GatheredInSourceOrderAsTheGivenKind) {
  const std::vector<cli_parse::harness::TestEntry> tests =
      cli_parse::harness::declared_tests(cli_parse::harness::TestKind::Integration);
  EXPECT_EQ(names(tests),
            (std::vector<std::string>{"Slow.one", "Slow.two", "Slow.three", "Slow.four",
                                      "Refused.first", "Refused.second", "Cases.placed",
                                      "a \"quoted\" name", "declared_marked", "meeting/3",
                                      "meeting/1", "meeting/2", "\xc3\xa9t\xc3\xa9/1",
                                      "registered_first", "registered_indented", "z_far_right"}));
  // This file's own, after those of cases_test.cpp.
  constexpr std::size_t kOwn = 8;
  for (const cli_parse::harness::TestEntry& test : tests) {
    EXPECT_EQ(test.kind, cli_parse::harness::TestKind::Integration) << test.name;
  }
  // Declared again with a mark, the test is still one test, marked.
  ASSERT_GT(tests.size(), kOwn + 3);
  EXPECT_EQ(tests[kOwn].should_fail.kind, cli_parse::harness::ShouldFail::YesWithMessage);
  EXPECT_EQ(tests[kOwn].should_fail.message, "as expected");
  // Rows stand where `table` does.
  std::ifstream source(HARNESS_TEST_SOURCE_DIR "/declared_test.cpp");
  std::uint32_t line_number = 0;
  std::size_t column = std::string::npos;
  for (std::string line; column == std::string::npos && std::getline(source, line);) {
    ++line_number;
    column = line.find("table(\"meeting\"");
  }
  ASSERT_NE(column, std::string::npos);
  for (std::size_t i = kOwn + 1; i <= kOwn + 3; ++i) {
    EXPECT_EQ(tests[i].source_file, "tests/unit/harness/declared_test.cpp");
    EXPECT_EQ(tests[i].start_line, line_number);
    EXPECT_EQ(tests[i].end_line, line_number);
    EXPECT_EQ(tests[i].start_col, column + 1);
    EXPECT_EQ(tests[i].end_col, column + 1 + 5);
    EXPECT_EQ(tests[i].function, nullptr);
    EXPECT_NE(tests[i].row_function, nullptr);
  }
}

// The last table's row changes fastest; a table without rows leaves none.
TEST(Cross, EveryCombinationOnceInTheOrderWritten) {
  const std::vector<std::string> words = {"b", "a"};
  const int numbers[] = {2, 1};
  const std::vector<char> none;
  using Combination = std::tuple<int, std::string, int>;
  EXPECT_EQ(cli_parse::harness::cross(numbers, words, numbers),
            (std::vector<Combination>{{2, "b", 2},
                                      {2, "b", 1},
                                      {2, "a", 2},
                                      {2, "a", 1},
                                      {1, "b", 2},
                                      {1, "b", 1},
                                      {1, "a", 2},
                                      {1, "a", 1}}));
  EXPECT_TRUE(cli_parse::harness::cross(numbers, none).empty());
}

TEST(Declared, EachRowRunsOnAThreadOfItsOwnWithItsRow) {
  cli_parse::harness::RunOptions options;
  options.test_threads = 3;
  options.filters = {"meeting/"};
  std::ostringstream out;
  std::ostringstream err;
  cli_parse::harness::RunSettings settings;
  settings.out = &out;
  settings.err = &err;
  EXPECT_EQ(cli_parse::harness::run_tests(cli_parse::harness::declared_tests(), options, settings),
            0)
      << out.str();
  EXPECT_EQ(g_meeting.threads.size(), 3u);
  EXPECT_EQ(g_meeting.threads.count(std::this_thread::get_id()), 0u);
  std::vector<int> rows = g_meeting.rows;
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 3}));
}

}  // namespace
