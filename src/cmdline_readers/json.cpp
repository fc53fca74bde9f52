// The manifest's JSON: a document model and a bounded reader.
#include "json.hpp"

#include <algorithm>
#include <utility>

#include "cli_parse/text/decimal.hpp"
#include "cli_parse/text/utf8.hpp"

namespace cli_parse::cmdline::detail {

namespace {

// Bounds the recursion of parse_value through parse_array and parse_object, and with it the stack
// a document can use. The outermost value has depth 0, so a value at depth 256 still reads and one
// at 257 is refused.
constexpr std::size_t kMaxDepth = 256;

// A recursive descent reader over one cursor, pos_, which never passes the end of the text. Each
// parsing method returns false once an error is recorded, and its caller returns at once, so
// error_ describes the failure. It serves for one document, since neither pos_ nor values_ is
// reset.
class Reader {
 public:
  Reader(std::string_view text, std::size_t max_values) noexcept
      : text_(text), max_values_(max_values) {}

  Result<Json, std::string> document() {
    // Checked once for the whole text, which lets parse_string copy bytes outside ASCII without
    // looking at them.
    if (!text::is_valid_utf8(text_)) return std::string("the document is not UTF-8");
    Json value;
    if (!parse_value(value, 0)) return error_;
    skip_space();
    // fail() returns false, so its negation is true here and the condition records the error on
    // the way.
    if (pos_ != text_.size() && !fail("text after the document")) return error_;
    return value;
  }

 private:
  // Records what is wrong, and where; false, for returning at once.
  bool fail(std::string_view what) { return fail_at(what, pos_); }

  bool fail_at(std::string_view what, std::size_t pos) {
    error_ = std::string(what) + " at byte " + std::to_string(pos);
    return false;
  }

  void skip_space() noexcept {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  // Moves the cursor only on a match. It compares a prefix, so "nullx" reads as null and the 'x'
  // is then refused by whatever expects a delimiter or the end.
  bool literal(std::string_view word) noexcept {
    if (text_.substr(pos_).starts_with(word)) {
      pos_ += word.size();
      return true;
    }
    return false;
  }

  bool parse_value(Json& out, std::size_t depth) {
    if (depth > kMaxDepth) return fail("nesting deeper than 256 levels");
    skip_space();
    if (pos_ >= text_.size()) return fail("a value is missing");
    // Tested before counting, so exactly max_values_ values may be read. A container counts as one
    // besides its items, and member names do not count: with a limit of 3, [1,2] passes and
    // [1,2,3] fails at the 3.
    if (values_ == max_values_) {
      return fail("more than " + std::to_string(max_values_) + " values");
    }
    ++values_;
    const char c = text_[pos_];
    if (c == '{') return parse_object(out, depth);
    if (c == '[') return parse_array(out, depth);
    if (c == '"') {
      std::string s;
      if (!parse_string(s)) return false;
      out.value = std::move(s);
      return true;
    }
    if (literal("null")) {
      out.value = nullptr;
      return true;
    }
    if (literal("true")) {
      out.value = true;
      return true;
    }
    if (literal("false")) {
      out.value = false;
      return true;
    }
    // There is no case for a minus sign, so a negative number ends as "not a value".
    if (c >= '0' && c <= '9') return parse_number(out);
    return fail("not a value");
  }

  bool parse_number(Json& out) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E')) {
      return fail("a number that is not whole");
    }
    const std::string_view digits = text_.substr(start, pos_ - start);
    if (digits.size() > 1 && digits[0] == '0') return fail("a number with a leading zero");
    std::uint64_t value = 0;
    if (text::read_decimal(digits, value) != text::DecimalError::None) {
      return fail("a number too large");
    }
    out.value = value;
    return true;
  }

