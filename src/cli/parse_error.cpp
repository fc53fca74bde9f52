#include "cli_parse/cli/parse_error.hpp"

#include <array>

namespace cli_parse::cli {

namespace {

#define CLI_PARSE_NAME(name) std::string_view(#name),
constexpr std::array kind_names{CLI_PARSE_ERROR_KINDS(CLI_PARSE_NAME)};
#undef CLI_PARSE_NAME

// Each kind the parser raises, by its number, as the contract's kind of the
// same name; a parser kind the contract lacks does not compile.
#define CLI_PARSE_SAME_NAME(name) ErrorKind::name,
constexpr std::array parser_kinds{CMDLINE_ERROR_KINDS(CLI_PARSE_SAME_NAME)};
#undef CLI_PARSE_SAME_NAME

}  // namespace

std::string_view kind_name(ErrorKind kind) noexcept {
  const auto index = static_cast<std::size_t>(kind);
  return index < kind_names.size() ? kind_names[index] : std::string_view("Unknown");
}

ErrorKind error_kind(cmdline::ErrorKind kind) noexcept {
  // A value outside the parser's list stays outside this one ("Unknown").
  const auto index = static_cast<std::size_t>(kind);
  return index < parser_kinds.size() ? parser_kinds[index]
                                     : static_cast<ErrorKind>(error_kind_count);
}

std::string ParseError::debug() const {
  std::string out = "Error { kind: ";
  out += kind_name(kind_);
  out += ", context: ";
  cmdline::write_context_debug(out, context());
  out += ", message: ";
  text::write_debug(out, message());
  out += ", source: None, help_flag: ";
  text::write_debug(out, help_flag());
  out +=
      ", styles: Styles { bold_headers: true, underline_literals: false }, color_when: Auto, "
      "color_help_when: Auto, backtrace: None }";
  return out;
}

}  // namespace cli_parse::cli
