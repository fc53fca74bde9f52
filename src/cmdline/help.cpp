// Help, usage and version texts, and what help lists of a command.
#include "cli_parse/cmdline/help.hpp"

#include <algorithm>
#include <vector>

#include "arg_name.hpp"
#include "cli_parse/cmdline/builtin.hpp"
#include "cli_parse/cmdline/wrap.hpp"
#include "cli_parse/text/display_width.hpp"
#include "cli_parse/text/escape.hpp"
#include "value.hpp"
#include "words.hpp"

namespace cli_parse::cmdline {

using detail::arg_name;
using detail::NameForm;

namespace {

// Builds the texts as plain strings from a command tree that is only read; no state is kept
// between calls. render_help gathers each listing as a vector of Entry rows, names on the left and
// description on the right, and hands it complete to write_section, because the description column
// depends on the widest name. Descriptions go through text::visible before they are wrapped. Which
// options appear, and in what order, is decided by option_sections alone; listed_options flattens
// the same result, so both agree.
struct Entry {
  std::string left;
  std::string right;
};

// With a width, a description needs this many columns beside the names;
// with fewer it starts on the line below, indented this far.
constexpr std::size_t kMinDescription = 20;
constexpr std::size_t kBelowIndent = 10;

// Appends "<title>:\n" and the entries, descriptions aligned two spaces past
// the longest entry; an entry without a description has no trailing spaces.
// With a width, a description that does not fit hangs under its column.
void write_section(std::string& out, std::string_view title, const std::vector<Entry>& entries,
                   std::size_t width) {
  // No rows means no title either, so callers pass lists without checking them first.
  if (entries.empty()) return;
  // Columns as the terminal draws them: a value name may be in any script.
  std::size_t name_width = 0;
  for (const Entry& e : entries) name_width = std::max(name_width, text::display_width(e.left));
  // Two spaces of indent plus a gap of two. With names 2 and 7 columns wide, the column is 11, and
  // the shorter name is padded by 7 - 2 + 2 = 7 spaces: 2 + 2 + 7 = 11.
  const std::size_t column = name_width + 4;
  const bool below = width != 0 && column + kMinDescription > width;
  out += '\n';
  out += title;
  out += ":\n";
  for (const Entry& e : entries) {
    out += "  ";
    out += e.left;
    // Even in a narrow section, a description that fits whole stays beside its name. With column
    // 11 and width 30, 11 + 20 exceeds 30, so one of 19 columns stays on the line and one of 20
    // moves below.
    const bool fits = width == 0 || column + text::display_width(e.right) <= width;
    if (!e.right.empty() && below && !fits) {
      out += '\n';
      out.append(kBelowIndent, ' ');
      out += wrap_line(e.right, width, kBelowIndent, kBelowIndent);
    } else if (!e.right.empty()) {
      out.append(name_width - text::display_width(e.left) + 2, ' ');
      out += wrap_line(e.right, width, column, column);
    }
    out += '\n';
  }
}

// Each line of `text` wrapped at `width`.
void write_wrapped(std::string& out, std::string_view text, std::size_t width) {
  // The last piece gets no newline, so callers add their own. A text ending in '\n' yields a final
  // empty piece, and an empty text a single empty one.
  while (true) {
    const std::size_t end = text.find('\n');
    out += wrap_line(text.substr(0, end), width, 0, 0);
    if (end == std::string_view::npos) return;
    out += '\n';
    text.remove_prefix(end + 1);
  }
}

// The help text, then what the tree says of the value, each in brackets.
std::string description(const Arg& arg, bool long_form, const Command& command) {
  // Long help that was set replaces the short help even when it is empty, unlike a command's long
  // about in render_help.
  std::string out(long_form && arg.long_help() ? *arg.long_help() : arg.help());
  const auto fact = [&out](std::string_view label, std::string_view text) {
    if (!out.empty()) out += ' ';
    out += '[';
    out += label;
    out += ": ";
    out += text;
    out += ']';
  };
  if (!arg.required_args().empty()) {
    fact("requires", detail::relation_names(command, arg.required_args()));
  }
  if (!arg.conflicting_args().empty()) {
    fact("conflicts with", detail::relation_names(command, arg.conflicting_args()));
  }
  // Relations are written before this point because flags have them too. Of the value facts, a
  // flag shows just its default, and only when it is negatable.
  if (!arg.takes_value()) {
    if (arg.is_negatable() && arg.has_default()) fact("default", arg.default_value());
    return text::visible(out, text::Breaks::Keep);
  }
  if (arg.has_default()) fact("default", arg.default_value());
  if (arg.has_bare_value()) fact("bare", arg.bare_value());
  if (!arg.env().empty()) fact("env", arg.env());
  if (arg.range().is_bounded()) fact("range", detail::range_text(arg.range()));
  if (arg.value_type() == ValueType::Choice) {
    std::string words;
    for (const Choice& choice : arg.choices()) {
      if (!words.empty()) words += ", ";
      words += choice.word;
    }
    fact("possible values", words);
  }
  if (arg.allows_hyphen_values())
    out += out.empty() ? "[may begin with '-']" : " [may begin with '-']";
  if (const char delimiter = arg.value_delimiter(); delimiter != 0) {
    // The view points at the local character, which is enough because fact copies the text at
    // once.
    fact("delimiter", std::string_view(&delimiter, 1));
  }
  return text::visible(out, text::Breaks::Keep);
}

// Looks at the command's own arguments; the built-in options that option_sections adds do not
// count here.
bool has_options(const Command& command) {
  for (const Arg& arg : command.args()) {
    if (!arg.is_positional() && !arg.is_hidden()) return true;
  }
  return false;
}

std::string plain(std::string_view name) {
  return std::string(name);
}

std::string own_path(const Command& command, std::string_view path) {
  return std::string(path.empty() ? command.display_name() : path);
}

}  // namespace

std::vector<OptionSection> option_sections(const Command& command) {
  // The first section exists from the start, possibly empty, which keeps begin() + 1 valid below.
  std::vector<OptionSection> out(1, OptionSection{"Options", {}});
  for (const Arg& arg : command.args()) {
    if (arg.is_hidden()) continue;
    if (!arg.is_positional() && arg.help_heading().empty()) out[0].options.push_back(arg);
  }
  // Built-in options follow the command's own unheaded ones and precede every headed section.
  for (const Arg& arg : builtin::options(command)) out[0].options.push_back(arg);
  for (const Arg& arg : command.args()) {
    if (arg.is_positional() || arg.is_hidden() || arg.help_heading().empty()) continue;
    // Headed sections stand in the order their headings first appear: options under Net, Log, Net
    // give Net with two, then Log with one. The search skips the first section, so a heading
    // spelled "Options" gets a section of its own.
    auto section = std::find_if(out.begin() + 1, out.end(), [&](const OptionSection& s) {
      return s.heading == arg.help_heading();
    });
    if (section == out.end()) section = out.insert(out.end(), {arg.help_heading(), {}});
    section->options.push_back(arg);
  }
  return out;
}

std::vector<Arg> listed_options(const Command& command) {
  std::vector<Arg> out;
  for (OptionSection& section : option_sections(command)) {
    out.insert(out.end(), section.options.begin(), section.options.end());
  }
  return out;
}

// Formats each visible alias with `mark`; the result is empty when none is visible, which lets
// callers leave out the label.
std::string listed_aliases(const Command& command, std::string (*mark)(std::string_view)) {
  std::string text;
  for (const Alias& alias : command.aliases()) {
    if (!alias.visible) continue;
    text += text.empty() ? "" : ", ";
    text += mark(alias.name);
  }
  return text;
}

// Returns the line without a label or a final newline, so that render_help can wrap it behind its
// own label.
std::string render_usage(const Command& command, std::string_view path) {
  if (command.is_deferred()) return render_usage(command.resolved(), path);
  std::string out = own_path(command, path);
  if (has_options(command)) out += " [OPTIONS]";
  const Arg* after_dashes = nullptr;  // the list that takes the words after "--"
  for (const Arg& arg : command.args()) {
    if (!arg.is_positional()) continue;
    out += ' ';
    if (&arg == after_dashes) {
      out += "[-- " + detail::angled(arg.value_name()) + "...]";
    } else {
      out += arg_name(arg, NameForm::Help);
    }
    // Replaced after every positional, so only the one directly following can match. The match is
    // by address, so the pointer must lead to an element of command.args() itself, not to a copy.
    after_dashes = detail::list_after_dashes(command, arg);
  }
  if (command.has_subcommands()) {
    out += command.is_subcommand_required() ? " <COMMAND>" : " [COMMAND]";
  }
  return out;
}

std::string render_version(const Command& command, std::string_view path) {
  std::string out = own_path(command, path);
  out += ' ';
  text::write_visible(out, command.version(), text::Breaks::Keep);
  out += '\n';
  return out;
}

std::string render_help(const Command& command, std::string_view path, bool long_form,
                        std::size_t width) {
  // Resolved before anything is written, so that the sections and the relation names all come from
  // the same resolved command.
  if (command.is_deferred()) return render_help(command.resolved(), path, long_form, width);
  std::string out;
  std::string_view about = command.about();
  // An empty long about falls back to the short one.
  if (long_form && command.long_about() && !command.long_about()->empty()) {
    about = *command.long_about();
  }
  if (!about.empty()) {
    write_wrapped(out, text::visible(about, text::Breaks::Keep), width);
    out += "\n\n";
  }
  constexpr std::string_view usage_label = "Usage: ";
  out += usage_label;
  // The label already fills 7 columns, so wrapping starts there and continuation lines hang
  // beneath the usage text.
  out += wrap_line(render_usage(command, path), width, usage_label.size(), usage_label.size());
  out += '\n';

  if (command.has_subcommands()) {
    std::vector<Entry> commands;
    for (const Command& sub : command.subcommands()) {
      if (sub.is_hidden()) continue;
      std::string right = text::visible(sub.about(), text::Breaks::Keep);
      const std::string shown = listed_aliases(sub, plain);
      if (!shown.empty()) right += (right.empty() ? "[aliases: " : " [aliases: ") + shown + "]";
      commands.push_back({std::string(sub.name()), std::move(right)});
    }
    if (builtin::has_help_command(command)) {
      commands.push_back(
          {std::string(builtin::help_command), std::string(builtin::help_command_about)});
    }
    write_section(out, "Commands", commands, width);
  }

  std::vector<Entry> positionals;
  for (const Arg& arg : command.args()) {
    // No test for hidden ones is needed: Arg::is_hidden is false for a positional, whatever hide()
    // was given.
    if (arg.is_positional()) {
      positionals.push_back({arg_name(arg, NameForm::Help), description(arg, long_form, command)});
    }
  }
  write_section(out, "Arguments", positionals, width);
  for (const OptionSection& section : option_sections(command)) {
    std::vector<Entry> options;
    for (const Arg& arg : section.options) {
      options.push_back({arg_name(arg, NameForm::Help), description(arg, long_form, command)});
    }
    // A heading must stay on one line, so its breaks are escaped, where descriptions keep theirs.
    write_section(out, text::visible(section.heading, text::Breaks::Escape), options, width);
  }
  const std::vector<std::string> rules = detail::group_rules(command);
  // One blank line sets off the whole group of rules; each rule then ends its own line.
  if (!rules.empty()) out += '\n';
  for (const std::string& rule : rules) {
    write_wrapped(out, text::visible(rule, text::Breaks::Escape), width);
    out += '\n';
  }
  if (!command.footer().empty()) {
    out += '\n';
    write_wrapped(out, text::visible(command.footer(), text::Breaks::Keep), width);
    out += '\n';
  }
  return out;
}

}  // namespace cli_parse::cmdline
