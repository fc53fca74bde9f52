// A test in a process of its own: starting it, hearing its result, and the
// process's own side.
#include "survival/isolated.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>
#include <thread>
#include <vector>

#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/text/os_text.hpp"
#include "declaration/suites.hpp"
#include "execution/capture.hpp"
#include "execution/execute.hpp"
#include "options/environment.hpp"
#include "results/result_record.hpp"
#include "survival/pipes.hpp"
#include "system/crash_report.hpp"
#include "system/thread_setup.hpp"

extern char** environ;

namespace cli_parse::harness {
namespace {

using Clock = std::chrono::steady_clock;

// Names the test a process started by execute_isolated runs; internal.
constexpr std::string_view kIsolatedTest = "HARNESS_ISOLATED_TEST";
// Where that process writes its result.
constexpr int kResultFd = 3;

// The environment of ours, naming `test` for the process.
std::vector<std::string> environment_for(std::string_view test) {
  std::vector<std::string> env;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    if (text.starts_with(kIsolatedTest) && text.size() > kIsolatedTest.size() &&
        text[kIsolatedTest.size()] == '=') {
      continue;
    }
    env.emplace_back(text);
  }
  env.push_back(std::string(kIsolatedTest) + "=" + std::string(test));
  return env;
}

}  // namespace

CompletedTest execute_isolated(std::size_t id, const TestEntry& test, const IsolatedRun& how) {
  CompletedTest result;
  result.id = id;
  result.test = test;
  const Clock::time_point start = Clock::now();
  int output[2] = {-1, -1};
  int record[2] = {-1, -1};
  if (::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(record, O_CLOEXEC) != 0) {
    const int reason = errno;
    close_all({output[0], output[1], record[0], record[1]});
    fail_with_note(result, "cannot start a process for the test: " + text::os_reason(reason));
    return result;
  }
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  if (how.capture) {
    ::posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
  }
  ::posix_spawn_file_actions_adddup2(&actions, record[1], kResultFd);
  std::vector<std::string> env = environment_for(test.name);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string name = how.program_name;
  char* argv[] = {name.data(), nullptr};
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  close_all({output[1], record[1]});
  if (spawned != 0) {
    close_all({output[0], record[0]});
    fail_with_note(result, "cannot start a process for the test: " + text::os_reason(spawned));
    return result;
  }

  CapturedOutput captured(how.capture_limit);
  std::string bytes;
  std::optional<Clock::time_point> deadline;
  if (how.timeout) deadline = start + *how.timeout;
  const bool in_time = read_both(
      output[0], record[0],
      [&](int which, std::string_view got) {
        if (which == 0) {
          captured.append(got);
        } else if (bytes.size() + got.size() <= (std::size_t{1} << 30)) {
          bytes.append(got);
        }
        return true;
      },
      deadline);
  const bool killed = !in_time;
  if (killed) ::kill(child, SIGKILL);
  close_all({output[0], record[0]});
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const auto duration = Clock::now() - start;

  std::optional<CompletedTest> reported;
  if (!killed) reported = decode_result(bytes, test);
  if (reported) {
    result = std::move(*reported);
    result.id = id;
  } else if (killed) {
    result.time_limit_exceeded = true;
    fail_with_note(result, how.timeout_note);
  } else if (WIFSIGNALED(status)) {
    fail_with_note(result, "crashed with signal " + signal_text(WTERMSIG(status)));
  } else {
    fail_with_note(result, "ended the process with status " +
                               std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 0));
  }
  result.output = captured.text();
  result.duration = duration;
  return result;
}

void run_if_isolated(std::span<const TestEntry> registry) {
  const char* named = std::getenv(std::string(kIsolatedTest).c_str());
  if (named == nullptr) return;
  const std::string wanted = named;
  // A run that is killed takes its isolated tests with it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // A process the test starts is not one of ours.
  ::unsetenv(std::string(kIsolatedTest).c_str());
  const TestEntry* test = nullptr;
  for (const TestEntry& entry : registry) {
    if (entry.name == wanted) test = &entry;
  }
  if (test == nullptr) std::_Exit(101);
  // A fatal signal ends the test by that signal, as the crash report of a
  // run in one process does, also where a sanitizer would answer it with a
  // report and an exit status of its own.
  for (const int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(fatal, SIG_DFL);
  // Written as it comes, so that what precedes a crash is not lost in a buffer.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  ExecuteContext context;
  context.capture = false;
  context.backtrace = read_setting(process_environment(), kBacktraceSetting).has_value();
  CompletedTest result;
  std::thread([&] {
    set_thread_name(test->name);
    result = execute_test(0, *test, context);
  }).join();
  try {
    tear_down_suites();
  } catch (const failure::AssertionFailure& failure) {
    if (result.outcome != Outcome::Failed) fail_with_note(result, failure.message());
  } catch (...) {
    if (result.outcome != Outcome::Failed) fail_with_note(result, "a suite's tear-down threw");
  }
  std::cout.flush();
  std::cerr.flush();
  if (!write_fully(kResultFd, encode_result(result, false))) std::_Exit(101);
  ::close(kResultFd);
  std::_Exit(0);
}

}  // namespace cli_parse::harness
