#pragma once
// The checks a test body makes. A failing fatal check (check, check_eq,
// HARNESS_CHECK, ...) throws failure::AssertionFailure carrying its message
// and a position, which ends the test and unwinds to the harness. A failing
// non-fatal check (expect, expect_eq, HARNESS_EXPECT, ...) records the same
// failure for the running test and returns: the test goes on, and fails when
// it ends. Every failure is reported, in the order they happened.
//
// Positions: the functions below report where their name starts, as in
// `cli_parse::harness::check_eq(...)` the `c` of check_eq; HARNESS_CHECK reports where
// HARNESS_CHECK starts. The one exception is check_throws<E>(...), which
// reports its opening parenthesis: for a call with template arguments the
// compilers record no other column.
//
// Why function objects: for a call through an object g++ and clang++ both
// record the column of the call's opening parenthesis as the default
// argument's position, so the length of the check's own name (its kName)
// can be subtracted.

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/failure/location.hpp"
#include "cli_parse/harness/detail/check_expression.hpp"
#include "cli_parse/text/debug.hpp"

namespace cli_parse::harness {
namespace detail {

// `where` moved back from the call's '(' to the first character of `name`.
constexpr failure::Location at_name(failure::Location where, std::string_view name) noexcept {
  if (where.column > name.size()) where.column -= static_cast<std::uint32_t>(name.size());
  return where;
}

// Whether a failing check ends the test or lets it go on.
enum class Severity { Fatal, NonFatal };

// A failure at `where` (already at the check's name): recorded for the test
// that runs on this thread when `severity` is NonFatal, or when throwing
// could only reach std::terminate (the thread is unwinding an exception, or
// stands in a RecordFailures scope); thrown as failure::AssertionFailure
// otherwise, and whenever no test runs on this thread.
void report_failure(std::string message, failure::Location where, Severity severity);

// Fails at the name of the check called at `where`.
[[noreturn]] void fail_at(std::string message, failure::Location where, std::string_view name);

// Reports a failure at the name of the check called at `where`.
inline void report_at(std::string message, failure::Location where, std::string_view name,
                      Severity severity) {
  report_failure(std::move(message), at_name(where, name), severity);
}

// "<text>: <message>", or `text` alone without a message.
std::string with_message(std::string text, std::optional<std::string_view> message);

// `expression`, the spelling of HARNESS_CHECK's arguments, without the
// message after its last comma outside brackets and quotes.
std::string_view without_message(std::string_view expression) noexcept;

// "assertion `left == right` failed[: message]\n  left: <left>\n right: <right>",
// at the name of the check called at `where`.
void fail_equality(const std::string& left, const std::string& right,
                   std::optional<std::string_view> message, failure::Location where,
                   std::string_view name, Severity severity = Severity::Fatal);

// "0x7ffd2a1c" for an address.
std::string address_text(const volatile void* address);

// 'A' (65): a signed or an unsigned char, a byte that may be meant as either.
std::string byte_text(int value);

// An operand as failure messages show it: in the text::Debug notation;
// std::nullopt as None and a null pointer as nullptr; a signed or unsigned
// char as a character and its number; any other pointer as its address; a
// value of a type without a notation as {?}.
template <class T>
std::string operand_text(const T& value) {
  if constexpr (std::is_same_v<T, std::nullopt_t>) {
    return "None";
  } else if constexpr (std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char>) {
    return byte_text(value);
  } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
    return "nullptr";
  } else if constexpr (std::is_pointer_v<T>) {
    if (value == nullptr) return "nullptr";
    if constexpr (text::Debuggable<T>) {
      return text::debug(value);
    } else if constexpr (std::is_function_v<std::remove_pointer_t<T>>) {
      return "{?}";
    } else {
      return address_text(value);
    }
  } else if constexpr (text::Debuggable<T>) {
    return text::debug(value);
  } else {
    return "{?}";
  }
}

// A type that == compares as an address: a pointer, an array (which decays to
// one) or nullptr.
template <class T>
concept BuiltinPointer = std::is_pointer_v<std::decay_t<T>> || std::is_null_pointer_v<T>;

// "0x7ffd2a1c pointing to \"abc\"" for a pointer to text, nullptr for a null one.
std::string text_pointer_text(const char* pointer);
std::string text_pointer_text(const char8_t* pointer);

// A pointer as a comparison of addresses shows it: nullptr, or its address,
// followed by the text it points to when it points to char or char8_t text,
// so that two equal texts at two addresses show why they differ.
template <class T>
std::string pointer_text(const T* pointer) {
  if constexpr (std::is_same_v<std::remove_const_t<T>, char> ||
                std::is_same_v<std::remove_const_t<T>, char8_t>) {
    return text_pointer_text(pointer);
  } else if constexpr (std::is_function_v<T>) {
    return pointer == nullptr ? "nullptr" : "{?}";
  } else {
    return pointer == nullptr ? "nullptr" : address_text(pointer);
  }
}

// An operand of a comparison with `Other`: as operand_text shows it, but as
// pointer_text when both are pointers, since == then compares the addresses
// and never the texts.
template <class T, class Other>
std::string compared_text(const T& value) {
  if constexpr (BuiltinPointer<T> && BuiltinPointer<Other> && !std::is_null_pointer_v<T>) {
    return pointer_text(static_cast<std::decay_t<const T&>>(value));
  } else {
    return operand_text(value);
  }
}

// Integers that are numbers, not characters or truth values: those compare by value.
template <class T>
concept PlainInteger = text::DebugInteger<T>;

template <class L, class R>
bool equal(const L& left, const R& right) {
  if constexpr (PlainInteger<L> && PlainInteger<R>) {
    return std::cmp_equal(left, right);  // no sign-compare surprises between 3 and size()
  } else {
    return left == right;
  }
}
// The six comparisons, each by its own operator, except that two plain
// integers compare by value whatever their signs.
template <class L, class R>
bool not_equal(const L& left, const R& right) {
  if constexpr (PlainInteger<L> && PlainInteger<R>) {
    return std::cmp_not_equal(left, right);
  } else {
    return static_cast<bool>(left != right);
  }
}
template <class L, class R>
bool less(const L& left, const R& right) {
  if constexpr (PlainInteger<L> && PlainInteger<R>) {
    return std::cmp_less(left, right);
  } else {
    return static_cast<bool>(left < right);
  }
}
template <class L, class R>
bool less_equal(const L& left, const R& right) {
  if constexpr (PlainInteger<L> && PlainInteger<R>) {
    return std::cmp_less_equal(left, right);
  } else {
    return static_cast<bool>(left <= right);
  }
}
template <class L, class R>
bool greater(const L& left, const R& right) {
  if constexpr (PlainInteger<L> && PlainInteger<R>) {
    return std::cmp_greater(left, right);
  } else {
    return static_cast<bool>(left > right);
  }
}
template <class L, class R>
bool greater_equal(const L& left, const R& right) {
  if constexpr (PlainInteger<L> && PlainInteger<R>) {
    return std::cmp_greater_equal(left, right);
  } else {
    return static_cast<bool>(left >= right);
  }
}

// Where two unequal texts first differ, as lines that follow the operands:
// for texts of one line longer than the window shown, the index and the
// window (16 bytes either side, cut at characters), a caret under the
// difference; for texts of several lines, a line diff ("- " left, "+ "
// right, two lines of context); "" when the operands alone show it.
std::string text_difference(std::string_view left, std::string_view right);

// The lines of a sequence's first difference at `at`: both windows, each
// `[` (or `[…, ` when `cut_before`), the elements both share `before`, then
// the rest of its own, and a caret under the first element that differs.
std::string sequence_difference(std::size_t at, bool cut_before, const std::string& before,
                                const std::string& left_after, const std::string& right_after);

// A text operand: std::string, std::string_view, a char array or pointer.
template <class T>
concept TextOperand = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                      std::is_same_v < std::decay_t<T>,
const char* > || std::is_same_v<std::decay_t<T>, char*>;

// The text of a text operand: up to the first NUL of an array, none for a null pointer.
template <class T>
std::optional<std::string_view> text_of(const T& value) {
  if constexpr (std::is_array_v<T>) {
    const std::string_view whole(value, std::extent_v<T>);
    return whole.substr(0, whole.find('\0'));
  } else if constexpr (std::is_pointer_v<T>) {
    if (value == nullptr) return std::nullopt;
    return std::string_view(value);
  } else {
    return std::string_view(value);
  }
}

template <class T>
auto first_of(const T& range) {
  if constexpr (std::is_array_v<T>) {
    return range + 0;
  } else {
    return range.begin();
  }
}
template <class T>
auto end_of(const T& range) {
  if constexpr (std::is_array_v<T>) {
    return range + std::extent_v<T>;
  } else {
    return range.end();
  }
}

// A sequence operand that is not a text: a range or array of values with a notation.
template <class T>
concept SequenceOperand =
    !TextOperand<T> && !std::is_pointer_v<T> &&
    (std::is_array_v<T> || requires(const T& v) { v.begin() != v.end(); }) && requires(const T& v) {
  text::debug(*first_of(v));
};

// Elements shown on either side of a sequence's first difference.
inline constexpr std::size_t kSequenceContext = 3;

template <class L, class R>
std::string sequence_difference(const L& left, const R& right) {
  std::size_t at = 0;
  auto i = first_of(left);
  auto j = first_of(right);
  for (; i != end_of(left) && j != end_of(right) && equal(*i, *j); ++i, ++j) ++at;
  const std::size_t from = at > kSequenceContext ? at - kSequenceContext : 0;
  std::string before;
  std::size_t index = 0;
  for (auto k = first_of(left); index < at; ++k, ++index) {
    if (index < from) continue;
    before += text::debug(*k);
    before += ", ";
  }
  bool cut = from > 0;
  const auto rest = [&cut](auto k, auto end) {
    std::string out;
    for (std::size_t n = 0; k != end; ++k, ++n) {
      if (n > kSequenceContext) {
        cut = true;
        return out + ", \u2026]";
      }
      if (n > 0) out += ", ";
      out += text::debug(*k);
    }
    return out + "]";
  };
  const std::string left_rest = rest(i, end_of(left));
  const std::string right_rest = rest(j, end_of(right));
  if (!cut) return {};  // the operands show all of it
  return sequence_difference(at, from > 0, before, left_rest, right_rest);
}

// What follows the operands of a failed `left == right`: where texts or
// sequences first differ, "" for other operands.
template <class L, class R>
std::string equality_difference(const L& left, const R& right) {
  if constexpr (BuiltinPointer<L> && BuiltinPointer<R>) {
    return {};  // compared as addresses
  } else if constexpr (TextOperand<L> && TextOperand<R>) {
    const std::optional<std::string_view> a = text_of(left);
    const std::optional<std::string_view> b = text_of(right);
    return a && b ? text_difference(*a, *b) : std::string();
  } else if constexpr (SequenceOperand<L> && SequenceOperand<R>) {
    return sequence_difference(left, right);
  } else {
    return {};
  }
}

// False for every T, so that a static_assert fails only where it is instantiated.
template <class T>
inline constexpr bool rejected = false;

// HARNESS_CHECK's expression, taken apart: `Decompose{} <= a == b` binds as
// `(Decompose{} <= a) == b`, since <= binds tighter than == and as tight as
// <, <=, > and >=, leftmost first. So the left operand is caught alone, and
// the comparison that follows (if any) is caught with both operands.
template <class L, class R>
struct Comparison {
  const L& left;
  const R& right;
  std::string_view op;
  bool holds;

