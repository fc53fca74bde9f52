// UTF-8 as the project reads it: decoding, validation, replacement.
#include "cli_parse/text/utf8.hpp"

namespace cli_parse::text {
namespace {

struct LeadInfo {
  std::size_t length;       // 0: not a lead byte
  unsigned char second_lo;  // range allowed for the second byte
  unsigned char second_hi;
};

LeadInfo lead_info(unsigned char lead) noexcept {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  // A second byte below A0 would spell a value under 0x800, which has a shorter form; F0 has its
  // raised bound likewise.
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};  // no surrogates
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};  // nothing past U+10FFFF
  return {0, 0, 0};
}

// How many bytes from the start form a (possibly truncated) valid prefix.
std::size_t valid_prefix(std::string_view bytes, const LeadInfo& info) noexcept {
  std::size_t k = 1;
  while (k < info.length && k < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[k]);
    const unsigned char lo = k == 1 ? info.second_lo : 0x80;
    const unsigned char hi = k == 1 ? info.second_hi : 0xBF;
    if (b < lo || b > hi) break;
    ++k;
  }
  return k;
}

}  // namespace

// The view must not be empty, as the first byte is read unchecked; valid_sequence_length tests for
// that before calling.
Decoded decode_utf8(std::string_view bytes) noexcept {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {lead, 1};
  const LeadInfo info = lead_info(lead);
  if (info.length == 0 || valid_prefix(bytes, info) != info.length) return {0, 0};
  // The mask keeps the payload bits of the lead. For E2 82 AC it is 0x0F, giving 2; the loop then
  // makes 0x82 and 0x20AC.
  char32_t code_point = lead & (0x7F >> info.length);
  for (std::size_t k = 1; k < info.length; ++k) {
    code_point = (code_point << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3F);
  }
  return {code_point, info.length};
}

bool is_valid_utf8(std::string_view bytes) noexcept {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = valid_sequence_length(bytes.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::size_t valid_sequence_length(std::string_view bytes) noexcept {
  return bytes.empty() ? 0 : decode_utf8(bytes).length;
}

std::size_t invalid_prefix_length(std::string_view bytes) noexcept {
  if (bytes.empty()) return 0;
  const LeadInfo info = lead_info(static_cast<unsigned char>(bytes[0]));
  if (info.length == 0) return 1;
  return valid_prefix(bytes, info);
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Copy runs of well-formed text as they are.
    const std::size_t length = valid_sequence_length(bytes.substr(i));
    if (length != 0) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      // One replacement stands for a whole truncated prefix: E2 82 41 gives a single U+FFFD, then
      // the letter A.
      append_utf8(out, U'\uFFFD');
      i += invalid_prefix_length(bytes.substr(i));
    }
  }
  return out;
}

}  // namespace cli_parse::text
