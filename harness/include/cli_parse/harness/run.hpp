#pragma once
// Entry points of a test program:
//
//   int main(int argc, char** argv) {
//     return cli_parse::harness::run_main(argc, argv, [] { cli_parse::harness::run(registry); });
//   }

#include <span>

#include "cli_parse/harness/test_entry.hpp"

namespace cli_parse::harness {

// Reads the process's command line (what run_main stored, else
// /proc/self/cmdline) and the environment, then prints help, lists the tests,
// or runs them. Returns after help, a listing, or a run without failures;
// otherwise flushes the standard streams and ends the process with status 101,
// or with status 77 when every test that ran skipped itself (HARNESS_SKIP),
// which discover_harness_tests has CTest show as skipped.
// What a test writes to std::cout, std::cerr and std::clog on its own thread
// is captured (at most HARNESS_CAPTURE_LIMIT bytes, 4 MiB unless set);
// printf, write(1, ...) and other threads' writes reach the real streams,
// unless the test runs isolated (--isolate, HARNESS_ISOLATE, `isolate`).
// The tests run in a forked process that this one supervises: a test that
// ends it (a signal, exit, quick_exit, _exit, a time limit) fails with the
// signal or status, the others run on in a new process, and the report
// holds every result (status 101).
void run(std::span<const TestEntry> registry);

// Stores the argument vector for run(), then calls `test_main` on the calling
// thread. Returns 0 when it returns; when a failure::AssertionFailure escapes
// it, writes the failure report to standard error and returns 101.
int run_main(int argc, char** argv, void (*test_main)());

}  // namespace cli_parse::harness
