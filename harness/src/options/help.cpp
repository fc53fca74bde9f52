// The text of --help, its rows taken from the tables of options and settings.
#include "options/help.hpp"

#include "options/command_line.hpp"
#include "options/environment.hpp"

namespace cli_parse::harness {

// Builds the whole --help text in one string, front to back: a usage line, the option rows, a long
// block of fixed prose, then the environment rows. The two sets of rows are made by option_help()
// and environment_help(), so this function only sets their order and supplies what stands between
// them. It takes nothing but the program path, neither the parsed options nor the environment, so
// the text can't reflect the settings of the current run. It keeps no state and prints nothing;
// the caller gets the finished string.
std::string usage_text(std::string_view program_path) {
  // The path goes in exactly as given, with no folder cut off: "build/unit_tests" gives "Usage:
  // build/unit_tests [OPTIONS] [FILTERS...]". An empty path isn't replaced by a default name and
  // just leaves two spaces after the colon. The view is turned into a std::string first because
  // that is what makes the + chain work with the literals on both sides. The two newlines end the
  // line and leave an empty one before the option rows.
  std::string text = "Usage: " + std::string(program_path) + " [OPTIONS] [FILTERS...]\n\n";
  // The rows go before the prose because the prose opens by explaining how the options just listed
  // take their arguments. A changed row needs no edit here, but the prose below names many options
  // by hand, such as --skip, --repeat and --isolate, and has to be kept in step with them.
  text += option_help();
  // The newline right after the opening parenthesis is part of the text, and so is each line break
  // and indent up to the end. Quotes and backslashes need no escape, but a closing parenthesis
  // directly followed by a double quote would end the literal early, and a // line inside would be
  // printed. The limits are typed out, not computed: 4 MiB repeats kDefaultCaptureLimit (4 << 20 =
  // 4194304 bytes), 1000000000 repeats kMaxRepeat and 100 repeats kMaxRetries. Changing one of
  // those constants leaves this text as it was, so both must be edited together.
  text += R"(
Options take their argument as the next word or joined with '=' (--skip=FILTER);
-Z also as -Zunstable-options. Unstable options, and the json and junit formats,
need -Z unstable-options.

Filters:
  Every argument that is not an option is a filter. Without filters every test
  is selected; with filters, the tests at least one of them matches. A filter
  matches the names that contain it; one holding * or ? is a pattern over the
  whole name instead, * standing for any text and ? for any one byte
  ('Math.*', '*_send?'). Then the tests a --skip filter matches, read the same
  way, are left out. With --exact a filter or skip filter must equal the whole
  name instead, * and ? included. Every word after "--" is a filter, even one
  that starts with '-'. With --fail-if-no-tests (or HARNESS_FAIL_IF_NO_TESTS)
  a run or listing whose filters select no test fails with status 101, so
  that a mistyped filter in CI does not pass unnoticed.

Parallelism:
  Each test runs on a thread of its own, named after the test. The number of
  tests run at the same time is --test-threads, else HARNESS_TEST_THREADS, else
  the number of hardware threads available, else 1.

Ordering:
  Tests start in the order of the program's registry. With one thread
  (--test-threads 1) each "test <name> ... " line is written before its test
  starts, so results come in registry order; with more threads they come as
  tests finish. --shuffle starts the tests in a random order instead and prints
  the seed, so that --shuffle-seed SEED repeats that order.

Output capture:
  What a test writes to std::cout, std::cerr and std::clog on its own thread
  is captured and shown only if the test fails (with --show-output, for
  passed tests too). Nothing else is: printf, puts, fprintf(stderr, ...),
  write(1, ...) or write(2, ...), and the C++ streams on threads the test
  starts, go straight to the real standard output or error.
  --no-capture lets tests print directly, interleaved with the report.
  Capture keeps at most 4 MiB of each test's output (HARNESS_CAPTURE_LIMIT
  sets another number of bytes): past it the first and the last half stay,
  and a line "[... N bytes of output left out ...]" between them says how
  much went, in every report that shows the output.
  --isolate (or HARNESS_ISOLATE, or a test's own `isolate` mark) runs each
  test in a process of its own, whose standard output and error are a pipe:
  everything it writes, through any descriptor and from any thread, is
  captured. It costs a process start per test; such tests still run in
  parallel with each other and with the rest.

Crashes and hangs:
  The tests run in a process that the one started watches. A test that
  ends it, by a signal (SIGSEGV, SIGABRT, a stack overflow, ...) or by
  exit, quick_exit or _exit, is reported FAILED with the signal or the
  status, as in "crashed with signal SIGABRT" or "ended the process with
  status 3", and the output it had captured, none after _exit; the run
  goes on in a new process with the tests that had not finished, and the
  summary and the report files hold every result. With --timeout SECONDS
  (or HARNESS_TIMEOUT; decimals allowed, as in 0.2) a test still running
  after SECONDS is reported FAILED, and its process ends with it the same
  way. Without a limit, a test running for over 60
  seconds beside others gets a line saying so. TEST_PREMATURE_EXIT_FILE
  stays behind when a test ended a process.

Repeating:
  --repeat N runs the selection N times (N up to 1000000000), one round after
  another, to chase a failure that depends on timing. Shuffled runs take a new
  order each round (seed, seed+1, ...), and the report files record the first;
  with --fail-fast no round starts after a failure. The summary says how many
  rounds ran. Only the report files, and --show-output, keep every round's
  results; otherwise a long run uses no more memory than a short one.

Retries:
  --retries N (or HARNESS_RETRIES) runs a failing test up to N more times
  (N up to 100), on a fresh thread each time. A test that passes on a retry
  is reported flaky: "ok, flaky" and the try it passed on, f in terse, a
  flaky field in JSON, Maven Surefire's flakyFailure in JUnit. Its failed
  tries are shown in a section of their own, and it counts as passed: a run
  whose only failures passed on a retry ends with status 0. A test that
  fails every try fails, with the failure and output of each try.

Progress:
  When standard output is a terminal (not a pipe or a file), the pretty and
  terse reports show a progress line while tests run: the tests of the round
  done and their number, the seconds since the start and the names of the
  tests running, cut to the terminal's width. It is erased before the report
  writes anything else and at the end, so that the report stays as a pipe
  gets it. Not with --no-capture or the json and junit formats.

Formats:
  pretty  one line per test, the failures with their output, and a summary
  terse   one character per test, then the failures and the summary
  json    one JSON object per line, for tools (unstable)
  junit   a JUnit XML document, for CI servers (unstable)

Colour:
  auto colours the report when output is captured and standard output is a
  terminal that has colours: not with an empty or unset TERM, TERM=dumb, or a
  terminal description without colours. A non-empty NO_COLOR turns colour
  off; a non-empty CLICOLOR_FORCE or FORCE_COLOR (other than 0) turns it on
  even without a terminal, for CI logs that show it (NO_COLOR wins over
  them). always and never force colour on or off whatever the environment.
  Colours come from the terminal description for TERM when one is found,
  ANSI escapes otherwise.

Report files:
  --junit-path PATH and --json-path PATH also write the JUnit XML document or
  the JSON event stream to PATH while the console shows the usual report.
  Each file is written whole at the end of the run (also when tests failed):
  a regular file through a temporary file beside it, renamed into place
  (missing folders are created; a symbolic link stays a link), anything else
  (a FIFO, which is opened before the tests and waits for its reader, a
  terminal, /dev/stdout) written through in place, never replaced. A path
  that cannot be written, two outputs (report files, --logfile) on one file,
  or an output (a status file too) that is the running program itself, is an
  error before any test runs.

Sharding:
  With TEST_TOTAL_SHARDS and TEST_SHARD_INDEX (Bazel), else GTEST_TOTAL_SHARDS
  and GTEST_SHARD_INDEX, the run takes every N-th test of the selection,
  counted in registry order after the filters, starting at the index, so that
  the shards of a run together run each selected test once. The file named by
  TEST_SHARD_STATUS_FILE or GTEST_SHARD_STATUS_FILE is created (touched)
  before the tests run. TESTBRIDGE_TEST_ONLY is one more filter.

Exit status:
  0    no selected test failed (also after --list and --help)
  101  a test failed, or the command line or environment was wrong

)";
  // The prose ends with an empty line, so the environment section starts apart from the exit
  // statuses without adding a separator here. Its rows follow the settings table: a kHidden
  // setting is left out, and a kSameRow one appears in the row above it. Setting names written in
  // the prose, such as HARNESS_TIMEOUT, don't come from that table, so renaming a setting means
  // changing them too.
  return text + environment_help();
}

}  // namespace cli_parse::harness
