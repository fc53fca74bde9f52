// A program of N table tests, N from DISCOVERY_MANY_TESTS (default 1000),
// named row/1 ... row/N: what discover_harness_tests has to read after each
// build of a large test program (bench/README.md).

#include <cstdlib>
#include <numeric>
#include <string_view>
#include <vector>

#include "harness/run.hpp"
#include "harness/table.hpp"
#include "harness/test.hpp"
#include "text/decimal.hpp"

int main(int argc, char** argv) {
  return harness::run_main(argc, argv, [] {
    std::size_t count = 1000;
    if (const char* given = std::getenv("DISCOVERY_MANY_TESTS")) {
      (void)text::read_decimal(std::string_view(given), count);
    }
    static std::vector<std::size_t> rows(count);
    std::iota(rows.begin(), rows.end(), std::size_t{1});
    [[maybe_unused]] const harness::Declaration many =
        harness::table("row", rows, [](std::size_t) {});
    harness::run(harness::declared_tests());
  });
}
