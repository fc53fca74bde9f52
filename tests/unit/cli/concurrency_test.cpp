// Many threads parsing at once get what one thread gets: the parse entry
// shares nothing between calls. Run under ThreadSanitizer too.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cli/render.hpp"
#include "cli_parse/cmdline/result.hpp"

namespace {

using cli_parse::cli::Cli;
using Words = std::vector<std::string>;

// The list mixes lines that parse with lines that end in an error, help or version, so threads
// overlap on different paths. It is built once, on the first call, and is const afterwards, so
// sharing it between threads is no race.
const std::vector<Words>& vectors() {
  static const std::vector<Words> all = {
      {"quib", "send", "target", "from", "--deferred"},
      {"quib", "poll", "myid", "listen", "--setup", "--live", "--psyche"},
      {"quib", "live", "amend-signoff", "tolvi", "extra", "work", "done"},
      {"quib", "new-alarm", "s", "t", "wake", "--message-file", "body.txt"},
      {"quib", "_psyche-wrapper", "s", "600", "4294967296", "n"},
      {"quib", "foobar"},
      {"quib"},
      {"quib", "--help"},
      {"quib", "live"},
      {"quib", "live", "signoff", "me", "-m", "bye"},
      {"quib", "deliver", "a", "b"},
      {"quib", "-V"},
  };
  return all;
}

TEST(Concurrency, ThreadsParsingAtOnceGetTheSingleThreadedResults) {
  std::vector<cli_parse::cli::Result<Cli>> expected;
  // The reference results are made before any thread starts, in list order, so `expected[i]`
  // belongs to `vectors()[i]`.
  for (const Words& args : vectors()) expected.push_back(Cli::parse_args(args));

  constexpr std::size_t thread_count = 8;
  // Fifty rounds over twelve vectors take each thread through the whole list four times, plus two
  // more.
  constexpr std::size_t rounds = 50;
  // Each thread records the first vector whose result differed, if any.
  std::vector<std::optional<std::size_t>> first_mismatch(thread_count);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < thread_count; ++t) {
    // `t` is copied because the loop changes it. Each thread writes only its own slot of
    // `first_mismatch`, so no lock is needed.
    threads.emplace_back([t, &expected, &first_mismatch] {
      const std::vector<Words>& all = vectors();
      for (std::size_t round = 0; round < rounds; ++round) {
        // Threads start at different vectors so that different parses overlap.
        const std::size_t i = (t + round) % all.size();
        // For example, thread 3 in round 10 parses vector (3 + 10) % 12 = 1, the `poll` line.
        cli_parse::cli::Result<Cli> result = Cli::parse_args(all[i]);
        // The rendered text is thrown away; the calls are here so that rendering overlaps between
        // threads too.
        if (result.has_value() && result->command) (void)cli_parse::cli::render(*result->command);
        if (!result.has_value()) (void)result.error().render();
        if (!(result == expected[i]) && !first_mismatch[t]) first_mismatch[t] = i;
      }
    });
  }
  // Joining comes before the slots are read below, and before the vectors the threads refer to go
  // away.
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < thread_count; ++t) {
    EXPECT_FALSE(first_mismatch[t].has_value())
        << "thread " << t << " differed on vector " << first_mismatch[t].value_or(0);
  }
}

}  // namespace
