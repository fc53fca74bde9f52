#pragma once
// JSON for the json report and listing: one object per line built field by
// field, its strings written by the project's one JSON escaper.

#include <cstdint>
#include <string>
#include <string_view>

#include "cli_parse/text/json_string.hpp"

namespace cli_parse::harness {

using ::cli_parse::text::write_json_string;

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

}  // namespace cli_parse::harness
