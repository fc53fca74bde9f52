// Feeds arbitrary bytes to the terminfo reader and the capability expander.
// The bytes are read as a compiled entry whose string capabilities are each
// expanded, and are also expanded themselves as one capability, so that plain
// setaf-like texts reach the expander without an entry around them. Each
// expansion runs with colour numbers, with the extremes of int, and with
// numbers taken from the last bytes of the input.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminfo.hpp"

namespace {

// An entry can point all its capabilities into one long string: bound the
// text expanded per input, so that one input cannot take seconds.
constexpr std::size_t kExpandBudget = std::size_t{1} << 16;

void expand(std::string_view capability, const std::vector<std::vector<int>>& param_sets) {
  for (const std::vector<int>& params : param_sets) {
    const std::optional<std::string> out = cli_parse::harness::expand_capability(capability, params);
    // A conversion takes at least two bytes and writes at most a field of the
    // widest allowed size plus a sign and a radix prefix.
    const std::size_t widest = capability.size() * (cli_parse::harness::kMaxConversionField + 2);
    if (out && out->size() > widest) std::abort();
  }
}

std::vector<int> numbers_from_tail(std::string_view bytes) {
  std::vector<int> numbers;
  for (std::size_t end = bytes.size(); end >= 4 && numbers.size() < 9; end -= 4) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + end - 4, sizeof word);
    numbers.push_back(static_cast<int>(word));
  }
  return numbers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::vector<int>> param_sets = {
      {1},
      {2},
      {3},
      {INT_MIN, -1, INT_MAX, 0, 1, INT_MIN, INT_MAX, -1, 0},
      numbers_from_tail(bytes)};

  expand(bytes, param_sets);

  const std::optional<cli_parse::harness::TerminfoEntry> entry = cli_parse::harness::TerminfoEntry::parse(bytes);
  if (!entry) return 0;
  if (entry->names().size() > bytes.size()) std::abort();
  if (entry->string(entry->string_count()).has_value()) std::abort();
  std::set<std::string> seen;
  std::size_t budget = kExpandBudget;
  for (std::size_t i = 0; i < entry->string_count(); ++i) {
    const std::optional<std::string> capability = entry->string(i);
    if (!capability) continue;
    if (capability->size() > bytes.size()) std::abort();
    if (capability->size() > budget) break;
    if (!seen.insert(*capability).second) continue;
    budget -= capability->size();
    expand(*capability, param_sets);
  }
  return 0;
}
