// The checks of check.hpp: their messages, and the failure each one throws.
#include "cli_parse/harness/check.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/text/display_width.hpp"
#include "cli_parse/text/escape.hpp"
#include "execution/test_record.hpp"
#include "execution/thrown.hpp"
#include "system/backtrace.hpp"

namespace cli_parse::harness {
namespace detail {

namespace {

// A fatal failure, with the thread's context.
[[noreturn]] void fail_in_context(std::string message, failure::Location where) {
  // The context is added before the message is noted, so the noted text and the thrown text are
  // the same; noting must also come before the move empties `message`.
  message += context_text();
  note_thrown(message);
  failure::fail(std::move(message), where);
}

}  // namespace

void report_failure(std::string message, failure::Location where, Severity severity) {
  message += context_text();
  // The failure is built from a copy because `message` is needed again when record_failure returns
  // false: a non-fatal failure that cannot be recorded is thrown like a fatal one.
  if ((severity == Severity::NonFatal || must_record()) &&
      record_failure(failure::AssertionFailure(message, where))) {
    return;
  }
  note_thrown(message);
  failure::fail(std::move(message), where);
}

void fail_at(std::string message, failure::Location where, std::string_view name) {
  fail_in_context(std::move(message), at_name(where, name));
}

std::string with_message(std::string text, std::optional<std::string_view> message) {
  if (message) {
    text += ": ";
    text += *message;
  }
  return text;
}

// Cuts the source text of a check's arguments at the last comma outside quotes and brackets. In
// `f(a, b), "x, y"` the first comma stands at depth 1 and the third inside quotes, so the second
// one counts and `f(a, b)` remains. Without such a comma `last_comma` stays npos and the whole
// text is returned.
std::string_view without_message(std::string_view expression) noexcept {
  std::size_t depth = 0;
  std::size_t last_comma = std::string_view::npos;
  char quote = 0;
  for (std::size_t i = 0; i < expression.size(); ++i) {
    const char c = expression[i];
    if (quote != 0) {
      if (c == '\\') {
        // Steps over the escaped character, so that `\"` inside a literal does not end it.
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
      // `depth` is unsigned: the test for a depth above zero keeps an unmatched closing bracket
      // from wrapping it around.
      --depth;
    } else if (c == ',' && depth == 0) {
      last_comma = i;
    }
  }
  return expression.substr(0, last_comma);
}

std::string comparison_message(std::string_view op, const std::string& left,
                               const std::string& right, std::optional<std::string_view> message) {
  std::string text = "assertion `left ";
  text += op;
  text += " right` failed";
  if (message) {
    text += ": ";
    text += *message;
  }
  // Both labels are eight columns wide, so the two values start in the same column. The difference
  // texts below use the same labels, and their carets count on that width.
  text += "\n  left: ";
  text += left;
  text += "\n right: ";
  text += right;
  return text;
}

void fail_equality(const std::string& left, const std::string& right,
                   std::optional<std::string_view> message, failure::Location where,
                   std::string_view name, Severity severity) {
  report_at(comparison_message("==", left, right, message), where, name, severity);
}

std::string address_text(const volatile void* address) {
  std::string text;
  text::write_address(text, address);
  return text;
}

std::string byte_text(int value) {
  std::string text;
  text::write_character(text, static_cast<char>(value));
  return text + " (" + std::to_string(value) + ")";
}

namespace {

std::string addressed_text(const volatile void* address, std::string_view text) {
  return address_text(address) + " pointing to " + text::quoted(text);
}

}  // namespace

// Null is answered first because the text is then read through a string_view, which must not be
// built from a null pointer.
std::string text_pointer_text(const char* pointer) {
  if (pointer == nullptr) return "nullptr";
  return addressed_text(pointer, pointer);
}

std::string text_pointer_text(const char8_t* pointer) {
  if (pointer == nullptr) return "nullptr";
  // char may read the bytes of any object: the UTF-8 text as it is stored.
  return addressed_text(pointer, reinterpret_cast<const char*>(pointer));
}

namespace {

// Bytes of text shown before and after the first difference of two texts.
constexpr std::size_t kTextContext = 16;
// Lines of a line diff kept as context around each change.
constexpr std::size_t kLineContext = 2;
// Past this many cells, a line diff no longer looks for common lines inside the changed part.
constexpr std::size_t kMaxLineTable = std::size_t{1} << 20;

// UTF-8 continuation bytes have the form 10xxxxxx. In "é" (C3 A9), A9 & C0 gives 80 and is one; C3
// & C0 gives C0 and is not.
bool is_continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The quoted text between the double quotes.
std::string escaped(std::string_view text) {
  const std::string shown = text::quoted(text);
  return shown.substr(1, shown.size() - 2);
}

// Text with n line breaks gives n + 1 lines: "a\n" gives "a" and an empty line, and empty text
// gives one empty line. The views point into `text`, which must outlive them.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return lines;
    at = end + 1;
  }
}

// The lines of `left` and `right`, each marked ' ' (in both), '-' (left only)
// or '+' (right only), in order: a longest common subsequence of the lines
// between their common first and last lines.
std::vector<std::pair<char, std::string_view>> line_changes(std::string_view left,
                                                            std::string_view right) {
  const std::vector<std::string_view> a = lines_of(left);
  const std::vector<std::string_view> b = lines_of(right);
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  // The common tail is counted only in what the head left over. For the lines x against x, x the
  // head takes the single left line; counting it again in the tail would make `n` wrap below zero.
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    ++tail;
  }
  const std::size_t n = a.size() - head - tail;
  const std::size_t m = b.size() - head - tail;
  std::vector<std::pair<char, std::string_view>> changes;
  for (std::size_t i = 0; i < head; ++i) changes.emplace_back(' ', a[i]);
  // The table grows with the product of the two changed parts. 1023 changed lines on both sides
  // need 1024 * 1024 cells and just fit; beyond that the changed part is listed as all left lines,
  // then all right lines.
  if ((n + 1) * (m + 1) <= kMaxLineTable) {
    // common[i][j]: the longest common subsequence of a's and b's middle lines from i and j on.
    std::vector<std::uint32_t> common((n + 1) * (m + 1), 0);
    // The table is stored row by row. Its extra last row and column stay zero: nothing is in
    // common once one side has run out.
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& {
      return common[i * (m + 1) + j];
    };
    // Filled from the end backwards, because a cell reads its neighbours at i + 1 and j + 1.
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        at(i, j) = a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1
                                              : std::max(at(i + 1, j), at(i, j + 1));
      }
    }
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks from the start along a longest common subsequence. On a tie the left line goes first,
    // so lines A, B replaced by C come out as -A, -B, +C. The tests of `i` and `j` stand before
    // the table lookups and keep these inside the table.
    while (i < n || j < m) {
      if (i < n && j < m && a[head + i] == b[head + j]) {
        changes.emplace_back(' ', a[head + i++]);
        ++j;
      } else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
        changes.emplace_back('-', a[head + i++]);
      } else {
        changes.emplace_back('+', b[head + j++]);
      }
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) changes.emplace_back('-', a[head + i]);
    for (std::size_t j = 0; j < m; ++j) changes.emplace_back('+', b[head + j]);
  }
  for (std::size_t i = a.size() - tail; i < a.size(); ++i) changes.emplace_back(' ', a[i]);
  return changes;
}

