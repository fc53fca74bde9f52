#pragma once
// A strict JSON syntax check (RFC 8259), enough to prove that every line of
// the json report is a valid document.

#include <string_view>

namespace harness_test {

// True when `text` is exactly one JSON value, surrounded by optional whitespace.
bool is_valid_json(std::string_view text);

}  // namespace harness_test
