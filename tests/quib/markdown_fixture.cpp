// Prints the Markdown reference of a tree whose every text tries to leave the
// construct it stands in: "-->" and "--" for the opening comment, a line break
// and backquote runs for the usage fence, raw HTML, and terminal controls
// (ESC, BEL, DEL, U+009B). markdown_reference.py renders it with cmark.

#include <iostream>
#include <string>
#include <string_view>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/markdown.hpp"

namespace {

using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;

// "<kind>" followed by every way out tried at once.
std::string hostile(std::string_view kind) {
  return std::string(kind) +
         " --> -- <b>bold</b> <!-- x -->\n```\n<script>run()</script>\n"
         "~~~ `` \x1b]0;owned\x07 \x7f \xc2\x9b"
         "31m\ttab";
}

}  // namespace

int main() {
  // The tree holds views of its texts: they live here.
  const std::string name = hostile("name"), version = hostile("version"), about = hostile("about"),
                    sub = hostile("sub"), sub_about = hostile("subabout"), alias = hostile("alias"),
                    long_name = hostile("long"), value_name = hostile("VALUE"),
                    default_value = hostile("default"), help = hostile("help"),
                    section = hostile("section"), input = hostile("INPUT"),
                    input_help = hostile("input"), generated_by = hostile("generator");
  const Command tool = Command(name).version(version).about(about).subcommand(
      Command(sub)
          .about(sub_about)
          .visible_alias(alias)
          .arg(Arg("level")
                   .long_name(long_name)
                   .value_name(value_name)
                   .default_value(default_value)
                   .help(help)
                   .help_heading(section))
          .arg(Arg("input").value_name(input).help(input_help)));
  std::cout << cli_parse::cmdline::render_markdown(tool, generated_by);
  return std::cout.flush() ? 0 : 1;
}
