#include "arg_name.hpp"

#include <string>

namespace cmdline::detail {

std::string arg_name(const Arg& arg, NameForm form) {
  std::string out;
  if (arg.is_positional()) {
    out += arg.is_required() ? '<' : '[';
    out += arg.value_name();
    out += arg.is_required() ? '>' : ']';
    if (arg.is_multiple()) out += "...";
    return out;
  }
  const bool has_long = !arg.long_name().empty();
  const bool has_short = arg.short_name() != 0;
  if (form == NameForm::Help) {
    // A long name alone is indented to align under those of "-s, --long".
    out += has_short ? std::string{'-', arg.short_name()} : std::string("    ");
    if (has_short && has_long) out += ", ";
  } else if (!has_long) {
    out += '-';
    out += arg.short_name();
  }
  if (has_long) {
    out += "--";
    out += arg.long_name();
  }
  if (form == NameForm::Help && arg.is_negatable()) {
    out += " / ";
    out += negation_name(arg.long_name());
  }
  if (arg.values() == ValueRange::between(0, 1)) {
    out += "[=<";
    out += arg.value_name();
    out += ">]";
  } else if (arg.takes_value()) {
    out += " <";
    out += arg.value_name();
    out += '>';
    if (form == NameForm::Help && arg.values().max > 1) out += "...";
  }
  return out;
}

}  // namespace cmdline::detail