  template <class T>
  friend void operator==(Comparison&&, const T&) {
    static_assert(rejected<T>, "HARNESS_CHECK: a chain of comparisons; parenthesise all but one");
  }
  template <class T>
  friend void operator&&(Comparison&&, const T&) {
    static_assert(
        rejected<T>,
        "HARNESS_CHECK((a && b)): parenthesise && so that b is evaluated only when a holds");
  }
  template <class T>
  friend void operator||(Comparison&&, const T&) {
    static_assert(
        rejected<T>,
        "HARNESS_CHECK((a || b)): parenthesise || so that b is evaluated only when a fails");
  }
};

template <class L>
struct Operand {
  const L& value;

  template <class R>
  friend Comparison<L, R> operator==(Operand&& left, const R& right) {
    return {left.value, right, "==", equal(left.value, right)};
  }
  template <class R>
  friend Comparison<L, R> operator!=(Operand&& left, const R& right) {
    return {left.value, right, "!=", not_equal(left.value, right)};
  }
  template <class R>
  friend Comparison<L, R> operator<(Operand&& left, const R& right) {
    return {left.value, right, "<", less(left.value, right)};
  }
  template <class R>
  friend Comparison<L, R> operator<=(Operand&& left, const R& right) {
    return {left.value, right, "<=", less_equal(left.value, right)};
  }
  template <class R>
  friend Comparison<L, R> operator>(Operand&& left, const R& right) {
    return {left.value, right, ">", greater(left.value, right)};
  }
  template <class R>
  friend Comparison<L, R> operator>=(Operand&& left, const R& right) {
    return {left.value, right, ">=", greater_equal(left.value, right)};
  }
  template <class R>
  friend void operator&&(Operand&&, const R&) {
    static_assert(
        rejected<R>,
        "HARNESS_CHECK((a && b)): parenthesise && so that b is evaluated only when a holds");
  }
  template <class R>
  friend void operator||(Operand&&, const R&) {
    static_assert(
        rejected<R>,
        "HARNESS_CHECK((a || b)): parenthesise || so that b is evaluated only when a fails");
  }
};

struct Decompose {
  template <class L>
  friend Operand<L> operator<=(Decompose, const L& left) {
    return {left};
  }
};

// "assertion `left <op> right` failed[: message]\n  left: <left>\n right: <right>":
// the shape of every comparison's message.
std::string comparison_message(std::string_view op, const std::string& left,
                               const std::string& right, std::optional<std::string_view> message);

// Where HARNESS_CHECK or HARNESS_EXPECT stands; it checks what its
// expression came to. A message after the expression arrives as an argument
// of its own, and its spelling leaves the expression's.
template <Severity severity>
struct CheckSite {
  failure::Location where;

