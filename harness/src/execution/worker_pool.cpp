#include "execution/worker_pool.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "execution/spin.hpp"
#include "system/crash_report.hpp"

namespace cli_parse::harness {

// Held by the threads as well, since an abandoned thread outlives the pool.
struct WorkerPool::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  // The jobs not taken yet: jobs[taken..]. A vector that keeps its room,
  // since a queue that freed its blocks on the threads taking the jobs would
  // have them wait on the allocator of the thread that made them.
  std::vector<std::function<void()>> jobs;
  std::size_t taken = 0;
  std::size_t left() const noexcept { return jobs.size() - taken; }
  std::size_t idle = 0;  // threads waiting for a job, looking or asleep
  std::size_t busy = 0;  // threads running a job
  // How long jobs take, on average of the last few, and when a thread last
  // took one.
  std::chrono::nanoseconds job_time{0};
  std::chrono::steady_clock::time_point last_taken;
  bool stopping = false;
  // Threads looking for a job before they sleep: while one does, one job
  // needs no wake-up. Raised and lowered under the lock.
  std::atomic<std::size_t> spinning{0};
  // left(), for a look without the lock: on a line of its own, as the
  // thread looking reads it over and over.
  alignas(64) std::atomic<std::size_t> waiting{0};
};

namespace {

void work(const std::shared_ptr<WorkerPool::Shared>& shared) {
  // The thread's own alternate signal stack, so that a test that overflows
  // its stack is still reported; it stays for the thread's life.
  alignas(16) char alt_stack[kAltStackSize];
  const CrashScope thread_scope({}, kNoTest, alt_stack, true);
  std::unique_lock lock(shared->mutex, std::defer_lock);
  lock_soon(lock);
  while (true) {
    ++shared->idle;
    // Another thread may take the job this one saw: it looks on until its
    // time is up, unless another looks already (see kMostLooking).
    const auto until = shared->spinning.load(std::memory_order_relaxed) < kMostLooking
                           ? std::chrono::steady_clock::now() + kSpinFor
                           : std::chrono::steady_clock::time_point();
    while (shared->left() == 0 && !shared->stopping && std::chrono::steady_clock::now() < until) {
      shared->spinning.fetch_add(1, std::memory_order_relaxed);
      lock.unlock();
      spin_until([&] { return shared->waiting.load(std::memory_order_acquire) != 0; }, until);
      lock_soon(lock);
      shared->spinning.fetch_sub(1, std::memory_order_relaxed);
    }
    shared->changed.wait(lock, [&] { return shared->stopping || shared->left() != 0; });
    --shared->idle;
    if (shared->left() == 0) return;
    std::function<void()> job = std::move(shared->jobs[shared->taken++]);
    // The taken jobs go once they are most of the vector: each job moves at
    // most once for every one taken.
    if (shared->taken * 2 >= shared->jobs.size()) {
      shared->jobs.erase(shared->jobs.begin(),
                         shared->jobs.begin() + static_cast<std::ptrdiff_t>(shared->taken));
      shared->taken = 0;
    }
    shared->waiting.fetch_sub(1, std::memory_order_relaxed);
    ++shared->busy;
    const auto started = std::chrono::steady_clock::now();
    shared->last_taken = started;
    lock.unlock();
    job();
    job = nullptr;  // what the job holds goes before the thread waits again
    const auto took = std::chrono::steady_clock::now() - started;
    lock_soon(lock);
    --shared->busy;
    shared->job_time += (took - shared->job_time) / 8;
  }
}

}  // namespace

bool wants_thread(std::size_t left, std::size_t looking, std::size_t busy,
                  std::chrono::nanoseconds job_time,
                  std::chrono::nanoseconds since_taken) noexcept {
  // Threads running short jobs, one taken a moment ago, take the next soon;
  // threads held by long ones would not.
  const bool flowing = job_time < kWorthWaking && busy != 0 && since_taken < kWorthWaking;
  return left > looking && !flowing;
}

WorkerPool::WorkerPool(std::size_t most)
    : shared_(std::make_shared<Shared>()), most_(most == 0 ? 1 : most) {}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
  }
  shared_->changed.notify_all();
  for (std::thread& thread : threads_) {
    if (abandoned_) {
      thread.detach();
    } else {
      thread.join();
    }
  }
}

void WorkerPool::run(std::function<void()> job, const Spawn& spawn) {
  const auto wanted = [this](std::size_t left) {
    return wants_thread(left, shared_->spinning.load(std::memory_order_relaxed), shared_->busy,
                        shared_->job_time, std::chrono::steady_clock::now() - shared_->last_taken);
  };
  // A thread is made before the job is queued: when it cannot be, the job
  // is not run.
  bool more = threads_.empty();
  {
    std::unique_lock lock(shared_->mutex, std::defer_lock);
    lock_soon(lock);
    more = more || (wanted(shared_->left() + 1) &&
                    shared_->idle <= shared_->spinning.load(std::memory_order_relaxed) &&
                    threads_.size() < most_);
  }
  if (more) add_thread(spawn, true);
  bool wake = false;
  {
    std::unique_lock lock(shared_->mutex, std::defer_lock);
    lock_soon(lock);
    shared_->jobs.push_back(std::move(job));
    shared_->waiting.fetch_add(1, std::memory_order_release);
    wake = wanted(shared_->left()) &&
           shared_->idle > shared_->spinning.load(std::memory_order_relaxed);
  }
  if (wake) shared_->changed.notify_one();
}

std::size_t WorkerPool::waiting() const noexcept {
  return shared_->waiting.load(std::memory_order_relaxed);
}

void WorkerPool::wake_for_waiting(const Spawn& spawn) {
  std::size_t wake = 0;
  std::size_t more = 0;
  {
    std::unique_lock lock(shared_->mutex, std::defer_lock);
    lock_soon(lock);
    const std::size_t looking = shared_->spinning.load(std::memory_order_relaxed);
    if (shared_->left() > looking) {
      const std::size_t wanted = shared_->left() - looking;
      wake = std::min(wanted, shared_->idle - std::min(shared_->idle, looking));
      more = std::min(wanted - wake, most_ - threads_.size());
    }
  }
  for (std::size_t i = 0; i < wake; ++i) shared_->changed.notify_one();
  // The jobs are queued already: a thread refused leaves them to the others.
  for (; more > 0 && add_thread(spawn, false); --more) {
  }
}

bool WorkerPool::add_thread(const Spawn& spawn, bool for_a_job) {
  std::function<void()> worker = [shared = shared_] { work(shared); };
  try {
    threads_.push_back(spawn ? spawn(std::move(worker)) : std::thread(std::move(worker)));
    return true;
  } catch (const std::system_error& error) {
    // With threads already there, the job waits for one of them.
    if (for_a_job &&
        (threads_.empty() || error.code() != std::errc::resource_unavailable_try_again)) {
      throw;
    }
    return false;
  }
}

}  // namespace cli_parse::harness
