#pragma once
// The journal a test process keeps for the process that supervises it: what
// started and what finished, so that a test ending the process loses no
// other test's result (see survival/supervisor.hpp). Written by the harness
// thread, except the last words (crash_words, exit_words), which a fatal
// signal's handler or the thread ending the process writes on a pipe of
// their own with async-signal-safe calls.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "results/completed_test.hpp"

namespace cli_parse::harness {

// The kinds of record, each `[length: 8 bytes][kind: 1 byte][payload]`.
enum class JournalKind : char {
  Round = 'R',     // a round started: its number, and the run's seed (0 and 0: none)
  Started = 'S',   // a test started: its id and name
  Finished = 'F',  // a test's result (encode_result)
  Shown = 'P',
  Temporary = 'T',  // a report's temporary file, for the supervisor to remove: its path      // an
                    // earlier process's result shown on the console: its id
  Abandoned = 'A',  // a time limit ended the process: run the running tests again
  Done = 'D',       // the report is written
  Crashed = 'C',    // last words: signal number, test name, captured output
  Exited = 'X',     // last words: test name (empty: none known), captured output
};

// True in a process whose run is supervised.
bool journaling() noexcept;
// Starts journaling to `records` and `last_words` (pipes the supervisor reads).
void start_journal(int records, int last_words) noexcept;

void journal_round(std::uint64_t round, std::optional<std::uint64_t> seed);
void journal_started(std::size_t id, std::string_view name);
// `with_output` false: the output is left out (a passed test's, which no
// report asked for).
void journal_finished(const CompletedTest& result, bool with_output);
void journal_shown(std::size_t id);
void journal_temporary(std::string_view path);
void journal_abandoned();
void journal_done();

// While it lives, the harness thread reports a result on the console and
// journals it: a crash on another thread waits for it (briefly), so that a
// result is shown exactly when the supervisor hears of it. Once a crash has
// begun, it holds the harness thread forever, as the process is ending.
class ReportStep {
 public:
  ReportStep() noexcept;
  ~ReportStep();
  ReportStep(const ReportStep&) = delete;
  ReportStep& operator=(const ReportStep&) = delete;
};

// Async-signal-safe: the calling thread's test crashed with `signal` / ends
// the process; what it captured goes with it. Nothing when not journaling.
void crash_words(int signal, std::string_view test_name) noexcept;
void exit_words(std::string_view test_name, std::string_view output) noexcept;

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
