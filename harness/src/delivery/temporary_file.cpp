// The temporary file a report is written to before it replaces its destination.
#include "delivery/temporary_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace cli_parse::harness {
namespace {

// More than a run ever holds (one per report file).
constexpr std::size_t kSlots = 16;

// The paths the signal handlers remove; each points into a live
// TemporaryFile's path.
std::array<std::atomic<const char*>, kSlots> g_paths{};

// The terminating signals a user or a test runner sends to stop a run.
constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

std::mutex g_mutex;  // guards the handlers' installation and the slots' owners
std::size_t g_live = 0;
std::array<bool, kSlots> g_taken{};
std::array<struct sigaction, kStopSignals.size()> g_previous{};
std::array<bool, kStopSignals.size()> g_installed{};

// Between creating a file and entering it in g_paths, a stop signal waits:
// the handler leaves it pending and the creator acts on it afterwards, so
// that no file is created unseen by the handlers.
std::atomic<int> g_creating{0};
std::atomic<int> g_pending{0};

void stop(int number) {
  remove_temporary_files();
  // End as the signal would have ended the process (or hand it to whatever
  // handled it before).
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    if (kStopSignals[i] == number) ::sigaction(number, &g_previous[i], nullptr);
  }
  ::raise(number);
}

void on_stop_signal(int number) {
  g_pending.store(number);
  if (g_creating.load() > 0) return;
  g_pending.store(0);
  stop(number);
}

// Marks a creation for on_stop_signal.
class CreatingScope {
 public:
  CreatingScope() noexcept { g_creating.fetch_add(1); }
  ~CreatingScope() {
    g_creating.fetch_sub(1);
    if (const int number = g_pending.exchange(0); number != 0) stop(number);
  }
  CreatingScope(const CreatingScope&) = delete;
  CreatingScope& operator=(const CreatingScope&) = delete;
};

// With g_mutex held.
void install_stop_handlers() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  ::sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    struct sigaction current {};
    ::sigaction(kStopSignals[i], nullptr, &current);
    // A signal the process ignores (nohup) stays ignored: it ends nothing.
    if (current.sa_handler == SIG_IGN) continue;
    g_previous[i] = current;
    g_installed[i] = ::sigaction(kStopSignals[i], &action, nullptr) == 0;
  }
}

void restore_stop_handlers() {
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    if (!g_installed[i]) continue;
    struct sigaction current {};
    ::sigaction(kStopSignals[i], nullptr, &current);
    // Someone else's handler installed since stays.
    if (current.sa_handler == on_stop_signal) ::sigaction(kStopSignals[i], &g_previous[i], nullptr);
    g_installed[i] = false;
  }
}

// A slot for a new file, or kSlots when all are taken.
std::size_t take_slot() {
  std::lock_guard lock(g_mutex);
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (g_taken[i]) continue;
    g_taken[i] = true;
    if (g_live++ == 0) install_stop_handlers();
    return i;
  }
  return kSlots;
}

void release_slot(std::size_t slot) {
  std::lock_guard lock(g_mutex);
  g_paths[slot].store(nullptr, std::memory_order_release);
  g_taken[slot] = false;
  if (--g_live == 0) restore_stop_handlers();
}

// Six characters of a file name that no earlier run can predict.
std::string random_part() {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits) {
    bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(::getpid()) << 32) ^ (counter++ * 0x9E3779B97F4A7C15u);
  }
  std::string part;
  for (int i = 0; i < 6; ++i) {
    part += kAlphabet[bits % kAlphabet.size()];
    bits /= kAlphabet.size();
  }
  return part;
}

// The longest file name `folder` takes.
std::size_t name_limit(const std::string& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

}  // namespace

std::unique_ptr<TemporaryFile> TemporaryFile::create(const std::string& folder,
                                                     std::string_view name, mode_t mode,
                                                     int& error) {
  error = 0;
  const std::size_t slot = take_slot();
  if (slot == kSlots) {
    error = EMFILE;
    return nullptr;
  }
  constexpr std::size_t kSuffix = std::string_view(".XXXXXX.tmp").size();
  const std::size_t limit = name_limit(folder);
  const std::string_view stem = name.substr(0, limit > kSuffix ? limit - kSuffix : 0);
  const std::string prefix = folder + (folder.ends_with('/') ? "" : "/") + std::string(stem) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = prefix + random_part() + ".tmp";
    const CreatingScope creating;
    int fd = -1;
    do {
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = errno;
      break;
    }
    std::unique_ptr<TemporaryFile> file(new TemporaryFile(std::move(path), fd, slot));
    // The replaced report keeps its permissions.
    if (mode != 0 && ::fchmod(fd, mode & 07777) != 0) {
      error = errno;
      return nullptr;
    }
    return file;
  }
  if (error == 0) error = EEXIST;
  release_slot(slot);
  return nullptr;
}

TemporaryFile::TemporaryFile(std::string path, int fd, std::size_t slot) noexcept
    : path_(std::move(path)), fd_(fd), slot_(slot) {
  g_paths[slot_].store(path_.c_str(), std::memory_order_release);
}

TemporaryFile::~TemporaryFile() {
  if (!done_) remove();
}

void TemporaryFile::remove() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ::unlink(path_.c_str());
  release_slot(slot_);
  done_ = true;
}

int TemporaryFile::commit(const std::string& destination) {
  int error = ::fsync(fd_) == 0 ? 0 : errno;
  // A failed close can be the first word of a failed write (NFS, quotas).
  if (::close(fd_) != 0 && error == 0 && errno != EINTR) error = errno;
  fd_ = -1;
  if (error == 0 && std::rename(path_.c_str(), destination.c_str()) != 0) error = errno;
  if (error != 0) {
    remove();
    return error;
  }
  release_slot(slot_);
  done_ = true;
  return 0;
}

std::vector<std::string> temporary_file_paths() {
  std::vector<std::string> paths;
  for (const std::atomic<const char*>& path : g_paths) {
    if (const char* held = path.load()) paths.emplace_back(held);
  }
  return paths;
}

void remove_temporary_files() noexcept {
  for (const std::atomic<const char*>& path : g_paths) {
    if (const char* p = path.load(std::memory_order_acquire)) ::unlink(p);
  }
}

}  // namespace cli_parse::harness