  static int hex(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Builds the code from the most significant digit down: "00e9" gives 0, 0, 14, then 14 * 16 + 9
  // = 233.
  bool hex4(char32_t& out) {
    if (text_.size() - pos_ < 4) return fail("a short \\u escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hex(text_[pos_++]);
      if (digit < 0) return fail("a bad \\u escape");
      out = out * 16 + static_cast<char32_t>(digit);
    }
    return true;
  }

  bool parse_string(std::string& out) {
    ++pos_;  // the opening quote
    while (true) {
      if (pos_ >= text_.size()) return fail("a string without its closing quote");
      const char c = text_[pos_++];
      if (c == '"') return true;
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and text
      // outside ASCII would be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) {
        return fail("a control character in a string");
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return fail("a string without its closing quote");
      const char e = text_[pos_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          char32_t code = 0;
          if (!hex4(code)) return false;
          if (code >= 0xD800 && code <= 0xDBFF) {
            char32_t low = 0;
            if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) {
              return fail("a lone surrogate in a \\u escape");
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return fail("a lone surrogate in a \\u escape");
          }
          text::append_utf8(out, code);
          break;
        }
        default:
          return fail("an unknown escape");
      }
    }
  }

  bool parse_array(Json& out, std::size_t depth) {
    ++pos_;
    JsonArray items;
    skip_space();
    // The empty array is settled before the loop, so a value must follow each comma and "[1,]" is
    // refused.
    if (literal("]")) {
      out.value = std::move(items);
      return true;
    }
    while (true) {
      Json item;
      if (!parse_value(item, depth + 1)) return false;
      items.push_back(std::move(item));
      skip_space();
      if (literal("]")) break;
      if (!literal(",")) return fail("',' or ']' expected");
    }
    out.value = std::move(items);
    return true;
  }

  bool parse_object(Json& out, std::size_t depth) {
    ++pos_;
    JsonObject members;
    // Runs parallel to members: entry i is the byte where the name of member i opens.
    std::vector<std::size_t> key_starts;
    skip_space();
    if (literal("}")) {
      out.value = std::move(members);
      return true;
    }
    while (true) {
      skip_space();
      if (pos_ >= text_.size() || text_[pos_] != '"') return fail("a member name expected");
      key_starts.push_back(pos_);
      JsonMember member;
      if (!parse_string(member.key)) return false;
      skip_space();
      if (!literal(":")) return fail("':' expected");
      if (!parse_value(member.value, depth + 1)) return false;
      members.push_back(std::move(member));
      skip_space();
      if (literal("}")) break;
      if (!literal(",")) return fail("',' or '}' expected");
    }
    if (const std::size_t twice = repeated_key(members, key_starts); twice != 0) {
      return fail_at("a member name that the object already has", twice);
    }
    out.value = std::move(members);
    return true;
  }

  // Where the later of two members of one name starts; 0 when the names
  // differ. Readers differ on which of the two counts, so neither does.
  static std::size_t repeated_key(const JsonObject& members,
                                  const std::vector<std::size_t>& starts) {
    // The keys are views into members, which must stay unmoved until this returns.
    std::vector<std::pair<std::string_view, std::size_t>> keys;
    keys.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) keys.emplace_back(members[i].key, starts[i]);
    // Pairs sort by name, then by start, so equal names become neighbours with the later one
    // second. For {"b":1,"a":2,"b":3} the order is (a,7), (b,1), (b,13), and 13 is returned.
    std::sort(keys.begin(), keys.end());
    const auto same = std::adjacent_find(
        keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first == b.first; });
    return same == keys.end() ? 0 : std::next(same)->second;
  }

  std::string_view text_;
  std::size_t max_values_;
  std::size_t values_ = 0;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

// Null means either that this value is not an object or that it lacks the key. The pointer leads
// into this value and lasts only as long as its members stay in place.
const Json* Json::get(std::string_view key) const noexcept {
  const JsonObject* object = std::get_if<JsonObject>(&value);
  if (object == nullptr) return nullptr;
  for (const JsonMember& member : *object) {
    if (member.key == key) return &member.value;
  }
  return nullptr;
}

Result<Json, std::string> parse_json(std::string_view text, std::size_t max_values) {
  return Reader(text, max_values).document();
}

}  // namespace cli_parse::cmdline::detail
