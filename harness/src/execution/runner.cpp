// The runner: the selected tests on their threads, time limits, and the events told to the outputs.
#include "execution/runner.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/text/os_text.hpp"
#include "delivery/temporary_file.hpp"
#include "execution/capture.hpp"
#include "execution/execute.hpp"
#include "execution/retries.hpp"
#include "execution/schedule.hpp"
#include "execution/spin.hpp"
#include "execution/worker_pool.hpp"
#include "options/selection.hpp"
#include "reports/formatter.hpp"
#include "reports/report_text.hpp"
#include "results/run_summary.hpp"
#include "survival/isolated.hpp"
#include "survival/journal.hpp"
#include "system/crash_report.hpp"
#include "system/thread_setup.hpp"
#include "system/watchdog.hpp"

namespace cli_parse::harness {
namespace {

using Clock = std::chrono::steady_clock;

// Test threads hand their results to the harness thread through this. Its
// vector keeps its room from batch to batch, so that a result costs no
// allocation on one thread freed on another.
class ResultQueue {
 public:
  void push(CompletedTest result) {
    bool wake = false;
    {
      std::unique_lock lock(mutex_, std::defer_lock);
      lock_soon(lock);
      results_.push_back(std::move(result));
      count_.fetch_add(1, std::memory_order_release);
      wake = !spinning_;
    }
    if (wake) ready_.notify_one();
  }

  // Every result there is, into `taken` (emptied first), waiting for one at
  // most until `deadline`; false on timeout.
  bool pop_all(std::optional<Clock::time_point> deadline, std::vector<CompletedTest>& taken) {
    taken.clear();
    std::unique_lock lock(mutex_, std::defer_lock);
    lock_soon(lock);
    spinning_ = results_.empty();
    lock.unlock();
    if (spinning_) spin_until([this] { return count_.load(std::memory_order_acquire) != 0; });
    lock_soon(lock);
    spinning_ = false;
    const auto has_result = [this] { return !results_.empty(); };
    if (deadline) {
      if (!ready_.wait_until(lock, *deadline, has_result)) return false;
    } else {
      ready_.wait(lock, has_result);
    }
    take(taken);
    return true;
  }

  // Every result already there, into `taken` (emptied first).
  void take_all(std::vector<CompletedTest>& taken) {
    taken.clear();
    const std::lock_guard lock(mutex_);
    take(taken);
  }

