// Death tests: the statement in a child forked on the test's thread, and how
// that child ended, in GoogleTest's words.
#include "gtest/gtest.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <regex>

#include "cli_parse/text/os_text.hpp"
#include "execution/capture.hpp"
#include "execution/execute.hpp"
#include "survival/pipes.hpp"

namespace testing {
namespace internal {
namespace {

// Held from making a death test's pipes until the parent has closed their
// writing ends: a child forked meanwhile by another test's death test would
// hold them open, and this one's parent would wait for that child to end.
std::mutex g_fork_mutex;

// "[  DEATH   ] " before each line of the child's output, as GoogleTest shows it.
std::string death_lines(const std::string& output) {
  std::string text = "[  DEATH   ] ";
  for (const char c : output) {
    text += c;
    if (c == '\n') text += "[  DEATH   ] ";
  }
  return text;
}

// "Exited with exit status 2", "Terminated by signal 6 (core dumped)".
std::string exit_summary(int status) {
  if (WIFEXITED(status)) return "Exited with exit status " + std::to_string(WEXITSTATUS(status));
  if (!WIFSIGNALED(status)) return "Ended with wait status " + std::to_string(status);
  std::string text = "Terminated by signal " + std::to_string(WTERMSIG(status));
  if (WCOREDUMP(status)) text += " (core dumped)";
  return text;
}

}  // namespace

DeathTest::DeathTest(const char* statement, std::string regex)
    : statement_(statement), regex_(std::move(regex)) {
  try {
    const std::regex valid(regex_, std::regex::ECMAScript);
    (void)valid;
  } catch (const std::regex_error& error) {
    error_ = "the regular expression \"" + regex_ + "\" is not valid: " + error.what();
    return;
  }
  const cli_parse::harness::LimitsHere limits = cli_parse::harness::limits_here();
  std::unique_lock lock(g_fork_mutex);
  int output[2] = {-1, -1};
  int told[2] = {-1, -1};
  if (::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(told, O_CLOEXEC) != 0) {
    error_ = "cannot make a pipe for the child: " + cli_parse::text::os_reason(errno);
    cli_parse::harness::close_all({output[0], output[1], told[0], told[1]});
    return;
  }
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);  // what is buffered is the parent's to write, not the child's too
  const pid_t child = ::fork();
  if (child == 0) {
    in_child_ = true;
    status_fd_ = told[1];
    // A parent that is gone (its test abandoned at the time limit, its
    // process killed) takes the child with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    cli_parse::harness::end_capture_here();
    if (::dup2(output[1], STDOUT_FILENO) < 0 || ::dup2(output[1], STDERR_FILENO) < 0) _exit(1);
    cli_parse::harness::close_all({output[0], output[1], told[0]});
    // Written as it comes, so that what precedes a crash reaches the parent;
    // a fatal signal ends the child by that signal, not by the harness's
    // crash report.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    for (const int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(fatal, SIG_DFL);
    return;
  }
  const int fork_error = errno;
  cli_parse::harness::close_all({output[1], told[1]});
  lock.unlock();
  if (child < 0) {
    cli_parse::harness::close_all({output[0], told[0]});
    error_ = "cannot start the child: " + cli_parse::text::os_reason(fork_error);
    return;
  }
  cli_parse::harness::CapturedOutput captured(limits.capture_limit);
  const bool in_time = cli_parse::harness::read_both(
      output[0], told[0],
      [&](int which, std::string_view bytes) {
        if (which == 0) {
          captured.append(bytes);
        } else if (ending_.empty()) {
          ending_ = std::string(bytes.substr(0, 1));
        }
        return true;
      },
      limits.deadline);
  if (!in_time) ::kill(child, SIGKILL);
  cli_parse::harness::close_all({output[0], told[0]});
  while (::waitpid(child, &status_, 0) < 0 && errno == EINTR) {
  }
  output_ = captured.text();
  timed_out_ = !in_time;
}

void DeathTest::end_child(bool lived) const noexcept {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  cli_parse::harness::write_fully(status_fd_, lived ? "L" : "T");
  _exit(1);
}

bool DeathTest::died() const {
  return error_.empty() && !timed_out_ && ending_.empty();
}

AssertionResult DeathTest::verdict(bool status_ok) const {
  const std::string head = "Death test: " + statement_ + "\n    Result: ";
  if (!error_.empty()) return AssertionFailure() << head << error_;
  if (timed_out_) {
    return AssertionFailure() << head << "still running at the test's time limit, and killed.\n"
                              << " Error msg:\n"
                              << death_lines(output_);
  }
  if (ending_ == "L") {
    return AssertionFailure() << head << "failed to die.\n Error msg:\n" << death_lines(output_);
  }
  if (ending_ == "T") {
    return AssertionFailure() << head << "threw an exception.\n Error msg:\n"
                              << death_lines(output_);
  }
  if (!status_ok) {
    return AssertionFailure() << head << "died but not with expected exit code:\n            "
                              << exit_summary(status_) << "\nActual msg:\n"
                              << death_lines(output_);
  }
  // Checked when the test was made: it is a valid expression.
  if (std::regex_search(output_, std::regex(regex_, std::regex::ECMAScript))) {
    return AssertionSuccess();
  }
  return AssertionFailure() << head
                            << "died but not with expected error.\n  Expected: contains regular "
                               "expression \""
                            << regex_ << "\"\nActual msg:\n"
                            << death_lines(output_);
}

bool exited_unsuccessfully(int exit_status) {
  return !(WIFEXITED(exit_status) && WEXITSTATUS(exit_status) == 0);
}

}  // namespace internal

bool ExitedWithCode::operator()(int exit_status) const {
  return WIFEXITED(exit_status) && WEXITSTATUS(exit_status) == exit_code_;
}

bool KilledBySignal::operator()(int exit_status) const {
  return WIFSIGNALED(exit_status) && WTERMSIG(exit_status) == signal_number_;
}

}  // namespace testing
