#pragma once
// How one filter matches a test's name: a text it contains, the whole name
// (--exact), or a wildcard pattern over the whole name.

#include <string_view>

namespace cli_parse::harness {

// True when `filter` holds `*` or `?`, and so is read as a pattern.
bool is_name_pattern(std::string_view filter) noexcept;

// Whether `pattern` matches all of `name`: `*` stands for any run of bytes
// (an empty one too), `?` for any one byte, every other byte for itself.
// Time is at most proportional to the product of both lengths, whatever
// the pattern.
bool pattern_matches(std::string_view pattern, std::string_view name) noexcept;

// Whether `filter` selects `name`: with `exact`, equality; else a pattern
// over the whole name when it is one, a substring otherwise.
bool filter_matches(std::string_view filter, std::string_view name, bool exact) noexcept;

}  // namespace cli_parse::harness
