#pragma once
// JSON string literals, for every JSON document the project writes (the
// harness's reports and listing, the manifest of a command tree).

#include <string>
#include <string_view>

namespace cli_parse::text {

// Appends `text` as a JSON string literal: '"' and '\' escaped, the control
// characters U+0000 to U+001F as \b \t \n \f \r or \u00hh (lowercase hex),
// every maximal ill-formed UTF-8 subsequence replaced by U+FFFD, everything
// else (DEL and all other characters) as itself.
void write_json_string(std::string& out, std::string_view text);

// `write_json_string` into a new string.
std::string json_quote(std::string_view text);

}  // namespace cli_parse::text
