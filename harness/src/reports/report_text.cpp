// Pieces the human-readable report formats share.
#include "reports/report_text.hpp"

#include <algorithm>
#include <cstdio>

#include "cli_parse/text/utf8.hpp"

namespace cli_parse::harness::report {

using ::cli_parse::text::to_valid_utf8;

std::string test_label(const TestEntry& test) {
  if (test.compile_fail) return " - compile fail";
  if (test.no_run) return " - compile";
  if (test.should_fail.kind != ShouldFail::No) return " - should fail";
  return "";
}

std::string seconds(std::chrono::nanoseconds elapsed, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals,
                std::chrono::duration<double>(elapsed).count());
  return buffer;
}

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

std::string result_word(const CompletedTest& result, const Palette& palette) {
  switch (result.outcome) {
    case Outcome::Ok:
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

std::string time_text(const CompletedTest& result, const FormatterConfig& config) {
  if (!config.report_time || result.outcome == Outcome::Ignored) return "";
  const std::string text = "<" + seconds(result.duration, 3) + "s>";
  const TimeThreshold& limits = config.thresholds.of(result.test.kind);
  const Palette& palette = config.palette;
  std::string painted = text;
  if (result.duration >= limits.critical) {
    painted = palette.paint(palette.red, text);
  } else if (result.duration >= limits.warn) {
    painted = palette.paint(palette.yellow, text);
  }
  return " " + painted;
}

void write_outputs_section(ReportStream& out, std::string_view title,
                           const std::vector<CompletedTest>& tests) {
  std::string text = "\n";
  text += title;
  text += ":\n";
  const bool any_output = std::any_of(tests.begin(), tests.end(), [](const CompletedTest& t) {
    return !t.output.empty() || !t.harness_note.empty();
  });
  if (any_output) {
    text += '\n';
    for (const CompletedTest& test : tests) {
      if (test.output.empty() && test.harness_note.empty()) continue;
      text += "---- ";
      text += test.test.name;
      text += " stdout ----\n";
      text += to_valid_utf8(test.output);
      if (!test.harness_note.empty()) {
        if (!test.output.empty() && test.output.back() != '\n') text += '\n';
        text += "note: " + test.harness_note + "\n";
      }
      text += '\n';
    }
  }
  text += '\n';
  text += title;
  text += ":\n";
  std::vector<std::string_view> names;
  names.reserve(tests.size());
  for (const CompletedTest& test : tests) names.push_back(test.test.name);
  std::sort(names.begin(), names.end());
  for (std::string_view name : names) {
    text += "    ";
    text += name;
    text += '\n';
  }
  out.write(text);
}

void write_summary(ReportStream& out, const RunSummary& summary, const Palette& palette) {
  std::string text = "\ntest result: ";
  text += summary.failed == 0 ? palette.paint(palette.green, "ok")
                              : palette.paint(palette.red, "FAILED");
  text += ". " + std::to_string(summary.passed) + " passed; " + std::to_string(summary.failed) +
          " failed; " + std::to_string(summary.ignored) + " ignored; " +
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

void write_closing(ReportStream& out, const RunSummary& summary, const FormatterConfig& config) {
  if (config.show_output && !summary.successes.empty()) {
    write_outputs_section(out, "successes", summary.successes);
  }
  if (!summary.failures.empty()) write_outputs_section(out, "failures", summary.failures);
  write_summary(out, summary, config.palette);
}

}  // namespace cli_parse::harness::report