  template <class L>
  void verify(std::string_view expression, Operand<L>&& operand) const {
    if (!static_cast<bool>(operand.value)) fail(expression, operand, std::nullopt);
  }
  template <class L>
  void verify(std::string_view expression, Operand<L>&& operand, std::string_view message) const {
    if (!static_cast<bool>(operand.value)) fail(without_message(expression), operand, message);
  }
  template <class L, class R>
  void verify(std::string_view expression, Comparison<L, R>&& comparison) const {
    if (!comparison.holds) fail(expression, comparison, std::nullopt);
  }
  template <class L, class R>
  void verify(std::string_view expression, Comparison<L, R>&& comparison,
              std::string_view message) const {
    if (!comparison.holds) fail(without_message(expression), comparison, message);
  }

 private:
  template <class L>
  void fail(std::string_view expression, const Operand<L>&,
            std::optional<std::string_view> message) const {
    report_failure(with_message("assertion failed: " + std::string(expression), message), where,
                   severity);
  }
  template <class L, class R>
  void fail(std::string_view expression, const Comparison<L, R>& comparison,
            std::optional<std::string_view> message) const {
    std::string right = compared_text<R, L>(comparison.right);
    if (comparison.op == "==") right += equality_difference(comparison.left, comparison.right);
    report_failure(comparison_message(comparison.op, compared_text<L, R>(comparison.left), right,
                                      with_message(std::string(expression), message)),
                   where, severity);
  }
};

// The readable name of a type, as failure messages give it.
std::string type_name(const std::type_info& type);

// Fails at `where` (already at the check's name) because the code under test
// threw nothing, or (called inside a catch handler) something else than the
// `expected` description ("an exception of type `X`").
// With a message, it ends the first line.
[[noreturn]] void fail_nothing_thrown(std::string_view expected,
                                      std::optional<std::string_view> message,
                                      failure::Location where);
[[noreturn]] void fail_other_thrown(std::string_view expected,
                                    std::optional<std::string_view> message,
                                    failure::Location where);

// check_near's difference and limit, in the text::Debug notation, when `a`
// and `b` are not close; none when they are. The arithmetic lives in
// check.cpp, so that a test file needs no <cmath>.
struct NearMiss {
  std::string difference;
  std::string limit;
};
std::optional<NearMiss> near_miss(double a, double b, double absolute, double relative);
std::optional<NearMiss> near_miss(long double a, long double b, double absolute, double relative);

// check_near's failure at `where` (already at its name).
void fail_near(const std::string& left, const std::string& right, const std::string& difference,
               const std::string& limit, double absolute, double relative,
               std::optional<std::string_view> message, failure::Location where, Severity severity);
void fail_tolerance(double absolute, double relative, failure::Location where, Severity severity);

// check_ulp_eq's comparison at `where` (already at its name).
void check_ulps(double left, double right, failure::Location where);
void check_ulps(float left, float right, failure::Location where);

// check_defect's failure for a defect whose message lacks `expected`.
[[noreturn]] void fail_defect_message(const std::string& message, std::string_view expected,
                                      failure::Location where);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

}  // namespace detail

