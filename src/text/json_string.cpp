// JSON string literals for every JSON document the project writes.
#include "cli_parse/text/json_string.hpp"

#include "cli_parse/text/utf8.hpp"

namespace cli_parse::text {

namespace {

// The escape of an ASCII character; nullptr for one that stands for itself.
const char* ascii_escape(unsigned char c) noexcept {
  static constexpr const char* kControls[0x20] = {
      "\\u0000", "\\u0001", "\\u0002", "\\u0003", "\\u0004", "\\u0005", "\\u0006", "\\u0007",
      "\\b",     "\\t",     "\\n",     "\\u000b", "\\f",     "\\r",     "\\u000e", "\\u000f",
      "\\u0010", "\\u0011", "\\u0012", "\\u0013", "\\u0014", "\\u0015", "\\u0016", "\\u0017",
      "\\u0018", "\\u0019", "\\u001a", "\\u001b", "\\u001c", "\\u001d", "\\u001e", "\\u001f"};
  if (c < 0x20) return kControls[c];
  if (c == '"') return "\\\"";
  if (c == '\\') return "\\\\";
  return nullptr;
}

}  // namespace

void write_json_string(std::string& out, std::string_view text) {
  // Room for the text and its two quotes; escapes and replacements may still make the string grow.
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      // Only the length is needed here, since a well-formed sequence is copied byte for byte.
      const std::size_t length = valid_sequence_length(text.substr(i));
      if (length == 0) {
        append_utf8(out, U'\uFFFD');
        // Skips the whole ill-formed run, so the bytes E2 82 before an 'A' give one U+FFFD and
        // then the 'A'. The length is at least 1, which keeps the loop moving.
        i += invalid_prefix_length(text.substr(i));
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
    } else if (const char* escape = ascii_escape(c)) {
      out += escape;
      ++i;
    } else {
      // Only ASCII gets here, so one byte is one whole character.
      out += static_cast<char>(c);
      ++i;
    }
  }
  out += '"';
}

std::string json_quote(std::string_view text) {
  std::string out;
  write_json_string(out, text);
  return out;
}

}  // namespace cli_parse::text
