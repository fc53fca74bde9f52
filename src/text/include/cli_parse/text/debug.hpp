#pragma once
// The value notation shared by record renderings and equality messages:
// texts quoted and escaped, flags as true/false, numbers in decimal, optionals
// as None / Some(...), lists as [a, b]. Other types plug in by specialising
// text::Debug<T> with `static void write(std::string& out, const T& value)`.
//
// A type without a specialisation is written by its shape, so that no
// standard header is included for it: a character quoted ('a'); a path (a
// native() text) as a text; with an operator<< as that writes it; an
// enumerator as its number; a smart pointer as nullptr or its address and
// the value it points to; a variant as the value it holds; a range as
// [a, b], a map as {k: v} and a set as {a, b}; a container adaptor (stack,
// queue, priority_queue) as the range it holds, in the order it gives its
// elements out; a tuple or pair as (a, b).

#include <concepts>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "cli_parse/text/escape.hpp"

namespace cli_parse::text {

template <class T>
struct Debug;  // Specialise for a type to give it a value notation.

namespace debug_detail {

// How a type is written; None when it has no notation.
enum class Shape {
  None,
  Own,
  Character,
  Path,
  Streamed,
  Enumerator,
  SmartPointer,
  WeakPointer,
  Variant,
  Map,
  Set,
  Sequence,
  Adaptor,
  Tuple,
  Pair
};

template <class T>
consteval Shape shape_of();

}  // namespace debug_detail

template <class T>
concept Debuggable = debug_detail::shape_of<T>()
!= debug_detail::Shape::None;

// Appends the value notation of `value` to `out`.
template <Debuggable T>
void write_debug(std::string& out, const T& value);

// The value notation of `value` as a new string.
template <Debuggable T>
std::string debug(const T& value) {
  std::string out;
  write_debug(out, value);
  return out;
}

template <>
struct Debug<std::string> {
  static void write(std::string& out, const std::string& v) { write_quoted(out, v); }
};
template <>
struct Debug<std::string_view> {
  static void write(std::string& out, std::string_view v) { write_quoted(out, v); }
};
template <>
struct Debug<const char*> {
  static void write(std::string& out, const char* v) { write_quoted(out, v); }
};
template <>
struct Debug<char*> {
  static void write(std::string& out, const char* v) { write_quoted(out, v); }
};
template <std::size_t N>
struct Debug<char[N]> {
  static void write(std::string& out, const char (&v)[N]) {
    write_quoted(out, std::string_view(v, N - 1));
  }
};
template <>
struct Debug<bool> {
  static void write(std::string& out, bool v) { out += v ? "true" : "false"; }
};
// Character types are left out: they are written as characters, not numbers.
// signed char and unsigned char are the bytes of std::int8_t and std::uint8_t
// and stay numbers.
template <class T>
concept DebugInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                       !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                       !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

template <DebugInteger T>
struct Debug<T> {
  static void write(std::string& out, T v) { out += std::to_string(v); }
};
// Floating-point numbers: the shortest decimal that reads back as the same
// value, with ".0" where it would read as a whole number: "1.0", "0.1",
// "1e-10", "-inf", "NaN" (any NaN).
void write_float(std::string& out, double value);
void write_float(std::string& out, float value);
void write_float(std::string& out, long double value);

template <std::floating_point T>
struct Debug<T> {
  static void write(std::string& out, T v) { write_float(out, v); }
};
template <Debuggable T>
struct Debug<std::optional<T>> {
  static void write(std::string& out, const std::optional<T>& v) {
    if (!v) {
      out += "None";
      return;
    }
    out += "Some(";
    write_debug(out, *v);
    out += ')';
  }
};

// A character as a quoted character, escaped as write_quoted escapes: 'a',
// '\n', '\u{e9}' for U+00E9 is printable and stays 'é'; a char or char8_t
// that is not a character of its own (a byte of a longer UTF-8 sequence) as
// '\xE9', a char16_t or char32_t that is not a Unicode scalar value as
// '\u{d800}'.
void write_character(std::string& out, char c);
void write_character(std::string& out, char32_t c);

// "0x7ffd2a1c" for an address.
void write_address(std::string& out, const volatile void* address);

// What an operator<< writes to a stream, escaped as write_visible escapes
// (line breaks kept): `put` writes `value` to the stream.
void write_streamed(std::string& out, void (*put)(std::ostream&, const void*), const void* value);

namespace debug_detail {

template <class T>
concept Specialised = requires(std::string& out, const T& value) {
  Debug<T>::write(out, value);
};

template <class T>
concept CharacterType = std::same_as<T, char> || std::same_as<T, wchar_t> ||
    std::same_as<T, char8_t> || std::same_as<T, char16_t> || std::same_as<T, char32_t>;

// std::filesystem::path, known by its native text, which is written as it is
// stored; <filesystem> is left to the files that use paths.
template <class T>
concept PathLike = requires(const T& v) {
  { v.native() } -> std::same_as<const std::string&>;
  v.filename();
};

// std::ostream may be incomplete here: only the operator<< of the type's own
// namespace are then found, which is what a type without a notation offers.
template <class T>
concept Streamable = requires(std::ostream& stream, const T& v) {
  stream << v;
};

template <class T>
concept SmartPointerLike = requires(const T& v) {
  typename T::element_type;
  { v.get() } -> std::same_as<typename T::element_type*>;
};

template <class T>
concept WeakPointerLike = requires(const T& v) {
  typename T::element_type;
  v.lock();
  { v.expired() } -> std::same_as<bool>;
};

template <class T>
struct Alternatives {
  static constexpr bool kDebuggable = false;
};
template <template <class...> class V, class... A>
struct Alternatives<V<A...>> {
  static constexpr bool kDebuggable = (Debuggable<A> && ...);
};

template <class T>
concept VariantLike = requires(const T& v) {
  { v.index() } -> std::same_as<std::size_t>;
  { v.valueless_by_exception() } -> std::same_as<bool>;
};

template <class T>
concept RangeLike = requires(const T& v) {
  v.begin() != v.end();
  *v.begin();
};

template <class T>
using ElementOf = std::remove_cvref_t<decltype(*std::declval<const T&>().begin())>;

// stack, queue and priority_queue keep their elements in a protected member c.
template <class T>
struct AdaptorAccess : T {
  static const typename T::container_type& of(const T& adaptor) {
    return adaptor.*(&AdaptorAccess::c);
  }
};

template <class T>
concept AdaptorLike = requires(const T& v) {
  typename T::container_type;
  AdaptorAccess<T>::of(v);
};

template <class T>
concept TupleLike = requires {
  std::tuple_size<T>::value;
};

template <class T, std::size_t... I>
consteval bool tuple_debuggable(std::index_sequence<I...>) {
  return (Debuggable<std::remove_cvref_t<std::tuple_element_t<I, T>>> && ...);
}

template <class T>
concept PairLike = requires(const T& v) {
  v.first;
  v.second;
};

template <class T>
consteval Shape shape_of() {
  if constexpr (std::is_reference_v<T> || std::is_const_v<T> || std::is_volatile_v<T>) {
    return shape_of<std::remove_cvref_t<T>>();
  } else if constexpr (Specialised<T>) {
    return Shape::Own;
  } else if constexpr (CharacterType<T>) {
    return Shape::Character;
  } else if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T> ||
                       std::is_null_pointer_v<T>) {
    return Shape::None;  // an address says nothing of the value; operands show it themselves
  } else if constexpr (std::is_array_v<T>) {
    return Debuggable<std::remove_extent_t<T>> ? Shape::Sequence : Shape::None;
  } else if constexpr (PathLike<T>) {
    return Shape::Path;
  } else if constexpr (SmartPointerLike<T>) {
    return Shape::SmartPointer;  // before operator<<, which writes the address alone
  } else if constexpr (WeakPointerLike<T>) {
    return Shape::WeakPointer;
  } else if constexpr (Streamable<T>) {
    return Shape::Streamed;
  } else if constexpr (std::is_enum_v<T>) {
    return Shape::Enumerator;
  } else if constexpr (VariantLike<T>) {
    return Alternatives<T>::kDebuggable ? Shape::Variant : Shape::None;
  } else if constexpr (RangeLike<T>) {
    if constexpr (!Debuggable<ElementOf<T>>) {
      return Shape::None;
    } else if constexpr (requires { typename T::mapped_type; } && PairLike<ElementOf<T>>) {
      return Shape::Map;
    } else if constexpr (requires { typename T::key_type; }) {
      return Shape::Set;
    } else {
      return Shape::Sequence;
    }
  } else if constexpr (AdaptorLike<T>) {
    return Debuggable<typename T::container_type> ? Shape::Adaptor : Shape::None;
  } else if constexpr (TupleLike<T>) {
    return tuple_debuggable<T>(std::make_index_sequence<std::tuple_size<T>::value>()) ? Shape::Tuple
                                                                                      : Shape::None;
  } else if constexpr (PairLike<T>) {
    return Debuggable<std::remove_cvref_t<decltype(std::declval<const T&>().first)>> &&
                   Debuggable<std::remove_cvref_t<decltype(std::declval<const T&>().second)>>
               ? Shape::Pair
               : Shape::None;
  } else {
    return Shape::None;
  }
}

template <class T>
void put_streamed(std::ostream& stream, const void* value) {
  stream << *static_cast<const T*>(value);
}

// `open`, each element of `range` as `each` writes it with ", " between, then `close`.
template <class Range, class Each>
void write_elements(std::string& out, const Range& range, char open, char close, Each each) {
  out += open;
  bool first = true;
  for (const auto& element : range) {
    if (!first) out += ", ";
    first = false;
    each(element);
  }
  out += close;
}

template <class T, std::size_t... I>
void write_tuple(std::string& out, const T& value, std::index_sequence<I...>) {
  out += '(';
  using std::get;
  ((out += I == 0 ? "" : ", ", write_debug(out, get<I>(value))), ...);
  out += ')';
}

}  // namespace debug_detail

