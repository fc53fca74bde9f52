#pragma once
// The error value of a parse. Help and version requests are errors too: the
// caller decides what to print. An error renders two ways: a debug text that
// shows every field (what a failing test prints) and a display text for a
// person ("error: ...", the usage, a hint), see `render`. The kinds are the
// ones this parser raises, the debug text shows this error's own fields.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli_parse/text/debug.hpp"

namespace cli_parse::cmdline {

class Command;
namespace detail {
class Matcher;
}

// The kinds of error, numbered from 0 in this order. This list is the only
// place they are named: the enumerators, their count and the names the debug
// text shows all come from it.
#define CMDLINE_ERROR_KINDS(X)                \
  X(InvalidValue)                             \
  X(UnknownArgument)                          \
  X(InvalidSubcommand)                        \
  X(ValueValidation)                          \
  X(TooManyValues)                            \
  X(TooFewValues)                             \
  X(ArgumentConflict)                         \
  X(MissingRequiredArgument)                  \
  X(MissingSubcommand)                        \
  X(InvalidUtf8)                              \
  X(DisplayHelp)                              \
  X(DisplayHelpOnMissingArgumentOrSubcommand) \
  X(DisplayVersion)

// What a context entry describes, listed the same way.
#define CMDLINE_CONTEXT_KINDS(X)                                                      \
  X(InvalidSubcommand)   /* the word that named no subcommand */                      \
  X(InvalidArg)          /* the offending argument as written, or the missing ones */ \
  X(PriorArg)            /* an argument given earlier that conflicts */               \
  X(ValidSubcommand)     /* the subcommands that exist */                             \
  X(InvalidValue)        /* the rejected value */                                     \
  X(ExpectedNumValues)   /* how many values were expected */                          \
  X(ActualNumValues)     /* how many were given */                                    \
  X(SuggestedSubcommand) /* similar subcommand names */                               \
  X(SuggestedArg)        /* similar option names */                                   \
  X(Command)             /* the command concerned, as its usage names it */           \
  X(Usage)               /* the usage text of the command concerned */                \
  X(Reason)              /* why a value was rejected */                               \
  X(ValidValue)          /* the values an argument allows */                          \
  X(SuggestedValue)      /* similar allowed values */                                 \
  X(Setting)             /* the environment setting a rejected value came from */

#define CMDLINE_ENUMERATOR(name) name,
#define CMDLINE_ONE(name) +1
enum class ErrorKind : std::uint8_t { CMDLINE_ERROR_KINDS(CMDLINE_ENUMERATOR) };
inline constexpr std::size_t error_kind_count = 0 CMDLINE_ERROR_KINDS(CMDLINE_ONE);
enum class ContextKind : std::uint8_t { CMDLINE_CONTEXT_KINDS(CMDLINE_ENUMERATOR) };
#undef CMDLINE_ONE
#undef CMDLINE_ENUMERATOR

// The kind's name as listed above; "Unknown" for a value outside the list.
std::string_view kind_name(ErrorKind kind) noexcept;
std::string_view context_kind_name(ContextKind kind) noexcept;

// A context value: a text, a list of texts, a number or a styled text (the
// usage: the debug text marks it Styled, the display text shows it as is).
struct Styled {
  std::string text;
  friend bool operator==(const Styled&, const Styled&) = default;
};
using ContextValue = std::variant<std::string, std::vector<std::string>, std::int64_t, Styled>;
using Context = std::vector<std::pair<ContextKind, ContextValue>>;

// Appends the context as the debug text shows it:
// Context { keys: [InvalidArg, Usage], values: [String("-x"), Styled("Usage: ...")] }.
void write_context_debug(std::string& out, const Context& context);

class Error {
 public:
  // An error with a kind and no context, message or help flag.
  explicit Error(ErrorKind kind) noexcept : kind_(kind) {}
  // An error with a kind and its context, in the order given.
  Error(ErrorKind kind, Context context) noexcept : kind_(kind), context_(std::move(context)) {}
  // An error carrying only a plain message, as extraction raises it; `complete`
  // turns it into a full error text.
  static Error raw(ErrorKind kind, std::string message);

  // Sets the help flag the hint names ("--help"). A plain message (see raw)
  // becomes the standard error text, with the usage of `command` (the
  // top-level command, for an error of extraction):
  // "error: <message>\n\nUsage: <usage>\n\nFor more information, try '--help'.\n".
  void complete(const Command& command);

  ErrorKind kind() const noexcept { return kind_; }
  const Context& context() const noexcept { return context_; }
  // The first value of that kind, if any.
  const ContextValue* find(ContextKind kind) const noexcept;
  const std::optional<std::string>& message() const noexcept { return message_; }
  const std::optional<std::string>& help_flag() const noexcept { return help_flag_; }

  // True for DisplayHelp and DisplayVersion: requests, not mistakes. Help on
  // a bare command is not one of them; front-ends report it as a usage error.
  bool is_display() const noexcept;
  // The exit status a front-end would use: 0 for help and version requests,
  // 2 for everything else.
  int exit_code() const noexcept;

  // The text for a person: the help or version text for the display kinds,
  // the completed message, or "error: <description>" with the usage and the
  // hint, built from the context.
  std::string render() const;
  // Every field, in this order (a failing test prints this text whole):
  // Error { kind: ..., context: ..., message: ..., help_flag: ... }
  std::string debug() const;

  friend bool operator==(const Error&, const Error&) = default;

 private:
  friend class detail::Matcher;
  // The whole text of a help or version request.
  void set_message(std::string message) { message_ = std::move(message); }

  ErrorKind kind_;
  Context context_;
  std::optional<std::string> message_;
  std::optional<std::string> help_flag_;
  bool raw_ = false;  // message still plain, waiting for `complete`
};

}  // namespace cli_parse::cmdline

template <>
struct cli_parse::text::Debug<cli_parse::cmdline::Error> {
  static void write(std::string& out, const cmdline::Error& error) { out += error.debug(); }
};
