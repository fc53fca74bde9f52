#pragma once
// How many columns a terminal gives a text, for laying it out to a width.
// From tables generated from the Unicode Character Database (the version is
// text::unicode_version()).

#include <cstddef>
#include <string_view>

namespace cli_parse::text {

// The columns of the character `c`: 2 for East Asian Wide and Fullwidth
// characters; 0 for combining marks (Mn, Me), format characters (Cf) other
// than U+00AD SOFT HYPHEN, and Hangul medial vowels and final consonants,
// which a terminal draws over the character before them; 1 for every other
// character, control characters included.
std::size_t column_width(char32_t c) noexcept;

// The columns of the UTF-8 text `bytes`: the sum of its characters' columns,
// each maximal ill-formed subsequence counting as the one U+FFFD shown for it.
std::size_t display_width(std::string_view bytes) noexcept;

}  // namespace cli_parse::text
