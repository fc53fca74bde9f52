#pragma once
// When the system refuses a thread for a test, the test runs on the harness
// thread itself, and nothing on that thread can stop it at its time limit.
// The watchdog's thread can: it is started with the run, while threads can
// still be created, and sleeps until a test on the harness thread is due.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace cli_parse::harness {

class Watchdog {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts the watchdog's thread; throws std::system_error when it cannot.
  // `expire` runs on that thread when an armed deadline passes.
  explicit Watchdog(std::function<void()> expire);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Watches until disarm(): everything the caller did before is visible to
  // `expire`.
  void arm(Clock::time_point deadline);
  // True when disarmed in time; false when `expire` has taken over, after
  // which the caller must touch nothing that `expire` uses.
  bool disarm();

 private:
  void watch();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Clock::time_point> deadline_;
  bool expired_ = false;
  bool stopping_ = false;
  std::function<void()> expire_;
  std::thread thread_;  // last: started once the rest is ready
};

// Blocks the calling thread for good: for a harness thread whose run another
// thread is finishing.
[[noreturn]] void park_forever();

}  // namespace cli_parse::harness
