// The Markdown reference: headings, code blocks and tables built from the
// tree, every text from it escaped.

#include "cli_parse/cmdline_readers/markdown.hpp"

#include <algorithm>
#include <vector>

#include "arg_facts.hpp"
#include "arg_name.hpp"
#include "cli_parse/cmdline/builtin.hpp"
#include "cli_parse/cmdline/help.hpp"
#include "cli_parse/text/escape.hpp"

namespace cli_parse::cmdline {

namespace {

using detail::description_of;
using detail::Documented;

// The longest run of backquotes in `text`: a code span or block needs a
// longer fence to hold it.
std::size_t longest_backquote_run(std::string_view text) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (const char c : text) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// An inline code span that holds `text` whatever backquotes it contains.
std::string code(std::string_view raw) {
  const std::string text = text::visible(raw, text::Breaks::Keep);
  const std::string fence(longest_backquote_run(text) + 1, '`');
  const std::string pad = text.starts_with('`') || text.ends_with('`') ? " " : "";
  std::string out = fence + pad;
  for (const char c : text) {
    if (c == '\n') {
      out += ' ';
    } else if (c == '|') {
      out += "\\|";  // a '|' ends a table cell, even inside a code span
    } else {
      out += c;
    }
  }
  return out + pad + fence;
}

std::string spelling(const Arg& arg) {
  if (arg.is_positional()) return code(detail::arg_name(arg, detail::NameForm::Help));
  std::string out;
  if (arg.short_name() != 0) out += code(std::string{'-', arg.short_name()});
  if (arg.short_name() != 0 && !arg.long_name().empty()) out += ", ";
  // Values and "..." by the rule help follows.
  std::string values;
  detail::append_values(values, arg);
  if (arg.is_repeatable()) values += "...";
  if (!arg.long_name().empty()) {
    out += code("--" + std::string(arg.long_name()) + values);
  } else if (!values.empty()) {
    out += " " + code(values.starts_with(' ') ? values.substr(1) : values);
  }
  for (const ArgAlias& alias : arg.aliases()) {
    if (alias.visible) out += ", " + code(std::string(alias.name));
  }
  if (arg.is_negatable()) out += ", " + code(negation_name(arg.long_name()));
  return out;
}

std::string arg_description(const Arg& arg, const Command& command) {
  std::string out;
  const std::string_view help = arg.long_help() ? *arg.long_help() : arg.help();
  if (!help.empty()) out += markdown_escape(help);
  // The facts read apart from the help text, on a line of their own.
  std::string facts;
  for (const std::string& fact : detail::arg_facts(arg, command)) {
    if (!facts.empty()) facts += ' ';
    facts += markdown_escape(fact);
  }
  if (!out.empty() && !facts.empty()) out += "<br>";
  out += facts;
  return out;
}

void table(std::string& out, const std::string& heading, const std::vector<Arg>& args,
           const Command& command) {
  if (args.empty()) return;
  out += "\n| " + heading + " | Description |\n|---|---|\n";
  for (const Arg& arg : args)
    out += "| " + spelling(arg) + " | " + arg_description(arg, command) + " |\n";
}

// A fenced code block of one line: a line break or control in `text` is
// escaped and the fence outruns every backquote run, so nothing closes it early.
void code_block(std::string& out, std::string_view raw) {
  const std::string text = text::visible(raw, text::Breaks::Escape);
  const std::string fence(std::max<std::size_t>(3, longest_backquote_run(text) + 1), '`');
  out += "\n" + fence + "text\n" + text + "\n" + fence + "\n";
}

// `text` inside an HTML comment: on one line, and with no "--", so it can
// neither end the comment nor make it malformed.
std::string comment_text(std::string_view raw) {
  std::string out;
  for (const char c : text::visible(raw, text::Breaks::Escape)) {
    if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
    out += c;
  }
  if (!out.empty() && out.back() == '-') out += ' ';
  return out;
}

void section_body(std::string& out, const Command& command, const std::string& path) {
  code_block(out, render_usage(command, path));
  std::vector<Arg> positionals;
  for (const Arg& arg : command.args()) {
    if (arg.is_positional()) positionals.push_back(arg);
  }
  table(out, "Argument", positionals, command);
  const std::vector<OptionSection> sections = option_sections(command);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    // The first section is help's "Options", a table of one option per row.
    table(out, i == 0 ? std::string("Option") : markdown_escape(sections[i].heading),
          sections[i].options, command);
  }
  for (const std::string& rule : detail::group_rules(command)) {
    out += "\n" + markdown_escape(rule) + "\n";
  }
  const std::string aliases = listed_aliases(command, code);
  if (!aliases.empty()) out += "\nAliases: " + aliases + ".\n";
  if (command.has_subcommands()) {
    out += "\n| Command | Description |\n|---|---|\n";
    for (const Command& sub : command.subcommands()) {
      if (sub.is_hidden()) continue;
      out += "| " + code(sub.name()) + " | " + markdown_escape(sub.about()) + " |\n";
    }
    if (builtin::has_help_command(command)) {
      out += "| " + code(builtin::help_command) + " | " +
             markdown_escape(builtin::help_command_about) + " |\n";
    }
  }
  if (!command.footer().empty()) out += "\n" + markdown_escape(command.footer()) + "\n";
}

}  // namespace

std::string markdown_escape(std::string_view raw) {
  // Line breaks read as spaces; other controls as the escapes a terminal shows.
  std::string spaced(raw);
  std::replace(spaced.begin(), spaced.end(), '\r', ' ');
  std::replace(spaced.begin(), spaced.end(), '\n', ' ');
  const std::string text = text::visible(spaced, text::Breaks::Keep);
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\':
      case '`':
      case '*':
      case '_':
      case '[':
      case ']':
      case '<':
      case '>':
      case '|':
      case '#':
      case '~':
        out += '\\';
        out += c;
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string render_markdown(const Command& tree, std::string_view generated_by) {
  const Command command = Command(tree).resolve_all();
  const std::string name(command.display_name());
  std::string out = "<!-- Generated by " + comment_text(generated_by) +
                    " from the command tree; edit the tree, not this file. -->\n\n";
  out += "# " + markdown_escape(name) + "\n";
  if (!description_of(command).empty())
    out += "\n" + markdown_escape(description_of(command)) + "\n";
  if (command.has_version()) out += "\nVersion " + markdown_escape(command.version()) + ".\n";
  section_body(out, command, name);
  for (const Documented& sub : detail::documented_commands(command, name)) {
    out += "\n## " + markdown_escape(sub.path) + "\n";
    if (!description_of(*sub.command).empty()) {
      out += "\n" + markdown_escape(description_of(*sub.command)) + "\n";
    }
    section_body(out, *sub.command, sub.path);
  }
  return out;
}

}  // namespace cli_parse::cmdline
