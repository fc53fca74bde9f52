// JSON objects built field by field for the json report and listing.
#include "reports/json_text.hpp"

namespace cli_parse::harness {

// Builds one JSON object as text that starts as an open brace. Each field goes through key, which
// adds a comma once the text is longer than that brace. raw appends its value unescaped, so
// callers must pass valid JSON.
void JsonLine::key(std::string_view name) {
  if (text_.size() > 1) text_ += ',';
  write_json_string(text_, name);
  text_ += ':';
}

JsonLine& JsonLine::text(std::string_view key_name, std::string_view value) {
  key(key_name);
  write_json_string(text_, value);
  return *this;
}

JsonLine& JsonLine::number(std::string_view key_name, std::uint64_t value) {
  return raw(key_name, std::to_string(value));
}

JsonLine& JsonLine::boolean(std::string_view key_name, bool value) {
  return raw(key_name, value ? "true" : "false");
}

JsonLine& JsonLine::raw(std::string_view key_name, std::string_view json) {
  key(key_name);
  text_ += json;
  return *this;
}

}  // namespace cli_parse::harness
