// Report formats fed directly with results: exact texts.

#include "reports/formatter.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "json_check.hpp"

namespace {

using cli_parse::harness::CompletedTest;
using cli_parse::harness::Outcome;
using cli_parse::harness::TestEntry;
using namespace std::chrono_literals;

// Feeds hand-made test results straight to the report formatters and compares the text they write,
// without running a test. Small builders make entries and finished results, and summary_of folds
// those results into the totals that run_finished needs. A formatter comes from make_formatter and
// writes through a ReportStream into a string stream, which is read back once the calls are over.
// The tests call the formatter in the order of a run: run_started, test_started, test_slow,
// test_finished, run_finished, leaving out steps a case does not need. Names, positions and
// durations are fixed because they turn up literally in the expected texts.
cli_parse::harness::TestResult passes() {
  return {};
}

constexpr TestEntry entry(std::string_view name) {
  return TestEntry{.name = name,
                   .ignore = false,
                   .ignore_message = std::nullopt,
                   .source_file = "tests/x.cpp",
                   .start_line = 3,
                   .start_col = 4,
                   .end_line = 3,
                   .end_col = 4 + static_cast<std::uint32_t>(name.size()),
                   .kind = cli_parse::harness::TestKind::Integration,
                   .function = passes};
}

// Builds a result with a fixed duration, so that times in the reports are predictable. The two
// texts are taken by value and moved in, and both default to empty for results that have nothing
// to show.
CompletedTest completed(std::size_t id, const TestEntry& test, Outcome outcome,
                        std::string output = "", std::string failure = "") {
  CompletedTest result;
  result.id = id;
  result.test = test;
  result.outcome = outcome;
  result.output = std::move(output);
  result.failure_report = std::move(failure);
  // 1600 microseconds are 0.0016 s, which the json and junit texts show as 0.002. The value tells
  // rounding from truncation, since cutting off after three decimals would give 0.001.
  result.duration = 1600us;
  return result;
}

// A failure at tests/y.cpp:7:9 with its report and message as the runner
// gives them.
CompletedTest failed_at_check(std::size_t id, const TestEntry& test, std::string output,
                              const std::string& message) {
  // The report is a "thread..." line followed by the message. Tests can therefore tell from the
  // text whether a formatter used the whole report or just the message.
  CompletedTest result =
      completed(id, test, Outcome::Failed, std::move(output), "thread...\n" + message);
  result.failure_message = message;
  result.failure_file = "tests/y.cpp";
  result.failure_line = 7;
  result.failure_column = 9;
  // Repeats the single failure as a list entry. It reads failure_report back from the result, so
  // it has to come after completed() has filled that in. The closing false matches result.errored
  // being left alone here; errored() passes true.
  result.failures = {{result.failure_report, message, "tests/y.cpp", 7, 9, false}};
  return result;
}

// A test that threw something other than a failed check: reported at its name.
CompletedTest errored(std::size_t id, const TestEntry& test, const std::string& message) {
  // The outcome is Failed just as for a failed check; what sets this result apart is the errored
  // flag below. summary_of therefore counts it under failed, and a report that separates errors
  // has to look at the flag.
  CompletedTest result = completed(id, test, Outcome::Failed, "", "thread...\n" + message);
  result.failure_message = message;
  result.failure_file = test.source_file;
  result.failure_line = test.start_line;
  result.failure_column = test.start_col;
  result.errored = true;
  result.failures = {
      {result.failure_report, message, test.source_file, test.start_line, test.start_col, true}};
  return result;
}

// Gives a test one string stream and one report stream over it. GoogleTest builds a new fixture
// object for each test, so the text starts empty every time.
class Formats : public ::testing::Test {
 protected:
  // Ties the new formatter to report_, so what it writes ends up in text(). The formatter is a
  // local of the test body and is gone before the fixture's streams are destroyed.
  std::unique_ptr<cli_parse::harness::Formatter> make(
      cli_parse::harness::Format format, cli_parse::harness::FormatterConfig config = {}) {
    return cli_parse::harness::make_formatter(format, std::move(config), report_);
  }
  std::string text() const { return out_.str(); }

