// Which thread a test runs on: a fresh one of its own, or one of the pool's
// that declared tests share; either way named after the test. And when the
// pool wakes a thread for a job.

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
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

// When a job wants another thread: past the threads looking for one, unless
// short jobs flow through the threads running them.
struct WantsCase {
  const char* name;
  std::size_t left, looking, busy;
  std::chrono::nanoseconds job_time, since_taken;
  bool wants;
};

TEST(WorkerPool, WantsAThreadUnlessShortJobsFlow) {
  using namespace std::chrono_literals;
  const WantsCase cases[] = {
      {"no job", 0, 0, 0, 0ns, 1s, false},
      {"a thread looks for it", 1, 1, 3, 1ms, 1s, false},
      {"one past the looking thread", 2, 1, 0, 0ns, 1s, true},
      {"short jobs flowing", 5, 0, 2, 2us, 1us, false},
      {"threads held by long jobs", 5, 0, 2, 2us, 300us, true},
      {"long jobs", 5, 0, 2, 5ms, 1us, true},
      {"no thread running any", 1, 0, 0, 2us, 1us, true},
  };
  for (const WantsCase& c : cases) {
    EXPECT_EQ(
        cli_parse::harness::wants_thread(c.left, c.looking, c.busy, c.job_time, c.since_taken),
        c.wants)
        << c.name;
  }
}

// A job the system refused a thread for waits for the threads there are; the
// harness thread's wake_for_waiting() makes one for it once one can be made.
TEST(WorkerPool, JobLeftWaitingGetsAThreadWhenWokenFor) {
  using namespace std::chrono_literals;
  // Before the pool, which waits for its jobs as it ends.
  std::atomic<bool> holding{false};
  std::atomic<bool> release{false};
  std::atomic<bool> second_ran{false};
  cli_parse::harness::WorkerPool pool(2);
  pool.run(
      [&] {
        holding = true;
        while (!release) std::this_thread::sleep_for(1ms);
      },
      {});
  while (!holding) std::this_thread::yield();
  const cli_parse::harness::WorkerPool::Spawn refused = [](std::function<void()>) -> std::thread {
    throw std::system_error(EAGAIN, std::generic_category(), "no threads left");
  };
  pool.run([&] { second_ran = true; }, refused);
  EXPECT_EQ(pool.waiting(), 1u);
  pool.wake_for_waiting({});
  const auto give_up = std::chrono::steady_clock::now() + 20s;
  while (!second_ran && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(second_ran);
  release = true;
}

}  // namespace
