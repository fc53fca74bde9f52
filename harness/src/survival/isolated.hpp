#pragma once
// A test in a process of its own (--isolate, HARNESS_ISOLATE, a test marked
// `isolate`): the program itself, started anew with the test's name in its
// environment, runs that test alone on a thread named after it and hands
// back its result. Everything the process writes, through any descriptor
// and from any thread, is the test's output; a crash or an _exit ends only
// that process, and a time limit kills it.

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "cli_parse/harness/test_entry.hpp"
#include "results/completed_test.hpp"

namespace cli_parse::harness {

struct IsolatedRun {
  std::string program_name;  // the process's argv[0]
  bool capture = true;       // false: the process writes to our own streams
  std::size_t capture_limit = 0;
  std::optional<std::chrono::milliseconds> timeout;
  std::string timeout_note;  // the failure at the time limit
};

// Runs `test` in a process of its own and waits for it (or its time limit).
CompletedTest execute_isolated(std::size_t id, const TestEntry& test, const IsolatedRun& how);

// In a process that execute_isolated started: runs its test from `registry`
// and ends the process. Returns at once in any other process.
void run_if_isolated(std::span<const TestEntry> registry);

}  // namespace cli_parse::harness