  // Has to be declared before report_: members are initialized in declaration order, and report_
  // is constructed from this stream.
  std::ostringstream out_;
  cli_parse::harness::ReportStream report_{out_};
};

const TestEntry kPass = entry("passes");
const TestEntry kFail = entry("fails");
// Returns a fresh entry on each call, which lets the junit test change the name and message of its
// copy without touching what other results use.
TestEntry ignored_entry() {
  TestEntry test = entry("skipped");
  test.ignore = true;
  test.ignore_message = "later";
  return test;
}

// Derives the totals from the same results the formatter was given, so counts and lists cannot
// drift apart. Passed and failed results are kept in the order given, while ignored ones are just
// counted.
cli_parse::harness::RunSummary summary_of(const std::vector<CompletedTest>& results) {
  cli_parse::harness::RunSummary summary;
  for (const CompletedTest& result : results) {
    if (result.outcome == Outcome::Ok) {
      ++summary.passed;
      summary.successes.push_back(result);
    } else if (result.outcome == Outcome::Failed) {
      ++summary.failed;
      summary.failures.push_back(result);
    } else {
      ++summary.ignored;
    }
  }
  // No result stands for a filtered test, so the number is made up; it shows as "2 filtered out"
  // or "filtered_out":2.
  summary.filtered_out = 2;
  // 1234 ms shows the precision of each format: the pretty and terse summaries print 1.23s, json
  // and junit print 1.234.
  summary.elapsed = 1234ms;
  return summary;
}

// Without the serial setting, starting a test leaves no trace in the text. A line appears when the
// result arrives, so "fails" (id 1) stands before "passes" (id 0), in the order they finished.
TEST_F(Formats, PrettyParallelWritesWholeLinesOnResult) {
  auto formatter = make(cli_parse::harness::Format::Pretty);
  const std::vector<CompletedTest> results = {
      // Output is shown as UTF-8: the stray byte becomes U+FFFD.
      completed(1, kFail, Outcome::Failed, "\nthread 'fails' (1) panicked at x:1:1:\nno \xff\n",
                "thread 'fails' (1) panicked at x:1:1:\nno"),
      completed(0, kPass, Outcome::Ok), completed(2, ignored_entry(), Outcome::Ignored)};
  formatter->run_started(3, std::nullopt);
  formatter->test_started(kPass);
  formatter->test_started(kFail);
  // The slow notice is a line of its own, placed before the test's result; 60000 ms reads as "over
  // 60 seconds".
  formatter->test_slow(kFail, 60000ms);
  for (const CompletedTest& result : results) formatter->test_finished(result);
  formatter->run_finished(summary_of(results));
  // The failure's output begins with a newline, which accounts for the blank line under its
  // "stdout" heading. The second "failures:" block repeats just the names, ahead of the totals.
  EXPECT_EQ(text(),
            "\nrunning 3 tests\n"
            "test fails has been running for over 60 seconds\n"
            "test fails ... FAILED\n"
            "test passes ... ok\n"
            "test skipped ... ignored, later\n"
            "\nfailures:\n"
            "\n---- fails stdout ----\n"
            "\nthread 'fails' (1) panicked at x:1:1:\nno \xef\xbf\xbd\n"
            "\n"
            "\nfailures:\n"
            "    fails\n"
            "\ntest result: FAILED. 1 passed; 1 failed; 1 ignored; 0 measured; 2 filtered out; "
            "finished in 1.23s\n\n");
}

// The label after the name depends on the entry: an expected failure gives "should fail", a doc
// example gives "compile fail" or "compile" depending on its flag. With no run_started or
// run_finished call, the text holds nothing but the three test lines.
TEST_F(Formats, PrettyLabelsExpectedFailuresAndDocExamples) {
  cli_parse::harness::FormatterConfig config;
  config.serial = true;
  auto formatter = make(cli_parse::harness::Format::Pretty, config);
  TestEntry should_fail = entry("must_fail");
  should_fail.should_fail.kind = cli_parse::harness::ShouldFail::Yes;
  TestEntry compile_fail = entry("doc_compile_fail");
  compile_fail.kind = cli_parse::harness::TestKind::DocExample;
  compile_fail.compile_fail = true;
  TestEntry no_run = entry("doc_no_run");
  no_run.kind = cli_parse::harness::TestKind::DocExample;
  no_run.no_run = true;
  for (const TestEntry& test : {should_fail, compile_fail, no_run}) {
    formatter->test_started(test);
    formatter->test_finished(completed(0, test, Outcome::Ok));
  }
  EXPECT_EQ(text(),
            "test must_fail - should fail ... ok\n"
            "test doc_compile_fail - compile fail ... ok\n"
            "test doc_no_run - compile ... ok\n");
}

// A row closes after 88 marks with the count so far, " 88/90". The 89th and 90th results open a
// second row, "iF", which gets a newline but no count before the summary.
TEST_F(Formats, TerseWritesRowsOf88) {
  auto formatter = make(cli_parse::harness::Format::Terse);
  formatter->run_started(90, std::nullopt);
  std::vector<CompletedTest> results;
  for (std::size_t i = 0; i < 90; ++i) {
    results.push_back(
        completed(i, i == 89 ? kFail : kPass, i == 89 ? Outcome::Failed : Outcome::Ok));
  }
  // Replaces the pass the loop stored at index 88. That leaves indexes 0 to 87 as passes, exactly
  // one full row of dots, then the ignored test and the failure at 89.
  results[88] = completed(88, ignored_entry(), Outcome::Ignored);
  for (const CompletedTest& result : results) formatter->test_finished(result);
  formatter->run_finished(summary_of(results));
  EXPECT_EQ(text(), "\nrunning 90 tests\n" + std::string(88, '.') + " 88/90\niF\n" +
                        "\nfailures:\n\nfailures:\n    fails\n"
                        "\ntest result: FAILED. 88 passed; 1 failed; 1 ignored; 0 measured; 2 "
                        "filtered out; finished in 1.23s\n\n");
}

// One object is written per line and call. The passing test's output does not appear in its "ok"
// event, while the failing test's does as "stdout". "message" carries the whole report,
// "thread...\nno", and not the bare "no".
TEST_F(Formats, JsonEventsFollowTheSchema) {
  cli_parse::harness::FormatterConfig config;
  config.report_time = true;
  auto formatter = make(cli_parse::harness::Format::Json, config);
  const std::vector<CompletedTest> results = {completed(0, kPass, Outcome::Ok, "said \"hi\"\n"),
                                              failed_at_check(1, kFail, "\nthread...\nno\n", "no"),
                                              completed(2, ignored_entry(), Outcome::Ignored)};
  formatter->run_started(3, 99);
  formatter->test_started(kPass);
  // A slow test is announced as a "timeout" event, yet the same test still ends with "ok" further
  // down.
  formatter->test_slow(kPass, 60000ms);
  for (const CompletedTest& result : results) formatter->test_finished(result);
  formatter->run_finished(summary_of(results));
  EXPECT_EQ(text(),
            "{\"type\":\"suite\",\"event\":\"started\",\"test_count\":3,\"shuffle_seed\":99}\n"
            "{\"type\":\"test\",\"event\":\"started\",\"name\":\"passes\"}\n"
            "{\"type\":\"test\",\"event\":\"timeout\",\"name\":\"passes\"}\n"
            "{\"type\":\"test\",\"event\":\"ok\",\"name\":\"passes\",\"exec_time\":0.002}\n"
            "{\"type\":\"test\",\"event\":\"failed\",\"name\":\"fails\",\"stdout\":\"\\nthread..."
            "\\nno\\n\","
            "\"message\":\"thread...\\nno\",\"file\":\"tests/y.cpp\",\"line\":7,\"column\":9,"
            "\"exec_time\":0.002}\n"
            "{\"type\":\"test\",\"event\":\"ignored\",\"name\":\"skipped\",\"message\":\"later\"}\n"
            "{\"type\":\"suite\",\"event\":\"failed\",\"passed\":1,\"failed\":1,\"ignored\":1,"
            "\"measured\":0,\"filtered_out\":2,\"exec_time\":1.234}\n");
  // Checks the syntax line by line, since the report as a whole is a sequence of documents and not
  // one JSON value. This also covers the escaping of the quotes and newlines in the outputs.
  std::istringstream in(text());
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(harness_test::is_valid_json(line)) << line;
  }
}

