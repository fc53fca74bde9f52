// Operating-system settings of test threads.

#include "system/thread_setup.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <thread>

namespace {

// Changes a setting, then starts a fresh thread that reports what the system really gave it. Both
// helpers join that thread before returning, so the captured local is complete and still alive
// when written. The stack test depends on order: it measures the default before raising it, as the
// change affects threads created later.
std::string name_in_thread(const std::string& wanted) {
  std::string seen;
  std::thread([&] {
    cli_parse::harness::set_thread_name(wanted);
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    seen = name;
  }).join();
  return seen;
}

TEST(ThreadSetup, NamesThreadsWithinTheKernelLimit) {
  EXPECT_EQ(name_in_thread("short"), "short");
  // Linux keeps 16 bytes including the NUL, so 15 characters fit and longer names are cut.
  EXPECT_EQ(name_in_thread("exactly_15_char"), "exactly_15_char");
  EXPECT_EQ(name_in_thread("parse_live_psyche_download"), "parse_live_psyc");
}

TEST(ThreadSetup, AvailableParallelismIsPositive) {
  EXPECT_GE(cli_parse::harness::available_parallelism(), 1u);
}

std::size_t stack_size_of_new_thread() {
  std::size_t size = 0;
  std::thread([&] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
  }).join();
  return size;
}

TEST(ThreadSetup, RaisesTheStackOfNewThreadsButNeverLowersIt) {
  const std::size_t before = stack_size_of_new_thread();
  // A request below the current size succeeds without changing anything.
  EXPECT_TRUE(cli_parse::harness::raise_default_stack_size(1024));
  EXPECT_EQ(stack_size_of_new_thread(), before);
  const std::size_t bigger = before + 4 * 1024 * 1024;
  EXPECT_TRUE(cli_parse::harness::raise_default_stack_size(bigger));
  EXPECT_GE(stack_size_of_new_thread(), bigger);
}

}  // namespace
