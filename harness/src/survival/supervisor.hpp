#pragma once
// A run that survives its tests. The process that starts the run forks the
// process that runs the tests (before any thread of the run starts) and
// supervises it: the test process journals what starts and what finishes
// (survival/journal.hpp). When it ends before its report is written (a
// crash, exit or _exit in a test, a time limit), the supervisor fails the
// test that ended it, with the signal or status and what it had captured,
// and forks a test process again for the tests neither finished nor failed;
// the last one reports every result, so the report is the one a run in one
// process would give.

namespace cli_parse::harness {

// Returns in the test process (true), with its journal started; false when
// no process could be made, and the run goes on unsupervised. The supervisor
// never returns: it ends as the last test process ended.
bool supervise_run();

}  // namespace cli_parse::harness