// The suite name is expected in three places: the suite's name, its package and the classname of
// the cases.
cli_parse::harness::FormatterConfig junit_config() {
  cli_parse::harness::FormatterConfig config;
  config.suite_name = "cli_parse";
  // A fixed start time keeps the timestamp repeatable. sys_days is midnight UTC, so adding 4h and
  // 30min yields the time part T04:30:00.
  config.run_started_at = std::chrono::sys_days{std::chrono::year{2026} / 12 / 16} + 4h + 30min;
  // The angle brackets force escaping: the attribute must read build&lt;1&gt;.
  config.hostname = "build<1>";
  return config;
}

// Failures point at the failing check, everything else at the test; errors
// are counted apart from failures; the suite says when and where it ran.
TEST_F(Formats, JunitDocumentListsCasesInStartOrder) {
  auto formatter = make(cli_parse::harness::Format::Junit, junit_config());
  // The same ignored test without a reason, which must give a bare skipped element instead of one
  // with a message attribute.
  TestEntry plain_skip = ignored_entry();
  plain_skip.name = "skipped_plain";
  plain_skip.ignore_message = std::nullopt;
  // Results arrive with ids 3, 1, 0, 2, 4, and the document lists them as 0 to 4, so the ids
  // decide the order. The failure's message attribute holds the first line of its message, while
  // the element's body holds the full report.
  const std::vector<CompletedTest> results = {
      completed(3, ignored_entry(), Outcome::Ignored),
      failed_at_check(1, kFail, "out\n\nthread...\nno\n",
                      "assertion `left == right` failed\n  left: 1\n right: 2"),
      completed(0, kPass, Outcome::Ok),
      errored(2, entry("throws"), "test threw `std::runtime_error`: boom"),
      completed(4, plain_skip, Outcome::Ignored)};
  formatter->run_started(5, std::nullopt);
  for (const CompletedTest& result : results) formatter->test_finished(result);
  // The summary counts two failed results, the check and the throw, but the document must say
  // errors="1" and failures="1". The ignored cases show 0.000 although completed() gave them
  // 1600us as well.
  formatter->run_finished(summary_of(results));
  EXPECT_EQ(text(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<testsuites errors=\"1\" failures=\"1\" tests=\"5\" skipped=\"2\" time=\"1.234\">\n"
            "  <testsuite name=\"cli_parse\" package=\"cli_parse\" id=\"0\" errors=\"1\" "
            "failures=\"1\" tests=\"5\" skipped=\"2\" time=\"1.234\" "
            "timestamp=\"2026-12-16T04:30:00\" hostname=\"build&lt;1&gt;\">\n"
            "    <testcase classname=\"cli_parse\" name=\"passes\" time=\"0.002\" "
            "file=\"tests/x.cpp\" line=\"3\"/>\n"
            "    <testcase classname=\"cli_parse\" name=\"fails\" time=\"0.002\" "
            "file=\"tests/y.cpp\" line=\"7\">\n"
            "      <failure message=\"assertion `left == right` failed\" type=\"assertion\">"
            "thread...\nassertion `left == right` failed\n  left: 1\n right: 2</failure>\n"
            "      <system-out>out\n\nthread...\nno\n</system-out>\n"
            "    </testcase>\n"
            "    <testcase classname=\"cli_parse\" name=\"throws\" time=\"0.002\" "
            "file=\"tests/x.cpp\" line=\"3\">\n"
            "      <error message=\"test threw `std::runtime_error`: boom\" "
            "type=\"std::runtime_error\">thread...\ntest threw `std::runtime_error`: boom</error>\n"
            "    </testcase>\n"
            "    <testcase classname=\"cli_parse\" name=\"skipped\" time=\"0.000\" "
            "file=\"tests/x.cpp\" line=\"3\">\n"
            "      <skipped message=\"later\"/>\n"
            "    </testcase>\n"
            "    <testcase classname=\"cli_parse\" name=\"skipped_plain\" time=\"0.000\" "
            "file=\"tests/x.cpp\" line=\"3\">\n"
            "      <skipped/>\n"
            "    </testcase>\n"
            "    <system-out/>\n"
            "    <system-err/>\n"
            "  </testsuite>\n"
            "</testsuites>\n");
}

struct ErrorTypeCase {
  // GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, here by
  // its message alone.
  friend void PrintTo(const ErrorTypeCase& c, std::ostream* os) { *os << c.message; }
  std::string message;
  std::string element;  // the <error> start tag
};

class JunitErrorType : public ::testing::TestWithParam<ErrorTypeCase> {};

// Builds its own streams because the parameterized suite does not derive from the Formats fixture.
TEST_P(JunitErrorType, NamesWhatWasThrown) {
  std::ostringstream out;
  cli_parse::harness::ReportStream report(out);
  auto formatter =
      cli_parse::harness::make_formatter(cli_parse::harness::Format::Junit, junit_config(), report);
  const CompletedTest result = errored(0, kFail, GetParam().message);
  formatter->test_finished(result);
  formatter->run_finished(summary_of({result}));
  // The search text pins the start tag to the beginning of a line, indented by six spaces, and
  // "thread...\n" right after it shows that the body starts with the report.
  EXPECT_NE(out.str().find("\n      " + GetParam().element + "thread...\n"), std::string::npos)
      << out.str();
}

// The type is the backquoted name after "test threw", so a later `7` in the message is not
// mistaken for it, and the second line "more" stays out of the attribute. Where no type is quoted,
// "exception" stands in.
INSTANTIATE_TEST_SUITE_P(
    Formats, JunitErrorType,
    ::testing::Values(
        ErrorTypeCase{"test threw `std::out_of_range`: index `7` is past the end\nmore",
                      "<error message=\"test threw `std::out_of_range`: index `7` is past the "
                      "end\" type=\"std::out_of_range\">"},
        ErrorTypeCase{"test threw a non-standard exception of type `int`",
                      "<error message=\"test threw a non-standard exception of type `int`\" "
                      "type=\"int\">"},
        ErrorTypeCase{"test threw a non-standard exception",
                      "<error message=\"test threw a non-standard exception\" "
                      "type=\"exception\">"}));

TEST_F(Formats, NoteFollowsTheOutputOfAFailureWithoutReport) {
  auto formatter = make(cli_parse::harness::Format::Pretty);
  CompletedTest result = completed(0, kFail, Outcome::Failed, "partial line", "why");
  // Has to be set before summary_of, which stores a copy of the result. test_finished is not
  // called at all, so the failure section is written from the summary alone.
  result.harness_note = "why";
  cli_parse::harness::RunSummary summary = summary_of({result});
  formatter->run_finished(summary);
  // The output does not end in a newline, so one has to be added for the note to start on its own
  // line.
  EXPECT_NE(text().find("---- fails stdout ----\npartial line\nnote: why\n\n"), std::string::npos)
      << text();
}

struct ListingCase {
  friend void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.name; }
  // Also becomes the suffix of the generated test's name, so it must be unique and made of
  // letters, digits and underscores.
  std::string name;
  cli_parse::harness::Format format;
  // How many of the two entries to list, so at most 2; 0 gives an empty span.
  std::size_t count;
  std::string expected;
};

