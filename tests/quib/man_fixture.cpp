// Prints the man page of a small tree whose texts look like roff: requests at
// the start of a line, backslashes, font escapes, quotes, hyphens and
// characters outside ASCII. man_page.py renders it and finds each text as
// written.
//
// With the argument "controls", prints instead a page whose every text holds
// a line break and a C1 control (U+009B, the start of a terminal sequence):
// "<kind>1\n<kind>2<U+009B><kind>3", which must render as
// "<kind>1 <kind>2 <kind>3"; the date, which must stay a date, is
// "November\n1,<U+009B>2026".

#include <iostream>
#include <string>
#include <string_view>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/man.hpp"

namespace {

using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;

int roff_like_page() {
  const Command tool =
      Command("tool")
          .about(".TH starts like a request")
          .version("0.1")
          .arg(Arg("path").long_name("path").value_name("PATH").help(
              "-x and --long-option keep their hyphens; C:\\dir\\file keeps its "
              "backslashes"))
          .arg(Arg("mode").long_name("mode").help("'quoted at the start and \\fBnot bold\\fR"))
          .arg(Arg("level").long_name("level").help(". a lone dot, then `ticks`, ^ and ~"))
          .arg(Arg("tick").long_name("tick").help(
              "caf\xc3\xa9 \xe2\x9c\x93 ends with a backslash \\"));
  cli_parse::cmdline::ManPage page;
  page.date = "2026-11-01";
  page.manual = "Fixture";
  page.generated_by = "tests/quib/man_fixture.cpp";
  page.exit_statuses = {{"0", "Always."}};
  std::cout << cli_parse::cmdline::render_man(tool, page);
  return 0;
}

std::string hostile(std::string_view kind) {
  const std::string k(kind);
  return k + "1\n" + k + "2\xc2\x9b" + k + "3";
}

int controls_page() {
  const std::string name = hostile("name"), version = hostile("version"), about = hostile("about"),
                    long_about = hostile("description"), sub = hostile("sub"),
                    sub_about = hostile("subabout"), alias = hostile("alias"),
                    help = hostile("help"), long_help = hostile("longhelp"),
                    long_name = hostile("long"), value_name = hostile("VALUE"),
                    default_value = hostile("default"), section = hostile("section"),
                    date =
                        "November\n1,\xc2\x9b"
                        "2026",
                    manual = hostile("manual"), generated_by = hostile("generator"),
                    code = hostile("code"), meaning = hostile("meaning");
  const Command tool =
      Command(name)
          .version(version)
          .about(about)
          .long_about(long_about)
          .subcommand(Command(sub)
                          .about(sub_about)
                          .visible_alias(alias)
                          .arg(Arg("level")
                                   .long_name(long_name)
                                   .value_name(value_name)
                                   .default_value(default_value)
                                   .help(help))
                          .arg(Arg("more").long_name("more").help("Short.").long_help(long_help)));
  cli_parse::cmdline::ManPage page;
  page.section = section;
  page.date = date;
  page.manual = manual;
  page.generated_by = generated_by;
  page.exit_statuses = {{code, meaning}};
  std::cout << cli_parse::cmdline::render_man(tool, page);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "controls") return controls_page();
  return roff_like_page();
}
