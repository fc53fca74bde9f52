#pragma once
// Reading and writing the pipes between the processes of a run.

#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace cli_parse::harness {

// Closes each of `fds` that is open (not negative).
void close_all(std::initializer_list<int> fds) noexcept;

// Writes all of `bytes` to `fd`, as far as it takes them; false when it
// refused some. Async-signal-safe.
bool write_fully(int fd, std::string_view bytes) noexcept;

// Reads the pipes `first` and `second` until both are closed, handing each
// chunk to `got(which, bytes)` (`which` 0 or 1), which returns false to stop
// reading that pipe. With `deadline`, stops then instead; false when it did.
bool read_both(int first, int second,
               const std::function<bool(int which, std::string_view bytes)>& got,
               std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);

}  // namespace cli_parse::harness
