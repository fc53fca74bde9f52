#pragma once
// Suggestions for a mistyped word.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli_parse::cmdline {

// Jaro similarity of two texts, compared by Unicode code point (bytes of
// invalid UTF-8 count one each): 1 for equal texts, 0 when nothing matches.
double jaro(std::string_view a, std::string_view b);

// The candidates whose similarity to `word` is above `threshold`, most
// similar first (ties keep candidate order).
std::vector<std::string> suggestions(std::string_view word,
                                     std::span<const std::string_view> candidates,
                                     double threshold = 0.7);

}  // namespace cli_parse::cmdline
