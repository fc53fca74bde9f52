// The progress line: drawn on a terminal only, erased so that what the
// terminal keeps is the report as a pipe gets it, and cut to the width.

#include "reports/progress_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "process.hpp"

namespace harness_test {
namespace {

// What a terminal keeps of `bytes`: each line as the cursor left it, '\b'
// moving back and characters overwriting, trailing blanks dropped.
std::string screen_of(const std::string& bytes) {
  std::string screen;
  std::string line;
  std::size_t cursor = 0;
  const auto end_line = [&] {
    line.erase(line.find_last_not_of(' ') + 1);
    screen += line;
  };
  for (const char c : bytes) {
    if (c == '\n') {
      end_line();
      screen += '\n';
      line.clear();
      cursor = 0;
    } else if (c == '\r') {
      cursor = 0;
    } else if (c == '\b') {
      if (cursor != 0) --cursor;
    } else {
      if (cursor < line.size()) {
        line[cursor] = c;
      } else {
        line += c;
      }
      ++cursor;
    }
  }
  end_line();
  return screen;
}

// The report with what varies between two runs made alike: times, thread
// ids, and with `in_any_order` the order of its lines.
std::string comparable(const std::string& text, bool in_any_order) {
  std::string out = std::regex_replace(text, std::regex(R"(finished in \d+\.\d\ds)"), "<t>");
  out = std::regex_replace(out, std::regex(R"(\(\d+\) panicked)"), "(<tid>) panicked");
  if (!in_any_order) return out;
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  std::string sorted;
  for (const std::string& line : lines) sorted += line + "\n";
  return sorted;
}

ProcessResult run_fixture(const std::vector<std::string>& args, bool terminal) {
  Command command;
  command.path = HARNESS_FIXTURE_PATH;
  command.kill_after = std::chrono::seconds(60);
  command.argv.push_back("harness_fixture");
  command.argv.insert(command.argv.end(), args.begin(), args.end());
  command.env = {"PATH=/usr/bin:/bin", "HARNESS_UNSTABLE=1"};
  command.stdout_to_terminal = terminal;
  return run_process(command);
}

struct TerminalCase {
  friend void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.args[0]; }
  std::vector<std::string> args;
  bool parallel;  // lines come in completion order
};

class ProgressOnTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(ProgressOnTerminal, IsErasedFromWhatTheReportKeeps) {
  const TerminalCase& c = GetParam();
  const ProcessResult piped = run_fixture(c.args, false);
  const ProcessResult shown = run_fixture(c.args, true);
  EXPECT_EQ(shown.status, piped.status);
  // Drawn, with the count done, the time and a running test's name ...
  EXPECT_TRUE(std::regex_search(shown.out, std::regex(R"(\[[0-4]/5 \d+s\] \w)"))) << shown.out;
  // ... and taken off again: the terminal keeps the report a pipe gets.
  EXPECT_EQ(comparable(screen_of(shown.out), c.parallel),
            comparable(screen_of(piped.out), c.parallel));
  EXPECT_EQ(piped.out.find('\b'), std::string::npos) << piped.out;
  EXPECT_EQ(piped.out.find("/5 "), std::string::npos) << piped.out;
}

// One test at a time the pretty report's line is open while its test runs,
// and the terse report's row always is: the progress line follows them.
INSTANTIATE_TEST_SUITE_P(
    Harness, ProgressOnTerminal,
    ::testing::Values(TerminalCase{{"--test-threads=1", "pass", "fail"}, false},
                      TerminalCase{{"-q", "--test-threads=1", "pass", "fail"}, false},
                      TerminalCase{{"--test-threads=4", "pass", "fail"}, true}));

// Machine formats and uncaptured tests have no progress line, on a terminal too.
TEST(ProgressOnTerminal, NotForDocumentsOrUncapturedTests) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--no-capture", "pass"},
        std::vector<std::string>{"-Zunstable-options", "--format=json", "pass"}}) {
    const ProcessResult shown = run_fixture(args, true);
    EXPECT_EQ(shown.out.find('\b'), std::string::npos) << shown.out;
  }
}

cli_parse::harness::TestEntry named(std::string_view name) {
  cli_parse::harness::TestEntry entry;
  entry.name = name;
  return entry;
}

// A formatter that writes a line per test, as the parallel pretty report does.
class Lines final : public cli_parse::harness::Formatter {
 public:
  explicit Lines(cli_parse::harness::ReportStream& out) : out_(out) {}
  void tests_listed(std::span<const cli_parse::harness::TestEntry>) override {}
  void run_started(std::size_t, std::optional<std::uint64_t>) override {}
  void test_started(const cli_parse::harness::TestEntry&) override {}
  void test_slow(const cli_parse::harness::TestEntry&, std::chrono::milliseconds) override {}
  void test_finished(const cli_parse::harness::CompletedTest& result) override {
    out_.write("done " + std::string(result.test.name) + "\n");
  }
  void run_finished(const cli_parse::harness::RunSummary&) override { out_.write("end\n"); }

 private:
  cli_parse::harness::ReportStream& out_;
};

TEST(ProgressLine, CutsNamesToTheWidthAndShowsNoControlCharacter) {
  std::ostringstream bytes;
  cli_parse::harness::ReportStream out(bytes);
  using Clock = std::chrono::steady_clock;
  Clock::time_point now{};
  cli_parse::harness::ProgressLine line(std::make_unique<Lines>(out), out, 30, [&] { return now; });
  line.run_started(3, std::nullopt);
  line.test_started(named("first_test_of_three"));
  line.test_started(named("bell\a_and_more_of_a_long_name"));
  now += std::chrono::seconds(7);
  line.tick();
  const std::string drawn = screen_of(bytes.str());
  const std::string last = drawn.substr(drawn.rfind('\n') + 1);
  EXPECT_EQ(last, "[0/3 7s] first_test_of_thr...");
  EXPECT_LE(last.size(), 29u);

  cli_parse::harness::CompletedTest first;
  first.test = named("first_test_of_three");
  line.test_finished(first);
  EXPECT_EQ(screen_of(bytes.str()), "done first_test_of_three\n[1/3 7s] bell?_and_more_of...");
  line.run_finished({});
  EXPECT_EQ(screen_of(bytes.str()), "done first_test_of_three\nend\n");
  EXPECT_EQ(bytes.str().find('\a'), std::string::npos);
}

}  // namespace
}  // namespace harness_test
