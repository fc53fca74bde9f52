// How an argument is named in error messages and help.
#include "arg_name.hpp"

#include <algorithm>
#include <string>

namespace cli_parse::cmdline::detail {

namespace {

// `one` `count` times over, space between; past a few, once with the count
// in braces ("<P>{12}").
std::string times(const std::string& one, std::uint32_t count) {
  // Up to four are written out: "<P>" with a count of 3 gives "<P> <P> <P>", with 5 it gives
  // "<P>{5}".
  constexpr std::uint32_t most_shown = 4;
  if (count > most_shown) return one + "{" + std::to_string(count) + "}";
  // Starts from one copy, so a count of 0 still writes the name once; the callers pass at least 1.
  std::string out = one;
  for (std::uint32_t i = 1; i < count; ++i) out += " " + one;
  return out;
}

}  // namespace

std::string angled(std::string_view value_name) {
  return "<" + std::string(value_name) + ">";
}

void append_values(std::string& out, const Arg& arg,
                   std::string (*written)(std::string_view value_name)) {
  const ValueRange range = arg.values();
  const std::string name = written(arg.value_name());
  // Tested before the general cases, which would write an optional single value as " [<WHEN>]", a
  // word of its own instead of one attached to the option.
  if (range == ValueRange::between(0, 1)) {
    out += "[=" + name + "]";
    return;
  }
  if (range.min > 0) out += " " + times(name, range.min);
  // Nothing optional is left when the range is fixed; 0 to 0 ends here with nothing added.
  if (range.max <= range.min) return;
  // The optional part does not say how many: 1 to 2 gives " <F> [<F>]", 1 to 5 gives " <F>
  // [<F>...]".
  out += range.max - range.min == 1 ? " [" + name + "]" : " [" + name + "...]";
}

std::string arg_name(const Arg& arg, NameForm form) {
  // "..." follows exactly what may be given more than once: repeatable
  // arguments, and a positional list, whose words repeat.
  if (arg.is_positional()) {
    const ValueRange range = arg.values();
    // A range of 1 to 3 counts as repeating even when the argument is not repeatable; 2 to 2 does
    // not, and is written as "<P> <P>".
    const bool repeats = arg.is_repeatable() || range.max > range.min;
    std::string one;
    one += arg.is_required() ? '<' : '[';
    one += arg.value_name();
    one += arg.is_required() ? '>' : ']';
    // A fixed number of words: each shown.
    return repeats ? one + "..." : times(one, std::max<std::uint32_t>(range.min, 1));
  }
  std::string out;
  const bool has_long = !arg.long_name().empty();
  const bool has_short = arg.short_name() != 0;
  if (form == NameForm::Help) {
    // A long name alone is indented to align under those of "-s, --long".
    out += has_short ? std::string{'-', arg.short_name()} : std::string("    ");
    if (has_short && has_long) out += ", ";
  } else if (!has_long) {
    // The error form has one name, so the short one appears only where there is no long one.
    out += '-';
    out += arg.short_name();
  }
  if (has_long) {
    out += "--";
    out += arg.long_name();
  }
  if (form == NameForm::Help) {
    for (const ArgAlias& alias : arg.aliases()) {
      if (!alias.visible) continue;
      out += ", ";
      out += alias.name;
    }
  }
  if (form == NameForm::Help && arg.is_negatable()) {
    out += " / ";
    out += negation_name(arg.long_name());
  }
  append_values(out, arg);
  if (arg.is_repeatable()) out += "...";
  return out;
}

std::string relation_names(const Command& command, std::span<const std::string_view> ids) {
  std::string out;
  for (std::string_view id : ids) {
    if (!out.empty()) out += ", ";
    const Arg* arg = command.find_arg(id);
    // An id without an argument still reads as something here; find_defects reports it as a defect
    // of the tree.
    if (arg == nullptr) {
      out += id;
    } else if (!arg->long_name().empty()) {
      out += "--";
      out += arg->long_name();
    } else if (arg->short_name() != 0) {
      out += '-';
      out += arg->short_name();
    } else {
      out += angled(arg->value_name());
    }
  }
  return out;
}

std::vector<std::string> group_rules(const Command& command) {
  std::vector<std::string> out;
  for (std::size_t g = 0; g < command.group_count(); ++g) {
    const GroupInfo group = command.group(g);
    if (group.multiple && !group.required) continue;
    std::string names;
    std::size_t shown = 0;
    for (const std::string_view id : group.members) {
      const Arg* arg = command.find_arg(id);
      if (arg != nullptr && arg->is_hidden()) continue;
      // Passed on as a span of one, so the separator comes from here, and only between members
      // that are shown.
      names += (shown++ == 0 ? "" : ", ") + relation_names(command, std::span(&id, 1));
    }
    // "At most one of" a single visible member would ask nothing, while a required group still
    // asks for its only one.
    if (shown == 0 || (!group.required && shown < 2)) continue;
    // A group that is multiple but not required was skipped above, so not required means "at most
    // one" here.
    const char* const ask = !group.required  ? "at most one"
                            : group.multiple ? "at least one"
                                             : "exactly one";
    out.push_back("Give " + std::string(ask) + " of " + names + ".");
  }
  return out;
}

}  // namespace cli_parse::cmdline::detail
