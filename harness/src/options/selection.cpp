#include "harness/selection.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace harness {
namespace {

bool matches(std::string_view name, const std::string& filter, bool exact) {
  return exact ? name == filter : name.find(filter) != std::string_view::npos;
}

bool matches_any(std::string_view name, const std::vector<std::string>& filters, bool exact) {
  return std::any_of(filters.begin(), filters.end(),
                     [&](const std::string& filter) { return matches(name, filter, exact); });
}

}  // namespace

Selection select_tests(std::span<const TestEntry> registry, const RunOptions& options) {
  Selection selection;
  std::uint64_t position = 0;  // among the tests the filters keep, for sharding
  if (!options.bench) {
    for (const TestEntry& entry : registry) {
      if (!options.filters.empty() && !matches_any(entry.name, options.filters, options.exact)) {
        continue;
      }
      if (matches_any(entry.name, options.skip, options.exact)) continue;
      if (options.run_ignored == RunIgnored::Only && !entry.ignore) continue;
      if (options.shard && position++ % options.shard->total != options.shard->index) continue;
      TestEntry copy = entry;
      if (options.run_ignored != RunIgnored::No) copy.ignore = false;
      selection.tests.push_back(copy);
    }
  }
  selection.filtered_out = registry.size() - selection.tests.size();
  return selection;
}

}  // namespace harness
