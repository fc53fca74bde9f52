// A program that writes its manifest: it needs the readers of a command tree.
#include <cstdio>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"

int main() {
  const cli_parse::cmdline::Command tool = cli_parse::cmdline::Command("tool").arg(cli_parse::cmdline::Arg("name"));
  std::puts(cli_parse::cmdline::manifest_json(cli_parse::cmdline::manifest_of(tool), "uses_readers").c_str());
}