 private:
  // The emptied vector goes back, with its room for the next results.
  void take(std::vector<CompletedTest>& taken) {
    taken.swap(results_);
    count_.store(0, std::memory_order_relaxed);
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<CompletedTest> results_;
  std::atomic<std::size_t> count_{0};  // results_.size(), for a look without the lock
  // The harness thread looks for a result before it sleeps: a result pushed
  // meanwhile needs no wake-up. Guarded by mutex_.
  bool spinning_ = false;
};

struct Channel;

// A test as its slot holds it: written by the harness thread before the test
// starts, read by the test's thread, and kept until its result is collected
// (a fresh thread is joined first; an abandoned one keeps the channel). The
// thread's job is then a pointer, which needs no allocation.
struct SlotJob {
  Channel* channel = nullptr;
  std::size_t id = 0;
  TestEntry test;
  char* alt_stack = nullptr;  // a fresh thread's; a pool thread keeps its own
};

// What test threads share with the harness thread. A test abandoned at its
// time limit may still be running when the run is over, so its thread holds
// this, not the run.
struct Channel {
  ResultQueue queue;
  std::atomic<bool> note_shown{false};
  ExecuteContext context;     // of every test, set before the first starts
  std::vector<SlotJob> jobs;  // one for each slot
};

struct RunningTest {
  std::size_t id;
  TestEntry test;
  std::size_t slot;    // its place in the crash report
  std::thread thread;  // not joinable when the test runs on the harness thread
  Clock::time_point started;
  bool reported_slow = false;
  bool isolated = false;  // in a process of its own, which keeps its own time limit
};

// Tests abandoned at their time limit may still run until the process ends,
// so the routes of their output and their signal stacks are kept, and never
// destroyed.
struct KeptForStuckTests {
  std::unique_ptr<OutputCapture> capture;
  std::unique_ptr<char[]> alt_stacks;
  std::shared_ptr<Channel> channel;  // its jobs, which the tests' threads read
};
void keep_for_stuck_tests(KeptForStuckTests what) {
  static auto* const kept = new std::vector<KeptForStuckTests>();
  kept->push_back(std::move(what));
}

std::string describe(const std::system_error& error) {
  return text::os_error_text(error.code().value());
}

// "1", "0.2", "1.25": a time limit as its note gives it.
std::string seconds_text(std::chrono::milliseconds limit) {
  if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000);
  std::string text = report::seconds(limit, 3);
  while (text.back() == '0') text.pop_back();
  return text;
}

// How many tests run at once: the option (or its setting), else the hardware
// threads, else one.
std::size_t concurrency_of(const RunOptions& options, const RunSettings& settings) {
  unsigned hardware = settings.hardware_threads;
  if (hardware == 0) hardware = available_parallelism();
  return options.test_threads.value_or(hardware == 0 ? 1 : hardware);
}

class Run;

// The run a test that ends the process (exit, quick_exit) interrupts, and
// what guards it: the harness thread holds the lock except while it waits for
// a result or runs a test itself, so the handler on the ending thread finds
// the run between two steps. One run at a time takes part (a run started
// inside a test of another does not).
std::mutex g_exit_mutex;
Run* g_exiting_run = nullptr;  // guarded by g_exit_mutex
// The process whose runs the handler ends: a child a test forks (a death
// test's) that exits has no run of its own, and the lock, held by a thread it
// lacks, would never be let go.
std::atomic<pid_t> g_run_process{0};
void on_process_end();

void handle_process_end() {
  static const bool registered = [] {
    g_run_process = ::getpid();
    std::atexit(on_process_end);
    std::at_quick_exit(on_process_end);
    return true;
  }();
  (void)registered;
}

// Lets go of a held lock for a scope.
class Released {
 public:
  explicit Released(std::unique_lock<std::mutex>& lock) : lock_(lock), was_held_(lock.owns_lock()) {
    if (was_held_) lock_.unlock();
  }
  ~Released() {
    if (was_held_) lock_.lock();
  }
  Released(const Released&) = delete;
  Released& operator=(const Released&) = delete;

 private:
  std::unique_lock<std::mutex>& lock_;
  bool was_held_;
};

class Run {
 public:
  Run(const RunOptions& options, const RunSettings& settings, Selection selection)
      : options_(options),
        settings_(settings),
        selection_(std::move(selection.tests)),
        concurrency_(concurrency_of(options, settings)),
        outputs_(options, settings, concurrency_ == 1) {
    summary_.filtered_out = selection.filtered_out;
    if (options.shuffle || options.shuffle_seed) {
      seed_ = options.shuffle_seed ? *options.shuffle_seed
                                   : (settings.seed ? settings.seed() : fresh_seed());
      summary_.shuffle_seed = seed_;
    }
    slot_used_.assign(std::min(concurrency_, std::max<std::size_t>(selection_.size(), 1)), false);
    context_.capture = options.capture;
    context_.capture_limit = options.capture_limit;
    context_.backtrace = options.backtrace;
    context_.timeout = options.timeout;
    context_.note_shown = &channel_->note_shown;
    channel_->context = context_;
    channel_->jobs.resize(slot_used_.size());
    isolated_.program_name = settings.suite_name;
    isolated_.capture = options.capture;
    isolated_.capture_limit = options.capture_limit;
    isolated_.timeout = options.timeout;
    if (options.timeout) {
      isolated_.timeout_note = "exceeded the time limit of " + seconds_text(*options.timeout) + "s";
    }
  }

  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  int execute() {
    if (!outputs_.open()) return 101;
    // Decided before any other thread starts, so that every thread reads it.
    {
      const std::lock_guard lock(g_exit_mutex);
      if (g_exiting_run == nullptr) {
        handle_process_end();
        g_exiting_run = this;
        takes_part_ = true;
        // The run the supervisor watches, and what it has of earlier processes.
        supervised_ = journaling();
        resume_ = supervised_ ? resumed_run() : nullptr;
        if (resume_ != nullptr) {
          suspects_left_ = resume_->suspects.size();
          // The order the run started in, not a fresh one: ids name tests by it.
          if (seed_ && resume_->seed) summary_.shuffle_seed = seed_ = resume_->seed;
        }
      }
    }
    if (supervised_) {
      for (const std::string& path : temporary_file_paths()) journal_temporary(path);
    }
    if (options_.timeout) {
      try {
        watchdog_.emplace([this] { expire_on_watchdog(); });
      } catch (const std::system_error& error) {
        if (takes_part_) {
          const std::lock_guard lock(g_exit_mutex);
          g_exiting_run = nullptr;
        }
        *settings_.err << "error: cannot start the thread that enforces --timeout: "
                       << describe(error) << '\n'
                       << std::flush;
        return 101;
      }
    }
    crash_report_.emplace(slot_used_.size());
    // One alternate signal stack per slot, lent to the test thread that holds
    // the slot: allocated once, and never touched unless a signal comes. (A
    // stack array in each thread would cost each a few page faults.)
    alt_stacks_ = std::make_unique_for_overwrite<char[]>(slot_used_.size() * kAltStackSize);
    if (takes_part_) held_ = std::unique_lock(g_exit_mutex);
    start_ = resume_ != nullptr ? resume_->started : Clock::now();
    for (std::uint64_t round = 0; round < options_.repeat && !stopping(); ++round) {
      run_round(round);
    }
    return finish_run(true);
  }

