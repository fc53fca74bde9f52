// Tests whose names hold what CMake, CTest and shells read as syntax; two,
// written into a CMake file within brackets that they close, would create the
// file that the environment setting HOSTILE_PWNED names. Each test appends
// its number to ran.log in the folder it runs in, so that the check sees
// which tests ran; the one named "fails" fails.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "cli_parse/harness/run.hpp"
#include "cli_parse/harness/test.hpp"
#include "cli_parse/harness/test_entry.hpp"

namespace {

template <int Number>
cli_parse::harness::TestResult record() {
  std::FILE* log = std::fopen("ran.log", "a");
  if (log == nullptr) return cli_parse::harness::TestResult::error("cannot open ran.log");
  const bool written = std::fprintf(log, "%d\n", Number) > 0;
  if (std::fclose(log) != 0 || !written) return cli_parse::harness::TestResult::error("cannot write ran.log");
  if (Number == 7) return cli_parse::harness::TestResult::error("this test fails");
  return {};
}

constexpr cli_parse::harness::TestEntry entry(std::string_view name, cli_parse::harness::TestFn function,
                                   std::uint32_t line) {
  cli_parse::harness::TestEntry test;
  test.name = name;
  test.source_file = __FILE__;
  test.start_line = line;
  test.function = function;
  return test;
}

constexpr cli_parse::harness::TestEntry tests[] = {
    // in ascending byte order of the names
    entry(" leading space", record<0>, __LINE__),
    entry("-dash first", record<1>, __LINE__),
    entry("a name with spaces", record<2>, __LINE__),
    entry("back\\slash\\", record<3>, __LINE__),
    entry("carriage\r\nreturn", record<4>, __LINE__),
    entry("close]bracket", record<5>, __LINE__),
    entry("dollar ${HOME} $ENV{PATH} @PROJECT_NAME@", record<6>, __LINE__),
    entry("fails", record<7>, __LINE__),
    entry("line\nbreak", record<8>, __LINE__),
    entry("non-ASCII caf\xc3\xa9 \xe2\x9c\x93", record<9>, __LINE__),
    entry("open[bracket", record<10>, __LINE__),
    entry("q]==] x)\nfile(TOUCH \"$ENV{HOSTILE_PWNED}\")\nset(x [==[", record<11>, __LINE__),
    entry("quotes \" and '", record<12>, __LINE__),
    entry("r]=] ]===] ) file(TOUCH \"$ENV{HOSTILE_PWNED}\") #", record<13>, __LINE__),
    entry("semi;colon", record<14>, __LINE__),
    entry("tab\there", record<15>, __LINE__),
};
constexpr auto registry = cli_parse::harness::registry_of(cli_parse::harness::TestKind::Unit, tests);
static_assert(cli_parse::harness::is_sorted_by_name(registry));

}  // namespace

int main(int argc, char** argv) {
  return cli_parse::harness::run_main(argc, argv, [] { cli_parse::harness::run(registry); });
}
