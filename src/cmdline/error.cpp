#include "cmdline/error.hpp"

#include <array>

#include "cmdline/builtin.hpp"
#include "cmdline/command.hpp"
#include "cmdline/help.hpp"

namespace cmdline {

namespace {

constexpr std::array<std::string_view, error_kind_count> kind_names = {
    "InvalidValue",
    "UnknownArgument",
    "InvalidSubcommand",
    "NoEquals",
    "ValueValidation",
    "TooManyValues",
    "TooFewValues",
    "WrongNumberOfValues",
    "ArgumentConflict",
    "MissingRequiredArgument",
    "MissingSubcommand",
    "InvalidUtf8",
    "DisplayHelp",
    "DisplayHelpOnMissingArgumentOrSubcommand",
    "DisplayVersion",
    "Io",
    "Format",
};

std::string_view color_name(ColorChoice choice) noexcept {
  switch (choice) {
    case ColorChoice::Always:
      return "Always";
    case ColorChoice::Never:
      return "Never";
    case ColorChoice::Auto:
      break;
  }
  return "Auto";
}

void write_optional(std::string& out, const std::optional<std::string>& value) {
  if (!value) {
    out += "None";
    return;
  }
  out += "Some(";
  text::write_quoted(out, *value);
  out += ')';
}

void write_value(std::string& out, const ContextValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) {
    out += "String(";
    text::write_quoted(out, *s);
    out += ')';
  } else if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
    out += "Strings(";
    text::write_debug(out, *list);
    out += ')';
  } else if (const auto* n = std::get_if<std::int64_t>(&value)) {
    out += "Number(";
    out += std::to_string(*n);
    out += ')';
  } else if (const auto* styled = std::get_if<Styled>(&value)) {
    out += "Styled(";
    text::write_quoted(out, styled->text);
    out += ')';
  }
}

const std::string* as_text(const ContextValue* value) noexcept {
  if (value == nullptr) return nullptr;
  if (const auto* s = std::get_if<std::string>(value)) return s;
  if (const auto* styled = std::get_if<Styled>(value)) return &styled->text;
  return nullptr;
}

const std::vector<std::string>* as_list(const ContextValue* value) noexcept {
  return value == nullptr ? nullptr : std::get_if<std::vector<std::string>>(value);
}

void append_quoted_list(std::string& out, const std::vector<std::string>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i != 0) out += ", ";
    out += '\'';
    out += items[i];
    out += '\'';
  }
}

void append_tip(std::string& out, std::string_view what, const std::vector<std::string>* similar) {
  if (similar == nullptr || similar->empty()) return;
  out += "\n\n  tip: ";
  out += similar->size() == 1 ? "a similar " : "some similar ";
  out += what;
  out += similar->size() == 1 ? " exists: " : "s exist: ";
  append_quoted_list(out, *similar);
}

}  // namespace

std::string_view kind_name(ErrorKind kind) noexcept {
  const auto index = static_cast<std::size_t>(kind);
  return index < kind_names.size() ? kind_names[index] : std::string_view("Unknown");
}

std::string_view context_kind_name(ContextKind kind) noexcept {
  switch (kind) {
    case ContextKind::InvalidSubcommand:
      return "InvalidSubcommand";
    case ContextKind::InvalidArg:
      return "InvalidArg";
    case ContextKind::PriorArg:
      return "PriorArg";
    case ContextKind::ValidSubcommand:
      return "ValidSubcommand";
    case ContextKind::InvalidValue:
      return "InvalidValue";
    case ContextKind::ExpectedNumValues:
      return "ExpectedNumValues";
    case ContextKind::ActualNumValues:
      return "ActualNumValues";
    case ContextKind::SuggestedSubcommand:
      return "SuggestedSubcommand";
    case ContextKind::SuggestedArg:
      return "SuggestedArg";
    case ContextKind::Command:
      return "Command";
    case ContextKind::Usage:
      return "Usage";
    case ContextKind::Reason:
      return "Reason";
  }
  return "Unknown";
}

Error Error::raw(ErrorKind kind, std::string message) {
  Error error(kind);
  error.message_ = std::move(message);
  error.raw_ = true;
  return error;
}

Error&& Error::with_context(ContextKind kind, ContextValue value) && {
  add_context(kind, std::move(value));
  return std::move(*this);
}

void Error::add_context(ContextKind kind, ContextValue value) {
  context_.emplace_back(kind, std::move(value));
}

void Error::complete(const Command& command) {
  help_flag_ = std::string(builtin::help_flag);
  styles_ = Styles{};
  color_when_ = ColorChoice::Auto;
  color_help_when_ = ColorChoice::Auto;
  if (raw_ && message_) {
    std::string formatted = "error: ";
    formatted += *message_;
    formatted += "\n\nUsage: ";
    formatted += render_usage(command);
    formatted += "\n\nFor more information, try '";
    formatted += *help_flag_;
    formatted += "'.\n";
    message_ = std::move(formatted);
    raw_ = false;
  }
}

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
  return is_display() ? 0 : 2;
}

