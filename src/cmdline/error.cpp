// The error value of a parse: its kinds' names, its display and debug texts.
#include "cli_parse/cmdline/error.hpp"

#include <array>

#include "cli_parse/cmdline/builtin.hpp"
#include "cli_parse/cmdline/command.hpp"
#include "cli_parse/cmdline/help.hpp"
#include "cli_parse/text/escape.hpp"

namespace cli_parse::cmdline {

namespace {

// Turns the failure or request that ended a parse into a text for the user, a debug text and an
// exit code. An error holds a kind, a list of context values and sometimes a message: render()
// returns a finished message as it is, and otherwise words a description from the kind and the
// context. error_text() then puts the usage and the help hint around the description. An error
// made by raw() has only a message, so complete() must be given the command before render() can
// show its usage.
#define CMDLINE_NAME(name) std::string_view(#name),
// The list macro applies CMDLINE_NAME to each kind in turn, and the array takes its size from the
// result. name_in() looks names up by the number of the kind, so the order here must be that of
// the enum values.
constexpr std::array kind_names{CMDLINE_ERROR_KINDS(CMDLINE_NAME)};
constexpr std::array context_kind_names{CMDLINE_CONTEXT_KINDS(CMDLINE_NAME)};
#undef CMDLINE_NAME

template <class Kind, std::size_t N>
std::string_view name_in(const std::array<std::string_view, N>& names, Kind kind) noexcept {
  // A negative value becomes a very large index, so the one comparison catches values outside the
  // table on both sides.
  const auto index = static_cast<std::size_t>(kind);
  return index < names.size() ? names[index] : std::string_view("Unknown");
}

// The display text of a mistake: its description, the usage when known and
// the hint.
std::string error_text(std::string_view description, const std::string* usage,
                       const std::optional<std::string>& help_flag) {
  std::string out = "error: ";
  out += description;
  // Each part brings its own blank line in front, so leaving out the usage or the hint leaves no
  // gap.
  if (usage != nullptr) {
    out += "\n\n";
    out += *usage;
  }
  if (help_flag) {
    out += "\n\nFor more information, try '";
    out += *help_flag;
    out += "'.";
  }
  out += '\n';
  return out;
}

}  // namespace

std::string_view kind_name(ErrorKind kind) noexcept {
  return name_in(kind_names, kind);
}

std::string_view context_kind_name(ContextKind kind) noexcept {
  return name_in(context_kind_names, kind);
}

// The message is a bare description at this point, without "error: ", usage or hint; raw_ records
// that until complete() adds them.
Error Error::raw(ErrorKind kind, std::string message) {
  Error error(kind);
  error.message_ = std::move(message);
  error.raw_ = true;
  return error;
}

void Error::complete(const Command& command) {
  // Set for every error, not only raw ones: render() reads it when it builds the text from the
  // context.
  help_flag_ = std::string(builtin::help_flag);
  if (raw_ && message_) {
    const std::string usage = "Usage: " + render_usage(command);
    message_ = error_text(*message_, &usage, help_flag_);
    // Tells render() that the message is now a whole text, and keeps a second call from wrapping
    // it again.
    raw_ = false;
  }
}

// The first entry of a kind wins. The pointer leads into context_ and holds only until that list
// changes.
const ContextValue* Error::find(ContextKind kind) const noexcept {
  for (const auto& [k, v] : context_) {
    if (k == kind) return &v;
  }
  return nullptr;
}

bool Error::is_display() const noexcept {
  return kind_ == ErrorKind::DisplayHelp || kind_ == ErrorKind::DisplayVersion;
}

int Error::exit_code() const noexcept {
  // Help shown because arguments or a subcommand were missing is not a display request here, so it
  // exits with 2 although render() returns its message whole.
  return is_display() ? 0 : 2;
}

std::string Error::render() const {
  // Requests and completed messages are whole texts already.
  const bool request = is_display() || kind_ == ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand;
  // A raw message that was never completed goes on to the switch, unless it belongs to a request,
  // which needs nothing around it.
  if (message_ && (request || !raw_)) return *message_;

  // Context values by kind; absent ones read as nothing.
  const auto text = [this](ContextKind kind) -> const std::string* {
    const ContextValue* value = find(kind);
    if (value == nullptr) return nullptr;
    // A value held as another type reads as absent, just like one that is not there, so the
    // callers have a single case to handle.
    if (const auto* s = std::get_if<std::string>(value)) return s;
    if (const auto* styled = std::get_if<Styled>(value)) return &styled->text;
    return nullptr;
  };
  const auto text_or_empty = [&](ContextKind kind) {
    const std::string* s = text(kind);
    return s != nullptr ? *s : std::string();
  };
  const auto list = [this](ContextKind kind) -> const std::vector<std::string>* {
    const ContextValue* value = find(kind);
    return value == nullptr ? nullptr : std::get_if<std::vector<std::string>>(value);
  };
  const auto number = [this](ContextKind kind) {
    const ContextValue* value = find(kind);
    const auto* n = value == nullptr ? nullptr : std::get_if<std::int64_t>(value);
    // A missing count shows as "?" so that the sentence still reads.
    return n == nullptr ? std::string("?") : std::to_string(*n);
  };
  // Whether a count is one, for the agreement of the words beside it.
  const auto is_one = [this](ContextKind kind) {
    const ContextValue* value = find(kind);
    const auto* n = value == nullptr ? nullptr : std::get_if<std::int64_t>(value);
    return n != nullptr && *n == 1;
  };
  // "\n\n  tip: a similar argument exists: '--tag'", when there is any.
  const auto tip = [&](std::string& out, std::string_view what, ContextKind kind) {
    const std::vector<std::string>* similar = list(kind);
    if (similar == nullptr || similar->empty()) return;
    out += "\n\n  tip: ";
    // With two or more, the plural is split over both ends: "some similar " + "argument" + "s
    // exist: " gives "some similar arguments exist: '--tag', '--tags'".
    out += similar->size() == 1 ? "a similar " : "some similar ";
    out += what;
    out += similar->size() == 1 ? " exists: " : "s exist: ";
    for (std::size_t i = 0; i < similar->size(); ++i) {
      if (i != 0) out += ", ";
      out += '\'' + (*similar)[i] + '\'';
    }
  };

  // " from the environment setting NAME", for a value that came from there.
  const auto setting = [&]() -> std::string {
    const std::string* name = text(ContextKind::Setting);
    return name != nullptr ? " from the environment setting " + text::shown(*name) : std::string();
  };

  // Words from the command line, shown so that no control reaches a terminal.
  const std::string arg = text::shown(text_or_empty(ContextKind::InvalidArg));
  const std::string value = text::shown(text_or_empty(ContextKind::InvalidValue));
  std::string description;
  switch (kind_) {
    case ErrorKind::InvalidSubcommand:
      description = "unrecognized subcommand '" +
                    text::shown(text_or_empty(ContextKind::InvalidSubcommand)) + "'";
      tip(description, "subcommand", ContextKind::SuggestedSubcommand);
      break;
    case ErrorKind::UnknownArgument:
      description = "unexpected argument '" + arg + "' found";
      tip(description, "argument", ContextKind::SuggestedArg);
      break;
    case ErrorKind::InvalidValue:
      // Asks whether the entry is there, not whether its text is empty: without it, no next word
      // was recorded.
      if (find(ContextKind::InvalidValue) == nullptr) {
        description = "a value is required for '" + arg + "' but none was supplied";
        break;
      }
      // The next word was there but begins with '-': attached, it is the value
      // (`--name=-5`, or `-n-5` for a short name).
      {
        // Cuts the value part off the argument's name: "--name <NAME>" gives "--name", and with
        // the value -5 the tip reads "--name=-5"; "-n <N>" gives "-n-5". Without a space, find
        // returns npos and the whole name is kept.
        const std::string name = arg.substr(0, arg.find(' '));
        description = "a value is required for '" + arg + "' but the next word '" + value +
                      "' begins with '-', so it is not taken as one\n\n  tip: to give '" + value +
                      "' as the value, write '" + name + (name.starts_with("--") ? "=" : "") +
                      value + "'";
      }
      break;
    case ErrorKind::ValueValidation:
      description = "invalid value '" + value + "' for '" + arg + "'" + setting();
      // The reason and the list of possible values are independent: either, both or neither may
      // follow.
      if (const std::string* reason = text(ContextKind::Reason)) description += ": " + *reason;
      if (const auto* valid = list(ContextKind::ValidValue)) {
        description += "\n  [possible values: ";
        for (std::size_t i = 0; i < valid->size(); ++i) {
          if (i != 0) description += ", ";
          description += (*valid)[i];
        }
        description += ']';
      }
      tip(description, "value", ContextKind::SuggestedValue);
      break;
    case ErrorKind::TooManyValues:
      description =
          "unexpected value '" + value + "' for '" + arg + "' found; no more were expected";
      break;
    case ErrorKind::TooFewValues:
      // Each count picks its own wording: 2 expected and 1 given reads "takes 2 values; 1 was
      // given".
      description = "'" + arg + "' takes " + number(ContextKind::ExpectedNumValues) +
                    (is_one(ContextKind::ExpectedNumValues) ? " value; " : " values; ") +
                    number(ContextKind::ActualNumValues) +
                    (is_one(ContextKind::ActualNumValues) ? " was given" : " were given");
      break;
    case ErrorKind::ArgumentConflict: {
      const std::string* prior = text(ContextKind::PriorArg);
      // No earlier argument, or the same one again, means that the argument was repeated rather
      // than in conflict with another.
      if (prior != nullptr && *prior != arg) {
        description = "the argument '" + arg + "' cannot be used with '" + *prior + "'";
      } else {
        description = "the argument '" + arg + "' cannot be used multiple times";
      }
      break;
    }
    case ErrorKind::MissingRequiredArgument:
      description = "the following required arguments were not provided:";
      // For this kind the entry holds a list of names, not one text, so `arg` above is empty and
      // the names are read here, one to a line.
      if (const auto* missing = list(ContextKind::InvalidArg)) {
        for (const std::string& m : *missing) description += "\n  " + m;
      }
      break;
    case ErrorKind::MissingSubcommand:
      description = "'" + text_or_empty(ContextKind::Command) +
                    "' requires a subcommand but one was not provided";
      if (const auto* valid = list(ContextKind::ValidSubcommand)) {
        description += "\n  [subcommands: ";
        for (std::size_t i = 0; i < valid->size(); ++i) {
          if (i != 0) description += ", ";
          description += (*valid)[i];
        }
        description += ']';
      }
      break;
    case ErrorKind::InvalidUtf8:
      description = "invalid UTF-8 was detected in the value of '" + arg + "'" + setting();
      break;
    default:
      // Kinds without a wording of their own use the message, or the bare name of the kind when
      // there is none.
      description = message_ ? *message_ : std::string(kind_name(kind_));
      break;
  }
  // The usage comes from the context here, while complete() renders it from the command for raw
  // messages. Without an entry it is left out.
  return error_text(description, text(ContextKind::Usage), help_flag_);
}

// Goes over the list twice, keys first and then values, so the n-th key belongs to the n-th value
// and a kind that occurs twice is shown twice.
void write_context_debug(std::string& out, const Context& context) {
  out += "Context { keys: [";
  for (std::size_t i = 0; i < context.size(); ++i) {
    if (i != 0) out += ", ";
    out += context_kind_name(context[i].first);
  }
  out += "], values: [";
  for (std::size_t i = 0; i < context.size(); ++i) {
    if (i != 0) out += ", ";
    const ContextValue& value = context[i].second;
    if (const auto* s = std::get_if<std::string>(&value)) {
      out += "String(";
      text::write_quoted(out, *s);
    } else if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
      out += "Strings(";
      text::write_debug(out, *list);
    } else if (const auto* n = std::get_if<std::int64_t>(&value)) {
      out += "Number(";
      out += std::to_string(*n);
    } else {
      out += "Styled(";
      // std::get throws for anything but Styled, so a new alternative of ContextValue needs a
      // branch of its own above.
      text::write_quoted(out, std::get<Styled>(value).text);
    }
    out += ')';
  }
  out += "] }";
}

std::string Error::debug() const {
  std::string out = "Error { kind: ";
  out += kind_name(kind_);
  out += ", context: ";
  write_context_debug(out, context_);
  out += ", message: ";
  // Written as stored: the bare description of a raw error before complete(), the whole text after
  // it.
  text::write_debug(out, message_);
  out += ", help_flag: ";
  text::write_debug(out, help_flag_);
  out += " }";
  return out;
}

}  // namespace cli_parse::cmdline
