// The GoogleTest front end's run: the tests the macros declared, GoogleTest's
// flags and selection, its listing and XML report, and each test as a
// harness test.
#include "gtest/gtest.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <iomanip>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>

#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/harness/cases.hpp"
#include "cli_parse/harness/check.hpp"
#include "cli_parse/harness/run.hpp"
#include "cli_parse/harness/test_entry.hpp"
#include "flags.hpp"
#include "reports/xml_text.hpp"

namespace testing {
namespace internal {

// run_test reaches a test's three steps through these functions, each from inside a guarded call.
struct TestAccess {
  static void set_up(Test& test) { test.SetUp(); }
  static void body(Test& test) { test.TestBody(); }
  static void tear_down(Test& test) { test.TearDown(); }
};

namespace {

// What one test came to, for the XML report.
struct Outcome {
  // Stays false for a test whose run_test never finished or never started, since run_test copies
  // its outcome over only at the end. The report then says "notrun".
  bool ran = false;
  bool skipped = false;
  std::vector<std::string> failures;  // "file:line\n<message>" each
  std::string skip_message;
  // Counts from before the environments and the suite are entered to after the fixture is
  // destroyed, so set-up done there falls to the test that triggers it.
  double seconds = 0;
  std::string timestamp;
};

// The test running on this thread.
struct Running {
  // Set by report and read by run_test after SetUp, where it keeps the test body from running.
  // HasFatalFailure reads it too.
  bool fatal = false;
  bool nonfatal = false;
  bool skipped = false;
  std::string skip_reason;  // the harness's report shows the message alone
  const TestDeclaration* declaration = nullptr;
  Outcome outcome;
};
// Points at a local of run_test. A thread that a test starts has its own copy, which is null: a
// failure reported there reaches the harness but not the test's outcome.
thread_local Running* t_running = nullptr;
thread_local const void* t_param = nullptr;
// The open ScopedTrace messages of this thread, outermost first.
thread_local std::vector<std::string> t_traces;

// Filled by the add_* functions and InitGoogleTest, and read by run_all_tests.
struct State {
  // A deque, because push_back leaves its elements where they are: Selected and Running keep plain
  // pointers to these declarations.
  std::deque<TestDeclaration> declarations;
  // Each one runs once, at the first run_all_tests after it was added.
  std::vector<std::function<void()>> expansions;
  std::vector<std::unique_ptr<Environment>> environments;
  std::vector<std::string> arguments;  // what InitGoogleTest left, the program first
  bool initialised = false;
  // Where TYPED_TEST_P tests stand: suite, name -> file, line.
  std::map<std::pair<std::string, std::string>, std::pair<const char*, int>> positions;
};
// The function-local static is built at the first call, so registrations made while other statics
// initialise find it ready, whatever their order.
State& state() {
  static State* s = new State;  // never destroyed: tests left running may still read it
  return *s;
}

// The run's selection, as the harness runs it.
struct Selected {
  // Points into State's declarations, which outlive the selection.
  const TestDeclaration* declaration;
  std::string full_name;
  cli_parse::harness::detail::SuiteState* suite = nullptr;
  Outcome outcome;
};
// The harness gets the address of each element as its entry's row, so elements must not move while
// the list grows; a deque keeps them in place under emplace_back.
std::deque<Selected> g_selected;
std::vector<cli_parse::harness::TestEntry> g_entries;
// Guards the outcomes in g_selected: run_test stores them from the threads of the tests, and
// write_xml may read them at process exit while a test is still running.
std::mutex g_outcomes_mutex;
// Stays null until a run finds environments registered, and is then kept for later runs.
cli_parse::harness::detail::SuiteState* g_environment_suite = nullptr;

// A negative line means there is no position: ("a.cc", 12) gives "a.cc:12", but ("unknown file",
// -1) gives "unknown file" alone.
std::string location_text(const char* file, int line) {
  if (line < 0) return file;
  return std::string(file) + ":" + std::to_string(line);
}

std::string timestamp_now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The part of the second that strftime cannot print: 1700000000123 ms since the epoch leaves
  // 123, written as ".123".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  // localtime_r fills the caller's own tm, where localtime would share one buffer between tests on
  // several threads.
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  char with_millis[40];
  std::snprintf(with_millis, sizeof with_millis, "%s.%03d", text, static_cast<int>(millis));
  return with_millis;
}

void set_up_environments() {
  for (const auto& environment : state().environments) environment->SetUp();
}
void tear_down_environments() {
  auto& environments = state().environments;
  // Torn down in the reverse of the order they were added, so that a later environment can rely on
  // an earlier one until its own end.
  for (auto it = environments.rbegin(); it != environments.rend(); ++it) (*it)->TearDown();
}

// "C++ exception with description "..." thrown in <where>." for what is
// being handled.
std::string exception_text(const char* where) {
  try {
    // Rethrows the exception being handled to learn its type. It must be called from within a
    // handler; with no current exception this would end the process.
    throw;
  } catch (const std::exception& error) {
    return std::string("C++ exception with description \"") + error.what() + "\" thrown in " +
           where + ".";
  } catch (...) {
    return std::string("Unknown C++ exception thrown in ") + where + ".";
  }
}

// Runs `step`, reporting what it throws as GoogleTest does; false when it threw.
template <class Step>
bool guarded(const char* where, Step step) {
  try {
    step();
    return true;
  } catch (const cli_parse::failure::AssertionFailure&) {
    // Has to stand before the catch-all, which would otherwise report the harness's own exception
    // as one the test threw.
    throw;  // the harness's own
  } catch (...) {
    // Recorded as nonfatal, so running.fatal stays unset: it is the false returned here that makes
    // run_test leave out the steps that depend on this one. Line -1 makes report place the failure
    // at the test's declaration.
    report(Severity::NonFatal, "unknown file", -1, exception_text(where), "");
    return false;
  }
}

// The harness calls this for each entry, with the entry's row. Failures go to the harness through
// report as they happen; the outcome is gathered on the side for the XML report.
cli_parse::harness::TestResult run_test(const void* row) {
  // The row is an element of g_selected, which is not const itself, so casting the const away to
  // store the outcome is allowed.
  Selected& selected = *static_cast<Selected*>(const_cast<void*>(row));
  const TestDeclaration& declaration = *selected.declaration;
  Running running;
  running.declaration = &declaration;
  running.outcome.ran = true;
  running.outcome.timestamp = timestamp_now();
  const auto started = std::chrono::steady_clock::now();
  t_running = &running;
  t_param = declaration.param.get();
  t_traces.clear();
  // The environments are entered before the test's own suite, so that they are the outer of the
  // two layers.
  if (g_environment_suite != nullptr) {
    cli_parse::harness::detail::enter_suite(*g_environment_suite, &set_up_environments,
                                            &tear_down_environments);
  }
  if (selected.suite != nullptr) {
    cli_parse::harness::detail::enter_suite(*selected.suite, declaration.set_up_suite,
                                            declaration.tear_down_suite);
  }
  std::unique_ptr<Test> test;
  // When the constructor throws, `test` stays null, and SetUp, the body and TearDown are all
  // passed over.
  if (guarded("the test fixture's constructor", [&] { test.reset(declaration.factory()); })) {
    // The body runs only if SetUp neither threw, nor recorded a fatal failure, nor skipped. A
    // nonfatal failure does not hold it back.
    if (guarded("SetUp()", [&] { TestAccess::set_up(*test); }) && !running.fatal &&
        !running.skipped) {
      guarded("the test body", [&] { TestAccess::body(*test); });
    }
    // Outside the condition above, so TearDown also runs after a SetUp that threw, failed or
    // skipped, to release what it had already acquired.
    guarded("TearDown()", [&] { TestAccess::tear_down(*test); });
    // Destroyed here and not at the end of the scope, while t_running is still set and before the
    // outcome is copied, so that failures reported by the destructor count for this test.
    guarded("the test fixture's destructor", [&] { test.reset(); });
  }
  running.outcome.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  t_running = nullptr;
  t_param = nullptr;
  {
    // The lock covers the copy alone; while the test runs, its outcome is private to this call.
    const std::lock_guard<std::mutex> lock(g_outcomes_mutex);
    selected.outcome = running.outcome;
  }
  // A test that both skipped and failed is not handed on as skipped, which would hide the failure.
  // The outcome is already stored by now, so the report has it however skip leaves this function.
  if (running.skipped && !running.nonfatal && !running.fatal) {
    cli_parse::harness::skip(running.skip_reason);
  }
  return {};
}

// The marker counts at the start of a name or right after a slash, as in the "All/DISABLED_Parse"
// of a parameterized suite. "NotDISABLED_Parse" matches neither pattern.
bool is_disabled(const TestDeclaration& declaration) {
  return matches_filter(declaration.suite, "DISABLED_*:*/DISABLED_*") ||
         matches_filter(declaration.name, "DISABLED_*:*/DISABLED_*");
}

// The tests in GoogleTest's order: suites in the order their first test was
// declared, each suite's tests in declaration order.
std::vector<const TestDeclaration*> tests_in_order() {
  std::vector<const TestDeclaration*> out;
  std::map<std::string, std::size_t> suite_rank;
  for (const TestDeclaration& declaration : state().declarations) {
    // The size is taken before the insertion, and emplace leaves a suite already present alone, so
    // each suite keeps the rank of its first test. Declared as A.x, B.y, A.z, the ranks are A 0
    // and B 1, and the order becomes A.x, A.z, B.y.
    suite_rank.emplace(declaration.suite, suite_rank.size());
    out.push_back(&declaration);
  }
  // Must be the stable sort: tests of one suite compare equal, and only stability keeps them in
  // declaration order.
  std::stable_sort(out.begin(), out.end(), [&](const TestDeclaration* a, const TestDeclaration* b) {
    return suite_rank[a->suite] < suite_rank[b->suite];
  });
  return out;
}

void print_listing(const std::vector<const TestDeclaration*>& tests, const Flags& flags) {
  std::string out;
  const std::string* suite = nullptr;
  for (const TestDeclaration* declaration : tests) {
    if (!matches_filter(declaration->suite + "." + declaration->name, flags.filter)) continue;
    // A heading is due when the suite changes, which relies on tests_in_order having put each
    // suite's tests together. Coming after the filter, it leaves out suites with no matching test.
    if (suite == nullptr || *suite != declaration->suite) {
      suite = &declaration->suite;
      out += declaration->suite + ".";
      if (!declaration->type_param.empty()) out += "  # TypeParam = " + declaration->type_param;
      out += "\n";
    }
    out += "  " + declaration->name;
    if (!declaration->value_param.empty()) out += "  # GetParam() = " + declaration->value_param;
    out += "\n";
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

// Three decimals with the trailing zeros cut: 1.500 becomes "1.5" and 2.000 becomes "2". The
// decimal point stops the loop, so 10.000 gives "10" and not "1".
std::string seconds_text(double seconds) {
  std::ostringstream os;
  os << std::setprecision(3) << std::fixed << seconds;
  std::string text = os.str();
  while (text.size() > 1 && text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// Starts with a space, so that calls can be appended one after another inside a tag. The value is
// escaped here; callers pass it raw.
std::string attribute(std::string_view name, std::string_view value) {
  std::string out = " " + std::string(name) + "=\"";
  cli_parse::harness::write_xml_escaped(out, value, true);
  return out + "\"";
}

std::optional<std::string> g_xml_path;
// Makes the two callers of write_xml, the exit handler and run_all_tests, produce one report per
// run: the first to exchange it writes, the other returns.
std::atomic<bool> g_xml_written{false};
std::string g_run_timestamp;

// The XML report in GoogleTest's schema, of the tests selected.
void write_xml() {
  if (!g_xml_path || g_xml_written.exchange(true)) return;
  const std::lock_guard<std::mutex> lock(g_outcomes_mutex);
  // The finished testcase elements wait in `cases`, because the suite's opening tag needs totals
  // that are known only after its last test.
  struct SuiteTotals {
    std::size_t tests = 0, failures = 0, disabled = 0, skipped = 0;
    double seconds = 0;
    std::string timestamp;
    std::string cases;
  };
  // The map below iterates by name; this list keeps the suites in the order they were selected.
  std::vector<std::string> order;
  std::map<std::string, SuiteTotals> suites;
  SuiteTotals all;
  for (const Selected& selected : g_selected) {
    const TestDeclaration& declaration = *selected.declaration;
    const Outcome& outcome = selected.outcome;
    auto [it, added] = suites.try_emplace(declaration.suite);
    if (added) order.push_back(declaration.suite);
    SuiteTotals& suite = it->second;
    // Takes the timestamp of the first test in the list that has one, passing over tests that did
    // not run.
    if (suite.timestamp.empty()) suite.timestamp = outcome.timestamp;
    ++suite.tests;
    // A DISABLED_ test that was run on request counts as an ordinary one.
    const bool disabled = is_disabled(declaration) && !outcome.ran;
    suite.disabled += disabled ? 1 : 0;
    // Counts failed tests, not failures: a test with three failures adds 1 here and gets three
    // failure elements below.
    suite.failures += outcome.failures.empty() ? 0 : 1;
    // A test that failed as well as skipped counts as failed alone.
    suite.skipped += outcome.skipped && outcome.failures.empty() ? 1 : 0;
    suite.seconds += outcome.seconds;
    std::string& out = suite.cases;
    out += "    <testcase" + attribute("name", declaration.name);
    if (!declaration.value_param.empty()) out += attribute("value_param", declaration.value_param);
    if (!declaration.type_param.empty()) out += attribute("type_param", declaration.type_param);
    out +=
        attribute("file", declaration.file) + attribute("line", std::to_string(declaration.line));
    out += attribute("status", outcome.ran ? "run" : "notrun");
    out += attribute("result", !outcome.ran      ? "suppressed"
                               : outcome.skipped ? "skipped"
                                                 : "completed");
    out += attribute("time", seconds_text(outcome.seconds));
    // A test that did not run has no time of its own and gets the start of the run.
    out += attribute("timestamp", outcome.timestamp.empty() ? g_run_timestamp : outcome.timestamp);
    out += attribute("classname", declaration.suite);
    if (outcome.failures.empty() && !outcome.skipped) {
      out += " />\n";
      continue;
    }
    out += ">\n";
    for (const std::string& failure : outcome.failures) {
      out += "      <failure" + attribute("message", failure) + attribute("type", "") + ">";
      cli_parse::harness::write_xml_escaped(out, failure, false);
      out += "</failure>\n";
    }
    if (outcome.skipped && outcome.failures.empty()) {
      out += "      <skipped" + attribute("message", outcome.skip_message) + ">";
      cli_parse::harness::write_xml_escaped(out, outcome.skip_message, false);
      out += "</skipped>\n";
    }
    out += "    </testcase>\n";
  }
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  for (const auto& [name, suite] : suites) {
    all.tests += suite.tests;
    all.failures += suite.failures;
    all.disabled += suite.disabled;
    all.seconds += suite.seconds;
  }
  text += "<testsuites" + attribute("tests", std::to_string(all.tests)) +
          attribute("failures", std::to_string(all.failures)) +
          attribute("disabled", std::to_string(all.disabled)) + attribute("errors", "0") +
          attribute("time", seconds_text(all.seconds)) + attribute("timestamp", g_run_timestamp) +
          attribute("name", "AllTests") + ">\n";
  for (const std::string& name : order) {
    const SuiteTotals& suite = suites[name];
    text +=
        "  <testsuite" + attribute("name", name) + attribute("tests", std::to_string(suite.tests)) +
        attribute("failures", std::to_string(suite.failures)) +
        attribute("disabled", std::to_string(suite.disabled)) +
        attribute("skipped", std::to_string(suite.skipped)) + attribute("errors", "0") +
        attribute("time", seconds_text(suite.seconds)) +
        attribute("timestamp", suite.timestamp.empty() ? g_run_timestamp : suite.timestamp) + ">\n";
    text += suite.cases;
    text += "  </testsuite>\n";
  }
  text += "</testsuites>\n";
  // Written beside and renamed over, so that a reader never sees half a report.
  const std::string temporary = *g_xml_path + ".partial";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  bool ok = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // result matters, since buffered data may only reach the disk, and fail, at this point.
  if (file != nullptr) ok = std::fclose(file) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), g_xml_path->c_str()) == 0;
  // A report that cannot be written costs a line on standard error but does not change the run's
  // exit status.
  if (!ok) {
    std::remove(temporary.c_str());
    std::cerr << "error: cannot write the XML report '" << *g_xml_path << "'\n";
  }
}

// The callback that run_main receives.
void run_selected() {
  cli_parse::harness::run(g_entries);
}

}  // namespace

const void* current_param() {
  return t_param;
}

// The order of these calls is the declaration order that tests_in_order works from.
bool add_test(TestDeclaration declaration) {
  state().declarations.push_back(std::move(declaration));
  return true;
}

bool add_expansion(std::function<void()> expand) {
  state().expansions.push_back(std::move(expand));
  return true;
}

// Keeps the `file` pointer itself, so the text must outlive the run. A repeated suite and name
// replaces the earlier position.
bool add_typed_position(const char* suite, const char* name, const char* file, int line) {
  state().positions[{suite, name}] = {file, line};
  return true;
}

std::pair<const char*, int> typed_position(const char* suite, const std::string& name) {
  const auto found = state().positions.find({suite, name});
  if (found == state().positions.end()) return {"", 0};
  return found->second;
}

// The terminating null is handled like a comma, so the last name is stored before the loop ends.
// Blank pieces are dropped: " A, B ,," gives "A" and "B".
std::vector<std::string> split_names(const char* names) {
  std::vector<std::string> out;
  std::string current;
  for (const char* c = names;; ++c) {
    if (*c == ',' || *c == '\0') {
      const auto first = current.find_first_not_of(" \t\n");
      const auto last = current.find_last_not_of(" \t\n");
      if (first != std::string::npos) out.push_back(current.substr(first, last - first + 1));
      current.clear();
      if (*c == '\0') break;
    } else {
      current += *c;
    }
  }
  return out;
}

// Takes every result of an assertion. It records and returns, and does not itself stop the test,
// even for a fatal failure.
void report(Severity severity, const char* file, int line, const std::string& message,
            const std::string& user_message) {
  if (severity == Severity::Success) return;
  Running* running = t_running;
  // A skip outside a running test is ignored. When a test skips more than once, the last message
  // stays.
  if (severity == Severity::Skip) {
    if (running != nullptr) {
      running->skipped = true;
      running->outcome.skipped = true;
      running->outcome.skip_message = location_text(file, line) + "\n" + user_message;
      running->skip_reason = user_message;
    }
    return;
  }
  std::string text = message;
  if (!user_message.empty()) text += (text.empty() ? "" : "\n") + user_message;
  if (!t_traces.empty()) {
    text += "\nGoogle Test trace:";
    // Innermost trace first.
    for (auto it = t_traces.rbegin(); it != t_traces.rend(); ++it) text += "\n" + *it;
  }
  if (running != nullptr) {
    (severity == Severity::Fatal ? running->fatal : running->nonfatal) = true;
    running->outcome.failures.push_back(location_text(file, line) + "\n" + text);
  }
  const std::string shown = location_text(file, line) + ": Failure\n" + text;
  // A failure of no position of its own (what a test threw) stands at the
  // test's name in the harness's report.
  cli_parse::failure::Location where{file, static_cast<std::uint32_t>(std::max(line, 0)), 1};
  if (line < 0 && running != nullptr) {
    where = {running->declaration->file,
             static_cast<std::uint32_t>(std::max(running->declaration->line, 0)), 1};
  }
  // Fatal failures are passed on as nonfatal too; the difference is kept in running->fatal, on
  // this side.
  cli_parse::harness::detail::report_failure(shown, where,
                                             cli_parse::harness::detail::Severity::NonFatal);
}

ScopedTrace::ScopedTrace(const char* file, int line, const std::string& message) {
  t_traces.push_back(location_text(file, line) + ": " + message);
}
ScopedTrace::~ScopedTrace() {
  // run_test clears the list when a test starts, so a trace that was opened before that can find
  // nothing left to pop.
  if (!t_traces.empty()) t_traces.pop_back();
}

std::string type_name(const std::type_info& type) {
  return cli_parse::harness::detail::type_name(type);
}

// Returns 1 for flags that cannot be read, 0 after a listing, and otherwise the harness's status.
int run_all_tests() {
  State& s = state();
  // Value-parameterized suites are joined once; a second RUN_ALL_TESTS reuses them.
  for (auto& expand : s.expansions) expand();
  // Expanding again would add the same tests a second time.
  s.expansions.clear();
  if (!s.initialised) {
    // GoogleTest reads its flags only through InitGoogleTest; without it,
    // the environment settings still apply.
    s.arguments = {"test"};
  }
  std::vector<std::string> rest;
  const std::optional<Flags> parsed = parse_flags(s.arguments, rest);
  if (!parsed) return 1;
  const Flags& flags = *parsed;
  const std::vector<const TestDeclaration*> tests = tests_in_order();
  if (flags.list_tests) {
    print_listing(tests, flags);
    return 0;
  }
  // Both lists go together, since the rows of the old entries point into the old selection.
  g_selected.clear();
  g_entries.clear();
  // Never destroyed, as the harness's suite states are: a test left running
  // at its time limit may still use one while the process exits.
  static auto* suites = new std::map<std::string, cli_parse::harness::detail::SuiteState*>;
  for (const TestDeclaration* declaration : tests) {
    std::string full_name = declaration->suite + "." + declaration->name;
    if (!matches_filter(full_name, flags.filter)) continue;
    Selected& selected =
        g_selected.emplace_back(Selected{declaration, std::move(full_name), nullptr, {}});
    // Only suites with a set-up or tear-down function get a state. All tests of a suite share one,
    // in a second run as well, because the map is kept between calls.
    if (declaration->set_up_suite != nullptr || declaration->tear_down_suite != nullptr) {
      auto [it, added] = suites->try_emplace(declaration->suite, nullptr);
      if (added) it->second = &cli_parse::harness::detail::new_suite_state();
      selected.suite = it->second;
    }
  }
  if (!s.environments.empty() && g_environment_suite == nullptr) {
    g_environment_suite = &cli_parse::harness::detail::new_suite_state();
  }
  // A suite's tests run one after another, in the order written, as its
  // fixture's statics and SetUpTestSuite expect; suites run side by side.
  for (Selected& selected : g_selected) {
    cli_parse::harness::TestEntry entry;
    entry.name = selected.full_name;
    entry.source_file = selected.declaration->file;
    // A negative line becomes 0; cast directly, -1 would turn into 4294967295.
    entry.start_line = static_cast<std::uint32_t>(std::max(selected.declaration->line, 0));
    entry.start_col = 1;
    entry.end_line = entry.start_line;
    entry.end_col = 1;
    entry.kind = cli_parse::harness::TestKind::Unit;
    entry.row_function = &run_test;
    entry.row = &selected;
    if (!flags.parallel_tests) entry.serial_group = selected.declaration->suite;
    // GoogleTest runs every test on one thread: a thread the run's tests
    // share is what its users' thread-local state expects.
    entry.shared_thread = true;
    // An ignored test stays in both lists instead of being dropped, so that the harness and the
    // XML report can still show it.
    if (is_disabled(*selected.declaration) && !flags.also_run_disabled_tests) {
      entry = cli_parse::harness::ignored(entry, "DISABLED_");
    }
    g_entries.push_back(entry);
  }
  g_run_timestamp = timestamp_now();
  g_xml_path = flags.xml_path;
  // Reset so that a second run writes its own report. Each run registers the exit handler again,
  // and the surplus calls return at once.
  g_xml_written = false;
  if (g_xml_path) std::atexit(&write_xml);  // a run with failures ends the process
  // GoogleTest's --gtest_shuffle and --gtest_fail_fast are stable flags; the
  // harness's options that they become are unstable ones, which it takes
  // only when told.
  if (flags.shuffle || flags.fail_fast) ::setenv("HARNESS_UNSTABLE", "1", 1);
  // These strings must live until run_main returns, since argv points into their buffers.
  std::vector<std::string> harness_arguments = harness_command_line(flags, rest);
  std::vector<char*> argv;
  for (std::string& argument : harness_arguments) argv.push_back(argument.data());
  // Ends the array as main's argv ends; the count passed below leaves it out.
  argv.push_back(nullptr);
  const int status = cli_parse::harness::run_main(static_cast<int>(harness_arguments.size()),
                                                  argv.data(), &run_selected);
  write_xml();
  return status;
}

}  // namespace internal

Test::~Test() = default;

// False on a thread that has no test of its own, such as one started by a test.
bool Test::HasFatalFailure() {
  return internal::t_running != nullptr && internal::t_running->fatal;
}
bool Test::HasNonfatalFailure() {
  return internal::t_running != nullptr && internal::t_running->nonfatal;
}
bool Test::HasFailure() {
  return HasFatalFailure() || HasNonfatalFailure();
}
bool Test::IsSkipped() {
  return internal::t_running != nullptr && internal::t_running->skipped;
}
void Test::RecordProperty(const std::string&, const std::string&) {}
void Test::RecordProperty(const std::string&, long long) {}

// Takes ownership of the environment. A null pointer is not registered and is handed back as it
// came.
Environment* AddGlobalTestEnvironment(Environment* environment) {
  if (environment != nullptr) internal::state().environments.emplace_back(environment);
  return environment;
}

// The full list is kept in State for run_all_tests, so a malformed flag is reported there and not
// here. With "prog --gtest_filter=A.* x", argv shrinks to "prog x" and argc to 2, while State
// holds all three.
void InitGoogleTest(int* argc, char** argv) {
  internal::State& s = internal::state();
  s.initialised = true;
  s.arguments.clear();
  if (argc == nullptr || argv == nullptr || *argc <= 0) {
    s.arguments = {"test"};
    return;
  }
  // GoogleTest's flags are read here and removed from argv; the rest is
  // left for main, and for the harness.
  int kept = 1;
  s.arguments.emplace_back(argv[0]);
  for (int i = 1; i < *argc; ++i) {
    s.arguments.emplace_back(argv[i]);
    // `kept` never exceeds i, so compacting in place cannot overwrite an argument still to be
    // read.
    if (!internal::is_gtest_flag(argv[i])) argv[kept++] = argv[i];
  }
  *argc = kept;
  // When no flag was removed this writes to argv[argc], so the array needs that extra slot, as
  // main's argv has.
  argv[kept] = nullptr;
}

void InitGoogleTest() {
  internal::State& s = internal::state();
  s.initialised = true;
  s.arguments = {"test"};
}

}  // namespace testing