std::string Error::render() const {
  const bool display_kind = kind_ == ErrorKind::DisplayHelp || kind_ == ErrorKind::DisplayVersion ||
                            kind_ == ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand;
  if (message_ && (display_kind || !raw_)) return *message_;

  std::string out = "error: ";
  const std::string* arg = as_text(find(ContextKind::InvalidArg));
  const std::string* value = as_text(find(ContextKind::InvalidValue));
  const std::string arg_text = arg != nullptr ? *arg : std::string();
  switch (kind_) {
    case ErrorKind::InvalidSubcommand: {
      const std::string* word = as_text(find(ContextKind::InvalidSubcommand));
      out += "unrecognized subcommand '";
      out += word != nullptr ? *word : std::string();
      out += '\'';
      append_tip(out, "subcommand", as_list(find(ContextKind::SuggestedSubcommand)));
      break;
    }
    case ErrorKind::UnknownArgument:
      out += "unexpected argument '" + arg_text + "' found";
      append_tip(out, "argument", as_list(find(ContextKind::SuggestedArg)));
      break;
    case ErrorKind::InvalidValue:
      out += "a value is required for '" + arg_text + "' but none was supplied";
      break;
    case ErrorKind::ValueValidation: {
      const std::string* reason = as_text(find(ContextKind::Reason));
      out += "invalid value '" + (value != nullptr ? *value : std::string()) + "' for '" +
             arg_text + "'";
      if (reason != nullptr) out += ": " + *reason;
      break;
    }
    case ErrorKind::TooManyValues:
      out += "unexpected value '" + (value != nullptr ? *value : std::string()) + "' for '" +
             arg_text + "' found; no more were expected";
      break;
    case ErrorKind::TooFewValues:
    case ErrorKind::WrongNumberOfValues: {
      const auto* expected = find(ContextKind::ExpectedNumValues);
      const auto* actual = find(ContextKind::ActualNumValues);
      const auto number = [](const ContextValue* v) {
        const auto* n = v == nullptr ? nullptr : std::get_if<std::int64_t>(v);
        return n == nullptr ? std::string("?") : std::to_string(*n);
      };
      out += "'" + arg_text + "' takes " + number(expected) + " values; " + number(actual) +
             " were given";
      break;
    }
    case ErrorKind::ArgumentConflict: {
      const std::string* prior = as_text(find(ContextKind::PriorArg));
      if (prior != nullptr && *prior != arg_text) {
        out += "the argument '" + arg_text + "' cannot be used with '" + *prior + "'";
      } else {
        out += "the argument '" + arg_text + "' cannot be used multiple times";
      }
      break;
    }
    case ErrorKind::MissingRequiredArgument: {
      out += "the following required arguments were not provided:";
      if (const auto* missing = as_list(find(ContextKind::InvalidArg))) {
        for (const std::string& m : *missing) out += "\n  " + m;
      }
      break;
    }
    case ErrorKind::MissingSubcommand: {
      const std::string* command = as_text(find(ContextKind::Command));
      out += "'" + (command != nullptr ? *command : std::string()) +
             "' requires a subcommand but one was not provided";
      if (const auto* valid = as_list(find(ContextKind::ValidSubcommand))) {
        out += "\n  [subcommands: ";
        for (std::size_t i = 0; i < valid->size(); ++i) {
          if (i != 0) out += ", ";
          out += (*valid)[i];
        }
        out += ']';
      }
      break;
    }
    case ErrorKind::InvalidUtf8:
      out += "invalid UTF-8 was detected in the value of '" + arg_text + "'";
      break;
    case ErrorKind::NoEquals:
      out += "equal sign is needed when assigning values to '" + arg_text + "'";
      break;
    default:
      out += message_ ? *message_ : std::string(kind_name(kind_));
      break;
  }
  if (const std::string* usage = as_text(find(ContextKind::Usage))) {
    out += "\n\n";
    out += *usage;
  }
  if (help_flag_) {
    out += "\n\nFor more information, try '";
    out += *help_flag_;
    out += "'.";
  }
  out += '\n';
  return out;
}

std::string Error::debug() const {
  std::string out = "Error { kind: ";
  out += kind_name(kind_);
  out += ", context: Context { keys: [";
  for (std::size_t i = 0; i < context_.size(); ++i) {
    if (i != 0) out += ", ";
    out += context_kind_name(context_[i].first);
  }
  out += "], values: [";
  for (std::size_t i = 0; i < context_.size(); ++i) {
    if (i != 0) out += ", ";
    write_value(out, context_[i].second);
  }
  out += "] }, message: ";
  write_optional(out, message_);
  out += ", source: ";
  write_optional(out, source_);
  out += ", help_flag: ";
  write_optional(out, help_flag_);
  out += ", styles: Styles { bold_headers: ";
  out += styles_.bold_headers ? "true" : "false";
  out += ", underline_literals: ";
  out += styles_.underline_literals ? "true" : "false";
  out += " }, color_when: ";
  out += color_name(color_when_);
  out += ", color_help_when: ";
  out += color_name(color_help_when_);
  out += ", backtrace: ";
  write_optional(out, backtrace_);
  out += " }";
  return out;
}

}  // namespace cmdline
