// Reading and writing the pipes between the processes of a run.
#include "survival/pipes.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace cli_parse::harness {

// Loops over raw descriptors that carry on after partial transfers and interrupted calls. Two
// pipes are drained together, so a writer that fills one is not stuck while the other is awaited;
// the caller still closes both.
void close_all(std::initializer_list<int> fds) noexcept {
  for (const int fd : fds) {
    if (fd >= 0) ::close(fd);
  }
}

bool write_fully(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A pipe may take only part of the bytes; the next pass offers the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool read_both(int first, int second,
               const std::function<bool(int which, std::string_view bytes)>& got,
               std::optional<std::chrono::steady_clock::time_point> deadline) {
  bool open[2] = {true, true};
  const int fds[2] = {first, second};
  char chunk[65536];
  while (open[0] || open[1]) {
    int wait_ms = -1;
    if (deadline) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          *deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      // Rounded up, as the cast dropped the fraction: 2.7 ms left gives 2, so 3 are waited. With
      // 90 s left, poll returns after 60 and the loop measures again.
      wait_ms = static_cast<int>(std::min<long long>(left.count() + 1, 60'000));
    }
    // poll skips a negative descriptor, so a finished pipe cannot wake it.
    pollfd polled[2] = {{open[0] ? fds[0] : -1, POLLIN, 0}, {open[1] ? fds[1] : -1, POLLIN, 0}};
    if (::poll(polled, 2, wait_ms) < 0) {
      if (errno == EINTR) continue;
      return true;
    }
    for (int i = 0; i < 2; ++i) {
      if (!open[i] || polled[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i], chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      // End of file, an error or a refusal retires this pipe alone.
      if (n <= 0 || !got(i, std::string_view(chunk, static_cast<std::size_t>(n)))) open[i] = false;
    }
  }
  return true;
}

}  // namespace cli_parse::harness
