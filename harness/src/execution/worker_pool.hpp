#pragma once
// Threads kept for declared tests: each runs one test after another, so that
// a run of many short tests pays for a thread's start and end once per
// thread, not once per test.

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace cli_parse::harness {

class WorkerPool {
 public:
  using Spawn = std::function<std::thread(std::function<void()>)>;

  // At most `most` threads (at least one).
  explicit WorkerPool(std::size_t most);
  // Ends the idle threads and joins every thread, unless abandoned.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs `job` on an idle thread, on a new one made by `spawn` (std::thread
  // when empty) while fewer than `most` exist, else on the first thread to
  // come free. Throws what `spawn` throws when no thread is there to run the
  // job, which then is not run; each thread gives itself an alternate signal
  // stack for its life.
  void run(std::function<void()> job, const Spawn& spawn);

  // The threads may be running jobs that never end: the pool's end waits for
  // none of them.
  void abandon() noexcept { abandoned_ = true; }

  // What the pool and its threads share.
  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  std::vector<std::thread> threads_;
  std::size_t most_;
  bool abandoned_ = false;
};

}  // namespace cli_parse::harness
