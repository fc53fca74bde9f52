#include "reports/json_text.hpp"

#include "text/utf8.hpp"

namespace harness {

using ::text::append_utf8;
using ::text::for_each_code_point;

void write_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for_each_code_point(text, [&out](char32_t c) {
    switch (c) {
      case U'"':
        out += "\\\"";
        return;
      case U'\\':
        out += "\\\\";
        return;
      case U'\b':
        out += "\\b";
        return;
      case U'\f':
        out += "\\f";
        return;
      case U'\n':
        out += "\\n";
        return;
      case U'\r':
        out += "\\r";
        return;
      case U'\t':
        out += "\\t";
        return;
      default:
        break;
    }
    if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      append_utf8(out, c);
    }
  });
  out += '"';
}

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

}  // namespace harness
