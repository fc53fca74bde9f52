#pragma once
// The error value of a parse. Help and version requests are errors too: the
// caller decides what to print. An error renders two ways: a debug text that
// shows every field (what a failing test prints) and a display text for a
// person ("error: ...", the usage, a hint), see `render`.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "text/debug.hpp"

namespace cmdline {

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
  X(Reason)              /* why a value was rejected */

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
// usage, which display renderings may colour).
struct Styled {
  std::string text;
  friend bool operator==(const Styled&, const Styled&) = default;
};
using ContextValue = std::variant<std::string, std::vector<std::string>, std::int64_t, Styled>;
using Context = std::vector<std::pair<ContextKind, ContextValue>>;

// How the display text would be styled; parsing never colours anything.
enum class ColorChoice : std::uint8_t { Auto, Always, Never };
struct Styles {
  bool bold_headers = true;
  bool underline_literals = false;
  friend bool operator==(const Styles&, const Styles&) = default;
};

class Error {
 public:
  // An error with a kind and no context, message or command.
  explicit Error(ErrorKind kind) noexcept : kind_(kind) {}
  // An error with a kind and its context, in the order given.
  Error(ErrorKind kind, Context context) noexcept : kind_(kind), context_(std::move(context)) {}
  // An error carrying only a plain message, as extraction raises it; `complete`
  // turns it into a full error text.
  static Error raw(ErrorKind kind, std::string message);

  Error&& with_context(ContextKind kind, ContextValue value) &&;
  void add_context(ContextKind kind, ContextValue value);
  // Takes over the command's help option as written, its styles and colour
  // choices, and formats a plain message into the standard error text:
  // "error: <message>\n\n<usage>\n\nFor more information, try '--help'.\n".
  // `command` must be a finalised top-level command.
  void complete(const Command& command);

  ErrorKind kind() const noexcept { return kind_; }
  const Context& context() const noexcept { return context_; }
  // The first value of that kind, if any.
  const ContextValue* find(ContextKind kind) const noexcept;
  const std::optional<std::string>& message() const noexcept { return message_; }
  const std::optional<std::string>& source() const noexcept { return source_; }
  const std::optional<std::string>& help_flag() const noexcept { return help_flag_; }
  const Styles& styles() const noexcept { return styles_; }
  ColorChoice color_when() const noexcept { return color_when_; }
  ColorChoice color_help_when() const noexcept { return color_help_when_; }
  const std::optional<std::string>& backtrace() const noexcept { return backtrace_; }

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
  // Every field in declaration order:
  // Error { kind: ..., context: ..., message: ..., source: ..., help_flag: ...,
  //         styles: ..., color_when: ..., color_help_when: ..., backtrace: ... }
  std::string debug() const;

  friend bool operator==(const Error&, const Error&) = default;

 private:
  friend class detail::Matcher;
  // The whole text of a help or version request.
  void set_message(std::string message) { message_ = std::move(message); }

  // The fields in the order the debug text shows them. This parser never sets
  // `source` or `backtrace` and leaves the styles and colour choices at their
  // defaults; they are kept because the debug text, which a failing test
  // prints, shows every one of them.
  ErrorKind kind_;
  Context context_;
  std::optional<std::string> message_;
  std::optional<std::string> source_;
  std::optional<std::string> help_flag_;
  Styles styles_;
  ColorChoice color_when_ = ColorChoice::Auto;
  ColorChoice color_help_when_ = ColorChoice::Auto;
  std::optional<std::string> backtrace_;
  bool raw_ = false;  // message still plain, waiting for `complete`
};

}  // namespace cmdline

template <>
struct text::Debug<cmdline::Error> {
  static void write(std::string& out, const cmdline::Error& error) { out += error.debug(); }
};
