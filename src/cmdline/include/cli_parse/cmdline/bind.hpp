#pragma once
// What binding an argument to a variable of the program's own needs to know
// of the variable's type (Arg::bind, arg.hpp), and conversions of the
// program's own types.
//
// A variable of type V takes its value type from V's element (V itself, or
// T of std::optional<T> or std::vector<T>):
//   std::string                    Text (or Choice: the word, when choices are given)
//   std::filesystem::path          Path
//   bool                           Bool
//   a signed whole number          I32 up to 32 bits, else I64
//   an unsigned whole number       U32 up to 32 bits, else U64
//   float, double                  F64
//   an enum                        Choice (its position in the list, as Matches reads it)
//   any other type                 Text read by a conversion of the program's own
// A narrower type than its value type (int8_t, uint16_t, float, ...) refuses a
// value past its own limits as the value type refuses one past its own.
//
// A conversion of the program's own is a function from the word to the value
// or to the reason it is refused: passed to Arg::bind or Arg::convert, or
// found by argument-dependent lookup in the type's namespace as
//   cmdline::Result<Size, std::string> parse_value(std::string_view word, cmdline::As<Size>);
// It runs when the word is read (a refused word is the parser's usual invalid
// value error, with the reason) and again when the value is taken, so it must
// give the same answer for the same word.

#include <bit>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cli_parse/cmdline/result.hpp"

namespace cli_parse::cmdline {

enum class ValueType : std::uint8_t;
enum class Action : std::uint8_t;
class Arg;
class Matches;

// Names T to a parse_value found by argument-dependent lookup.
template <class T>
struct As {};

// A conversion of the program's own: the value of a word, or why it is refused.
template <class T>
using Conversion = Result<T, std::string> (*)(std::string_view word);

namespace detail {

template <class V>
struct Element {
  using type = V;
  static constexpr bool optional = false;
  static constexpr bool list = false;
};
template <class T>
struct Element<std::optional<T>> {
  using type = T;
  static constexpr bool optional = true;
  static constexpr bool list = false;
};
template <class T, class A>
struct Element<std::vector<T, A>> {
  using type = T;
  static constexpr bool optional = false;
  static constexpr bool list = true;
};
template <class V>
using element_t = typename Element<V>::type;

template <class T>
concept BoundInteger =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
    !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
    !std::is_same_v<T, char32_t>;

template <class T>
concept BuiltIn = std::is_same_v<T, std::string> || std::is_same_v<T, std::filesystem::path> ||
    std::is_same_v<T, bool> || BoundInteger<T> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_enum_v<T>;

template <class T>
concept HasParseValue = requires(std::string_view word) {
  { parse_value(word, As<T>{}) } -> std::same_as<Result<T, std::string>>;
};

// What Matches reads a value of the element type T as.
template <class T>
struct Read {
  using type = T;  // text, path, bool, enum, or a type converted by the program
};
template <BoundInteger T>
struct Read<T> {
  using type = std::conditional_t<
      std::is_signed_v<T>,
      std::conditional_t<(sizeof(T) <= sizeof(std::int32_t)), std::int32_t, std::int64_t>,
      std::conditional_t<(sizeof(T) <= sizeof(std::uint32_t)), std::uint32_t, std::uint64_t>>;
};
template <>
struct Read<float> {
  using type = double;
};
template <class T>
using read_t = typename Read<T>::type;

// The reason a stored number (matches.hpp: signed ones and doubles by their
// bits) does not fit T, narrower than what it was read as; empty when it fits.
template <class T>
std::string refuse_unfit(std::uint64_t stored) {
  if constexpr (std::is_floating_point_v<T>) {
    const double value = std::bit_cast<double>(stored);
    const double magnitude = value < 0 ? -value : value;
    if (magnitude > std::numeric_limits<T>::max() ||
        (magnitude != 0 && magnitude < std::numeric_limits<T>::denorm_min())) {
      return "number is too large or too close to zero to hold";
    }
  } else if constexpr (std::is_signed_v<T>) {
    const auto value = static_cast<std::int64_t>(stored);
    if (value < std::numeric_limits<T>::min()) {
      return "number is smaller than " + std::to_string(std::numeric_limits<T>::min());
    }
    if (value > std::numeric_limits<T>::max()) {
      return "number is larger than " + std::to_string(std::numeric_limits<T>::max());
    }
  } else if (stored > std::numeric_limits<T>::max()) {
    return "number is larger than " + std::to_string(std::numeric_limits<T>::max());
  }
  return {};
}

// Whether T holds less than what it is read as, so values are fitted to it.
template <class T>
constexpr bool is_narrow = !std::is_same_v<T, read_t<T>>;

template <class T>
inline constexpr char type_tag = 0;

// A conversion with its type left out, as an argument and its matches keep it.
class Converter {
 public:
  constexpr Converter() noexcept = default;
  template <class T>
  static Converter of(Conversion<T> convert) noexcept {
    Converter out;
    out.type_ = &type_tag<T>;
    out.fn_ = reinterpret_cast<void (*)()>(convert);
    out.refuse_ = &refusal<T>;
    return out;
  }

  explicit operator bool() const noexcept { return type_ != nullptr; }
  // What it converts to: &type_tag<T> for T.
  const void* type() const noexcept { return type_; }
  // The reason the word is refused: nullopt when it is accepted.
  std::optional<std::string> refuse(std::string_view word) const { return refuse_(fn_, word); }
  // The value of a word; precondition: type() is &type_tag<T>.
  template <class T>
  Result<T, std::string> convert(std::string_view word) const {
    return reinterpret_cast<Conversion<T>>(fn_)(word);
  }

 private:
  template <class T>
  static std::optional<std::string> refusal(void (*fn)(), std::string_view word) {
    Result<T, std::string> result = reinterpret_cast<Conversion<T>>(fn)(word);
    if (result) return std::nullopt;
    return std::move(result).error();
  }

  const void* type_ = nullptr;
  void (*fn_)() = nullptr;
  std::optional<std::string> (*refuse_)(void (*)(), std::string_view) = nullptr;
};

template <HasParseValue T>
Result<T, std::string> found_conversion(std::string_view word) {
  return parse_value(word, As<T>{});
}

// Writes the values the matches hold for the argument `id` into the
// variable of type V at `target` (defined in matches.hpp).
template <class V>
void write_bound(Matches& matches, std::string_view id, Action action, void* target);

// A bound variable as its argument keeps it: where it is, and its writer.
struct Binding {
  void* target = nullptr;
  void (*write)(Matches& matches, std::string_view id, Action action, void* target) = nullptr;
};

}  // namespace detail
}  // namespace cli_parse::cmdline
