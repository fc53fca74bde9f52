// The supervising process of a run: it forks test processes and goes on
// after each that ended before its report.
#include "survival/supervisor.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "results/result_record.hpp"
#include "survival/journal.hpp"
#include "survival/pipes.hpp"
#include "system/crash_report.hpp"

namespace cli_parse::harness {
namespace {

using Clock = std::chrono::steady_clock;

// Signals meant for the run reach the test process, which ends by them after
// removing its temporary files.
constexpr int kForwarded[] = {SIGINT, SIGTERM, SIGHUP};
volatile pid_t g_child = -1;
// The stop signal forwarded, if any: the run ends by it.
volatile std::sig_atomic_t g_stopped_by = 0;
// A test process that has not ended this long after a stop signal (a test
// that blocks it, a wedged handler) is killed; its temporary files are
// removed here.
constexpr unsigned kStopGraceSeconds = 5;

void forward(int signal) {
  g_stopped_by = signal;
  if (g_child > 0) {
    ::kill(g_child, signal);
    ::alarm(kStopGraceSeconds);
  }
}

void stop_overdue(int) {
  if (g_child > 0) ::kill(g_child, SIGKILL);
}

[[noreturn]] void end_by(int signal) {
  ::alarm(0);
  std::signal(signal, SIG_DFL);
  ::raise(signal);
  std::_Exit(128 + signal);
}

// What one test process told before it ended.
struct Told {
  // Its records as they came, read only when it ended before its report:
  // a run that ends as it should costs the supervisor no more than this.
  std::string records;
  std::map<std::size_t, Clock::time_point> running;  // by id: when each started
  bool done = false;
  bool abandoned = false;
  std::vector<std::string> temporary_files;
  std::size_t finished = 0;
  // Last words: whether there were any, the test named (none: the thread
  // ran none), the signal (0: it called exit).
  bool last_words = false;
  std::optional<std::size_t> last_test;
  int last_signal = 0;
  std::string last_output;
};

bool on_record(Told& told, Resume& resume, JournalKind kind, std::string_view payload) {
  std::uint64_t number = 0;
  switch (kind) {
    case JournalKind::Round: {
      std::uint64_t seeded = 0;
      std::uint64_t seed = 0;
      if (!take_number(payload, number) || !take_number(payload, seeded) ||
          !take_number(payload, seed)) {
        return false;
      }
      resume.rounds_shown = std::max(resume.rounds_shown, number + 1);
      if (seeded != 0) resume.seed = seed;
      return true;
    }
    case JournalKind::Started: {
      std::uint64_t started = 0;
      if (!take_number(payload, number) || !take_number(payload, started)) return false;
      told.running[static_cast<std::size_t>(number)] =
          Clock::time_point(std::chrono::nanoseconds(static_cast<std::int64_t>(started)));
      return true;
    }
    case JournalKind::Finished:
    case JournalKind::Passed: {
      std::optional<CompletedTest> result;
      if (kind == JournalKind::Finished) {
        result = decode_result(payload, TestEntry{});
      } else if (take_number(payload, number) && payload.empty()) {
        result.emplace().id = static_cast<std::size_t>(number);
      }
      if (!result) return false;
      told.running.erase(result->id);
      resume.suspects.erase(result->id);
      ++told.finished;
      const std::size_t id = result->id;
      resume.results[id] = ResumedResult{std::move(*result), true, {}};
      return true;
    }
    case JournalKind::Shown: {
      if (!take_number(payload, number)) return false;
      const auto shown = resume.results.find(static_cast<std::size_t>(number));
      if (shown != resume.results.end()) shown->second.shown = true;
      return true;
    }
    case JournalKind::Temporary:
      told.temporary_files.emplace_back(payload);
      return true;
    case JournalKind::Abandoned:
      told.abandoned = true;
      return true;
    case JournalKind::Done:
      told.done = true;
      return true;
    default:
      return false;
  }
}

bool on_last_words(Told& told, JournalKind kind, std::string_view payload) {
  std::uint64_t signal = 0;
  std::uint64_t id = 0;
  std::string_view output;
  if (kind == JournalKind::Crashed) {
    if (!take_number(payload, signal) || signal == 0 || signal >= NSIG) return false;
  } else if (kind != JournalKind::Exited) {
    return false;
  }
  if (!take_number(payload, id) || !take_text(payload, output) || !payload.empty()) return false;
  // The first words count: a second crash comes of the first.
  if (told.last_words) return true;
  told.last_words = true;
  told.last_signal = static_cast<int>(signal);
  if (id != 0) told.last_test = static_cast<std::size_t>(id - 1);
  told.last_output = std::string(output);
  return true;
}

// Keeps a record for later; false for one of no known kind.
bool keep_record(Told& told, JournalKind kind, std::string_view payload) {
  switch (kind) {
    case JournalKind::Round:
    case JournalKind::Started:
    case JournalKind::Finished:
    case JournalKind::Passed:
    case JournalKind::Shown:
    case JournalKind::Temporary:
    case JournalKind::Abandoned:
      break;
    case JournalKind::Done:
      told.done = true;
      break;
    default:
      return false;
  }
  const std::uint64_t size = payload.size();
  told.records.append(reinterpret_cast<const char*>(&size), sizeof size);
  told.records += static_cast<char>(kind);
  told.records.append(payload);
  return true;
}

// Reads both pipes until the test process has closed them, then, once it
// has ended, what it left in `area`.
Told listen(int records, int last_words, pid_t child, JournalArea& area, int& status) {
  Told told;
  std::string buffers[2];
  const auto on_journal = [&](JournalKind kind, std::string_view payload) {
    return keep_record(told, kind, payload);
  };
  read_both(records, last_words, [&](int which, std::string_view bytes) {
    buffers[which].append(bytes);
    // A journal that is not one is read no further.
    if (which == 0) return take_records(buffers[0], on_journal);
    return take_records(buffers[1], [&](JournalKind kind, std::string_view payload) {
      return on_last_words(told, kind, payload);
    });
  });
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  read_journal_area(
      area, [&](std::size_t id, Clock::time_point started) { told.running[id] = started; },
      on_journal);
  return told;
}

// What the records of a process that ended early tell the next one.
void take_in(Told& told, Resume& resume) {
  take_records(told.records, [&](JournalKind kind, std::string_view payload) {
    return on_record(told, resume, kind, payload);
  });
}

// Ends the supervisor as the test process ended.
[[noreturn]] void end_as(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    std::signal(signal, SIG_DFL);
    ::raise(signal);
    std::_Exit(128 + signal);
  }
  std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 101);
}

