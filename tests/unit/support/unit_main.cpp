// The main of every unit test program. A test that skips itself (it needs
// root, or a tool that is not installed) must not read as a pass: when
// nothing failed but something skipped, the program lists the skipped tests
// and ends with kSkippedStatus, which CTest shows as skipped. Under CI (CI
// set, as .ci/run does, and neither empty nor "false"), where every tool is
// installed and the run is root's, a skip fails the program instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// CTest's SKIP_RETURN_CODE of the unit test programs (tests/unit/CMakeLists.txt).
constexpr int kSkippedStatus = CLI_PARSE_UNIT_SKIPPED_STATUS;

bool under_ci() {
  const char* value = std::getenv("CI");
  return value != nullptr && *value != '\0' && std::string_view(value) != "false";
}

// "Suite.Name: reason" per skipped test, one a line.
std::string skipped_tests(const testing::UnitTest& unit) {
  std::string out;
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo& test = *suite.GetTestInfo(t);
      if (!test.should_run() || !test.result()->Skipped()) continue;
      out += "  " + std::string(suite.name()) + "." + test.name();
      for (int p = 0; p < test.result()->total_part_count(); ++p) {
        const testing::TestPartResult& part = test.result()->GetTestPartResult(p);
        if (part.skipped() && *part.message() != '\0') out += ": " + std::string(part.message());
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  if (status != 0 || unit.skipped_test_count() == 0) return status;
  const int skipped = unit.skipped_test_count();
  const std::string noun = skipped == 1 ? " test" : " tests";
  if (under_ci()) {
    std::cerr << "error: " << skipped << noun
              << " skipped, and under CI every test must run (.ci/run installs every tool):\n"
              << skipped_tests(unit) << std::flush;
    return 1;
  }
  std::cerr << skipped << noun << " skipped:\n" << skipped_tests(unit) << std::flush;
  return kSkippedStatus;
}
