#pragma once
// The error of quib's parse entry (Cli::parse_args) and of extraction. Its
// kinds and its debug text are a fixed contract: the parse tests print a
// parse error through `debug()` and compare the text byte for byte. The
// contract names kinds the parser never raises (NoEquals, WrongNumberOfValues,
// Io, Format), kept for their names and numbering, and shows fields the
// parser has no such thing for, each with one fixed value (see `debug`).
// Everything else (context, message, help flag, display text, exit status) is
// the parser's error, wrapped as it is.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cli_parse/cmdline/error.hpp"
#include "cli_parse/cmdline/result.hpp"
#include "cli_parse/text/debug.hpp"

namespace cli_parse::cli {

// The contract's kinds, numbered from 0 in this order. This list is the only
// place they are named: the enumerators, their count, the names the debug
// text shows and the parser kinds each stands for all come from it.
#define CLI_PARSE_ERROR_KINDS(X)              \
  X(InvalidValue)                             \
  X(UnknownArgument)                          \
  X(InvalidSubcommand)                        \
  X(NoEquals)                                 \
  X(ValueValidation)                          \
  X(TooManyValues)                            \
  X(TooFewValues)                             \
  X(WrongNumberOfValues)                      \
  X(ArgumentConflict)                         \
  X(MissingRequiredArgument)                  \
  X(MissingSubcommand)                        \
  X(InvalidUtf8)                              \
  X(DisplayHelp)                              \
  X(DisplayHelpOnMissingArgumentOrSubcommand) \
  X(DisplayVersion)                           \
  X(Io)                                       \
  X(Format)

#define CLI_PARSE_ENUMERATOR(name) name,
#define CLI_PARSE_ONE(name) +1
enum class ErrorKind : std::uint8_t { CLI_PARSE_ERROR_KINDS(CLI_PARSE_ENUMERATOR) };
inline constexpr std::size_t error_kind_count = 0 CLI_PARSE_ERROR_KINDS(CLI_PARSE_ONE);
#undef CLI_PARSE_ONE
#undef CLI_PARSE_ENUMERATOR

// The kind's name as listed above; "Unknown" for a value outside the list.
std::string_view kind_name(ErrorKind kind) noexcept;
// The contract's kind for a kind the parser raises: the one of the same name
// (a value outside the parser's list gives one outside this list).
ErrorKind error_kind(cmdline::ErrorKind kind) noexcept;

class ParseError {
 public:
  // The parser's error under the contract's kind of the same name.
  explicit ParseError(cmdline::Error error) noexcept
      : kind_(error_kind(error.kind())), error_(std::move(error)) {}

  ErrorKind kind() const noexcept { return kind_; }
  const cmdline::Context& context() const noexcept { return error_.context(); }
  // The first context value of that kind, if any.
  const cmdline::ContextValue* find(cmdline::ContextKind kind) const noexcept {
    return error_.find(kind);
  }
  const std::optional<std::string>& message() const noexcept { return error_.message(); }
  const std::optional<std::string>& help_flag() const noexcept { return error_.help_flag(); }

  // As cmdline::Error: help and version requests are no mistakes (exit 0),
  // everything else exits 2; render() is the text for a person.
  bool is_display() const noexcept { return error_.is_display(); }
  int exit_code() const noexcept { return error_.exit_code(); }
  std::string render() const { return error_.render(); }

  // The contract's text, every field in this order:
  // Error { kind: ..., context: ..., message: ..., source: None, help_flag: ...,
  //         styles: Styles { bold_headers: true, underline_literals: false },
  //         color_when: Auto, color_help_when: Auto, backtrace: None }
  // `source`, `styles`, `color_when`, `color_help_when` and `backtrace` are
  // fixed (an error has no cause, a tree no styles or colours, the parser no
  // backtrace); kind, context, message and help_flag come from this error.
  std::string debug() const;

  friend bool operator==(const ParseError&, const ParseError&) = default;

 private:
  ErrorKind kind_;
  cmdline::Error error_;
};

// A value of the quib layer or its error.
template <class T>
using Result = cmdline::Result<T, ParseError>;

}  // namespace cli_parse::cli

template <>
struct cli_parse::text::Debug<cli_parse::cli::ParseError> {
  static void write(std::string& out, const cli::ParseError& error) { out += error.debug(); }
};