 private:
  // The report's end; the exit status. The crash report stays until
  // everything is written. Only the harness thread touches `held_`; the
  // other callers hold g_exit_mutex themselves.
  int finish_run(bool on_harness_thread) {
    // From here on a test that ends the process interrupts nothing.
    if (takes_part_) g_exiting_run = nullptr;
    if (supervised_) journal_done();
    summary_.elapsed = Clock::now() - start_;
    if (abandoned_) {
      keep_for_stuck_tests({std::move(capture_), std::move(alt_stacks_), channel_});
    } else {
      capture_.reset();
    }
    // A run cut short by a refused thread did not finish: the lines already
    // reported stand, but no summary claims a result for it.
    if (spawn_error_) {
      outputs_.flush();
      failure::fail("failed to spawn thread to run test: " + *spawn_error_);
    }
    const int written = outputs_.finish(summary_);
    crash_report_.reset();
    if (on_harness_thread && held_.owns_lock()) held_.unlock();
    if (summary_.failed != 0) return 101;
    if (written == 0 && summary_.passed == 0 && summary_.skipped != 0) return kAllSkippedStatus;
    return written;
  }

 public:
  // On the thread that ends the process, with g_exit_mutex held, while this
  // run is under way: the test that ended it fails (every running test, when
  // the thread is none of theirs), the others count as not finished, the
  // report ends as far as the run got, and the process exits with 101.
  // In a supervised run, the thread ending the process names its test to the
  // supervisor instead, and the process ends as the test had it end; true
  // then.
  bool leave_to_supervisor() {
    if (!supervised_) return false;
    const std::optional<CompletedTest> ending = take_test_running_here();
    exit_words(ending ? std::optional<std::size_t>(ending->id) : std::nullopt,
               ending ? std::string_view(ending->output) : std::string_view());
    remove_temporary_files();
    return true;
  }

  [[noreturn]] void end_with_process() {
    std::optional<CompletedTest> ending = take_test_running_here();
    const Clock::time_point now = Clock::now();
    std::vector<CompletedTest> ended;
    for (const RunningTest& running : running_) {
      if (ending && ending->id != running.id) continue;
      CompletedTest result = ending ? std::move(*ending) : CompletedTest{};
      result.id = running.id;
      result.test = running.test;
      result.duration = now - running.started;
      fail_with_note(result, "ended the process");
      ended.push_back(std::move(result));
    }
    abandon(std::move(ended));
    finish_run(false);
    std::cout.flush();
    std::cerr.flush();
    remove_temporary_files();
    std::_Exit(101);
  }

