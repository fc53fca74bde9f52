#pragma once
// Runs a program as a child process and collects what it printed.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace harness_test {

struct ProcessResult {
  int status = -1;  // exit status; 128 + signal number when killed by a signal
  std::string out;
  std::string err;
  long max_rss_kib = 0;  // the child's peak resident memory
};

struct Command {
  std::string path;                 // the executable
  std::vector<std::string> argv;    // argv[0] included
  std::vector<std::string> env;     // the whole environment, "NAME=value"
  bool stdout_to_dev_full = false;  // standard output refuses every write
  bool stdout_unread = false;       // standard output is a pipe nobody reads: EPIPE
  bool stdout_to_terminal = false;  // standard output is a pseudo-terminal (isatty)
  std::string stdout_to_file = {};  // when not empty: standard output goes to this file
  // When set, sends `signal` to the program as soon as `signal_when` (asked
  // every few milliseconds while it runs) is true.
  int signal = 0;
  std::function<bool()> signal_when = {};
  // When not zero, a program still running this long is killed (SIGKILL), so
  // that a harness that fails to end cannot hang the test that runs it.
  std::chrono::seconds kill_after{0};
};

// Runs the program to completion; reads both output pipes as it goes.
ProcessResult run_process(const Command& command);

}  // namespace harness_test
