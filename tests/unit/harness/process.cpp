// Runs a program as a child process and collects what it printed.
#include "process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace harness_test {
namespace {

// Builds the null-terminated array posix_spawn expects for argv and envp. The entries point into
// `texts`, which must stay alive and unchanged while the result is in use; an empty list gives
// just the null terminator.
std::vector<char*> pointers(const std::vector<std::string>& texts) {
  std::vector<char*> out;
  out.reserve(texts.size() + 1);
  for (const std::string& text : texts) out.push_back(const_cast<char*>(text.c_str()));
  out.push_back(nullptr);
  return out;
}

// Takes both error conventions used below: pipe2 and tcsetattr return -1 and set errno, while the
// posix_spawn family returns the error number itself, so errno is read only for -1.
void check(int rc, const char* what) {
  if (rc != 0) throw std::system_error(rc == -1 ? errno : rc, std::generic_category(), what);
}

}  // namespace

ProcessResult run_process(const Command& command) {
  std::array<int, 2> out_pipe{};
  std::array<int, 2> err_pipe{};
  // Close-on-exec keeps these descriptors out of the child, which gets just the copies made on 1
  // and 2.
  check(::pipe2(out_pipe.data(), O_CLOEXEC), "pipe");
  check(::pipe2(err_pipe.data(), O_CLOEXEC), "pipe");
  // Closed before the child starts, so its very first write finds no reader.
  if (command.stdout_unread) {
    ::close(out_pipe[0]);
    // The -1 makes poll and the read loop pass over this entry, and starts `open_count` at 1.
    out_pipe[0] = -1;
  }

  // A terminal for standard output: the child opens the secondary side, the
  // output is read from the primary one, unprocessed (no CR added).
  int terminal = -1;
  std::array<char, 128> terminal_name{};
  if (command.stdout_to_terminal) {
    terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) throw std::system_error(errno, std::generic_category(), "posix_openpt");
    check(::grantpt(terminal), "grantpt");
    check(::unlockpt(terminal), "unlockpt");
    check(::ptsname_r(terminal, terminal_name.data(), terminal_name.size()), "ptsname_r");
    termios raw{};
    check(::tcgetattr(terminal, &raw), "tcgetattr");
    ::cfmakeraw(&raw);
    check(::tcsetattr(terminal, TCSANOW, &raw), "tcsetattr");
    ::close(out_pipe[0]);
    // The primary side takes the place of the pipe's read end, so the loop below reads either one
    // the same way.
    out_pipe[0] = terminal;
  }

  posix_spawn_file_actions_t actions;
  check(::posix_spawn_file_actions_init(&actions), "file actions");
  // The first match wins: /dev/full, then the file, then the terminal, then the pipe. In the first
  // two cases nothing writes to the pipe, so it reports its end once the parent closes its write
  // end, and `out` stays empty.
  if (command.stdout_to_dev_full) {
    check(::posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0), "open");
  } else if (!command.stdout_to_file.empty()) {
    check(::posix_spawn_file_actions_addopen(&actions, 1, command.stdout_to_file.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644),
          "open");
  } else if (terminal >= 0) {
    check(
        ::posix_spawn_file_actions_addopen(&actions, 1, terminal_name.data(), O_RDWR | O_NOCTTY, 0),
        "open");
  } else {
    check(::posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1), "dup2");
  }
  check(::posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2), "dup2");
  // Reading standard input gives end of file at once, so the program cannot wait for input.
  check(::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0), "open");

  // Signals the test runner's own shell may ignore (a background job's
  // SIGINT) take their default action in the program, as from a terminal.
  posix_spawnattr_t attributes;
  check(::posix_spawnattr_init(&attributes), "spawn attributes");
  sigset_t defaults;
  ::sigemptyset(&defaults);
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::sigaddset(&defaults, number);
  check(::posix_spawnattr_setsigdefault(&attributes, &defaults), "signal defaults");
  // Without this flag the signal set above would be ignored.
  check(::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF), "spawn flags");

  std::vector<char*> argv = pointers(command.argv);
  std::vector<char*> envp = pointers(command.env);
  pid_t pid = 0;
  // The result is checked only after the clean-up, which cannot disturb it as it is not in errno.
  // The parent must close its write ends, or the reads below would never see the end of the
  // output.
  const int spawned =
      ::posix_spawn(&pid, command.path.c_str(), &actions, &attributes, argv.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (spawned != 0) {
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    throw std::system_error(spawned, std::generic_category(), "posix_spawn " + command.path);
  }

  ProcessResult result;
  std::array<pollfd, 2> fds{pollfd{out_pipe[0], POLLIN, 0}, pollfd{err_pipe[0], POLLIN, 0}};
  std::array<std::string*, 2> sinks{&result.out, &result.err};
  int open_count = out_pipe[0] < 0 ? 1 : 2;
  const auto deadline = std::chrono::steady_clock::now() + command.kill_after;
  bool killed = false;
  // With no signal requested this starts true, so `signal_when`, empty by default, is not called.
  bool signalled = command.signal == 0;
  // Both streams are polled together: a child blocked on one full pipe would otherwise never
  // finish the other.
  while (open_count > 0) {
    int wait_ms = -1;
    if (command.kill_after.count() != 0 && !killed) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      // A negative timeout would make poll wait without limit, so a deadline already past becomes
      // 0.
      wait_ms = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
    }
    if (!signalled) {
      if (command.signal_when()) {
        ::kill(pid, command.signal);
        signalled = true;
      } else if (wait_ms < 0 || wait_ms > 10) {
        // Shortens the wait so that `signal_when` is asked again soon: 60000 ms left becomes 10,
        // while 3 stays 3.
        wait_ms = 10;
      }
    }
    const int ready = ::poll(fds.data(), fds.size(), wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "poll");
    }
    if (ready == 0) {
      // A timeout may be just the 10 ms step or a remainder rounded down to 0 ms, so the clock
      // decides. After the kill the loop goes on, collecting what was already written.
      if (command.kill_after.count() != 0 && std::chrono::steady_clock::now() >= deadline) {
        ::kill(pid, SIGKILL);
        killed = true;
      }
      continue;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // Any event leads to a read, as a hang-up can come without POLLIN.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }

  int status = 0;
  rusage usage{};
  // wait4 reaps the child and gives its own resource usage, not a total over every child of the
  // runner.
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "wait4");
  }
  // Exit status 3 gives 3; a child killed at the deadline by SIGKILL (9) gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.max_rss_kib = usage.ru_maxrss;
  return result;
}

}  // namespace harness_test
