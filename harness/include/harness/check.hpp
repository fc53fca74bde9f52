#pragma once
// The checks a test body makes. Each is a function object: a failing check
// throws failure::AssertionFailure carrying its message and the position where
// the check's name starts, which ends the test and unwinds to the harness.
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
#include <utility>

#include "failure/location.hpp"
#include "text/debug.hpp"

namespace harness {
namespace detail {

// `where` moved back from the call's '(' to the first character of `name`.
constexpr failure::Location at_name(failure::Location where, std::string_view name) noexcept {
  if (where.column > name.size()) where.column -= static_cast<std::uint32_t>(name.size());
  return where;
}

// Fails at the name of the check called at `where`.
[[noreturn]] void fail_at(std::string message, failure::Location where, std::string_view name);

// "assertion `left == right` failed[: message]\n  left: <left>\n right: <right>",
// at the name of the check called at `where`.
[[noreturn]] void fail_equality(const std::string& left, const std::string& right,
                                std::optional<std::string_view> message, failure::Location where,
                                std::string_view name);

template <class T>
std::string operand_text(const T& value) {
  if constexpr (std::is_same_v<T, std::nullopt_t>) {
    return "None";
  } else {
    return text::debug(value);
  }
}

template <class T>
concept PlainInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                       !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
                       !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

template <class L, class R>
bool equal(const L& left, const R& right) {
  if constexpr (PlainInteger<L> && PlainInteger<R>) {
    return std::cmp_equal(left, right);  // no sign-compare surprises between 3 and size()
  } else {
    return left == right;
  }
}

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

// check(cond, "expr"): fails with "assertion failed: expr" when cond is false.
struct Check {
  static constexpr std::string_view kName = "check";
  void operator()(bool condition, std::string_view expression,
                  failure::Location where = failure::Location::current()) const {
    if (!condition) detail::fail_at("assertion failed: " + std::string(expression), where, kName);
  }
};
inline constexpr Check check{};

// check_msg(cond, message): fails with the message alone when cond is false.
struct CheckMsg {
  static constexpr std::string_view kName = "check_msg";
  void operator()(bool condition, std::string_view message,
                  failure::Location where = failure::Location::current()) const {
    if (!condition) detail::fail_at(std::string(message), where, kName);
  }
};
inline constexpr CheckMsg check_msg{};

// check_eq(left, right[, message]): fails with the three-line equality message,
// both operands in the text::Debug notation, when !(left == right).
struct CheckEq {
  static constexpr std::string_view kName = "check_eq";
  template <class L, class R>
  void operator()(const L& left, const R& right,
                  failure::Location where = failure::Location::current()) const {
    if (!detail::equal(left, right)) {
      detail::fail_equality(detail::operand_text(left), detail::operand_text(right), std::nullopt,
                            where, kName);
    }
  }
  template <class L, class R>
  void operator()(const L& left, const R& right, std::string_view message,
                  failure::Location where = failure::Location::current()) const {
    if (!detail::equal(left, right)) {
      detail::fail_equality(detail::operand_text(left), detail::operand_text(right), message, where,
                            kName);
    }
  }
};
inline constexpr CheckEq check_eq{};

// unwrap(result): the value of a Result-like or of an optional; fails with
// "called `Result::unwrap()` on an `Err` value: <error>" or
// "called `Option::unwrap()` on a `None` value".
struct Unwrap {
  static constexpr std::string_view kName = "unwrap";
  template <class T>
  T operator()(std::optional<T>&& value,
               failure::Location where = failure::Location::current()) const {
    if (!value) fail_none(where);
    return std::move(*value);
  }
  template <class T>
  T operator()(const std::optional<T>& value,
               failure::Location where = failure::Location::current()) const {
    if (!value) fail_none(where);
    return *value;
  }
  template <class R>
  requires ResultLike<std::remove_cvref_t<R>> &&
      (!detail::IsOptional<std::remove_cvref_t<R>>::value) auto
      operator()(R&& result, failure::Location where = failure::Location::current()) const
      -> std::remove_cvref_t<decltype(std::forward<R>(result).value())> {
    if (!result.has_value()) {
      detail::fail_at("called `Result::unwrap()` on an `Err` value: " + text::debug(result.error()),
                      where, kName);
    }
    return std::forward<R>(result).value();
  }

 private:
  [[noreturn]] static void fail_none(failure::Location where);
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

}  // namespace harness
