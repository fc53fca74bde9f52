// Pieces the human-readable report formats share.
#include "reports/report_text.hpp"

#include <algorithm>
#include <cstdio>

#include "cli_parse/text/utf8.hpp"

namespace cli_parse::harness::report {

using ::cli_parse::text::to_valid_utf8;

// The first match wins: a test with both compile_fail and no_run set is labelled " - compile
// fail". The label carries its own leading space, so callers put it straight after the name.
std::string test_label(const TestEntry& test) {
  if (test.compile_fail) return " - compile fail";
  if (test.no_run) return " - compile";
  if (test.should_fail.kind != ShouldFail::No) return " - should fail";
  return "";
}

// The `*` in the format takes the number of decimals from the argument, and the value is rounded:
// 1,234,567,890 ns with 3 decimals gives "1.235".
std::string seconds(std::chrono::nanoseconds elapsed, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals,
                std::chrono::duration<double>(elapsed).count());
  return buffer;
}

// Without `counted` the result is the name lines alone, and empty for no tests. With it, no tests
// still give "0 tests, 0 benchmarks", without the blank line before it.
std::string listing(std::span<const TestEntry> tests, bool counted) {
  std::string text;
  for (const TestEntry& test : tests) {
    text += test.name;
    text += ": test\n";
  }
  if (counted) {
    if (!tests.empty()) text += '\n';
    text += std::to_string(tests.size()) + (tests.size() == 1 ? " test" : " tests") +
            ", 0 benchmarks\n";
  }
  return text;
}

std::string running_line(std::size_t count) {
  return "running " + std::to_string(count) + (count == 1 ? " test" : " tests");
}

std::string slow_line(const TestEntry& test, std::chrono::milliseconds limit) {
  std::string amount;
  // Only whole seconds are shown as seconds, so the limit is never rounded: 1000 ms reads "1
  // second", 60000 ms "60 seconds" and 1500 ms "1500 milliseconds".
  if (limit.count() % 1000 == 0) {
    const auto whole = limit.count() / 1000;
    amount = std::to_string(whole) + (whole == 1 ? " second" : " seconds");
  } else {
    amount = std::to_string(limit.count()) + " milliseconds";
  }
  std::string line = "test ";
  line += test.name;
  line += " has been running for over " + amount + "\n";
  return line;
}

// Gives the words after "... " on a test's line, painted from the palette. A flaky test has the
// outcome Ok, so it is told apart inside that case; with two failed tries it reads "ok, flaky
// (passed on try 3)".
std::string result_word(const CompletedTest& result, const Palette& palette) {
  switch (result.outcome) {
    case Outcome::Ok:
      if (is_flaky(result)) {
        return palette.paint(
            palette.yellow,
            "ok, flaky (passed on try " + std::to_string(result.failed_tries.size() + 1) + ")");
      }
      return palette.paint(palette.green, "ok");
    case Outcome::Failed:
      return palette.paint(palette.red,
                           result.time_limit_exceeded ? "FAILED (time limit exceeded)" : "FAILED");
    case Outcome::Ignored: {
      std::string word = "ignored";
      if (result.test.ignore_message) {
        word += ", ";
        word += *result.test.ignore_message;
      }
      return palette.paint(palette.yellow, word);
    }
    case Outcome::Skipped:
      return palette.paint(palette.yellow, "skipped, " + result.skip_reason);
  }
  return "";
}

// Returns the time with its own leading space, or nothing when times are off or the test was
// ignored, so callers can append it unconditionally. The thresholds are compared with the exact
// duration, not with the rounded text.
std::string time_text(const CompletedTest& result, const FormatterConfig& config) {
  if (!config.report_time || result.outcome == Outcome::Ignored) return "";
  const std::string text = "<" + seconds(result.duration, 3) + "s>";
  const TimeThreshold& limits = config.thresholds.of(result.test.kind);
  const Palette& palette = config.palette;
  std::string painted = text;
  // The critical limit is tested first, as a time past both limits would otherwise stop at yellow.
  // Reaching a limit counts: with limits of 500 ms and 1000 ms, 500 ms is yellow and 1000 ms is
  // red.
  if (result.duration >= limits.critical) {
    painted = palette.paint(palette.red, text);
  } else if (result.duration >= limits.warn) {
    painted = palette.paint(palette.yellow, text);
  }
  return " " + painted;
}

