#include "execution/worker_pool.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <utility>

#include "execution/spin.hpp"
#include "system/crash_report.hpp"

namespace cli_parse::harness {

// Held by the threads as well, since an abandoned thread outlives the pool.
struct WorkerPool::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::function<void()>> jobs;
  std::atomic<std::size_t> waiting{0};  // jobs.size(), for a look without the lock
  // Threads looking for a job before they sleep: while one does, one job
  // needs no wake-up. Raised and lowered under the lock.
  std::atomic<std::size_t> spinning{0};
  std::size_t idle = 0;  // threads waiting for a job
  bool stopping = false;
};

namespace {

void work(const std::shared_ptr<WorkerPool::Shared>& shared) {
  // The thread's own alternate signal stack, so that a test that overflows
  // its stack is still reported; it stays for the thread's life.
  alignas(16) char alt_stack[kAltStackSize];
  const CrashScope thread_scope({}, kNoTest, alt_stack, true);
  std::unique_lock lock(shared->mutex);
  while (true) {
    ++shared->idle;
    // Another thread may take the job this one saw: it looks on until its
    // time is up.
    const auto until = std::chrono::steady_clock::now() + kSpinFor;
    while (shared->jobs.empty() && !shared->stopping && std::chrono::steady_clock::now() < until) {
      shared->spinning.fetch_add(1, std::memory_order_relaxed);
      lock.unlock();
      spin_until([&] { return shared->waiting.load(std::memory_order_acquire) != 0; }, until);
      lock.lock();
      shared->spinning.fetch_sub(1, std::memory_order_relaxed);
    }
    shared->changed.wait(lock, [&] { return shared->stopping || !shared->jobs.empty(); });
    --shared->idle;
    if (shared->jobs.empty()) return;
    std::function<void()> job = std::move(shared->jobs.front());
    shared->jobs.pop_front();
    shared->waiting.fetch_sub(1, std::memory_order_relaxed);
    lock.unlock();
    job();
    job = nullptr;  // what the job holds goes before the thread waits again
    lock.lock();
  }
}

}  // namespace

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
  bool more = false;
  {
    const std::lock_guard lock(shared_->mutex);
    more = shared_->jobs.size() + 1 > shared_->idle && threads_.size() < most_;
  }
  if (more) {
    std::function<void()> worker = [shared = shared_] { work(shared); };
    try {
      threads_.push_back(spawn ? spawn(std::move(worker)) : std::thread(std::move(worker)));
    } catch (const std::system_error& error) {
      // With threads already there, the job waits for one of them.
      if (threads_.empty() || error.code() != std::errc::resource_unavailable_try_again) throw;
    }
  }
  bool wake = false;
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->jobs.push_back(std::move(job));
    shared_->waiting.fetch_add(1, std::memory_order_release);
    // A looking thread takes one job: each job past their number wakes a
    // sleeping thread, or it could wait while every other thread sleeps.
    wake = shared_->jobs.size() > shared_->spinning.load(std::memory_order_relaxed);
  }
  if (wake) shared_->changed.notify_one();
}

}  // namespace cli_parse::harness
