#pragma once
// The value notation shared by record renderings and equality messages:
// texts quoted and escaped, flags as true/false, numbers in decimal, optionals
// as None / Some(...), lists as [a, b]. Other types plug in by specialising
// text::Debug<T> with `static void write(std::string& out, const T& value)`.

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/text/escape.hpp"

namespace cli_parse::text {

template <class T>
struct Debug;  // Specialise for a type to give it a value notation.

template <class T>
concept Debuggable = requires(std::string& out, const T& value) {
  Debug<T>::write(out, value);
};

// Appends the value notation of `value` to `out`.
template <Debuggable T>
void write_debug(std::string& out, const T& value) {
  Debug<T>::write(out, value);
}

// The value notation of `value` as a new string.
template <Debuggable T>
std::string debug(const T& value) {
  std::string out;
  Debug<T>::write(out, value);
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
// A path renders like a text holding its bytes as written.
template <>
struct Debug<std::filesystem::path> {
  static void write(std::string& out, const std::filesystem::path& v) {
    write_quoted(out, v.native());
  }
};
template <>
struct Debug<bool> {
  static void write(std::string& out, bool v) { out += v ? "true" : "false"; }
};
// Character types are left out: a char32_t shown as a number would mislead.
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
    Debug<T>::write(out, *v);
    out += ')';
  }
};
template <Debuggable T>
struct Debug<std::vector<T>> {
  static void write(std::string& out, const std::vector<T>& v) {
    out += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i != 0) out += ", ";
      Debug<T>::write(out, v[i]);
    }
    out += ']';
  }
};

}  // namespace cli_parse::text
