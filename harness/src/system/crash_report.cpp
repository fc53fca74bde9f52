// The report of a crashing test, written from the signal handler.
#include "system/crash_report.hpp"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "delivery/temporary_file.hpp"
#include "survival/journal.hpp"
#include "survival/pipes.hpp"

namespace cli_parse::harness {
namespace detail {

// One running test, as the signal handler reads it.
struct CrashSlot {
  // Null marks an idle slot; the size counts only while this is set. The text is borrowed, not
  // copied.
  std::atomic<const char*> data{nullptr};
  std::atomic<std::size_t> size{0};
};

}  // namespace detail
namespace {

using Slot = detail::CrashSlot;

struct Signal {
  int number;
  const char* name;
  const char* meaning;
};

constexpr std::array<Signal, 5> kSignals = {{
    {SIGSEGV, "SIGSEGV", "invalid memory reference"},
    {SIGBUS, "SIGBUS", "bus error"},
    {SIGFPE, "SIGFPE", "arithmetic error"},
    {SIGILL, "SIGILL", "illegal instruction"},
    {SIGABRT, "SIGABRT", "aborted"},
}};

// Read by the handler; written only while no signal of interest is expected
// to be handled (installation and removal).
std::atomic<Slot*> g_slots{nullptr};
std::atomic<std::size_t> g_slot_count{0};

// A sanitizer gives each thread an alternate stack of its own and unmaps
// whatever alternate stack the thread has when it ends, so its threads keep
// theirs; in a plain build a new thread has none, and asking costs a call.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerStacks = true;
#elif defined(__has_feature)
constexpr bool kSanitizerStacks =
    __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitizerStacks = false;
#endif

bool has_alt_stack() noexcept {
  stack_t current{};
  return ::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0;
}

// The test of the calling thread, for "test <name> crashed", and its id for
// the supervisor's journal (id + 1; 0: none).
thread_local std::string_view t_test_name;
thread_local std::size_t t_test_id = 0;

// Async-signal-safe output: write(2) only, no allocation.
void put(const char* text, std::size_t size) noexcept {
  write_fully(STDERR_FILENO, std::string_view(text, size));
}
void put(const char* text) noexcept {
  put(text, std::strlen(text));
}

// Dies as the signal would have killed the process without the handler.
void die_by(int number, int saved_errno) noexcept {
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  ::sigemptyset(&plain.sa_mask);
  ::sigaction(number, &plain, nullptr);
  errno = saved_errno;
  ::raise(number);
}

void on_fatal_signal(int number) {
  const int saved_errno = errno;
  const Signal* signal = nullptr;
  for (const Signal& s : kSignals) {
    if (s.number == number) signal = &s;
  }
  const std::string_view own = t_test_name;
  // A supervised run goes on without this process: the supervisor reports
  // the test with the rest.
  if (journaling()) {
    crash_words(number, t_test_id != 0 ? std::optional<std::size_t>(t_test_id - 1) : std::nullopt);
    remove_temporary_files();
    die_by(number, saved_errno);
    return;
  }
  put("\nerror: ");
  if (!own.empty()) {
    put("test ");
    put(own.data(), own.size());
    put(" crashed with signal ");
  } else {
    put("the test process got signal ");
  }
  put(signal != nullptr ? signal->name : "?");
  put(" (");
  put(signal != nullptr ? signal->meaning : "fatal signal");
  put(")\n");

  Slot* slots = g_slots.load(std::memory_order_acquire);
  const std::size_t count = g_slot_count.load(std::memory_order_acquire);
  bool any = false;
  for (std::size_t i = 0; slots != nullptr && i < count; ++i) {
    const char* data = slots[i].data.load(std::memory_order_acquire);
    if (data == nullptr) continue;
    put(any ? ", " : "note: tests running at the time: ");
    put(data, slots[i].size.load(std::memory_order_acquire));
    any = true;
  }
  if (any) put("\n");
  put("note: captured output is lost with the process; run the test with "
      "`--test-threads 1 --no-capture` to see its output as it is written\n");
  remove_temporary_files();
  die_by(number, saved_errno);
}

}  // namespace

struct CrashReport::Slots {
  std::unique_ptr<Slot[]> slots;
  std::size_t count = 0;
  Slot* previous_slots = nullptr;
  std::size_t previous_count = 0;
  std::array<struct sigaction, kSignals.size()> previous_actions{};
};

CrashReport::CrashReport(std::size_t slots) : slots_(std::make_unique<Slots>()) {
  slots_->count = slots;
  slots_->slots = std::make_unique<Slot[]>(slots);
  slots_->previous_slots = g_slots.load();
  slots_->previous_count = g_slot_count.load();
  // With the count at zero first, a signal that interrupts this thread between the stores finds no
  // slots, rather than one array with the length of the other.
  g_slot_count.store(0);
  g_slots.store(slots_->slots.get(), std::memory_order_release);
  g_slot_count.store(slots, std::memory_order_release);

  struct sigaction action {};
  action.sa_handler = on_fatal_signal;
  ::sigemptyset(&action.sa_mask);
  // Without this flag a stack overflow would leave the handler no room to run on.
  action.sa_flags = SA_ONSTACK;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i].number, &action, &slots_->previous_actions[i]);
  }
}

CrashReport::~CrashReport() {
  // The handlers go back first, while the slots they read still exist; the array is freed with
  // slots_ after this body.
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i].number, &slots_->previous_actions[i], nullptr);
  }
  g_slot_count.store(0);
  g_slots.store(slots_->previous_slots, std::memory_order_release);
  g_slot_count.store(slots_->previous_count, std::memory_order_release);
}

void CrashReport::set(std::size_t slot, std::string_view name) noexcept {
  if (slot >= slots_->count) return;
  // Size before pointer: a handler that acquires the new pointer does not see a size older than
  // this one.
  slots_->slots[slot].size.store(name.size(), std::memory_order_release);
  slots_->slots[slot].data.store(name.data(), std::memory_order_release);
}

void CrashReport::clear(std::size_t slot) noexcept {
  if (slot >= slots_->count) return;
  slots_->slots[slot].data.store(nullptr, std::memory_order_release);
}

std::string signal_text(int number) {
  for (const Signal& s : kSignals) {
    if (s.number == number) return std::string(s.name) + " (" + s.meaning + ")";
  }
  if (const char* abbreviation = ::sigabbrev_np(number)) return std::string("SIG") + abbreviation;
  return "signal " + std::to_string(number);
}

CrashScope::CrashScope(std::string_view test_name, std::size_t test_id, char* alt_stack,
                       bool thread_outlives_scope) noexcept
    : previous_name_(t_test_name), previous_id_(t_test_id) {
  t_test_name = test_name;
  t_test_id = test_id == kNoTest ? 0 : test_id + 1;
  if (alt_stack == nullptr || (kSanitizerStacks && has_alt_stack())) return;
  stack_t own{};
  own.ss_sp = alt_stack;
  own.ss_size = kAltStackSize;
  give_up_stack_ = ::sigaltstack(&own, nullptr) == 0 && thread_outlives_scope;
}

CrashScope::~CrashScope() {
  if (give_up_stack_) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
  }
  t_test_name = previous_name_;
  t_test_id = previous_id_;
}

}  // namespace cli_parse::harness