namespace {

// A note alone is enough for a block, so a test that printed nothing still shows what the harness
// has to say about it.
bool shows_output(const CompletedTest& test) {
  return !test.output.empty() || !test.harness_note.empty();
}

// One block of a section: a try's output and note; `try_number` 0 for a test
// tried once.
void add_output_block(std::string& text, std::string_view name, const CompletedTest& test,
                      std::size_t try_number) {
  if (!shows_output(test)) return;
  text += "---- ";
  text += name;
  text += " stdout";
  if (try_number != 0) text += " (try " + std::to_string(try_number) + ")";
  text += " ----\n";
  // Captured output can hold any bytes; converting it keeps the report valid UTF-8.
  text += to_valid_utf8(test.output);
  if (!test.harness_note.empty()) {
    // The note has to start its own line. Output "abc" gets a newline before "note: ", while
    // "abc\n" or empty output needs none.
    if (!test.output.empty() && test.output.back() != '\n') text += '\n';
    text += "note: " + test.harness_note + "\n";
  }
  text += '\n';
}

}  // namespace

// Writes the title twice: first over the output blocks, then over the sorted list of names. With
// `failed_tries_only` the last try is left out, as for flaky tests it is the one that passed. The
// text is gathered whole and written in one call.
void write_outputs_section(ReportStream& out, std::string_view title,
                           const std::vector<CompletedTest>& tests, bool failed_tries_only) {
  // Flaky tests end at any time in a parallel run; their blocks go by name so
  // that two runs of one program read alike. Other sections keep the order
  // in which their tests ended.
  std::vector<const CompletedTest*> order;
  // Pointers are sorted instead of the results, which leaves `tests` as it is and copies no
  // captured output.
  order.reserve(tests.size());
  for (const CompletedTest& test : tests) order.push_back(&test);
  if (failed_tries_only) {
    // The sort is stable, so results with the same name keep the order in which they ended.
    std::stable_sort(
        order.begin(), order.end(),
        [](const CompletedTest* a, const CompletedTest* b) { return a->test.name < b->test.name; });
  }
  std::string blocks;
  for (const CompletedTest* listed : order) {
    const CompletedTest& test = *listed;
    std::size_t try_number = 0;
    for (const CompletedTest& failed : test.failed_tries) {
      add_output_block(blocks, test.test.name, failed, ++try_number);
    }
    // The last try's number follows the failed ones: after two failed tries it is 3. With none,
    // the sum stays 0 and the heading carries no "(try N)".
    if (!failed_tries_only)
      add_output_block(blocks, test.test.name, test, try_number + (try_number != 0));
  }
  std::string text = "\n";
  text += title;
  text += ":\n";
  // Tests without output or notes give no blocks; the title then stands with nothing under it, and
  // the list of names still follows.
  if (!blocks.empty()) {
    text += '\n';
    text += blocks;
  }
  text += '\n';
  text += title;
  text += ":\n";
  std::vector<std::string_view> names;
  names.reserve(tests.size());
  for (const CompletedTest& test : tests) names.push_back(test.test.name);
  // The names are sorted in every section, even where the blocks above keep the order of ending.
  // Duplicates stay, one line for each result.
  std::sort(names.begin(), names.end());
  for (std::string_view name : names) {
    text += "    ";
    text += name;
    text += '\n';
  }
  out.write(text);
}

// The verdict depends on the failed count alone; skipped or unfinished tests change the counts but
// not the "ok". The flaky, skipped, not finished and round counts appear only when they are not
// zero, while the others are shown even at 0.
void write_summary(ReportStream& out, const RunSummary& summary, const Palette& palette) {
  std::string text = "\ntest result: ";
  text += summary.failed == 0 ? palette.paint(palette.green, "ok")
                              : palette.paint(palette.red, "FAILED");
  text +=
      ". " + std::to_string(summary.passed) + " passed; " + std::to_string(summary.failed) +
      " failed; " +
      (summary.flaky.empty() ? std::string() : std::to_string(summary.flaky.size()) + " flaky; ") +
      std::to_string(summary.ignored) + " ignored; " +
      (summary.skipped != 0 ? std::to_string(summary.skipped) + " skipped; " : std::string()) +
      std::to_string(summary.measured) + " measured; " + std::to_string(summary.filtered_out) +
      " filtered out; ";
  if (summary.not_finished != 0) text += std::to_string(summary.not_finished) + " not finished; ";
  if (summary.rounds != 0) {
    text += std::to_string(summary.rounds) + (summary.rounds == 1 ? " round; " : " rounds; ");
  }
  text += "finished in " + seconds(summary.elapsed, 2) + "s\n\n";
  out.write(text);
}

// The order puts the failures right above the summary, where the end of a long report shows them.
// `show_output` decides only about the successes; the flaky and failures sections appear whenever
// they have tests.
void write_closing(ReportStream& out, const RunSummary& summary, const FormatterConfig& config) {
  if (config.show_output && !summary.successes.empty()) {
    write_outputs_section(out, "successes", summary.successes);
  }
  // Passed on a retry: the tries that failed, for the fault they may hide.
  if (!summary.flaky.empty()) write_outputs_section(out, "flaky", summary.flaky, true);
  if (!summary.failures.empty()) write_outputs_section(out, "failures", summary.failures);
  write_summary(out, summary, config.palette);
}

}  // namespace cli_parse::harness::report
