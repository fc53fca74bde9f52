// A strict JSON syntax check, for the lines of the json report.
#include "json_check.hpp"

#include <cstddef>

namespace harness_test {
namespace {

// Decides whether a text is one well-formed JSON value by recursive descent, without building
// anything from it. document() drives value(), which picks a rule by the first character; objects
// and arrays call value() again one level deeper. The rules share the position at_, which moves
// forward over what they accept. After a false result the position means nothing, so callers give
// up at once instead of trying another rule.
class Checker {
 public:
  explicit Checker(std::string_view text) : text_(text) {}

  bool document() {
    skip_space();
    if (!value(0)) return false;
    skip_space();
    // Anything left over fails, so "{} x" is refused although it starts with a valid value.
    return at_ == text_.size();
  }

 private:
  // Bounds the recursion. The outermost value has depth 0, so 65 nested arrays pass and a 66th is
  // refused.
  static constexpr int kMaxDepth = 64;

  bool value(int depth) {
    if (depth > kMaxDepth || at_ >= text_.size()) return false;
    switch (text_[at_]) {
      case '{':
        return object(depth);
      case '[':
        return array(depth);
      case '"':
        return string();
      case 't':
        return word("true");
      case 'f':
        return word("false");
      case 'n':
        return word("null");
      default:
        return number();
    }
  }

  // Expects at_ on the opening brace. After a comma the loop insists on another key, which rules
  // out a trailing comma.
  bool object(int depth) {
    ++at_;
    skip_space();
    if (take('}')) return true;
    while (true) {
      skip_space();
      if (at_ >= text_.size() || text_[at_] != '"' || !string()) return false;
      skip_space();
      if (!take(':')) return false;
      skip_space();
      if (!value(depth + 1)) return false;
      skip_space();
      if (take('}')) return true;
      if (!take(',')) return false;
    }
  }

  bool array(int depth) {
    ++at_;
    skip_space();
    if (take(']')) return true;
    while (true) {
      skip_space();
      if (!value(depth + 1)) return false;
      skip_space();
      if (take(']')) return true;
      if (!take(',')) return false;
    }
  }

  bool string() {
    ++at_;  // opening quote
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        ++at_;
        if (at_ >= text_.size()) return false;
        const char e = text_[at_];
        if (e == 'u') {
          for (int i = 1; i <= 4; ++i) {
            // at_ stands on the 'u', so the four hex digits are at offsets 1 to 4, and the step of
            // 5 below passes over them all.
            if (at_ + i >= text_.size() || !is_hex(text_[at_ + i])) return false;
          }
          at_ += 5;
          continue;
        }
        if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) return false;
        ++at_;
        continue;
      }
      if (c >= 0x80) {
        const std::size_t length = utf8_length(at_);
        if (length == 0) return false;
        at_ += length;
        continue;
      }
      ++at_;
    }
    return false;
  }

  // A leading 0 ends the integer part: "01" leaves the 1 unread, and the caller then fails on it.
  bool number() {
    const std::size_t start = at_;
    take('-');
    if (take('0')) {
    } else if (!digits()) {
      return false;
    }
    if (take('.') && !digits()) return false;
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (!take('+')) take('-');
      if (!digits()) return false;
    }
    return at_ > start;
  }

  bool digits() {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ > start;
  }

  bool word(std::string_view w) {
    // substr shortens its result near the end of the text, so a cut-off "tru" compares unequal and
    // reads nothing past the end.
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  bool take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  void skip_space() {
    while (at_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos) {
      ++at_;
    }
  }

  static bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }

  // Length of the well-formed UTF-8 sequence at `i`, 0 if ill-formed.
  std::size_t utf8_length(std::size_t i) const {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text_[i + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // The second byte has a narrower range after some leads: E0 and F0 would otherwise admit
    // overlong forms, ED surrogates, and F4 values above U+10FFFF.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) lo = 0xA0;
      if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    } else {
      return 0;
    }
    // Must come before the bytes after the lead are read, as a sequence may be cut off by the end
    // of the text.
    if (i + length > text_.size()) return 0;
    if (byte(1) < lo || byte(1) > hi) return 0;
    for (std::size_t k = 2; k < length; ++k) {
      if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    }
    return length;
  }

  // A view, so the characters must outlive the checker; is_valid_json uses it within one
  // expression.
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

bool is_valid_json(std::string_view text) {
  return Checker(text).document();
}

}  // namespace harness_test
