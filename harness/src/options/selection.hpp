#pragma once
// Which tests of a registry a run takes, from its filters and options, and
// in what order.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli_parse/harness/test_entry.hpp"
#include "options/options.hpp"

namespace cli_parse::harness {

struct Selection {
  // Owned copies of the selected entries, in registry order; `ignore` is
  // cleared when the options run ignored tests.
  std::vector<TestEntry> tests;
  std::size_t filtered_out = 0;  // registry size minus the selected count
  // Tests the filters and marks kept, before a shard took its part.
  std::size_t matched = 0;
};

// Keeps the tests whose names at least one filter matches (filter_matches:
// a substring, a `*`/`?` pattern over the whole name, with `exact` the whole
// name), or all without filters; drops those a skip filter matches; with
// RunIgnored::Only keeps only ignored tests; with a shard, every total-th of
// the tests kept so far, from the shard's index. `bench` selects nothing: a
// registry holds no benchmarks.
Selection select_tests(std::span<const TestEntry> registry, const RunOptions& options);

// With fail_if_no_tests, when the filters kept no test (an empty shard of a
// selection is no error): the line to write, "error: ...\n". Else nullopt.
std::optional<std::string> empty_selection_error(const Selection& selection,
                                                 const RunOptions& options);

// Reorders `tests` pseudo-randomly from `seed`. The same seed and the same
// tests give the same order on every platform and compiler.
void shuffle_tests(std::vector<TestEntry>& tests, std::uint64_t seed);

// A seed for a run that was not given one.
std::uint64_t fresh_seed();

}  // namespace cli_parse::harness
