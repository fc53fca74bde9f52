// Parses its own command line with the quib grammar and prints the outcome:
// the rendered command on standard output (status 0); a help or version text
// on standard output (status 0); any other error's text on standard error
// (status 2). A program defect reaching here exits with status 101.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "cli/render.hpp"
#include "cmdline/error.hpp"
#include "failure/assertion.hpp"

namespace {

void write_all(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

int run(int argc, char** argv) {
  const std::vector<std::string_view> args(argv, argv + argc);
  cmdline::Result<cli::Cli> result = cli::Cli::parse_args(args);
  if (result) {
    // Only a grammar that lets a command line name no subcommand gets a Cli
    // without one; there is nothing to show for it.
    if (result->command) write_all(stdout, cli::render(*result->command) + '\n');
    return 0;
  }
  const cmdline::Error& error = result.error();
  write_all(error.is_display() ? stdout : stderr, error.render());
  return error.is_display() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const failure::AssertionFailure& defect) {
    failure::print_uncaught(defect, "main");
    return 101;
  }
}
