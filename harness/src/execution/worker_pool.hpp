#pragma once
// Threads kept for declared tests: each runs one test after another, so that
// a run of many short tests pays for a thread's start and end once per
// thread, not once per test.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace cli_parse::harness {

// Whether a pool with `left` jobs not taken yet wants another thread for
// them, woken or made. The `looking` threads take one each; the jobs past
// them want one, unless jobs are short (`job_time`, their average) and one of
// the `busy` threads took one a moment ago (`since_taken`): those take the
// rest soon, and waking or making a thread would cost more than the jobs.
bool wants_thread(std::size_t left, std::size_t looking, std::size_t busy,
                  std::chrono::nanoseconds job_time, std::chrono::nanoseconds since_taken) noexcept;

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
  // come free; while jobs are short, a job that the running threads will
  // soon take wakes or makes none (see wake_for_waiting). Throws what `spawn`
  // throws when no thread is there to run the job, or the system refused a
  // thread for a reason other than a lack of them; the job is then not run.
  // Each thread gives itself an alternate signal stack for its life.
  void run(std::function<void()> job, const Spawn& spawn);

  // Jobs no thread has taken yet (a look without the lock).
  std::size_t waiting() const noexcept;
  // For each waiting job past the threads looking, wakes a sleeping thread,
  // or makes one while fewer than `most` exist.
  void wake_for_waiting(const Spawn& spawn);

  // The threads may be running jobs that never end: the pool's end waits for
  // none of them.
  void abandon() noexcept { abandoned_ = true; }

  // What the pool and its threads share.
  struct Shared;

 private:
  // False when the system refused it (thrown when `for_a_job`, as run() says).
  bool add_thread(const Spawn& spawn, bool for_a_job);

  std::shared_ptr<Shared> shared_;
  std::vector<std::thread> threads_;
  std::size_t most_;
  bool abandoned_ = false;
};

}  // namespace cli_parse::harness