[[noreturn]] void give_up(const std::string& why) {
  std::cerr << "error: " << why << '\n' << std::flush;
  std::_Exit(101);
}

std::string how_it_ended(int status) {
  if (WIFSIGNALED(status)) return "was ended by signal " + signal_text(WTERMSIG(status));
  return "ended the process with status " + std::to_string(WEXITSTATUS(status));
}

// Decides, after a test process that ended early, what the next one is told;
// false when nothing came of it, so that another would end the same way.
bool learn(const Told& told, int status, Resume& resume) {
  const auto fail = [&](std::size_t id, Clock::time_point started, std::string note,
                        std::string output) {
    ResumedResult ended;
    ended.result.id = id;
    ended.result.output = std::move(output);
    ended.result.duration = Clock::now() - started;
    ended.note = std::move(note);
    resume.suspects.erase(id);
    resume.results[id] = std::move(ended);
    resume.ended_early = true;
  };
  if (told.last_test) {
    const auto named = told.running.find(*told.last_test);
    if (named != told.running.end()) {
      std::string note = told.last_signal != 0
                             ? "crashed with signal " + signal_text(told.last_signal)
                             : (WIFEXITED(status) ? how_it_ended(status) : "ended the process");
      fail(named->first, named->second, std::move(note), told.last_output);
      return true;
    }
  }
  if (told.abandoned) return true;
  if (told.running.size() == 1) {
    fail(told.running.begin()->first, told.running.begin()->second, how_it_ended(status), {});
    return true;
  }
  // Ended outside any test (an option refused, a report file that failed):
  // as the run would have ended in one process.
  if (told.running.empty()) return told.finished > 0;
  std::set<std::size_t> suspects;
  for (const auto& [id, started] : told.running) suspects.insert(id);
  const bool news = told.finished > 0 || suspects != resume.suspects;
  resume.suspects = std::move(suspects);
  resume.ended_early = true;
  return news;
}

}  // namespace

