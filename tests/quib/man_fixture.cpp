// Prints the man page of a small tree whose texts look like roff: requests at
// the start of a line, backslashes, font escapes, quotes, hyphens and
// characters outside ASCII. man_page.py renders it and finds each text as
// written.

#include <iostream>

#include "cmdline/cmdline.hpp"
#include "cmdline_readers/man.hpp"

int main() {
  using cmdline::Arg;
  using cmdline::Command;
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
  cmdline::ManPage page;
  page.date = "2026-11-01";
  page.manual = "Fixture";
  page.generated_by = "tests/quib/man_fixture.cpp";
  page.exit_statuses = {{"0", "Always."}};
  std::cout << cmdline::render_man(tool, page);
  return 0;
}
