#pragma once
// The names of a table's rows: printable and short, by the rule that
// harness/table.hpp states.

#include <cstddef>
#include <string>
#include <string_view>

namespace cli_parse::harness {

// `name` with each character that is not printable written `\u{hex}`, each
// byte outside well-formed UTF-8 `\xHH`, and a space or combining mark at its
// start, or a space at its end, `\u{hex}` too.
std::string printable_name(std::string_view name);

// The label of row `row` (1-based) as its test's name holds it: printable as
// above, at most 40 characters and then "...#<row>", "#<row>" when empty.
std::string row_label(std::string_view label, std::size_t row);

}  // namespace cli_parse::harness