bool supervise_run() {
  static Resume resume;  // handed to each test process, which forks with it
  resume.started = Clock::now();
  JournalArea* const area = map_journal_area();
  if (area == nullptr) return false;
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  struct sigaction previous[std::size(kForwarded)]{};
  struct sigaction forwarding {};
  forwarding.sa_handler = forward;
  ::sigemptyset(&forwarding.sa_mask);
  for (std::size_t i = 0; i < std::size(kForwarded); ++i) {
    ::sigaction(kForwarded[i], &forwarding, &previous[i]);
  }
  struct sigaction previous_alarm {};
  struct sigaction overdue {};
  overdue.sa_handler = stop_overdue;
  ::sigemptyset(&overdue.sa_mask);
  ::sigaction(SIGALRM, &overdue, &previous_alarm);
  const auto restore = [&previous, &previous_alarm] {
    for (std::size_t i = 0; i < std::size(kForwarded); ++i) {
      ::sigaction(kForwarded[i], &previous[i], nullptr);
    }
    ::sigaction(SIGALRM, &previous_alarm, nullptr);
  };
  for (bool first = true;; first = false) {
    if (g_stopped_by != 0) end_by(g_stopped_by);
    int records[2] = {-1, -1};
    int last_words[2] = {-1, -1};
    pid_t child = -1;
    // A stop signal waits until the new process is known to forward it to:
    // one that came before would find no process and be lost.
    sigset_t stops;
    sigset_t mask;
    ::sigemptyset(&stops);
    for (const int signal : kForwarded) ::sigaddset(&stops, signal);
    ::sigprocmask(SIG_BLOCK, &stops, &mask);
    if (::pipe2(records, O_CLOEXEC) == 0 && ::pipe2(last_words, O_CLOEXEC) == 0) child = ::fork();
    if (child > 0) g_child = child;
    // The test process takes the signals back first: one meant for it is
    // then its own to act on.
    if (child == 0) restore();
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    if (child == 0) {
      // A supervisor killed outright takes its test process with it.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() == 1) std::_Exit(101);
      ::close(records[0]);
      ::close(last_words[0]);
      start_journal(area, records[1], last_words[1]);
      set_resumed_run(first ? nullptr : &resume);
      return true;
    }
    if (child < 0) {
      const int reason = errno;
      close_all({records[0], records[1], last_words[0], last_words[1]});
      if (first) {
        restore();
        return false;
      }
      give_up(std::string("cannot start a process to run the remaining tests: ") +
              std::strerror(reason));
    }
    ::close(records[1]);
    ::close(last_words[1]);
    int status = 0;
    Told told = listen(records[0], last_words[0], child, *area, status);
    ::close(records[0]);
    ::close(last_words[0]);
    g_child = -1;
    if (told.done) end_as(status);
    take_in(told, resume);
    // What a process ended by _exit (or SIGKILL) could not remove.
    for (const std::string& path : told.temporary_files) ::unlink(path.c_str());
    if (g_stopped_by != 0) end_by(g_stopped_by);
    const bool interrupted =
        WIFSIGNALED(status) &&
        (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGTERM || WTERMSIG(status) == SIGHUP);
    if (interrupted && !told.last_words) end_as(status);
    // Nothing came of it: another process would end the same way.
    if (!learn(told, status, resume)) end_as(status);
  }
}

}  // namespace cli_parse::harness
