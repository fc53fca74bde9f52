// vcs: the command line of a version control tool in the manner of git,
// declared and read with cli_parse's parser. It prints the command it was
// given and one "key=value" line per field:
//   vcs -v commit -am "first"      vcs log -n 3 main -- src      vcs remote --help
#include "cli_parse/cmdline/cmdline.hpp"
#include "vcs_cli.hpp"

int main(int argc, char** argv) {
  vcs::Options options;
  return cli_parse::cmdline::run(
      vcs::command(options), argc, argv,
      [&](cli_parse::cmdline::Matches& matches) { return vcs::report(options, matches); });
}
