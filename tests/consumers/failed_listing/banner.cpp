// A harness program whose main greets before the harness starts, on standard
// output, so that its listing comes after a line of its own.
#include <cstdio>

#include "harness/run.hpp"
#include "harness/test.hpp"

namespace {

HARNESS_TEST(greeted) {
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::puts("banner: a program that greets first");
  std::fflush(stdout);
  return harness::run_main(argc, argv, [] { harness::run(harness::declared_tests()); });
}
