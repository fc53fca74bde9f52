#pragma once
// UTF-8 as the project reads it: only shortest forms of Unicode scalar values
// are well formed, so overlong forms, surrogates, values past U+10FFFF and
// truncated sequences are not. One reading for escaping, validation of text
// values, suggestions and the harness's reports.

#include <cstddef>
#include <string>
#include <string_view>

namespace cli_parse::text {

// The character at the start of `bytes` (not empty) and its length in bytes;
// length 0 when no well-formed sequence starts there.
struct Decoded {
  char32_t code_point;
  std::size_t length;
};
Decoded decode_utf8(std::string_view bytes) noexcept;

// True when all of `bytes` is well-formed UTF-8.
bool is_valid_utf8(std::string_view bytes) noexcept;

// Calls `emit(code_point)` for each character of `bytes`, with U+FFFD for each
// maximal ill-formed subsequence (overlong forms, surrogates, values past
// U+10FFFF, truncated sequences, stray continuation bytes).
template <class Emit>
void for_each_code_point(std::string_view bytes, Emit&& emit);

// `bytes` with every ill-formed subsequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

// Appends the UTF-8 encoding of `code_point` (a Unicode scalar value).
void append_utf8(std::string& out, char32_t code_point);

// Length of the well-formed sequence starting at bytes[0], or 0 when none does.
std::size_t valid_sequence_length(std::string_view bytes) noexcept;

// Bytes of the maximal ill-formed subsequence starting at bytes[0] (at least 1).
std::size_t invalid_prefix_length(std::string_view bytes) noexcept;

template <class Emit>
void for_each_code_point(std::string_view bytes, Emit&& emit) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      emit(static_cast<char32_t>(lead));
      ++i;
      continue;
    }
    const Decoded decoded = decode_utf8(bytes.substr(i));
    if (decoded.length == 0) {
      emit(U'\uFFFD');
      i += invalid_prefix_length(bytes.substr(i));
      continue;
    }
    emit(decoded.code_point);
    i += decoded.length;
  }
}

}  // namespace cli_parse::text
