// Calls the parse entry a given number of times on one of the benchmark's
// vectors, for instruction counts that do not drift with the machine:
//
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null parse_count send 1000
//
// The difference between two counts over the difference of calls is the cost
// of one parse, start-up excluded.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cli/cli.hpp"
#include "parse_vectors.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: parse_count send|poll|live|foobar <calls>\n");
    return 2;
  }
  for (const bench::ParseVector& vector : bench::parse_vectors()) {
    if (vector.name != argv[1]) continue;
    const long calls = std::strtol(argv[2], nullptr, 10);
    long successes = 0;
    for (long i = 0; i < calls; ++i) successes += cli_parse::cli::Cli::parse_args(vector.words) ? 1 : 0;
    std::printf("%ld of %ld parsed\n", successes, calls);
    return 0;
  }
  std::fprintf(stderr, "parse_count: no vector named '%s'\n", argv[1]);
  return 2;
}