// When just one text ends in a line break, the break stays and shows as an empty line: "a\n"
// against "a" gives a kept "a" and a removed empty line.
std::string line_difference(std::string_view left, std::string_view right) {
  // A line break that ends both texts ends their last lines, and starts no line of its own.
  if (left.ends_with('\n') && right.ends_with('\n')) {
    left.remove_suffix(1);
    right.remove_suffix(1);
  }
  const auto changes = line_changes(left, right);
  std::string out = "\n lines: - left, + right";
  std::size_t shown_to = 0;  // changes before this index are written or left out
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (changes[i].first == ' ') continue;
    // Context reaches up to two lines back, but not into lines already written; the comparison
    // with kLineContext keeps the unsigned subtraction from wrapping.
    const std::size_t from = std::max(shown_to, i >= kLineContext ? i - kLineContext : 0);
    if (from > shown_to || (shown_to == 0 && from > 0)) out += "\n   \u2026";
    std::size_t to = i;
    // this change and the next ones, with the context lines between them
    for (std::size_t k = i; k < changes.size() && k <= to + kLineContext * 2; ++k) {
      if (changes[k].first != ' ') to = k;
    }
    const std::size_t end = std::min(changes.size(), to + kLineContext + 1);
    for (std::size_t k = from; k < end; ++k) {
      out += "\n ";
      out += changes[k].first;
      out += ' ';
      text::write_visible(out, changes[k].second, text::Breaks::Keep);
    }
    shown_to = end;
    // The loop's own increment then continues at `end`, the first line not yet written.
    i = end - 1;
  }
  if (shown_to < changes.size()) out += "\n   \u2026";
  return out;
}

}  // namespace

