#pragma once
// JSON for the json report and listing: string literals, and one object per
// line built field by field.

#include <cstdint>
#include <string>
#include <string_view>

namespace harness {

// Appends `text` as a JSON string literal: quotes, backslash and control
// characters escaped, ill-formed UTF-8 replaced by U+FFFD.
void write_json_string(std::string& out, std::string_view text);

// {"type":"test","event":"ok","name":"x"}: fields in the order they are
// added, then line() for the object and its line break.
class JsonLine {
 public:
  JsonLine& text(std::string_view key, std::string_view value);
  JsonLine& number(std::string_view key, std::uint64_t value);
  JsonLine& boolean(std::string_view key, bool value);
  // A value already in JSON form (a decimal such as 0.125).
  JsonLine& raw(std::string_view key, std::string_view json);
  std::string line() const { return text_ + "}\n"; }

 private:
  void key(std::string_view name);
  std::string text_ = "{";
};

}  // namespace harness
