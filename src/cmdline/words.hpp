#pragma once
// How one word of a command line reads: the rules that matching and
// completion share, so that the two cannot disagree.

#include <cstdint>
#include <optional>
#include <string_view>

#include "cli_parse/cmdline/arg.hpp"
#include "cli_parse/cmdline/command.hpp"
#include "value.hpp"

namespace cli_parse::cmdline::detail {

// Ends option parsing: every later word is a value.
inline constexpr std::string_view end_of_options = "--";

// "-x..." or "--x...": read as options. A lone "-" is a value.
constexpr bool looks_like_option(std::string_view word) noexcept {
  return word.size() > 1 && word[0] == '-';
}

// "--name" or "--name=value".
constexpr bool is_long_option(std::string_view word) noexcept {
  return word.size() > 2 && word.starts_with("--");
}

// The positional list that takes the words after "--" when `list`, a list
// that does not take every remaining word, is still the next to fill: the
// positional right after it, when that is a list too (`[REV]... [-- <PATH>...]`);
// nullptr when there is none, and "--" only ends options.
// Out of line: the matcher's hot loop keeps Arg's accessors inlined.
const Arg* list_after_dashes(const Command& command, const Arg& list) noexcept;

struct LongOption {
  std::string_view name;
  std::optional<std::string_view> attached;  // after the first '=', when there is one
};

// Precondition: is_long_option(word).
constexpr LongOption split_long_option(std::string_view word) noexcept {
  std::string_view name = word.substr(2);
  const std::size_t eq = name.find('=');
  if (eq == std::string_view::npos) return {name, std::nullopt};
  return {name.substr(0, eq), name.substr(eq + 1)};
}

// The value attached to a short option, from what follows its letter in a
// cluster: "-ovalue" and "-o=value" attach "value" ("-o=" an empty one); an
// empty rest attaches none.
constexpr std::optional<std::string_view> short_attached(std::string_view rest) noexcept {
  if (rest.starts_with('=')) return rest.substr(1);
  if (!rest.empty()) return rest;
  return std::nullopt;
}

// "-90", "-0.5", "-.5": a word that an option whose type takes numbers below
// zero reads as its value rather than as an option.
constexpr bool reads_as_negative_number(std::string_view word) noexcept {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return word.size() > 1 && word[0] == '-' &&
         (digit(word[1]) || (word.size() > 2 && word[1] == '.' && digit(word[2])));
}

// Whether `word`, after an option `arg` of `command` that has taken `taken`
// of its values, is one more of them: never for an optional value (it comes
// attached or not at all), any word while the least number is not reached
// and the option allows hyphen values, else not when it looks like an option
// (but a negative number for a type that takes them), nor when the least
// number is reached and it names a subcommand.
inline bool continues_values(const Command& command, const Arg& arg, std::uint32_t taken,
                             std::string_view word) noexcept {
  if (taken >= arg.next_words()) return false;
  const ValueRange range = arg.values();
  if (looks_like_option(word) &&
      !(takes_negative(arg.value_type()) && reads_as_negative_number(word)) &&
      !(taken < range.min && arg.hyphen_values_asked())) {
    return false;
  }
  return taken < range.min || !command.has_subcommands() ||
         command.find_subcommand(word) == nullptr;
}

}  // namespace cli_parse::cmdline::detail
