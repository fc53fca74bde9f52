// The journal a supervised test process writes, and its last words.
#include "survival/journal.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <span>

#include "execution/capture.hpp"
#include "results/result_record.hpp"
#include "survival/pipes.hpp"

namespace cli_parse::harness {
namespace {

JournalArea* g_area = nullptr;
int g_records = -1;
int g_last_words = -1;
const Resume* g_resume = nullptr;

// 0: open; 1: the harness thread is in a ReportStep; 2: a crash ends the process.
std::atomic<int> g_step{0};
thread_local bool t_in_step = false;
// The records of the step under way, journaled at its end.
std::string g_held;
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

// The area's numbers: stored after what they tell of, so that a process
// ending between two instructions leaves none that tells of more.
std::uint64_t load(std::uint64_t& number) noexcept {
  return std::atomic_ref(number).load(std::memory_order_acquire);
}
void store(std::uint64_t& number, std::uint64_t value) noexcept {
  std::atomic_ref(number).store(value, std::memory_order_release);
}

void write_all(int fd, const void* data, std::size_t size) noexcept {
  write_fully(fd, std::string_view(static_cast<const char*>(data), size));
}

// The records kept in the area go on the pipe, to make room. A process that
// ends before the area is emptied leaves them in both: the supervisor takes a
// record again as it took it once.
void send_kept() noexcept {
  write_all(g_records, g_area->records, load(g_area->kept));
  store(g_area->kept, 0);
}

// Kept in the area, whole or not at all, so that a process ending at any
// moment leaves only whole records there; one larger than the area goes on
// the pipe after what the area kept.
void keep(std::span<const std::string_view> parts) noexcept {
  std::size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  if (load(g_area->kept) + size > JournalArea::kKeptBytes) send_kept();
  if (size > JournalArea::kKeptBytes) {
    for (const std::string_view part : parts) write_all(g_records, part.data(), part.size());
    return;
  }
  const std::uint64_t kept = load(g_area->kept);
  std::uint64_t at = kept;
  for (const std::string_view part : parts) {
    // An empty part may have no bytes at all to copy from.
    if (!part.empty()) std::memcpy(g_area->records + at, part.data(), part.size());
    at += part.size();
  }
  store(g_area->kept, at);
}

// Held back while the harness thread is in a step, else kept at once.
void write_record(JournalKind kind, std::string_view payload) {
  if (g_area == nullptr) return;
  char head[9];
  const std::uint64_t length = payload.size();
  std::memcpy(head, &length, 8);
  head[8] = static_cast<char>(kind);
  if (t_in_step) {
    g_held.append(head, sizeof head);
    g_held.append(payload);
    return;
  }
  const std::string_view parts[2] = {std::string_view(head, sizeof head), payload};
  keep(parts);
}

// Last words: `numbers`, then `output` as one text, with no allocation.
void write_words(JournalKind kind, std::span<const std::uint64_t> numbers,
                 std::span<const std::string_view> output) noexcept {
  const int fd = g_last_words;
  std::uint64_t output_size = 0;
  for (const std::string_view part : output) output_size += part.size();
  const std::uint64_t size = 8 * numbers.size() + 8 + output_size;
  char head[9];
  std::memcpy(head, &size, 8);
  head[8] = static_cast<char>(kind);
  write_all(fd, head, sizeof head);
  write_all(fd, numbers.data(), numbers.size_bytes());
  write_all(fd, &output_size, 8);
  for (const std::string_view part : output) write_all(fd, part.data(), part.size());
}

std::uint64_t id_or_none(std::optional<std::size_t> id) noexcept {
  return id ? *id + 1 : 0;
}

}  // namespace

JournalArea* map_journal_area() noexcept {
  void* const mapped = ::mmap(nullptr, sizeof(JournalArea), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  return static_cast<JournalArea*>(mapped);
}

void read_journal_area(
    JournalArea& area,
    const std::function<void(std::size_t, std::chrono::steady_clock::time_point)>& running,
    const std::function<bool(JournalKind, std::string_view)>& record) {
  // Read as the test process left it, which may be any state: bounded here.
  const std::uint64_t used = std::min<std::uint64_t>(load(area.slots_used), JournalArea::kSlots);
  for (std::uint64_t i = 0; i < used; ++i) {
    JournalArea::Slot& slot = area.slots[i];
    if (const std::uint64_t id = load(slot.id_plus_one); id != 0) {
      const auto started = std::chrono::nanoseconds(static_cast<std::int64_t>(load(slot.started)));
      running(static_cast<std::size_t>(id - 1), std::chrono::steady_clock::time_point(started));
      store(slot.id_plus_one, 0);
    }
  }
  store(area.slots_used, 0);
  std::string kept(area.records, std::min<std::uint64_t>(load(area.kept), JournalArea::kKeptBytes));
  store(area.kept, 0);
  take_records(kept, record);
}

bool take_records(std::string& buffer,
                  const std::function<bool(JournalKind, std::string_view)>& handle) {
  std::size_t used = 0;
  bool good = true;
  while (true) {
    std::string_view rest = std::string_view(buffer).substr(used);
    std::uint64_t size = 0;
    if (!take_number(rest, size)) break;
    if (rest.size() < 1 + size) {
      if (size > (std::uint64_t{1} << 40)) good = false;
      break;
    }
    if (!handle(static_cast<JournalKind>(rest[0]), rest.substr(1, size))) {
      good = false;
      break;
    }
    used += 8 + 1 + size;
  }
  buffer.erase(0, used);
  return good;
}

bool journaling() noexcept {
  return g_area != nullptr;
}

void start_journal(JournalArea* area, int records, int last_words) noexcept {
  g_area = area;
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

void journal_running(std::size_t slot, std::size_t id,
                     std::chrono::steady_clock::time_point started) noexcept {
  if (g_area == nullptr) return;
  const std::int64_t nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
  if (slot >= JournalArea::kSlots) {
    char payload[16];
    const std::uint64_t numbers[2] = {id, static_cast<std::uint64_t>(nanoseconds)};
    std::memcpy(payload, numbers, sizeof payload);
    write_record(JournalKind::Started, std::string_view(payload, sizeof payload));
    return;
  }
  JournalArea::Slot& held = g_area->slots[slot];
  store(held.started, static_cast<std::uint64_t>(nanoseconds));
  store(held.id_plus_one, id + 1);
  if (slot >= load(g_area->slots_used)) store(g_area->slots_used, slot + 1);
}

void journal_stopped(std::size_t slot) noexcept {
  // A test past the table leaves it by its result.
  if (g_area == nullptr || slot >= JournalArea::kSlots) return;
  store(g_area->slots[slot].id_plus_one, 0);
}

void journal_finished(const CompletedTest& result, bool in_full) {
  if (g_area == nullptr) return;
  if (!in_full && result.outcome == Outcome::Ok && result.failed_tries.empty()) {
    char payload[8];
    const std::uint64_t id = result.id;
    std::memcpy(payload, &id, sizeof payload);
    write_record(JournalKind::Passed, std::string_view(payload, sizeof payload));
    return;
  }
  write_record(JournalKind::Finished,
               encode_result(result, in_full || result.outcome != Outcome::Ok));
}

void journal_shown(std::size_t id) {
  if (g_area == nullptr) return;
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

void crash_words(int signal, std::optional<std::size_t> id) noexcept {
  if (g_last_words < 0) return;
  if (g_last_words_taken.exchange(true)) wait_for_the_end();
  close_steps();
  const CapturedParts captured = captured_here();
  const std::uint64_t numbers[2] = {static_cast<std::uint64_t>(signal), id_or_none(id)};
  write_words(JournalKind::Crashed, numbers, captured);
}

void exit_words(std::optional<std::size_t> id, std::string_view output) noexcept {
  if (g_last_words < 0) return;
  if (g_last_words_taken.exchange(true)) wait_for_the_end();
  const std::uint64_t numbers[1] = {id_or_none(id)};
  write_words(JournalKind::Exited, numbers, std::span<const std::string_view>(&output, 1));
}

ReportStep::ReportStep() noexcept {
  if (t_in_step) {
    nested_ = true;
    return;
  }
  int open = 0;
  while (!g_step.compare_exchange_weak(open, 1)) {
    if (open == 2) wait_for_the_end();
    open = 0;
  }
  t_in_step = true;
}

ReportStep::~ReportStep() {
  if (nested_) return;
  t_in_step = false;
  if (!g_held.empty()) {
    const std::string_view held = g_held;
    keep(std::span<const std::string_view>(&held, 1));
    g_held.clear();
  }
  g_step.store(0);
}

const Resume* resumed_run() noexcept {
  return g_resume;
}

void set_resumed_run(const Resume* resume) noexcept {
  g_resume = resume;
}

}  // namespace cli_parse::harness
