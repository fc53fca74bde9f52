// Which thread a test runs on: a fresh one of its own, or one of the pool's
// that declared tests share; either way named after the test. And when the
// pool wakes a thread for a job.

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_parse/harness/test.hpp"
#include "execution/runner.hpp"
#include "execution/worker_pool.hpp"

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

// Once a pool has seen that its jobs are short, a job pushed while a thread
// runs one wakes no sleeping thread: the running one takes it soon. Jobs that
// must run at once (each waits for the others) then wait, and run together
// once wake_for_waiting() wakes threads for them.
TEST(WorkerPool, JobsLeftWaitingRunTogetherOnceWoken) {
  using namespace std::chrono_literals;
  // Before the pool, which waits for its jobs as it ends.
  std::atomic<int> short_done{0};
  std::atomic<bool> holding{false};
  std::atomic<bool> release{false};
  constexpr int kTogether = 3;
  std::atomic<int> arrived{0};
  std::atomic<int> met{0};
  cli_parse::harness::WorkerPool pool(4);
  for (int i = 0; i < 64; ++i) pool.run([&] { short_done.fetch_add(1); }, {});
  while (short_done.load() < 64) std::this_thread::yield();
  std::this_thread::sleep_for(2ms);  // every thread asleep
  pool.run(
      [&] {
        holding = true;
        while (!release) std::this_thread::sleep_for(1ms);
      },
      {});
  while (!holding) std::this_thread::yield();
  for (int i = 0; i < kTogether; ++i) {
    pool.run(
        [&] {
          arrived.fetch_add(1);
          while (arrived.load() < kTogether && !release) std::this_thread::yield();
          if (!release) met.fetch_add(1);
        },
        {});
  }
  const auto give_up = std::chrono::steady_clock::now() + 20s;
  while (met.load() < kTogether && std::chrono::steady_clock::now() < give_up) {
    pool.wake_for_waiting({});
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(met.load(), kTogether);
  release = true;
}

}  // namespace