// Empty when the texts are equal, or when both are short enough that the excerpt would repeat them
// whole. Texts with a line break on either side are compared by lines instead.
std::string text_difference(std::string_view left, std::string_view right) {
  if (left == right) return {};
  if (left.find('\n') != std::string_view::npos || right.find('\n') != std::string_view::npos) {
    return line_difference(left, right);
  }
  // A byte index, not a character count. "é" (C3 A9) and "è" (C3 A8) first differ at byte 1, and
  // the index then steps back to 0. It may equal the length of the shorter text, hence the lookup
  // in the longer one.
  std::size_t at = 0;
  while (at < left.size() && at < right.size() && left[at] == right[at]) ++at;
  // Back to the start of the character that differs; the texts agree before it.
  const std::string_view longer = at < left.size() ? left : right;
  while (at > 0 && is_continuation(longer[at])) --at;
  // The window opens 16 bytes before the difference and closes 16 bytes after it, widened at both
  // ends to whole characters. A difference at 20 in ASCII text shows bytes 4 to 35.
  std::size_t from = at > kTextContext ? at - kTextContext : 0;
  while (from > 0 && is_continuation(left[from])) --from;
  const auto end_of = [&](std::string_view text) {
    std::size_t end = std::min(text.size(), at + kTextContext);
    while (end < text.size() && is_continuation(text[end])) ++end;
    return end;
  };
  const std::size_t left_end = end_of(left);
  const std::size_t right_end = end_of(right);
  if (from == 0 && left_end == left.size() && right_end == right.size()) return {};
  // The ellipses stand outside the quotes, so they cannot be taken for part of the text.
  const auto window = [&](std::string_view text, std::size_t end) {
    return (from > 0 ? "\u2026\"" : "\"") + escaped(text.substr(from, end - from)) +
           (end < text.size() ? "\"\u2026" : "\"");
  };
  // Eight columns for the label, one for a leading ellipsis, one for the opening quote, then the
  // shared text. Its escaped form is measured, since an escape can be wider than its character.
  // With `from` at 4 and `at` at 20 in plain letters, that is 8 + 1 + 1 + 16 = 26 spaces.
  const std::size_t caret =
      8 + (from > 0 ? 1 : 0) + 1 + text::display_width(escaped(left.substr(from, at - from)));
  return "\n first difference at index " + std::to_string(at) +
         ":\n  left: " + window(left, left_end) + "\n right: " + window(right, right_end) + "\n" +
         std::string(caret, ' ') + "^";
}

std::string sequence_difference(std::size_t at, bool cut_before, const std::string& before,
                                const std::string& left_after, const std::string& right_after) {
  const std::string shared = (cut_before ? "[\u2026, " : "[") + before;
  // A sequence that ends at the difference closes after its last element.
  const auto side = [&shared](const std::string& after) {
    // With `before` as "1, 2, ", a left side of "]" becomes "[1, 2]" rather than "[1, 2, ]", while
    // a right side of "3]" gives "[1, 2, 3]". The caret is placed from the uncut prefix and so
    // points at the 3.
    return after == "]" && shared.ends_with(", ") ? shared.substr(0, shared.size() - 2) + after
                                                  : shared + after;
  };
  return "\n first difference at index " + std::to_string(at) + ":\n  left: " + side(left_after) +
         "\n right: " + side(right_after) + "\n" +
         std::string(8 + text::display_width(shared), ' ') + "^";
}

std::string type_name(const std::type_info& type) {
  return demangle(type.name());
}

void fail_nothing_thrown(std::string_view expected, std::optional<std::string_view> message,
                         failure::Location where) {
  fail_in_context(
      with_message("expected " + std::string(expected) + ", but nothing was thrown", message),
      where);
}

void fail_other_thrown(std::string_view expected, std::optional<std::string_view> message,
                       failure::Location where) {
  const Thrown thrown = current_thrown();
  fail_in_context(
      with_message("expected " + std::string(expected) + ", but " + thrown.name() + " was thrown",
                   message) +
          (thrown.what ? ": " + *thrown.what : ""),
      where);
}

namespace {

// Returns nullopt when the values are close enough, otherwise the difference and the limit as
// text. The limit is the larger of the two tolerances: for 100 and 101 with absolute 0.5 and
// relative 0.01 it is 1.01, so a difference of 1 passes.
template <class T>
std::optional<NearMiss> near_miss_of(T a, T b, double absolute, double relative) {
  // Equal infinities must pass here, because their difference would be NaN.
  if (a == b) return std::nullopt;
  const T difference = std::fabs(a - b);
  const T limit = std::fmax(static_cast<T>(absolute),
                            static_cast<T>(relative) * std::fmax(std::fabs(a), std::fabs(b)));
  // Unequal infinities are never close, whatever the tolerance; a NaN
  // anywhere makes the comparison false.
  if (std::isfinite(a) && std::isfinite(b) && difference <= limit) return std::nullopt;
  return NearMiss{text::debug(difference), text::debug(limit)};
}

}  // namespace

