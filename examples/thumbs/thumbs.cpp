// thumbs: the command line of a thumbnail maker, declared and read with
// cli_parse's parser. It prints what it was given, one "id=value" line each:
//   thumbs -w 128 -r -90 photo.jpg      THUMBS_JOBS=8 thumbs *.png      thumbs --help
#include <string>

#include "cli_parse/cmdline/cmdline.hpp"
#include "thumbs_cli.hpp"

int main(int argc, char** argv) {
  thumbs::Options options;
  return cli_parse::cmdline::run(
      thumbs::command(options), argc, argv,
      [&](cli_parse::cmdline::Matches&) { return thumbs::report(options); });
}
