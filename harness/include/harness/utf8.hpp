#pragma once
// Captured output is arbitrary bytes; reports show it as UTF-8.

#include <string>
#include <string_view>

namespace harness {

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
    const std::size_t length = valid_sequence_length(bytes.substr(i));
    if (length == 0) {
      emit(U'\uFFFD');
      i += invalid_prefix_length(bytes.substr(i));
      continue;
    }
    char32_t code_point = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      code_point = (code_point << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    }
    emit(code_point);
    i += length;
  }
}

}  // namespace harness