std::optional<NearMiss> near_miss(double a, double b, double absolute, double relative) {
  return near_miss_of(a, b, absolute, relative);
}

std::optional<NearMiss> near_miss(long double a, long double b, double absolute, double relative) {
  return near_miss_of(a, b, absolute, relative);
}

void fail_near(const std::string& left, const std::string& right, const std::string& difference,
               const std::string& limit, double absolute, double relative,
               std::optional<std::string_view> message, failure::Location where,
               Severity severity) {
  report_failure(with_message("assertion `|left - right| <= limit` failed", message) +
                     "\n  left: " + left + "\n right: " + right + "\n  diff: " + difference +
                     "\n limit: " + limit + " (absolute " + text::debug(absolute) + ", relative " +
                     text::debug(relative) + ")",
                 where, severity);
}

void fail_tolerance(double absolute, double relative, failure::Location where, Severity severity) {
  report_failure("check_near needs tolerances of zero or more: absolute " + text::debug(absolute) +
                     ", relative " + text::debug(relative),
                 where, severity);
}

namespace {

// The distance in units in the last place between two finite or infinite
// values: their bit patterns taken as sign and magnitude, mapped onto one
// unsigned scale on which neighbouring values are one apart.
template <class Bits, class T>
Bits ulp_distance(T left, T right) {
  const auto biased = [](T value) {
    const Bits bits = std::bit_cast<Bits>(value);
    constexpr Bits kSign = Bits{1} << (8 * sizeof(Bits) - 1);
    // Negative values are mirrored below the sign bit and the others placed from it upwards. As
    // floats, both zeros map to 0x80000000 and are 0 apart; the smallest values on either side map
    // to 0x7FFFFFFF and 0x80000001, 2 apart.
    return (bits & kSign) != 0 ? static_cast<Bits>(~bits + 1) : static_cast<Bits>(bits | kSign);
  };
  const Bits a = biased(left);
  const Bits b = biased(right);
  // The scale is unsigned, so the smaller value is taken from the larger.
  return a > b ? a - b : b - a;
}

constexpr unsigned kMaxUlps = 4;

template <class Bits, class T>
void check_ulps_of(T left, T right, failure::Location where) {
  const bool nan = std::isnan(left) || std::isnan(right);
  const Bits distance = nan ? 0 : ulp_distance<Bits>(left, right);
  // On the bit scale the largest finite value is one step from infinity. An infinity therefore has
  // to match exactly instead of by distance.
  const bool infinite = std::isinf(left) || std::isinf(right);
  if (!nan && (infinite ? left == right : distance <= kMaxUlps)) return;
  failure::fail("assertion `left == right` (within " + std::to_string(kMaxUlps) +
                    " ULP) failed\n  left: " + text::debug(left) +
                    "\n right: " + text::debug(right) +
                    "\n  ulps: " + (nan ? std::string("NaN") : std::to_string(distance)),
                where);
}

}  // namespace

void check_ulps(double left, double right, failure::Location where) {
  // The integer type must have the size of the floating-point type, which std::bit_cast requires.
  check_ulps_of<std::uint64_t>(left, right, where);
}

void check_ulps(float left, float right, failure::Location where) {
  check_ulps_of<std::uint32_t>(left, right, where);
}

void fail_defect_message(const std::string& message, std::string_view expected,
                         failure::Location where) {
  fail_in_context("the defect's message does not contain the expected text\n      message: `" +
                      message + "`,\nexpected text: `" + std::string(expected) + "`",
                  where);
}

}  // namespace detail

void skip(std::string_view reason) {
  // Leaves the test by an exception that carries its own copy of the reason, so the caller's text
  // need not outlive the call.
  throw SkipRequest{std::string(reason)};
}

void Unwrap::fail_none(std::optional<std::string_view> message, failure::Location where) {
  detail::fail_at(detail::with_message("called `Option::unwrap()` on a `None` value", message),
                  where, kName);
}

void Unwrap::fail_err(const std::string& error, std::optional<std::string_view> message,
                      failure::Location where) {
  // The error's text comes last, after the caller's own message if there is one.
  detail::fail_at(
      detail::with_message("called `Result::unwrap()` on an `Err` value", message) + ": " + error,
      where, kName);
}

}  // namespace cli_parse::harness
