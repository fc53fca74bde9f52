// The ready `main` of cli_parse::harness_main: runs the tests declared with
// HARNESS_TEST and HARNESS_TABLE, with the harness's own command line, so that
// a test file needs no main of its own.
#include "cli_parse/harness/run.hpp"
#include "cli_parse/harness/test.hpp"

int main(int argc, char** argv) {
  return cli_parse::harness::run_main(
      argc, argv, [] { cli_parse::harness::run(cli_parse::harness::declared_tests()); });
}