 private:
  // One pass over the selection; a shuffled run takes a fresh order each
  // round (seed, seed + 1, ...), so that any round can be repeated alone.
  void run_round(std::uint64_t round) {
    round_ = round;
    round_tests_ = selection_;
    std::optional<std::uint64_t> seed;
    if (seed_) {
      seed = *seed_ + round;
      shuffled_ = selection_;
      shuffle_tests(shuffled_, *seed);
      round_tests_ = shuffled_;
    }
    if (options_.repeat > 1) summary_.rounds = round + 1;
    const bool shown = resume_ != nullptr && round < resume_->rounds_shown;
    outputs_.run_started(round_tests_.size(), seed, !shown);
    if (supervised_) journal_round(round, seed_);
    // Cannot wrap: rounds are at most kMaxRepeat, far below SIZE_MAX / a selection's size.
    first_id_ = round * selection_.size();
    next_ = 0;
    schedule_.emplace(round_tests_);
    while (true) {
      // Tests that were running when an earlier process ended with none of
      // them named run one at a time. A test tried again goes first: it
      // keeps its place in the schedule until its last try.
      const std::size_t at_once = suspects_left_ > 0 ? 1 : concurrency_;
      while (!stopping() && running_.size() < at_once) {
        std::size_t retry_id = 0;
        if (std::optional<TestEntry> again = retries_.next(retry_id)) {
          launch(retry_id, *again);
          continue;
        }
        const std::optional<std::size_t> index = schedule_->take(running_.size());
        if (!index) break;
        ++next_;
        const std::size_t id = first_id_ + *index;
        if (!replay(id, round_tests_[*index])) start(id, round_tests_[*index]);
      }
      if (running_.empty()) break;
      // Read while the run's state is held: a test ending the process may
      // change it while the queue is waited on.
      const std::optional<Clock::time_point> deadline = next_deadline();
      bool any = false;
      {
        const Released waiting(held_);
        any = channel_->queue.pop_all(deadline, results_);
      }
      if (!any) {
        pool_.wake_for_waiting(settings_.spawn);
        if (end_overdue_tests()) break;
        report_slow_tests();
        outputs_.tick();
        continue;
      }
      // The results that came together are reported together: one write to
      // the console for all of them, then their records.
      std::optional<ReportStep> step;
      if (supervised_) step.emplace();
      outputs_.hold();
      for (CompletedTest& result : results_) collect(std::move(result));
      outputs_.release();
    }
    // Stopped with retries still to run: each test failed its last try.
    for (CompletedTest& result : retries_.give_up()) record(std::move(result));
  }

  bool stopping() const {
    return abandoned_ || spawn_error_.has_value() || outputs_.failed() ||
           (options_.fail_fast && summary_.failed > 0);
  }

  std::size_t take_slot() {
    // At most concurrency_ tests run, and there are as many slots.
    const auto free = std::find(slot_used_.begin(), slot_used_.end(), false);
    *free = true;
    return static_cast<std::size_t>(free - slot_used_.begin());
  }
  void release_slot(std::size_t slot) {
    crash_report_->clear(slot);
    if (supervised_) journal_stopped(slot);
    slot_used_[slot] = false;
  }

  // The result an earlier process of a supervised run had for test `id`,
  // reported again for the report files and the summary, and on the console
  // when it was not shown there; false when there is none.
  bool replay(std::size_t id, const TestEntry& test) {
    if (resume_ == nullptr) return false;
    const auto it = resume_->results.find(id);
    if (it == resume_->results.end()) return false;
    const ResumedResult& resumed = it->second;
    CompletedTest result = resumed.result;
    result.test = test;
    if (!resumed.note.empty()) fail_with_note(result, resumed.note);
    // The console saw every test start.
    outputs_.test_started(test, false);
    record(std::move(result), !resumed.shown, false);
    return true;
  }

  void start(std::size_t id, const TestEntry& test) {
    outputs_.test_started(test);
    if (test.ignore) {
      CompletedTest result;
      result.id = id;
      result.test = test;
      result.outcome = Outcome::Ignored;
      finish(std::move(result));
      return;
    }
    // Doc examples that are only built were checked when they were built.
    if (test.compile_fail || test.no_run) {
      CompletedTest result;
      result.id = id;
      result.test = test;
      finish(std::move(result));
      return;
    }
    launch(id, test);
  }