// A type like std::expected: has_value(), value() and a renderable error().
template <class R>
concept ResultLike = requires(R& result) {
  { result.has_value() } -> std::convertible_to<bool>;
  std::move(result).value();
  result.error();
}
&&text::Debuggable<std::remove_cvref_t<decltype(std::declval<R&>().error())>>;

// Each check comes in two forms: check_... is fatal, and expect_... (with
// HARNESS_EXPECT beside HARNESS_CHECK) the same check, non-fatal.
namespace detail {
constexpr std::string_view name_of(Severity severity, std::string_view fatal,
                                   std::string_view non_fatal) noexcept {
  return severity == Severity::Fatal ? fatal : non_fatal;
}
}  // namespace detail

// check(cond, "expr"[, message]): fails with "assertion failed: expr[: message]"
// when cond is false.
template <detail::Severity S>
struct BasicCheck {
  static constexpr std::string_view kName = detail::name_of(S, "check", "expect");
  void operator()(bool condition, std::string_view expression,
                  failure::Location where = failure::Location::current()) const {
    if (!condition)
      detail::report_at("assertion failed: " + std::string(expression), where, kName, S);
  }
  void operator()(bool condition, std::string_view expression, std::string_view message,
                  failure::Location where = failure::Location::current()) const {
    if (!condition) {
      detail::report_at(
          detail::with_message("assertion failed: " + std::string(expression), message), where,
          kName, S);
    }
  }
};
using Check = BasicCheck<detail::Severity::Fatal>;
inline constexpr Check check{};
inline constexpr BasicCheck<detail::Severity::NonFatal> expect{};

