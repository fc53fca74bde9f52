// Tests whose names hold what CMake, CTest and shells read as syntax; two,
// written into a CMake file within brackets that they close, would create the
// file that the environment setting HOSTILE_PWNED names. Each test appends
// its number to ran.log in the folder it runs in, so that the check sees
// which tests ran; the one named "fails" fails.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "harness/run.hpp"
#include "harness/test.hpp"
#include "harness/test_entry.hpp"

namespace {

template <int Number>
harness::TestResult record() {
  std::FILE* log = std::fopen("ran.log", "a");
  if (log == nullptr) return harness::TestResult::error("cannot open ran.log");
  const bool written = std::fprintf(log, "%d\n", Number) > 0;
  if (std::fclose(log) != 0 || !written) return harness::TestResult::error("cannot write ran.log");
  if (Number == 7) return harness::TestResult::error("this test fails");
  return {};
}

constexpr harness::TestEntry entry(std::string_view name, harness::TestFn function,
                                   std::uint32_t line) {
  harness::TestEntry test;
  test.name = name;
  test.source_file = __FILE__;
  test.start_line = line;
  test.function = function;
  return test;
}

constexpr harness::TestEntry tests[] = {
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
constexpr auto registry = harness::registry_of(harness::TestKind::Unit, tests);
static_assert(harness::is_sorted_by_name(registry));

}  // namespace

int main(int argc, char** argv) {
  return harness::run_main(argc, argv, [] { harness::run(registry); });
}
