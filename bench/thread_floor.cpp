// The least a run of N tests can cost when each test has a thread of its own:
// N empty threads, each created and joined before the next, and nothing else.
// Timed as a whole process beside `cli_parse` (bench/README.md), it shows how
// much of a run is thread start-up, which no change to the tests or the
// report can remove.
//
//   thread_floor [N]     N defaults to 43, the number of parse tests

#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <thread>

int main(int argc, char** argv) {
  unsigned count = 43;
  if (argc > 1) {
    const std::string_view text = argv[1];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size()) {
      std::fprintf(stderr, "usage: thread_floor [N]\n");
      return 2;
    }
  }
  for (unsigned i = 0; i < count; ++i) {
    std::thread([] {}).join();
  }
  return 0;
}