template <Debuggable T>
void write_debug(std::string& out, const T& value) {
  using debug_detail::Shape;
  constexpr Shape shape = debug_detail::shape_of<T>();
  const auto element = [&out](const auto& each) { write_debug(out, each); };
  if constexpr (shape == Shape::Own) {
    Debug<T>::write(out, value);
  } else if constexpr (shape == Shape::Character) {
    if constexpr (sizeof(T) == 1) {
      write_character(out, static_cast<char>(value));
    } else {
      write_character(out, static_cast<char32_t>(value));
    }
  } else if constexpr (shape == Shape::Path) {
    write_quoted(out, value.native());
  } else if constexpr (shape == Shape::Streamed) {
    write_streamed(out, &debug_detail::put_streamed<T>, &value);
  } else if constexpr (shape == Shape::Enumerator) {
    out += std::to_string(+static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (shape == Shape::SmartPointer) {
    if (value.get() == nullptr) {
      out += "nullptr";
      return;
    }
    write_address(out, value.get());
    if constexpr (Debuggable<typename T::element_type>) {
      out += " pointing to ";
      write_debug(out, *value.get());
    }
  } else if constexpr (shape == Shape::WeakPointer) {
    write_debug(out, value.lock());
  } else if constexpr (shape == Shape::Variant) {
    if (value.valueless_by_exception()) {
      out += "valueless";
    } else {
      visit(element, value);
    }
  } else if constexpr (shape == Shape::Sequence) {
    debug_detail::write_elements(out, value, '[', ']', element);
  } else if constexpr (shape == Shape::Set) {
    debug_detail::write_elements(out, value, '{', '}', element);
  } else if constexpr (shape == Shape::Map) {
    debug_detail::write_elements(out, value, '{', '}', [&out](const auto& entry) {
      write_debug(out, entry.first);
      out += ": ";
      write_debug(out, entry.second);
    });
  } else if constexpr (shape == Shape::Adaptor) {
    if constexpr (requires { typename T::value_compare; }) {
      // A priority_queue's container is a heap: show the order top() gives.
      T copy = value;
      out += '[';
      for (bool first = true; !copy.empty(); copy.pop(), first = false) {
        if (!first) out += ", ";
        write_debug(out, copy.top());
      }
      out += ']';
    } else {
      write_debug(out, debug_detail::AdaptorAccess<T>::of(value));
    }
  } else if constexpr (shape == Shape::Tuple) {
    debug_detail::write_tuple(out, value, std::make_index_sequence<std::tuple_size<T>::value>());
  } else if constexpr (shape == Shape::Pair) {
    out += '(';
    write_debug(out, value.first);
    out += ", ";
    write_debug(out, value.second);
    out += ')';
  }
}

}  // namespace cli_parse::text