// check_msg(cond, message): fails with the message alone when cond is false.
template <detail::Severity S>
struct BasicCheckMsg {
  static constexpr std::string_view kName = detail::name_of(S, "check_msg", "expect_msg");
  void operator()(bool condition, std::string_view message,
                  failure::Location where = failure::Location::current()) const {
    if (!condition) detail::report_at(std::string(message), where, kName, S);
  }
};
using CheckMsg = BasicCheckMsg<detail::Severity::Fatal>;
inline constexpr CheckMsg check_msg{};
inline constexpr BasicCheckMsg<detail::Severity::NonFatal> expect_msg{};

// check_eq(left, right[, message]): fails with the three-line equality message,
// both operands in the text::Debug notation, when !(left == right), then
// where two long texts or sequences first differ (detail::equality_difference). Two
// pointers compare as addresses, and show them (detail::compared_text).
template <detail::Severity S>
struct BasicCheckEq {
  static constexpr std::string_view kName = detail::name_of(S, "check_eq", "expect_eq");
  template <class L, class R>
  void operator()(const L& left, const R& right,
                  failure::Location where = failure::Location::current()) const {
    if (!detail::equal(left, right)) {
      detail::fail_equality(
          detail::compared_text<L, R>(left),
          detail::compared_text<R, L>(right) + detail::equality_difference(left, right), std::nullopt,
          where, kName, S);
    }
  }
  template <class L, class R>
  void operator()(const L& left, const R& right, std::string_view message,
                  failure::Location where = failure::Location::current()) const {
    if (!detail::equal(left, right)) {
      detail::fail_equality(
          detail::compared_text<L, R>(left),
          detail::compared_text<R, L>(right) + detail::equality_difference(left, right), message,
          where, kName, S);
    }
  }
};
using CheckEq = BasicCheckEq<detail::Severity::Fatal>;
inline constexpr CheckEq check_eq{};
inline constexpr BasicCheckEq<detail::Severity::NonFatal> expect_eq{};

