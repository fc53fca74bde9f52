#pragma once
// The journal a test process keeps for the process that supervises it: what
// runs and what finished, so that a test ending the process loses no other
// test's result (see survival/supervisor.hpp). It costs a test a few stores:
// the running tests are a table in memory the two processes share, and the
// records gather there too, reaching the pipe only when that space is full;
// the supervisor reads what is left there once the process has ended,
// however it ended (also by _exit, when nothing runs in it any more). Written
// by the harness thread, except the last words (crash_words, exit_words),
// which a fatal signal's handler or the thread ending the process writes on
// a pipe of their own with async-signal-safe calls.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "results/completed_test.hpp"

namespace cli_parse::harness {

// The kinds of record, each `[length: 8 bytes][kind: 1 byte][payload]`.
enum class JournalKind : char {
  Round = 'R',      // a round started: its number, and the run's seed (0 and 0: none)
  Started = 'S',    // a test runs in a slot past the shared table: its id, and when it started
  Finished = 'F',   // a test's result (encode_result)
  Passed = 'O',     // a test passed, and no report needs more of it: its id
  Shown = 'P',      // an earlier process's result shown on the console: its id
  Temporary = 'T',  // a report's temporary file, for the supervisor to remove: its path
  Abandoned = 'A',  // a time limit ended the process: run the running tests again
  Done = 'D',       // the report is written
  Crashed = 'C',    // last words: signal number, test id + 1 (0: none known), captured output
  Exited = 'X',     // last words: test id + 1 (0: none known), captured output
};

// The memory a test process shares with its supervisor, mapped before the
// fork: plain numbers (what zeroed pages hold without construction), each
// written and read through a std::atomic_ref. Only the test process writes it
// while it lives; the supervisor reads it once the process has ended, and
// clears it for the next.
struct JournalArea {
  static constexpr std::size_t kSlots = 4096;
  static constexpr std::size_t kKeptBytes = 64 * 1024;
  struct Slot {
    std::uint64_t id_plus_one;  // 0: no test runs in the slot
    std::uint64_t started;      // steady clock, nanoseconds
  };
  std::uint64_t slots_used;  // slots below this may be set
  std::uint64_t kept;        // bytes of whole records in `records`
  Slot slots[kSlots];
  char records[kKeptBytes];  // records not sent on the pipe yet, in order
};
// Shared by two processes: only atomics that take no lock work there.
static_assert(std::atomic_ref<std::uint64_t>::is_always_lock_free);

// A zeroed area shared with the processes forked after it; null when the
// system gives none.
JournalArea* map_journal_area() noexcept;

// What a test process left in `area`, read after it ended: each test still
// in a slot (`running(id, started)`), then each record kept (`record(kind,
// payload)`, which returns false on one that is not a record). The area is
// cleared for the next process.
void read_journal_area(
    JournalArea& area,
    const std::function<void(std::size_t, std::chrono::steady_clock::time_point)>& running,
    const std::function<bool(JournalKind, std::string_view)>& record);

// Reads the records of `buffer` that are whole, handing each to `handle`,
// and drops them; false when one is not a record at all.
bool take_records(std::string& buffer,
                  const std::function<bool(JournalKind, std::string_view)>& handle);

// True in a process whose run is supervised.
bool journaling() noexcept;
// Starts journaling to `area` (null: none), `records` and `last_words`
// (pipes the supervisor reads).
void start_journal(JournalArea* area, int records, int last_words) noexcept;

void journal_round(std::uint64_t round, std::optional<std::uint64_t> seed);
// Slot `slot` of the run runs test `id`, since `started` / runs none.
void journal_running(std::size_t slot, std::size_t id,
                     std::chrono::steady_clock::time_point started) noexcept;
void journal_stopped(std::size_t slot) noexcept;
// `in_full` false: no report needs a passed test's output or duration, and
// its record is its id alone (a flaky one's keeps its failed tries).
void journal_finished(const CompletedTest& result, bool in_full);
void journal_shown(std::size_t id);
void journal_temporary(std::string_view path);
void journal_abandoned();
void journal_done();

// While it lives, the harness thread reports results on the console and
// journals them: a crash on another thread waits for it (briefly), so that a
// result is shown exactly when the supervisor hears of it. The records
// journaled meanwhile are held back until its end, after the console has
// them: a process that ends in between shows a result twice, never not at
// all. Steps nest, the outer one counting. Once a crash has begun, it holds
// the harness thread forever, as the process is ending.
class ReportStep {
 public:
  ReportStep() noexcept;
  ~ReportStep();
  ReportStep(const ReportStep&) = delete;
  ReportStep& operator=(const ReportStep&) = delete;

 private:
  bool nested_ = false;
};

// Async-signal-safe: the calling thread's test (`id`; none: the thread runs
// no test) crashed with `signal` / ends the process; what it captured goes
// with it. Nothing when not journaling.
void crash_words(int signal, std::optional<std::size_t> id) noexcept;
void exit_words(std::optional<std::size_t> id, std::string_view output) noexcept;

// What earlier processes of a supervised run left to the one that goes on.
struct ResumedResult {
  CompletedTest result;  // its entry is the resuming process's to set
  bool shown = false;    // the console reported it already
  // Set for a test that ended the process: the note it fails with.
  std::string note;
};
struct Resume {
  std::map<std::size_t, ResumedResult> results;  // by id
  // Tests running when the process ended with none of them named: they run
  // one at a time, so that the next end names its test.
  std::set<std::size_t> suspects;
  std::uint64_t rounds_shown = 0;     // rounds whose `running` line was shown
  std::optional<std::uint64_t> seed;  // of a shuffled run
  // When the run started, for its summary (the steady clock is the system's).
  std::chrono::steady_clock::time_point started;
  bool ended_early = false;  // a test ended a process of the run
};

// In a process that goes on with a supervised run: what came before; null
// otherwise.
const Resume* resumed_run() noexcept;
void set_resumed_run(const Resume* resume) noexcept;

}  // namespace cli_parse::harness
