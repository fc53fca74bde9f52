#pragma once
// JSON string literals for the json report format.

#include <string>
#include <string_view>

namespace harness {

// Appends `text` as a JSON string literal: quotes, backslash and control
// characters escaped, ill-formed UTF-8 replaced by U+FFFD.
void write_json_string(std::string& out, std::string_view text);

}  // namespace harness