// unwrap(result): the value of a Result-like or of an optional; fails with
// "called `Result::unwrap()` on an `Err` value: <error>" or
// "called `Option::unwrap()` on a `None` value".
// unwrap(result, message) ends the first line with ": <message>".
struct Unwrap {
  static constexpr std::string_view kName = "unwrap";
  template <class T>
  T operator()(std::optional<T>&& value,
               failure::Location where = failure::Location::current()) const {
    if (!value) fail_none(std::nullopt, where);
    return std::move(*value);
  }
  template <class T>
  T operator()(std::optional<T>&& value, std::string_view message,
               failure::Location where = failure::Location::current()) const {
    if (!value) fail_none(message, where);
    return std::move(*value);
  }
  template <class T>
  T operator()(const std::optional<T>& value,
               failure::Location where = failure::Location::current()) const {
    if (!value) fail_none(std::nullopt, where);
    return *value;
  }
  template <class T>
  T operator()(const std::optional<T>& value, std::string_view message,
               failure::Location where = failure::Location::current()) const {
    if (!value) fail_none(message, where);
    return *value;
  }
  template <class R>
  requires ResultLike<std::remove_cvref_t<R>> &&
      (!detail::IsOptional<std::remove_cvref_t<R>>::value) auto
      operator()(R&& result, failure::Location where = failure::Location::current()) const
      -> std::remove_cvref_t<decltype(std::forward<R>(result).value())> {
    if (!result.has_value()) fail_err(text::debug(result.error()), std::nullopt, where);
    return std::forward<R>(result).value();
  }
  template <class R>
  requires ResultLike<std::remove_cvref_t<R>> &&
      (!detail::IsOptional<std::remove_cvref_t<R>>::value) auto
      operator()(R&& result, std::string_view message,
                 failure::Location where = failure::Location::current()) const
      -> std::remove_cvref_t<decltype(std::forward<R>(result).value())> {
    if (!result.has_value()) fail_err(text::debug(result.error()), message, where);
    return std::forward<R>(result).value();
  }

 private:
  [[noreturn]] static void fail_none(std::optional<std::string_view> message,
                                     failure::Location where);
  [[noreturn]] static void fail_err(const std::string& error,
                                    std::optional<std::string_view> message,
                                    failure::Location where);
};
inline constexpr Unwrap unwrap{};

// fail_with(message): fails with the message as given.
struct FailWith {
  static constexpr std::string_view kName = "fail_with";
  [[noreturn]] void operator()(std::string message,
                               failure::Location where = failure::Location::current()) const {
    detail::fail_at(std::move(message), where, kName);
  }
};
inline constexpr FailWith fail_with{};

// HARNESS_CHECK(expr): fails when expr is false. Where expr is a comparison
// (a == b, !=, <, <=, >, >=) the message shows both operands, as operand_text
// renders them (the check_eq notation):
//
//   assertion `left < right` failed: count < limit
//     left: 4
//    right: 3
//
// otherwise it is "assertion failed: " and the text of expr, as the
// preprocessor spells it (spaces between tokens kept as one). Each operand is
// evaluated once. The position is where HARNESS_CHECK starts, also when the
// expression spans several lines. A comparison chain, &&, || and ?: must be
// parenthesised (&& and || do not compile otherwise): HARNESS_CHECK((a && b))
// then fails with "assertion failed: (a && b)".
//
// HARNESS_CHECK is a word, and what it expands to ends in the macro that
// takes the parentheses after it (harness/detail/check_expression.hpp): the
// position taken in it is then that of the word alone, with either compiler,
// wherever the parentheses close.
//
// A message may follow the expression, after a comma:
// HARNESS_CHECK(count < limit, "the queue overflows") ends the first line
// with ": the queue overflows".
#define HARNESS_CHECK                                                                     \
  ::cli_parse::harness::detail::CheckSite<::cli_parse::harness::detail::Severity::Fatal>{ \
      ::cli_parse::failure::Location::current()}                                          \
      .HARNESS_DETAIL_VERIFY

