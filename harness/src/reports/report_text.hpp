#pragma once
// Pieces shared by the human-readable report formats.

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "delivery/report_stream.hpp"
#include "reports/formatter.hpp"
#include "results/completed_test.hpp"
#include "results/run_summary.hpp"
#include "terminal/palette.hpp"

namespace cli_parse::harness::report {

// " - should fail" and the like after a test's name; empty for plain tests.
std::string test_label(const TestEntry& test);

// `elapsed` in seconds with `decimals` decimals.
std::string seconds(std::chrono::nanoseconds elapsed, int decimals);

// The listing of pretty and junit (`counted`): "<name>: test" per test, an
// empty line when there was any, then "<n> tests, 0 benchmarks" ("1 test");
// terse: the name lines only.
std::string listing(std::span<const TestEntry> tests, bool counted);

// "running <n> tests" / "running 1 test".
std::string running_line(std::size_t count);

// "test <name> has been running for over <limit>\n".
std::string slow_line(const TestEntry& test, std::chrono::milliseconds limit);

// "ok", "ok, flaky (passed on try <n>)", "FAILED", "ignored[, <message>]",
// "skipped, <reason>", coloured by `palette`.
std::string result_word(const CompletedTest& result, const Palette& palette);

// " <1.234s>" with --report-time, coloured past the warning or critical time.
std::string time_text(const CompletedTest& result, const FormatterConfig& config);

// The failures (or successes, or flaky) section: heading, captured outputs in
// the given order (of a test tried more than once, each try's, "(try <n>)";
// with `failed_tries_only`, those that failed), heading again and the names
// sorted.
void write_outputs_section(ReportStream& out, std::string_view title,
                           const std::vector<CompletedTest>& tests, bool failed_tries_only = false);

// The empty line, "test result: ...", the closing empty line.
void write_summary(ReportStream& out, const RunSummary& summary, const Palette& palette);

// What the pretty and terse reports close with: the successes section (with
// show_output), the flaky section when a test passed on a retry, the failures
// section when a test failed, then the summary.
void write_closing(ReportStream& out, const RunSummary& summary, const FormatterConfig& config);

}  // namespace cli_parse::harness::report
