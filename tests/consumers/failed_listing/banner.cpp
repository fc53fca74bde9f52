// A harness program whose main greets before the harness starts, on standard
// output, so that its listing comes after a line of its own.
#include <cstdio>

#include "cli_parse/harness/run.hpp"
#include "cli_parse/harness/test.hpp"

namespace {

HARNESS_TEST(greeted) {
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::puts("banner: a program that greets first");
  std::fflush(stdout);
  return cli_parse::harness::run_main(argc, argv, [] { cli_parse::harness::run(cli_parse::harness::declared_tests()); });
}