// HARNESS_EXPECT(expr[, message]): HARNESS_CHECK's check, non-fatal.
#define HARNESS_EXPECT                                                                       \
  ::cli_parse::harness::detail::CheckSite<::cli_parse::harness::detail::Severity::NonFatal>{ \
      ::cli_parse::failure::Location::current()}                                             \
      .HARNESS_DETAIL_VERIFY

// HARNESS_SKIP(reason): ends the test as skipped, with the reason; every
// report shows it so. A test that failed a non-fatal check before is failed.
#define HARNESS_SKIP(reason) ::cli_parse::harness::skip(reason)

// Ends the test as skipped for `reason` (HARNESS_SKIP's work): throws what
// only the harness catches, so call it on the test's own thread.
[[noreturn]] void skip(std::string_view reason);

// check_near(left, right, absolute[, relative]): fails unless
// |left - right| <= max(absolute, relative * max(|left|, |right|)); equal
// values (infinities too) always pass, a NaN never does. The message:
//
//   assertion `|left - right| <= limit` failed
//     left: 1.5
//    right: 1.0
//     diff: 0.5
//    limit: 0.001 (absolute 0.001, relative 0.0)
//
// the numbers in the text::Debug notation; tolerances below zero or NaN fail
// with "check_near needs tolerances of zero or more: absolute <a>, relative <r>".
//
// check_near(left, right, absolute, relative, message) adds the message to
// the first line, as check_eq does.
template <detail::Severity S>
struct BasicCheckNear {
  static constexpr std::string_view kName = detail::name_of(S, "check_near", "expect_near");
  template <class L, class R>
  requires std::is_arithmetic_v<L> && std::is_arithmetic_v<R>
  void operator()(L left, R right, double absolute, double relative = 0.0,
                  failure::Location where = failure::Location::current()) const {
    compare(left, right, absolute, relative, std::nullopt, detail::at_name(where, kName));
  }
  template <class L, class R>
  requires std::is_arithmetic_v<L> && std::is_arithmetic_v<R>
  void operator()(L left, R right, double absolute, double relative, std::string_view message,
                  failure::Location where = failure::Location::current()) const {
    compare(left, right, absolute, relative, message, detail::at_name(where, kName));
  }

 private:
  template <class L, class R>
  static void compare(L left, R right, double absolute, double relative,
                      std::optional<std::string_view> message, failure::Location where) {
    if (!(absolute >= 0.0 && relative >= 0.0)) {
      return detail::fail_tolerance(absolute, relative, where, S);
    }
    using T = std::common_type_t<L, R, double>;
    if (const auto miss =
            detail::near_miss(static_cast<T>(left), static_cast<T>(right), absolute, relative)) {
      detail::fail_near(detail::operand_text(left), detail::operand_text(right), miss->difference,
                        miss->limit, absolute, relative, message, where, S);
    }
  }
};
using CheckNear = BasicCheckNear<detail::Severity::Fatal>;
inline constexpr CheckNear check_near{};
inline constexpr BasicCheckNear<detail::Severity::NonFatal> expect_near{};

// check_ulp_eq(left, right): two floats, or two doubles, equal but for
// rounding: at most 4 units in the last place apart, counted through zero
// (0.0 and -0.0 are equal). A NaN is never equal, an infinity only to itself.
// The message:
//
//   assertion `left == right` (within 4 ULP) failed
//     left: 0.30000000000000006
//    right: 0.3
//     ulps: 5
//
// each value the shortest decimal that reads back as it ("ulps: NaN" when one is).
struct CheckUlpEq {
  static constexpr std::string_view kName = "check_ulp_eq";
  template <class L, class R>
  void operator()(L left, R right, failure::Location where = failure::Location::current()) const {
    static_assert(std::is_same_v<L, R> && (std::is_same_v<L, float> || std::is_same_v<L, double>),
                  "check_ulp_eq compares two floats or two doubles (write 0.3f for a float)");
    detail::check_ulps(left, right, detail::at_name(where, kName));
  }
};
inline constexpr CheckUlpEq check_ulp_eq{};

