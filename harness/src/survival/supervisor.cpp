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

void forward(int signal) {
  if (g_child > 0) ::kill(g_child, signal);
}

// What one test process told before it ended.
struct Told {
  struct Running {
    std::size_t id;
    Clock::time_point started;
  };
  std::map<std::string, Running, std::less<>> running;  // by name
  bool done = false;
  bool abandoned = false;
  std::vector<std::string> temporary_files;
  std::size_t finished = 0;
  // Last words: the test named (empty: none), the signal (0: it called exit).
  std::optional<std::string> last_test;
  int last_signal = 0;
  std::string last_output;
};

// Reads the records of `buffer` that are whole; false when one is not a
// record at all.
template <typename Handle>
bool take_records(std::string& buffer, Handle handle) {
  std::size_t used = 0;
  while (true) {
    std::string_view rest = std::string_view(buffer).substr(used);
    std::uint64_t size = 0;
    if (!take_number(rest, size)) break;
    if (rest.size() < 1 + size) {
      if (size > (std::uint64_t{1} << 40)) return false;
      break;
    }
    if (!handle(static_cast<JournalKind>(rest[0]), rest.substr(1, size))) return false;
    used += 8 + 1 + size;
  }
  buffer.erase(0, used);
  return true;
}

bool on_record(Told& told, Resume& resume, JournalKind kind, std::string_view payload) {
  std::uint64_t number = 0;
  std::string_view name;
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
    case JournalKind::Started:
      if (!take_number(payload, number) || !take_text(payload, name)) return false;
      told.running[std::string(name)] = {static_cast<std::size_t>(number), Clock::now()};
      return true;
    case JournalKind::Finished: {
      std::optional<CompletedTest> result = decode_result(payload, TestEntry{});
      if (!result) return false;
      std::erase_if(told.running, [&](const auto& entry) { return entry.second.id == result->id; });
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
  std::string_view signal;
  std::string_view name;
  std::string_view output;
  if (kind == JournalKind::Crashed) {
    std::uint64_t number = 0;
    if (!take_text(payload, signal) || !take_number(signal, number) || !take_text(payload, name) ||
        !take_text(payload, output)) {
      return false;
    }
    told.last_signal = static_cast<int>(number);
  } else if (kind == JournalKind::Exited) {
    if (!take_text(payload, name) || !take_text(payload, output)) return false;
  } else {
    return false;
  }
  // The first words count: a second crash comes of the first.
  if (told.last_test) return true;
  told.last_test = std::string(name);
  told.last_output = std::string(output);
  return true;
}

// Reads both pipes until the test process has closed them.
Told listen(int records, int last_words, Resume& resume) {
  Told told;
  std::string buffers[2];
  read_both(records, last_words, [&](int which, std::string_view bytes) {
    buffers[which].append(bytes);
    // A journal that is not one is read no further.
    if (which == 0) {
      return take_records(buffers[0], [&](JournalKind kind, std::string_view payload) {
        return on_record(told, resume, kind, payload);
      });
    }
    return take_records(buffers[1], [&](JournalKind kind, std::string_view payload) {
      return on_last_words(told, kind, payload);
    });
  });
  return told;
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
  const auto fail = [&](const Told::Running& running, std::string note, std::string output) {
    ResumedResult ended;
    ended.result.id = running.id;
    ended.result.output = std::move(output);
    ended.result.duration = Clock::now() - running.started;
    ended.note = std::move(note);
    resume.suspects.erase(running.id);
    resume.results[running.id] = std::move(ended);
    resume.ended_early = true;
  };
  if (told.last_test) {
    const auto named = told.running.find(*told.last_test);
    if (named != told.running.end()) {
      std::string note = told.last_signal != 0
                             ? "crashed with signal " + signal_text(told.last_signal)
                             : (WIFEXITED(status) ? how_it_ended(status) : "ended the process");
      fail(named->second, std::move(note), told.last_output);
      return true;
    }
  }
  if (told.abandoned) return true;
  if (told.running.size() == 1) {
    fail(told.running.begin()->second, how_it_ended(status), {});
    return true;
  }
  // Ended outside any test (an option refused, a report file that failed):
  // as the run would have ended in one process.
  if (told.running.empty()) return told.finished > 0;
  std::set<std::size_t> suspects;
  for (const auto& [name, running] : told.running) suspects.insert(running.id);
  const bool news = told.finished > 0 || suspects != resume.suspects;
  resume.suspects = std::move(suspects);
  resume.ended_early = true;
  return news;
}

}  // namespace

bool supervise_run() {
  static Resume resume;  // handed to each test process, which forks with it
  resume.started = Clock::now();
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
  const auto restore = [&previous] {
    for (std::size_t i = 0; i < std::size(kForwarded); ++i) {
      ::sigaction(kForwarded[i], &previous[i], nullptr);
    }
  };
  for (bool first = true;; first = false) {
    int records[2] = {-1, -1};
    int last_words[2] = {-1, -1};
    pid_t child = -1;
    if (::pipe2(records, O_CLOEXEC) == 0 && ::pipe2(last_words, O_CLOEXEC) == 0) child = ::fork();
    if (child == 0) {
      // A supervisor killed outright takes its test process with it.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() == 1) std::_Exit(101);
      restore();
      ::close(records[0]);
      ::close(last_words[0]);
      start_journal(records[1], last_words[1]);
      set_resumed_run(first ? nullptr : &resume);
      return true;
    }
    if (child < 0) {
      const int reason = errno;
      for (const int fd : {records[0], records[1], last_words[0], last_words[1]}) {
        if (fd >= 0) ::close(fd);
      }
      if (first) {
        restore();
        return false;
      }
      give_up(std::string("cannot start a process to run the remaining tests: ") +
              std::strerror(reason));
    }
    g_child = child;
    ::close(records[1]);
    ::close(last_words[1]);
    const Told told = listen(records[0], last_words[0], resume);
    ::close(records[0]);
    ::close(last_words[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    g_child = -1;
    if (told.done) end_as(status);
    // What a process ended by _exit (or SIGKILL) could not remove.
    for (const std::string& path : told.temporary_files) ::unlink(path.c_str());
    const bool interrupted =
        WIFSIGNALED(status) &&
        (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGTERM || WTERMSIG(status) == SIGHUP);
    if (interrupted && !told.last_test) end_as(status);
    // Nothing came of it: another process would end the same way.
    if (!learn(told, status, resume)) end_as(status);
  }
}

}  // namespace cli_parse::harness
