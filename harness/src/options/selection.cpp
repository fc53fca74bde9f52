// Which tests a run takes, by filters, marks and shards, and in what order.
#include "options/selection.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <utility>

#include "options/name_pattern.hpp"

namespace cli_parse::harness {
namespace {

bool matches_any(std::string_view name, const std::vector<std::string>& filters, bool exact) {
  return std::any_of(filters.begin(), filters.end(), [&](const std::string& filter) {
    return filter_matches(filter, name, exact);
  });
}

// splitmix64: tiny, and fully specified, unlike the standard distributions.
std::uint64_t next(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

Selection select_tests(std::span<const TestEntry> registry, const RunOptions& options) {
  Selection selection;
  std::uint64_t position = 0;  // among the tests the filters keep, for sharding
  if (!options.bench) {
    // Room for all: what a filter leaves out is never touched, and a large
    // selection is not copied again and again as it grows.
    selection.tests.reserve(registry.size());
    for (const TestEntry& entry : registry) {
      if (!options.filters.empty() && !matches_any(entry.name, options.filters, options.exact)) {
        continue;
      }
      if (matches_any(entry.name, options.skip, options.exact)) continue;
      if (options.run_ignored == RunIgnored::Only && !entry.ignore) continue;
      ++selection.matched;
      if (options.shard && position++ % options.shard->total != options.shard->index) continue;
      TestEntry copy = entry;
      if (options.run_ignored != RunIgnored::No) copy.ignore = false;
      selection.tests.push_back(copy);
    }
  }
  selection.filtered_out = registry.size() - selection.tests.size();
  return selection;
}

std::optional<std::string> empty_selection_error(const Selection& selection,
                                                 const RunOptions& options) {
  if (!options.fail_if_no_tests || selection.matched != 0) return std::nullopt;
  // The filters are not repeated: they are the user's text, and may hold anything.
  std::string line = "error: no test selected (--fail-if-no-tests): ";
  if (selection.filtered_out == 0) {
    line += "the program has no tests";
  } else {
    line += "the filters leave out all " + std::to_string(selection.filtered_out) +
            (selection.filtered_out == 1 ? " test" : " tests");
  }
  return line + "\n";
}

void shuffle_tests(std::vector<TestEntry>& tests, std::uint64_t seed) {
  std::uint64_t state = seed;
  // Each pass settles slot i - 1 and shrinks the open front part; empty and single-entry lists
  // draw nothing.
  for (std::size_t i = tests.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(next(state) % i);
    std::swap(tests[i - 1], tests[j]);
  }
}

std::uint64_t fresh_seed() {
  // The process id goes into the upper half so that processes reading the same clock value still
  // start from different states.
  std::uint64_t state =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
      (static_cast<std::uint64_t>(::getpid()) << 32);
  return next(state);
}

}  // namespace cli_parse::harness
