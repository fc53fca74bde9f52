// Threads as the operating system sees them: names, ids, counts, stack sizes.
#include "system/thread_setup.hpp"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

namespace cli_parse::harness {

// Wraps pthread and scheduler calls for naming threads, counting usable processors and enlarging
// stacks. ThreadNameScope restores the saved name on whichever thread destroys it, so it must end
// where it began. A larger stack size is tried on a throwaway thread before it becomes the process
// default.
void set_thread_name(std::string_view name) noexcept {
  char buffer[16];
  // A 20-byte name gives 15, leaving buffer[15] for the terminator; pthread_setname_np rejects
  // longer names outright instead of cutting them.
  const std::size_t length = std::min(name.size(), sizeof buffer - 1);
  name.copy(buffer, length);
  buffer[length] = '\0';
  ::pthread_setname_np(::pthread_self(), buffer);
}

ThreadNameScope::ThreadNameScope(std::string_view name) noexcept
    : known_(::pthread_getname_np(::pthread_self(), previous_, sizeof previous_) == 0) {
  set_thread_name(name);
}

ThreadNameScope::~ThreadNameScope() {
  if (known_) ::pthread_setname_np(::pthread_self(), previous_);
}

long current_thread_id() noexcept {
  return static_cast<long>(::gettid());
}

unsigned available_parallelism() noexcept {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask counts only the processors this process may use, so pinning to 2 of 8 gives
  // 2.
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::thread::hardware_concurrency();
}

namespace {

void* do_nothing(void*) {
  return nullptr;
}

// Whether a thread with the stack of `attr` can be created.
bool can_start_thread(const pthread_attr_t& attr) noexcept {
  pthread_t thread;
  if (::pthread_create(&thread, &attr, do_nothing, nullptr) != 0) return false;
  ::pthread_join(thread, nullptr);
  return true;
}

}  // namespace

bool raise_default_stack_size(std::size_t bytes) noexcept {
  pthread_attr_t attr;
  if (::pthread_getattr_default_np(&attr) != 0) return false;
  std::size_t current = 0;
  bool ok = ::pthread_attr_getstacksize(&attr, &current) == 0;
  if (ok && bytes > current) {
    // Short-circuiting keeps this order: `attr` is a local copy, so a refused size or failed trial
    // leaves the default untouched.
    ok = ::pthread_attr_setstacksize(&attr, bytes) == 0 && can_start_thread(attr) &&
         ::pthread_setattr_default_np(&attr) == 0;
  }
  ::pthread_attr_destroy(&attr);
  return ok;
}

}  // namespace cli_parse::harness
