// The journal a supervised test process leaves: whatever way the process
// ends, the supervisor reads every record it wrote, once and in order, and
// the tests still running.

#include "survival/journal.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "results/result_record.hpp"
#include "survival/pipes.hpp"

namespace {

using namespace cli_parse::harness;
using Clock = std::chrono::steady_clock;

// More passed records than the shared area holds, so that some reach the
// pipe and the rest stay in the area.
constexpr std::size_t kPassed = 2 * JournalArea::kKeptBytes / 17;

struct Read {
  std::vector<std::size_t> passed;  // ids, in order
  std::vector<CompletedTest> finished;
  std::map<std::size_t, Clock::time_point> running;
  std::uint64_t rounds = 0;
};

// Forks a process that journals with `write` and then ends by _exit, without
// a chance to send anything more; `read` is what the supervisor's side reads
// of it.
template <typename Write>
void journal_of_a_process(Write write, Read& read) {
  JournalArea* const area = map_journal_area();
  EXPECT_NE(area, nullptr);
  int records[2];
  EXPECT_EQ(::pipe2(records, O_CLOEXEC), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(records[0]);
    start_journal(area, records[1], -1);
    write();
    ::_exit(0);
  }
  ::close(records[1]);
  const auto on_record = [&](JournalKind kind, std::string_view payload) {
    std::uint64_t number = 0;
    if (kind == JournalKind::Passed && take_number(payload, number)) {
      read.passed.push_back(number);
    } else if (kind == JournalKind::Finished) {
      std::optional<CompletedTest> result = decode_result(payload, TestEntry{});
      if (!result) return false;
      read.finished.push_back(std::move(*result));
    } else if (kind == JournalKind::Round) {
      ++read.rounds;
    } else {
      return false;
    }
    return true;
  };
  std::string buffer;
  char chunk[4096];
  for (ssize_t n; (n = ::read(records[0], chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    ASSERT_GT(n, 0) << std::strerror(errno);
    buffer.append(chunk, static_cast<std::size_t>(n));
    EXPECT_TRUE(take_records(buffer, on_record));
  }
  ::close(records[0]);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  read_journal_area(
      *area, [&](std::size_t id, Clock::time_point started) { read.running[id] = started; },
      on_record);
  ::munmap(area, sizeof(JournalArea));
}

TEST(Journal, EveryRecordOutlivesAProcessEndedByUnderscoreExit) {
  const Clock::time_point started = Clock::now();
  CompletedTest failed;
  failed.id = kPassed;
  failed.outcome = Outcome::Failed;
  // Larger than the area: it goes on the pipe, after the records kept.
  failed.output = std::string(JournalArea::kKeptBytes + 10, 'x');
  Read read;
  journal_of_a_process(
      [&] {
        journal_round(0, std::nullopt);
        journal_running(0, 7, started);
        journal_running(3, 9, started);
        for (std::size_t id = 0; id < kPassed; ++id) {
          CompletedTest passed;
          passed.id = id;
          journal_finished(passed, false);
        }
        journal_stopped(3);
        journal_finished(failed, false);
        // After the large one: kept in the area when the process ends.
        CompletedTest last;
        last.id = kPassed + 1;
        journal_finished(last, false);
      },
      read);
  EXPECT_EQ(read.rounds, 1u);
  ASSERT_EQ(read.passed.size(), kPassed + 1);
  for (std::size_t id = 0; id <= kPassed; ++id) {
    EXPECT_EQ(read.passed[id], id == kPassed ? kPassed + 1 : id) << id;
  }
  ASSERT_EQ(read.finished.size(), 1u);
  EXPECT_EQ(read.finished[0].id, kPassed);
  EXPECT_EQ(read.finished[0].output, failed.output);
  EXPECT_EQ(read.running, (std::map<std::size_t, Clock::time_point>{{7, started}}));
}

// What a report needs of a passed test travels only when a report asks for it.
TEST(Journal, PassedTestKeepsItsTimeAndOutputForAReportThatShowsThem) {
  CompletedTest passed;
  passed.id = 4;
  passed.output = "said this\n";
  passed.duration = std::chrono::milliseconds(12);
  CompletedTest flaky = passed;
  flaky.id = 5;
  flaky.failed_tries.push_back(passed);
  flaky.failed_tries.back().outcome = Outcome::Failed;
  Read read;
  journal_of_a_process(
      [&] {
        journal_finished(passed, true);
        journal_finished(flaky, false);
      },
      read);
  EXPECT_TRUE(read.passed.empty());
  ASSERT_EQ(read.finished.size(), 2u);
  EXPECT_EQ(read.finished[0].output, "said this\n");
  EXPECT_EQ(read.finished[0].duration, std::chrono::milliseconds(12));
  EXPECT_EQ(read.finished[1].failed_tries.size(), 1u);
  EXPECT_EQ(read.finished[1].output, "");
}

// The records of a report step reach the supervisor when the step ends,
// after the console has its lines: a process that ends within the step
// leaves none of them (its results run again), one that ends after it
// leaves them all, in order, a record larger than the area among them.
TEST(Journal, StepRecordsReachTheSupervisorAsTheStepEnds) {
  CompletedTest failed;
  failed.id = 3;
  failed.outcome = Outcome::Failed;
  failed.output = std::string(JournalArea::kKeptBytes + 10, 'x');
  const auto journal_ids = [](std::size_t from, std::size_t to) {
    for (std::size_t id = from; id < to; ++id) {
      CompletedTest passed;
      passed.id = id;
      journal_finished(passed, false);
    }
  };
  for (const bool ends_in_step : {true, false}) {
    SCOPED_TRACE(ends_in_step ? "ends in the step" : "ends after it");
    Read read;
    journal_of_a_process(
        [&] {
          journal_ids(0, 2);
          {
            const ReportStep step;
            journal_ids(2, 3);
            journal_finished(failed, false);
            {
              const ReportStep nested;  // counts for nothing: the outer step ends it
              journal_ids(4, 5);
            }
            if (ends_in_step) ::_exit(0);
            journal_ids(5, 6);
          }
          journal_ids(6, 7);
        },
        read);
    const std::vector<std::size_t> passed =
        ends_in_step ? std::vector<std::size_t>{0, 1} : std::vector<std::size_t>{0, 1, 2, 4, 5, 6};
    EXPECT_EQ(read.passed, passed);
    ASSERT_EQ(read.finished.size(), ends_in_step ? 0u : 1u);
    if (!ends_in_step) {
      EXPECT_EQ(read.finished[0].output, failed.output);
    }
  }
}

}  // namespace
