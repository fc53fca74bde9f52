// Wildcard patterns over test names, and how a filter picks its reading.

#include "options/name_pattern.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using cli_parse::harness::filter_matches;
using cli_parse::harness::pattern_matches;

struct PatternCase {
  std::string_view pattern;
  std::string_view name;
  bool matches;
};

constexpr PatternCase kPatterns[] = {
    {"", "", true},
    {"", "a", false},
    {"*", "", true},
    {"*", "Math.factorial", true},
    {"?", "", false},
    {"?", "a", true},
    {"?", "ab", false},
    {"Math.*", "Math.factorial", true},
    {"Math.*", "Mathematics.pi", false},
    {"*.factorial", "Math.factorial", true},
    {"*.factorial", "Math.factorial_big", false},
    {"M?th.*al", "Math.factorial", true},
    {"*a*b", "aXbYb", true},  // the last `*` takes the first `b` in
    {"*a*b", "aXbYc", false},
    {"a*b*c", "abbbc", true},
    {"a*b*c", "acb", false},
    {"**", "x", true},
    {"*?", "", false},
    {"*?", "x", true},
    {"grid/10/*", "grid/10/-1", true},
    {"grid/1?/*", "grid/2/-1", false},
    {"caf\xC3\xA9", "caf\xC3\xA9", true},  // bytes for bytes
    {"caf?", "caf\xC3\xA9", false},        // `?` is one byte, not one character
    {"caf??", "caf\xC3\xA9", true},
};

TEST(NamePattern, MatchesWholeName) {
  for (const PatternCase& c : kPatterns) {
    EXPECT_EQ(pattern_matches(c.pattern, c.name), c.matches)
        << "pattern '" << c.pattern << "' against '" << c.name << "'";
  }
}

// A pattern that sends a backtracking matcher through every way of placing
// its stars (about 10^17 here) is matched in a quadratic number of steps.
TEST(NamePattern, HostilePatternEndsQuickly) {
  std::string pattern;
  for (int i = 0; i < 16; ++i) pattern += "a*";
  pattern += 'b';
  const std::string name(2000, 'a');
  EXPECT_FALSE(pattern_matches(pattern, name));
  EXPECT_TRUE(pattern_matches(pattern, name + 'b'));
}

struct FilterCase {
  std::string_view filter;
  bool exact;
  std::string_view name;
  bool matches;
};

constexpr FilterCase kFilters[] = {
    {"factor", false, "Math.factorial", true},    // no wildcard: a substring
    {"Math.*", false, "Math.factorial", true},    // a wildcard: the whole name
    {"factor*", false, "Math.factorial", false},  // ... so not a substring any more
    {"*factor*", false, "Math.factorial", true},
    {"Math.factorial", true, "Math.factorial", true},
    {"Math.", true, "Math.factorial", false},
    {"a*b", true, "a*b", true},  // --exact: every byte for itself
    {"a*b", true, "axb", false},
};

TEST(NamePattern, FilterReading) {
  for (const FilterCase& c : kFilters) {
    EXPECT_EQ(filter_matches(c.filter, c.name, c.exact), c.matches)
        << "filter '" << c.filter << "' (exact " << c.exact << ") against '" << c.name << "'";
  }
}

}  // namespace
