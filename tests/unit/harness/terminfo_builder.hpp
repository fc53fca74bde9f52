#pragma once
// Writes compiled terminfo entries for tests, so that they do not depend on
// the terminal database of the machine they run on.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace harness_test {

// A compiled entry named `names` holding `strings` (capability index -> value),
// three booleans and three numbers; `wide_numbers` picks the 32-bit number format.
std::string compiled_terminfo(std::string_view names,
                              const std::map<std::size_t, std::string>& strings,
                              bool wide_numbers = false);

}  // namespace harness_test
