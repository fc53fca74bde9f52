#pragma once
// One argument of a command: a positional, an option (`--long`, `-s`) or a
// flag. Built with a fluent chain; every text is a view the caller keeps
// alive for as long as the command, its matches and its errors live (static
// literals in practice), so building an argument never allocates.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace cmdline {

// How a value is checked and stored.
enum class ValueType : std::uint8_t {
  Text,  // valid UTF-8, taken as std::string
  Path,  // any bytes, taken as std::filesystem::path
  Bool,  // "true"/"false" (a set-true flag stores true), taken as bool
  U32,   // decimal 0..4294967295, taken as std::uint32_t
  U64,   // decimal 0..18446744073709551615, taken as std::uint64_t
};

// What an occurrence does.
enum class Action : std::uint8_t {
  Set,      // stores one value; a second occurrence is an error
  Append,   // appends every value, in command-line order
  SetTrue,  // takes no value; present reads true, absent false
};

// Bounds on the number of values one occurrence takes.
struct ValueRange {
  static constexpr std::uint32_t unbounded = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t min = 1;
  std::uint32_t max = 1;

  static constexpr ValueRange exactly(std::uint32_t n) { return {n, n}; }
  static constexpr ValueRange at_least(std::uint32_t n) { return {n, unbounded}; }
  static constexpr ValueRange between(std::uint32_t lo, std::uint32_t hi) { return {lo, hi}; }

  friend constexpr bool operator==(const ValueRange&, const ValueRange&) = default;
};

class Arg {
 public:
  constexpr explicit Arg(std::string_view id) noexcept : id_(id) {}

  // Builder. Each setter returns the argument for chaining.
  constexpr Arg&& value_name(std::string_view name) && noexcept { return set(value_name_, name); }
  constexpr Arg&& help(std::string_view text) && noexcept { return set(help_, text); }
  // Clears the separate long help, so --help shows `help` too.
  constexpr Arg&& long_help(std::nullopt_t) && noexcept {
    has_long_help_ = false;
    long_help_ = {};
    return std::move(*this);
  }
  constexpr Arg&& long_help(std::string_view text) && noexcept {
    has_long_help_ = true;
    long_help_ = text;
    return std::move(*this);
  }
  constexpr Arg&& required(bool on = true) && noexcept { return set(required_, on); }
  constexpr Arg&& long_name(std::string_view name) && noexcept { return set(long_, name); }
  constexpr Arg&& short_name(char name) && noexcept { return set(short_, name); }
  constexpr Arg&& default_value(std::string_view value) && noexcept {
    has_default_ = true;
    return set(default_, value);
  }
  constexpr Arg&& action(Action a) && noexcept { return set(action_, a); }
  constexpr Arg&& value_type(ValueType t) && noexcept { return set(type_, t); }
  constexpr Arg&& num_args(ValueRange range) && noexcept { return set(num_args_, range); }
  // Once the first value of this positional is taken, every later word is a
  // further value of it, hyphens included.
  constexpr Arg&& trailing_var_arg(bool on = true) && noexcept { return set(trailing_, on); }

  // Accessors.
  constexpr std::string_view id() const noexcept { return id_; }
  constexpr std::string_view value_name() const noexcept {
    return value_name_.empty() ? id_ : value_name_;
  }
  constexpr std::string_view help() const noexcept { return help_; }
  constexpr std::optional<std::string_view> long_help() const noexcept {
    return has_long_help_ ? std::optional<std::string_view>(long_help_) : std::nullopt;
  }
  constexpr bool is_required() const noexcept { return required_; }
  constexpr std::string_view long_name() const noexcept { return long_; }
  constexpr char short_name() const noexcept { return short_; }
  constexpr bool has_default() const noexcept { return has_default_; }
  constexpr std::string_view default_value() const noexcept { return default_; }
  constexpr Action action() const noexcept { return action_; }
  constexpr ValueType value_type() const noexcept { return type_; }
  constexpr bool is_trailing() const noexcept { return trailing_; }
  constexpr bool is_positional() const noexcept { return long_.empty() && short_ == 0; }
  constexpr bool takes_value() const noexcept { return action_ != Action::SetTrue; }
  // Values one occurrence takes: the declared range, or none for a flag.
  constexpr ValueRange values() const noexcept {
    return action_ == Action::SetTrue ? ValueRange::exactly(0) : num_args_;
  }
  constexpr bool is_multiple() const noexcept {
    return action_ == Action::Append || num_args_.max > 1;
  }

 private:
  template <class F, class V>
  constexpr Arg&& set(F& field, V value) noexcept {
    field = value;
    return std::move(*this);
  }

  std::string_view id_;
  std::string_view value_name_;
  std::string_view help_;
  std::string_view long_help_;
  std::string_view long_;
  std::string_view default_;
  ValueRange num_args_{};
  char short_ = 0;
  ValueType type_ = ValueType::Text;
  Action action_ = Action::Set;
  bool required_ = false;
  bool has_default_ = false;
  bool trailing_ = false;
  bool has_long_help_ = false;
};

}  // namespace cmdline
