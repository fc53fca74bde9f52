// A program that writes its manifest: it needs the readers of a command tree.
#include <cstdio>

#include "cmdline/cmdline.hpp"
#include "cmdline_readers/manifest.hpp"

int main() {
  const cmdline::Command tool = cmdline::Command("tool").arg(cmdline::Arg("name"));
  std::puts(cmdline::manifest_json(cmdline::manifest_of(tool), "uses_readers").c_str());
}