  // Runs a try of `test` on a thread of its own.
  void launch(std::size_t id, const TestEntry& test) {
    if (options_.capture && !capture_) capture_ = std::make_unique<OutputCapture>();

    const std::size_t slot = take_slot();
    crash_report_->set(slot, test.name);
    const bool isolated = options_.isolate || test.isolate;
    running_.push_back(RunningTest{id, test, slot, std::thread(), Clock::now(), false, isolated});
    if (supervised_) journal_running(slot, id, running_.back().started);
    // A test that may share a thread runs on one of the pool's, which keeps
    // its alternate signal stack; the others on a fresh thread each.
    char* const alt_stack = test.shared_thread ? nullptr : alt_stacks_.get() + slot * kAltStackSize;
    SlotJob& job = channel_->jobs[slot];
    job = SlotJob{channel_.get(), id, test, alt_stack};
    std::function<void()> body = [&job] {
      // The push is the last look at the job: the slot may be taken again.
      Channel& channel = *job.channel;
      set_thread_name(job.test.name);
      const CrashScope scope(job.test.name, job.id, job.alt_stack, false);
      channel.queue.push(execute_test(job.id, job.test, channel.context));
    };
    if (isolated) {
      body = [channel = channel_, how = isolated_, id, test] {
        set_thread_name(test.name);
        channel->queue.push(execute_isolated(id, test, how));
      };
    }
    // A lone test that may share a thread runs on the harness thread, which
    // has nothing else to do meanwhile (no other test, no progress clock):
    // the run is spared a thread's start and the hand-off of the result.
    if (test.shared_thread && !isolated && selection_.size() == 1 && !settings_.spawn &&
        !outputs_.next_tick()) {
      run_on_harness_thread(id, test);
      return;
    }
    try {
      if (test.shared_thread) {
        pool_.run(std::move(body), settings_.spawn);
      } else {
        running_.back().thread =
            settings_.spawn ? settings_.spawn(std::move(body)) : std::thread(std::move(body));
      }
    } catch (const std::system_error& error) {
      if (error.code() == std::errc::resource_unavailable_try_again) {
        run_on_harness_thread(id, test);
      } else {
        release_slot(slot);
        running_.pop_back();
        spawn_error_ = describe(error);
      }
    }
  }

  // The test runs here, named after it (a lone one, or the system has no
  // thread for it), and the watchdog ends the run if it passes its time limit.
  void run_on_harness_thread(std::size_t id, const TestEntry& test) {
    RunningTest& running = running_.back();
    running.reported_slow = true;  // nobody is left to watch it
    if (watchdog_) watchdog_->arm(running.started + *options_.timeout);
    CompletedTest result;
    {
      const Released running_test(held_);
      const ThreadNameScope named(test.name);
      alignas(16) char alt_stack[kAltStackSize];
      const CrashScope scope(test.name, id, alt_stack, true);
      result = execute_test(id, test, context_);
    }
    if (watchdog_ && !watchdog_->disarm()) park_forever();
    channel_->queue.push(std::move(result));
  }

  // On the watchdog's thread, while the harness thread is held by a test past
  // its time limit: ends the run as the harness thread would have, then the
  // process, since that thread cannot be taken back.
  void expire_on_watchdog() {
    std::unique_lock<std::mutex> lock;
    if (takes_part_) lock = std::unique_lock(g_exit_mutex);
    channel_->queue.take_all(results_);
    for (CompletedTest& result : results_) collect(std::move(result));
    end_overdue_tests();
    const int status = finish_run(false);
    if (lock.owns_lock()) lock.unlock();
    std::cout.flush();
    std::cerr.flush();
    std::exit(status);
  }

  // The next moment something is due: a slow-test line (only while several
  // tests run at once), the end of a time limit, or the progress line's clock.
  std::optional<Clock::time_point> next_deadline() const {
    std::optional<Clock::time_point> earliest;
    const auto consider = [&earliest](Clock::time_point at) {
      if (!earliest || at < *earliest) earliest = at;
    };
    for (const RunningTest& running : running_) {
      if (concurrency_ > 1 && !running.reported_slow)
        consider(running.started + settings_.slow_after);
      if (options_.timeout && !running.isolated) consider(running.started + *options_.timeout);
    }
    if (const auto tick = outputs_.next_tick()) consider(*tick);
    // Jobs left waiting (a short job wakes no thread) are given threads soon.
    if (pool_.waiting() != 0) consider(Clock::now() + kSpinFor);
    return earliest;
  }

