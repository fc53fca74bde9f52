// The man page: roff built from the tree, every text from it escaped.

#include "cli_parse/cmdline_readers/man.hpp"

#include <algorithm>
#include <cstdio>

#include "arg_facts.hpp"
#include "arg_name.hpp"
#include "cli_parse/cmdline/builtin.hpp"
#include "cli_parse/cmdline/help.hpp"
#include "cli_parse/cmdline/wrap.hpp"
#include "cli_parse/text/utf8.hpp"

namespace cli_parse::cmdline {

namespace {

using detail::description_of;
using detail::Documented;

// Each character as roff shows it literally; line starts are left alone.
std::string escape_characters(std::string_view text) {
  std::string out;
  text::for_each_code_point(text, [&out](char32_t c) {
    switch (c) {
      case U'\\':
        out += "\\(rs";
        return;
      case U'-':
        out += "\\-";
        return;
      case U'\'':
        out += "\\(aq";
        return;
      case U'"':
        out += "\\(dq";
        return;
      case U'`':
        out += "\\(ga";
        return;
      case U'^':
        out += "\\(ha";
        return;
      case U'~':
        out += "\\(ti";
        return;
      case U'\n':
        out += '\n';
        return;
      default:
        break;
    }
    // C1 controls too: a terminal reads U+009B as the start of a sequence.
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) {
      out += ' ';
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "\\[u%04X]", static_cast<unsigned>(c));
      out += code;
    }
  });
  return out;
}