class Listing : public ::testing::TestWithParam<ListingCase> {};

// Listing needs no run around it: tests_listed is the one call made on the formatter, which lives
// just for that statement.
TEST_P(Listing, WritesTheSelectedTests) {
  const std::array<TestEntry, 2> tests = {entry("alpha"), entry("beta")};
  std::ostringstream out;
  cli_parse::harness::ReportStream report(out);
  cli_parse::harness::make_formatter(GetParam().format, {}, report)
      ->tests_listed(std::span(tests).first(GetParam().count));
  EXPECT_EQ(out.str(), GetParam().expected);
}

// The pretty totals follow a blank line, except when no test is listed, and one test is "1 test"
// in the singular. Junit lists like pretty, terse leaves the totals out, and json wraps the
// entries between a discovery and a completed event.
INSTANTIATE_TEST_SUITE_P(
    Formats, Listing,
    ::testing::Values(
        ListingCase{"pretty_two", cli_parse::harness::Format::Pretty, 2,
                    "alpha: test\nbeta: test\n\n2 tests, 0 benchmarks\n"},
        ListingCase{"pretty_one", cli_parse::harness::Format::Pretty, 1,
                    "alpha: test\n\n1 test, 0 benchmarks\n"},
        ListingCase{"pretty_none", cli_parse::harness::Format::Pretty, 0,
                    "0 tests, 0 benchmarks\n"},
        ListingCase{"junit_like_pretty", cli_parse::harness::Format::Junit, 1,
                    "alpha: test\n\n1 test, 0 benchmarks\n"},
        ListingCase{"terse", cli_parse::harness::Format::Terse, 2, "alpha: test\nbeta: test\n"},
        ListingCase{"json", cli_parse::harness::Format::Json, 1,
                    "{\"type\":\"suite\",\"event\":\"discovery\"}\n"
                    "{\"type\":\"test\",\"event\":\"discovered\",\"name\":\"alpha\",\"kind\":"
                    "\"integration\",\"ignore\":false,\"source_path\":\"tests/x.cpp\","
                    "\"start_line\":3,\"start_col\":4,\"end_line\":3,\"end_col\":9}\n"
                    "{\"type\":\"suite\",\"event\":\"completed\",\"tests\":1,\"benchmarks\":0,"
                    "\"total\":1,\"ignored\":0}\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