  void report_slow_tests() {
    const Clock::time_point now = Clock::now();
    for (RunningTest& running : running_) {
      if (running.reported_slow || running.started + settings_.slow_after > now) continue;
      running.reported_slow = true;
      outputs_.test_slow(running.test, settings_.slow_after);
    }
  }

  // A result from the queue: its test is done.
  void collect(CompletedTest&& result) {
    const auto it = std::find_if(running_.begin(), running_.end(),
                                 [&](const RunningTest& r) { return r.id == result.id; });
    if (it->thread.joinable()) it->thread.join();
    release_slot(it->slot);
    running_.erase(it);
    if (suspects_left_ > 0 && resume_->suspects.contains(result.id)) --suspects_left_;
    finish(std::move(result));
  }

  // Fails the tests past their time limit and gives up on every running
  // test: their threads are left behind, and the run ends with what was
  // reported; the tests that never started are counted as not finished.
  // True when that happened.
  bool end_overdue_tests() {
    if (!options_.timeout) return false;
    const Clock::time_point now = Clock::now();
    std::vector<CompletedTest> overdue;
    for (const RunningTest& running : running_) {
      if (running.isolated || running.started + *options_.timeout > now) continue;
      CompletedTest result;
      result.id = running.id;
      result.test = running.test;
      result.time_limit_exceeded = true;
      result.duration = now - running.started;
      fail_with_note(result, "exceeded the time limit of " + seconds_text(*options_.timeout) + "s");
      overdue.push_back(std::move(result));
    }
    if (overdue.empty()) return false;
    abandon(std::move(overdue));
    if (supervised_) go_on_elsewhere();
    return true;
  }

  // The overdue tests are reported; the tests still running here run again
  // in the supervisor's next process, since their threads cannot be had back.
  [[noreturn]] void go_on_elsewhere() {
    outputs_.flush();
    std::cout.flush();
    std::cerr.flush();
    journal_abandoned();
    remove_temporary_files();
    std::_Exit(0);
  }

  // The run ends with tests still running: `ended` are reported, the other
  // running tests and those not started count as not finished. Their threads
  // go on until the process ends, so what they use stays.
  void abandon(std::vector<CompletedTest> ended) {
    abandoned_ = true;
    pool_.abandon();
    summary_.not_finished += running_.size() - ended.size();
    for (CompletedTest& result : retries_.give_up()) ended.push_back(std::move(result));
    // Cannot wrap: see first_id.
    summary_.not_finished +=
        (round_tests_.size() - next_) + (options_.repeat - round_ - 1) * selection_.size();
    for (RunningTest& running : running_) {
      if (running.thread.joinable()) running.thread.detach();
      release_slot(running.slot);
    }
    running_.clear();
    for (CompletedTest& result : ended) finish(std::move(result));
  }

  void finish(CompletedTest&& result) {
    if (options_.ensure_time && result.outcome == Outcome::Ok) {
      const TimeThreshold& limits = options_.time_thresholds.of(result.test.kind);
      if (result.duration >= limits.critical) {
        result.time_limit_exceeded = true;
        fail_with_note(result, "test ran for " + report::seconds(result.duration, 3) +
                                   "s, longer than its critical time of " +
                                   report::seconds(limits.critical, 3) + "s");
      }
    }
    if (!abandoned_ && retries_.try_again(result)) return;
    record(std::move(result));
  }