// The text for a place that ends at the line's end (a macro's argument, a
// list item's tag, a name): a line break in it reads as a space.
std::string on_one_line(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

std::string escape_line(std::string_view text) {
  return escape_characters(on_one_line(text));
}

// A line that begins with '.' would be read as a request: \& before it.
std::string guard_line_starts(std::string_view text) {
  std::string out;
  bool line_start = true;
  for (const char c : text) {
    if (line_start && c == '.') out += "\\&";
    line_start = c == '\n';
    out += c;
  }
  return out;
}

// The page's date as it is when it reads as a date ("2026-11-01"), so that
// man page tools can parse it.
std::string date_field(std::string_view date) {
  for (const char c : date) {
    if ((c < '0' || c > '9') && c != '-') return escape_line(date);
  }
  return std::string(date);
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string bold(std::string_view text) {
  return "\\fB" + escape_line(text) + "\\fR";
}

std::string italic(std::string_view text) {
  return "\\fI" + escape_line(text) + "\\fR";
}

// Source lines of running text stay within this many bytes, as man pages'
// style asks; roff joins them again.
constexpr std::size_t kSourceWidth = 78;

// Lines of running text, broken at spaces; an empty line starts a new
// paragraph. Escaped first, so that the breaks count escaped bytes, then
// guarded where a break puts a '.' at the start of a line.
void paragraphs(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (line.empty()) {
      out += ".PP\n";
    } else {
      out += guard_line_starts(wrap_line(escape_characters(line), kSourceWidth, 0, 0));
      out += '\n';
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// "\fB-m\fR, \fB--message\fR \fIMESSAGE\fR", or "\fI<ID>\fR" for a positional; values
// and "..." by the rule help follows.
std::string entry_name(const Arg& arg) {
  if (arg.is_positional()) return italic(detail::arg_name(arg, detail::NameForm::Help));
  std::string out;
  if (arg.short_name() != 0) out += bold(std::string{'-', arg.short_name()});
  if (arg.short_name() != 0 && !arg.long_name().empty()) out += ", ";
  if (!arg.long_name().empty()) out += bold("--" + std::string(arg.long_name()));
  for (const ArgAlias& alias : arg.aliases()) {
    if (alias.visible) out += ", " + bold(std::string(alias.name));
  }
  if (arg.is_negatable()) out += ", " + bold(negation_name(arg.long_name()));
  detail::append_values(out, arg, italic);
  if (arg.is_repeatable()) out += "...";
  return out;
}

void arg_entry(std::string& out, const Arg& arg, const Command& command) {
  out += ".TP\n";
  out += entry_name(arg);
  out += '\n';
  std::vector<std::string> lines;
  const std::string_view help = arg.long_help() ? *arg.long_help() : arg.help();
  if (!help.empty()) lines.emplace_back(help);
  for (std::string& fact : detail::arg_facts(arg, command)) lines.push_back(std::move(fact));
  if (lines.empty()) lines.emplace_back(arg.is_positional() ? "Optional." : "A flag.");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i != 0) out += ".br\n";
    paragraphs(out, lines[i]);
  }
}

// "\fBquib live\fR <COMMAND>": the usage with the command's path in bold.
std::string usage_line(const Command& command, const std::string& path) {
  const std::string usage = render_usage(command, path);
  return bold(path) + escape_line(std::string_view(usage).substr(path.size())) + '\n';
}

// The arguments, options, visible aliases and subcommands of one command.
void subsection_body(std::string& out, const Command& command) {
  bool any_positional = false;
  for (const Arg& arg : command.args()) any_positional = any_positional || arg.is_positional();
  if (any_positional) {
    out += ".PP\nArguments:\n";
    for (const Arg& arg : command.args()) {
      if (arg.is_positional()) arg_entry(out, arg, command);
    }
  }
  for (const OptionSection& section : option_sections(command)) {
    out += ".PP\n" + escape_line(section.heading) + ":\n";
    for (const Arg& arg : section.options) arg_entry(out, arg, command);
  }
  for (const std::string& rule : detail::group_rules(command)) {
    out += ".PP\n";
    paragraphs(out, rule);
  }
  const std::string aliases = listed_aliases(command, bold);
  if (!aliases.empty()) out += ".PP\nAliases: " + aliases + "\n";
  if (command.has_subcommands()) {
    out += ".PP\nCommands:\n";
    for (const Command& sub : command.subcommands()) {
      if (sub.is_hidden()) continue;
      out += ".TP\n" + bold(sub.name()) + "\n";
      paragraphs(out, sub.about().empty() ? std::string_view("See below.") : sub.about());
    }
    if (builtin::has_help_command(command)) {
      out += ".TP\n" + bold(builtin::help_command) + "\n";
      paragraphs(out, builtin::help_command_about);
    }
  }
  if (!command.footer().empty()) {
    out += ".PP\n";
    paragraphs(out, command.footer());
  }
}

}  // namespace

std::string roff_escape(std::string_view text) {
  return guard_line_starts(escape_characters(text));
}

std::string render_man(const Command& tree, const ManPage& page) {
  const Command command = Command(tree).resolve_all();
  const std::string name = on_one_line(command.display_name());
  std::string out;
  if (!page.generated_by.empty()) {
    out += ".\\\" Generated by " + escape_line(page.generated_by) +
           " from the command tree; edit the tree, not this page.\n";
  }
  out += ".TH \"" + escape_line(upper(name)) + "\" \"" + escape_line(page.section) + "\" \"" +
         date_field(page.date) + "\" \"" +
         escape_line(command.has_version() ? name + " " + std::string(command.version()) : name) +
         "\" \"" + escape_line(page.manual) + "\"\n";

  out += ".SH NAME\n";
  paragraphs(out, command.about().empty() ? name : name + " - " + std::string(command.about()));

  out += ".SH SYNOPSIS\n";
  out += usage_line(command, name);

  out += ".SH DESCRIPTION\n";
  paragraphs(out,
             description_of(command).empty() ? std::string_view(name) : description_of(command));
  subsection_body(out, command);

  const std::vector<Documented> commands = detail::documented_commands(command, name);
  if (!commands.empty()) {
    out += ".SH COMMANDS\n";
    for (const Documented& sub : commands) {
      out += ".SS \"" + escape_line(sub.path) + "\"\n";
      const std::string_view about = description_of(*sub.command);
      if (!about.empty()) {
        paragraphs(out, about);
        out += ".PP\n";
      }
      out += "Usage: " + usage_line(*sub.command, sub.path);
      subsection_body(out, *sub.command);
    }
  }

  if (!page.exit_statuses.empty()) {
    out += ".SH \"EXIT STATUS\"\n";
    for (const ManPage::Status& status : page.exit_statuses) {
      out += ".TP\n" + bold(status.code) + "\n";
      paragraphs(out, status.meaning);
    }
  }
  if (command.has_version()) {
    out += ".SH VERSION\n";
    out += guard_line_starts(escape_line(name + " " + std::string(command.version()))) + '\n';
  }
  return out;
}

}  // namespace cli_parse::cmdline
