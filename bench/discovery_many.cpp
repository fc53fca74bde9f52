// A program of N table tests, N from DISCOVERY_MANY_TESTS (default 1000),
// named row/1 ... row/N: what discover_harness_tests has to read after each
// build of a large test program (bench/README.md).

#include <cstdlib>
#include <numeric>
#include <string_view>
#include <vector>

#include "cli_parse/harness/run.hpp"
#include "cli_parse/harness/table.hpp"
#include "cli_parse/harness/test.hpp"
#include "cli_parse/text/decimal.hpp"

int main(int argc, char** argv) {
  return cli_parse::harness::run_main(argc, argv, [] {
    std::size_t count = 1000;
    if (const char* given = std::getenv("DISCOVERY_MANY_TESTS")) {
      (void)cli_parse::text::read_decimal(std::string_view(given), count);
    }
    static std::vector<std::size_t> rows(count);
    std::iota(rows.begin(), rows.end(), std::size_t{1});
    [[maybe_unused]] const cli_parse::harness::Declaration many =
        cli_parse::harness::table("row", rows, [](std::size_t) {});
    cli_parse::harness::run(cli_parse::harness::declared_tests());
  });
}
