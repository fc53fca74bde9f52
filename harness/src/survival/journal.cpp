// The journal a supervised test process writes, and its last words.
#include "survival/journal.hpp"

#include <unistd.h>

#include <time.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <span>

#include "execution/capture.hpp"
#include "results/result_record.hpp"
#include "survival/pipes.hpp"

namespace cli_parse::harness {
namespace {

int g_records = -1;
int g_last_words = -1;
const Resume* g_resume = nullptr;

// 0: open; 1: the harness thread is in a ReportStep; 2: a crash ends the process.
std::atomic<int> g_step{0};
thread_local bool t_in_step = false;
// Taken by the first thread to have last words: the process ends by its end.
std::atomic<bool> g_last_words_taken{false};

[[noreturn]] void wait_for_the_end() noexcept {
  while (true) {
    const timespec second{1, 0};
    ::nanosleep(&second, nullptr);
  }
}

void pause_briefly() noexcept {
  const timespec millisecond{0, 1'000'000};
  ::nanosleep(&millisecond, nullptr);
}

// Keeps the harness thread from starting a step, and lets the step under way
// end (for at most two seconds: a step stuck on a full console gives up).
void close_steps() noexcept {
  for (int waited = 0; waited < 2000; ++waited) {
    int open = 0;
    if (t_in_step || g_step.compare_exchange_strong(open, 2) || open == 2) return;
    pause_briefly();
  }
}

void write_all(int fd, const char* data, std::size_t size) noexcept {
  write_fully(fd, std::string_view(data, size));
}

void write_record(JournalKind kind, std::string_view payload) {
  if (g_records < 0) return;
  std::string record;
  record.reserve(9 + payload.size());
  put_number(record, payload.size());
  record += static_cast<char>(kind);
  record += payload;
  write_all(g_records, record.data(), record.size());
}

// A record of parts, with no allocation.
void write_words(JournalKind kind, std::span<const std::string_view> parts) noexcept {
  const int fd = g_last_words;
  if (fd < 0) return;
  if (g_last_words_taken.exchange(true)) wait_for_the_end();
  std::uint64_t size = 0;
  for (const std::string_view part : parts) size += 8 + part.size();
  std::array<char, 9> head{};
  std::memcpy(head.data(), &size, 8);
  head[8] = static_cast<char>(kind);
  write_all(fd, head.data(), head.size());
  for (const std::string_view part : parts) {
    const std::uint64_t length = part.size();
    char bytes[8];
    std::memcpy(bytes, &length, 8);
    write_all(fd, bytes, 8);
    write_all(fd, part.data(), part.size());
  }
}

}  // namespace

bool journaling() noexcept {
  return g_records >= 0;
}

void start_journal(int records, int last_words) noexcept {
  g_records = records;
  g_last_words = last_words;
}

void journal_round(std::uint64_t round, std::optional<std::uint64_t> seed) {
  std::string payload;
  put_number(payload, round);
  put_number(payload, seed ? 1 : 0);
  put_number(payload, seed.value_or(0));
  write_record(JournalKind::Round, payload);
}

void journal_started(std::size_t id, std::string_view name) {
  if (g_records < 0) return;
  std::string payload;
  put_number(payload, id);
  put_text(payload, name);
  write_record(JournalKind::Started, payload);
}

void journal_finished(const CompletedTest& result, bool with_output) {
  if (g_records < 0) return;
  write_record(JournalKind::Finished, encode_result(result, with_output));
}

void journal_shown(std::size_t id) {
  if (g_records < 0) return;
  std::string payload;
  put_number(payload, id);
  write_record(JournalKind::Shown, payload);
}

void journal_temporary(std::string_view path) {
  write_record(JournalKind::Temporary, path);
}

void journal_abandoned() {
  write_record(JournalKind::Abandoned, {});
}

void journal_done() {
  write_record(JournalKind::Done, {});
}

void crash_words(int signal, std::string_view test_name) noexcept {
  char number[8];
  const std::uint64_t wide = static_cast<std::uint64_t>(signal);
  std::memcpy(number, &wide, 8);
  if (g_last_words < 0) return;
  if (g_last_words_taken.exchange(true)) wait_for_the_end();
  close_steps();
  const CapturedParts captured = captured_here();
  // The captured parts travel as one text: its length is theirs together.
  const std::uint64_t output_size = captured[0].size() + captured[1].size() + captured[2].size();
  const int fd = g_last_words;
  if (fd < 0) return;
  const std::uint64_t size = 8 + 8 + 8 + test_name.size() + 8 + output_size;
  std::array<char, 9> head{};
  std::memcpy(head.data(), &size, 8);
  head[8] = static_cast<char>(JournalKind::Crashed);
  write_all(fd, head.data(), head.size());
  const std::uint64_t eight = 8;
  char bytes[8];
  std::memcpy(bytes, &eight, 8);
  write_all(fd, bytes, 8);
  write_all(fd, number, 8);
  const std::uint64_t name_size = test_name.size();
  std::memcpy(bytes, &name_size, 8);
  write_all(fd, bytes, 8);
  write_all(fd, test_name.data(), test_name.size());
  std::memcpy(bytes, &output_size, 8);
  write_all(fd, bytes, 8);
  for (const std::string_view part : captured) write_all(fd, part.data(), part.size());
}

void exit_words(std::string_view test_name, std::string_view output) noexcept {
  const std::array<std::string_view, 2> parts = {test_name, output};
  write_words(JournalKind::Exited, parts);
}

ReportStep::ReportStep() noexcept {
  int open = 0;
  while (!g_step.compare_exchange_weak(open, 1)) {
    if (open == 2) wait_for_the_end();
    open = 0;
  }
  t_in_step = true;
}

ReportStep::~ReportStep() {
  t_in_step = false;
  g_step.store(0);
}

const Resume* resumed_run() noexcept {
  return g_resume;
}

void set_resumed_run(const Resume* resume) noexcept {
  g_resume = resume;
}

}  // namespace cli_parse::harness