// check_throws<E>(body): calls body(); returns (a copy of) the E it throws.
// Fails with "expected an exception of type `E`, but nothing was thrown", or
// "..., but `X` was thrown: <what()>" ("..., but a non-standard exception of
// type `X` was thrown") for another exception. A failed check inside body
// fails the test as itself; check_defect expects that kind of failure.
template <class E>
struct CheckThrows {
  static_assert(!std::is_base_of_v<failure::AssertionFailure, E>,
                "an expected cli_parse::failure::AssertionFailure is a defect: use check_defect");
  template <std::invocable F>
  E operator()(F&& body, failure::Location where = failure::Location::current()) const {
    return expect(std::forward<F>(body), std::nullopt, where);
  }
  // With a message, that ends the first line of its failure (": <message>").
  template <std::invocable F>
  E operator()(F&& body, std::string_view message,
               failure::Location where = failure::Location::current()) const {
    return expect(std::forward<F>(body), message, where);
  }

 private:
  template <class F>
  static E expect(F&& body, std::optional<std::string_view> message, failure::Location where) {
    try {
      std::forward<F>(body)();
    } catch (const failure::AssertionFailure&) {
      throw;
    } catch (const E& error) {
      return error;
    } catch (...) {
      detail::fail_other_thrown(expected(), message, where);
    }
    detail::fail_nothing_thrown(expected(), message, where);
  }
  static std::string expected() {
    return "an exception of type `" + detail::type_name(typeid(E)) + "`";
  }
};
template <class E>
inline constexpr CheckThrows<E> check_throws{};

// check_defect(body[, text]): calls body(); returns the failure::AssertionFailure
// it raises (a defect caught by the code under test's own checks, as
// failure::fail raises it). Fails with "expected a defect
// (failure::AssertionFailure), but nothing was thrown" or "..., but `X` was
// thrown: <what()>"; with `text`, also when the defect's message does not
// contain it ("the defect's message does not contain the expected text", then
// the message and the text). A failing check inside body counts as a defect
// too: check what it returns after the call.
struct CheckDefect {
  static constexpr std::string_view kName = "check_defect";
  template <std::invocable F>
  failure::AssertionFailure operator()(
      F&& body, failure::Location where = failure::Location::current()) const {
    return expect(std::forward<F>(body), std::nullopt, detail::at_name(where, kName));
  }
  template <std::invocable F>
  failure::AssertionFailure operator()(
      F&& body, std::string_view text,
      failure::Location where = failure::Location::current()) const {
    return expect(std::forward<F>(body), text, detail::at_name(where, kName));
  }

 private:
  static constexpr std::string_view kExpected = "a defect (cli_parse::failure::AssertionFailure)";
  template <class F>
  static failure::AssertionFailure expect(F&& body, std::optional<std::string_view> text,
                                          failure::Location where) {
    try {
      std::forward<F>(body)();
    } catch (const failure::AssertionFailure& defect) {
      if (text && defect.message().find(*text) == std::string::npos) {
        detail::fail_defect_message(defect.message(), *text, where);
      }
      return defect;
    } catch (...) {
      detail::fail_other_thrown(kExpected, std::nullopt, where);
    }
    detail::fail_nothing_thrown(kExpected, std::nullopt, where);
  }
};
inline constexpr CheckDefect check_defect{};

// some(v): an engaged optional to compare with (a text literal becomes a
// std::string); `none` is its empty counterpart, rendered "None".
template <class T>
auto some(T&& value) {
  using Value = std::decay_t<T>;
  if constexpr (std::is_same_v<Value, const char*> || std::is_same_v<Value, char*> ||
                std::is_same_v<Value, std::string_view>) {
    return std::optional<std::string>(std::string(value));
  } else {
    return std::optional<Value>(std::forward<T>(value));
  }
}
inline constexpr std::nullopt_t none = std::nullopt;

}  // namespace cli_parse::harness
