// Which thread a test runs on: a fresh one of its own, or one of the pool's
// that declared tests share; either way named after the test.

#include <gtest/gtest.h>
#include <pthread.h>

#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_parse/harness/test.hpp"
#include "execution/runner.hpp"

namespace {

using cli_parse::harness::TestEntry;
using cli_parse::harness::TestResult;

struct Seen {
  std::thread::id thread;
  int tests_on_thread;  // this test included
  std::string thread_name;
};
std::mutex g_mutex;
std::vector<Seen> g_seen;
thread_local int t_tests = 0;

TestResult note_thread() {
  char name[16] = {};
  ::pthread_getname_np(::pthread_self(), name, sizeof name);
  const std::lock_guard lock(g_mutex);
  g_seen.push_back({std::this_thread::get_id(), ++t_tests, name});
  return {};
}

constexpr const char* kNames[] = {"t00", "t01", "t02", "t03", "t04", "t05", "t06", "t07",
                                  "t08", "t09", "t10", "t11", "t12", "t13", "t14", "t15"};

// What the tests of a run of 16 saw, two at a time, sharing threads or not.
std::vector<Seen> run_noting(bool shared_thread) {
  std::vector<TestEntry> tests;
  for (const char* name : kNames) {
    TestEntry entry;
    entry.name = name;
    entry.function = note_thread;
    entry.shared_thread = shared_thread;
    tests.push_back(entry);
  }
  g_seen.clear();
  cli_parse::harness::RunOptions options;
  options.test_threads = 2;
  std::ostringstream out, err;
  cli_parse::harness::RunSettings settings;
  settings.out = &out;
  settings.err = &err;
  EXPECT_EQ(cli_parse::harness::run_tests(tests, options, settings), 0) << out.str() << err.str();
  return g_seen;
}

std::set<std::string> names_of(const std::vector<Seen>& seen) {
  std::set<std::string> names;
  for (const Seen& s : seen) names.insert(s.thread_name);
  return names;
}

TEST(TestThreads, DeclaredTestsShareAtMostOneThreadPerRunningTest) {
  const std::vector<Seen> seen = run_noting(true);
  ASSERT_EQ(seen.size(), 16u);
  std::set<std::thread::id> threads;
  int most = 0;
  for (const Seen& s : seen) {
    threads.insert(s.thread);
    most = std::max(most, s.tests_on_thread);
  }
  EXPECT_LE(threads.size(), 2u);
  EXPECT_GE(most, 8);  // 16 tests on at most two threads
  EXPECT_EQ(names_of(seen), std::set<std::string>(std::begin(kNames), std::end(kNames)));
}

TEST(TestThreads, RegistryTestsHaveAFreshThreadEach) {
  const std::vector<Seen> seen = run_noting(false);
  ASSERT_EQ(seen.size(), 16u);
  for (const Seen& s : seen) EXPECT_EQ(s.tests_on_thread, 1) << s.thread_name;
  EXPECT_EQ(names_of(seen), std::set<std::string>(std::begin(kNames), std::end(kNames)));
}

}  // namespace
