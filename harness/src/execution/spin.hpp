#pragma once
// A short busy wait before a thread sleeps on a condition variable: a run of
// many short tests hands work to and from the harness thread every few
// microseconds, and putting a thread to sleep and waking it again costs the
// kernel more than the test itself.

#include <chrono>
#include <cstddef>

namespace cli_parse::harness {

// How long a thread looks for work before it sleeps.
inline constexpr std::chrono::microseconds kSpinFor{50};
// How many threads of a pool look for work at once; the others sleep, so that
// a run of short jobs keeps to the threads it needs.
inline constexpr std::size_t kMostLooking = 1;
// Jobs shorter than this on average are left to the threads that run jobs:
// waking a sleeping thread for one costs more.
inline constexpr std::chrono::microseconds kWorthWaking{20};

// Whether `ready()` (a cheap look, with no lock) held before `until`.
template <class Ready>
bool spin_until(Ready ready, std::chrono::steady_clock::time_point until) {
  while (true) {
    for (int i = 0; i < 64; ++i) {
      if (ready()) return true;
    }
    if (std::chrono::steady_clock::now() > until) return false;
  }
}

// A hint to the processor that the thread waits in a loop.
inline void spin_pause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Takes `lock`'s mutex, trying a while before the thread sleeps on it: the
// sections such a mutex guards are a few stores long, and a thread that
// sleeps for one costs a wake-up several hundred times as long.
template <class Lock>
void lock_soon(Lock& lock) {
  for (int i = 0; i < 2048; ++i) {
    if (lock.try_lock()) return;
    spin_pause();
  }
  lock.lock();
}

// Whether `ready()` held within kSpinFor.
template <class Ready>
bool spin_until(Ready ready) {
  return ready() || spin_until(ready, std::chrono::steady_clock::now() + kSpinFor);
}

}  // namespace cli_parse::harness
