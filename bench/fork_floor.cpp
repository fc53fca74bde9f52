// The least a supervised run adds to a run in one process: the process forks
// one that ends at once and waits for it, and nothing else. Timed as a whole
// process beside `per_test_harness_one` (bench/README.md, "Cost per test"),
// `fork_floor 1` against `fork_floor 0` shows what a fork and a second
// process end cost on the machine, which no change to the harness can remove.
//
//   fork_floor [N]     N processes forked one after another (default 1)

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

int main(int argc, char** argv) {
  unsigned count = 1;
  if (argc > 1) {
    const std::string_view text = argv[1];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size()) {
      std::fprintf(stderr, "usage: fork_floor [N]\n");
      return 2;
    }
  }
  for (unsigned i = 0; i < count; ++i) {
    const pid_t child = ::fork();
    if (child < 0) return 1;
    if (child == 0) std::_Exit(0);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return 0;
}
