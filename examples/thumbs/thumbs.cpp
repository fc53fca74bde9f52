// thumbs: the command line of a thumbnail maker, declared and read with
// cli_parse's parser. It prints what it was given, one "id=value" line each:
//   thumbs -w 128 -r -90 photo.jpg      THUMBS_JOBS=8 thumbs *.png      thumbs --help
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli_parse/cmdline/cmdline.hpp"
#include "thumbs_cli.hpp"

namespace {

// The whole text on `stream`, or false with errno set.
bool write_all(std::FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> matches = cli_parse::cmdline::parse(thumbs::command(), argc, argv);
  int status = 0;
  std::string text;
  std::FILE* stream = stdout;
  if (!matches) {  // help and version are requests, with status 0; the rest mistakes, status 2
    const cli_parse::cmdline::Error& error = matches.error();
    text = error.render();
    status = error.exit_code();
    if (!error.is_display()) stream = stderr;
  } else {
    text = thumbs::report(*matches);
  }
  if (!write_all(stream, text)) {
    std::fprintf(stderr, "thumbs: cannot write its answer: %s\n", std::strerror(errno));
    return 74;
  }
  return status;
}
