// Filters against test names: substrings, whole names and wildcard patterns.
#include "options/name_pattern.hpp"

#include <cstddef>

namespace cli_parse::harness {

bool is_name_pattern(std::string_view filter) noexcept {
  return filter.find_first_of("*?") != std::string_view::npos;
}

// The two-pointer match: on a mismatch, go back only to the last `*` and let
// it take one more byte. Earlier stars never need to be revisited, as the
// last one can absorb whatever they would have, so nothing backtracks
// exponentially.
bool pattern_matches(std::string_view pattern, std::string_view name) noexcept {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;  // the last `*` seen in the pattern
  std::size_t resume = 0;                     // where the name goes on after it
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && pattern[p] == name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool filter_matches(std::string_view filter, std::string_view name, bool exact) noexcept {
  if (exact) return name == filter;
  if (is_name_pattern(filter)) return pattern_matches(filter, name);
  return name.find(filter) != std::string_view::npos;
}

}  // namespace cli_parse::harness