  // A test is done, after its last try. `on_console` and `journal` false: a
  // result an earlier process of the run reported already.
  void record(CompletedTest&& result, bool on_console = true, bool journal = true) {
    schedule_->finished(result.id - first_id_);
    {
      std::optional<ReportStep> step;
      if (supervised_) step.emplace();
      outputs_.test_finished(result, on_console);
      // A passed test's output and time are kept only for a report that
      // lists them, so that rounds cost the supervisor no memory either.
      if (supervised_ && journal) {
        journal_finished(result, options_.show_output || options_.junit_path ||
                                     options_.json_path || options_.logfile);
      }
      if (supervised_ && !journal && on_console) journal_shown(result.id);
    }
    switch (result.outcome) {
      case Outcome::Ok:
        ++summary_.passed;
        // Kept only for the successes section, so that rounds cost no memory.
        if (is_flaky(result)) {
          summary_.flaky.push_back(result);
          // Only its failed tries are shown: the pass is kept without them.
          if (options_.show_output) result.failed_tries.clear();
        }
        if (options_.show_output) summary_.successes.push_back(std::move(result));
        break;
      case Outcome::Failed:
        ++summary_.failed;
        summary_.failures.push_back(std::move(result));
        break;
      case Outcome::Ignored:
        ++summary_.ignored;
        break;
      case Outcome::Skipped:
        ++summary_.skipped;
        break;
    }
  }

  const RunOptions& options_;
  const RunSettings& settings_;
  const std::vector<TestEntry> selection_;
  const std::size_t concurrency_;
  Outputs outputs_;
  Clock::time_point start_;
  std::optional<std::uint64_t> seed_;
  std::shared_ptr<Channel> channel_ = std::make_shared<Channel>();
  ExecuteContext context_;
  IsolatedRun isolated_;
  // The round under way: its tests in start order, the id of its first, how
  // many started, and which may start next.
  std::uint64_t round_ = 0;
  std::span<const TestEntry> round_tests_;  // selection_, or shuffled_
  std::vector<TestEntry> shuffled_;
  std::size_t first_id_ = 0;
  std::size_t next_ = 0;
  Retries retries_{options_.retries};
  std::optional<Schedule> schedule_;
  std::vector<RunningTest> running_;
  std::vector<CompletedTest> results_;  // the batch being collected
  std::vector<bool> slot_used_;
  std::optional<CrashReport> crash_report_;
  std::unique_ptr<char[]> alt_stacks_;  // kAltStackSize bytes for each slot
  std::unique_ptr<OutputCapture> capture_;
  bool abandoned_ = false;  // a time limit ended the run with tests still running
  std::optional<std::string> spawn_error_;
  RunSummary summary_;
  // g_exit_mutex, held by the harness thread while the run takes part in the
  // handling of a process end (no mutex: it does not).
  std::unique_lock<std::mutex> held_;
  bool takes_part_ = false;  // set before any other thread of the run starts
  bool supervised_ = false;  // journals for a supervisor; set with takes_part_
  const Resume* resume_ = nullptr;
  std::size_t suspects_left_ = 0;  // of resume_'s suspects, those not yet finished here
  WorkerPool pool_{concurrency_};  // the threads of tests that may share one
  // Last: destroyed first, so its thread stops before what it may use goes.
  std::optional<Watchdog> watchdog_;
};

void on_process_end() {
  if (::getpid() != g_run_process) return;
  std::unique_lock lock(g_exit_mutex);
  if (g_exiting_run == nullptr) return;
  // The lock stays held: the run takes no further step while the process ends.
  if (g_exiting_run->leave_to_supervisor()) {
    lock.release();
    return;
  }
  g_exiting_run->end_with_process();
}

}  // namespace

int run_tests(std::span<const TestEntry> registry, const RunOptions& options,
              const RunSettings& settings) {
  Selection selection = select_tests(registry, options);
  if (const auto error = empty_selection_error(selection, options)) {
    *settings.err << *error << std::flush;
    return 101;
  }
  Run run(options, settings, std::move(selection));
  return run.execute();
}

int list_tests(std::span<const TestEntry> registry, const RunOptions& options,
               const RunSettings& settings) {
  const Selection selection = select_tests(registry, options);
  if (const auto error = empty_selection_error(selection, options)) {
    *settings.err << *error << std::flush;
    return 101;
  }
  ReportStream out(*settings.out);
  make_formatter(options.format, FormatterConfig{}, out)->tests_listed(selection.tests);
  out.flush();
  if (!out.error()) return 0;
  *settings.err << io_error_line(*out.error()) << std::flush;
  return 101;
}

}  // namespace cli_parse::harness
