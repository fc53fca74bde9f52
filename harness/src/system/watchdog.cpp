// The watchdog: ends the run at the time limit of a test on the harness thread.
#include "system/watchdog.hpp"

#include <utility>

namespace cli_parse::harness {

// Sleeps on a second thread until an armed deadline passes, then calls expire_ once and ends. The
// mutex guards the deadline and both flags. At the deadline, whichever of disarm() and watch()
// locks first decides the outcome.
Watchdog::Watchdog(std::function<void()> expire)
    : expire_(std::move(expire)), thread_([this] { watch(); }) {}

Watchdog::~Watchdog() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

void Watchdog::arm(Clock::time_point deadline) {
  {
    std::lock_guard lock(mutex_);
    deadline_ = deadline;
  }
  changed_.notify_one();
}

bool Watchdog::disarm() {
  std::lock_guard lock(mutex_);
  // Needs no notify: the thread wakes by the old deadline, finds none and waits again.
  deadline_.reset();
  return !expired_;
}

void Watchdog::watch() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!deadline_) {
      changed_.wait(lock);
      continue;
    }
    if (Clock::now() < *deadline_) {
      changed_.wait_until(lock, *deadline_);
      continue;
    }
    expired_ = true;
    deadline_.reset();
    // Released first, so that disarm() can return false while expire_ still runs.
    lock.unlock();
    expire_();
    return;
  }
}

void park_forever() {
  std::mutex mutex;
  std::condition_variable never;
  std::unique_lock lock(mutex);
  while (true) never.wait(lock);
}

}  // namespace cli_parse::harness
