// HARNESS_TEST records where each test's name stands: the tests below are
// defined at different indentations, and each entry must point at its own
// name in this file, whichever compiler built it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli_parse/harness/test.hpp"

namespace {

HARNESS_TEST(registered_first) {
  return {};
}

namespace nested {
HARNESS_TEST(registered_indented) {
  return cli_parse::harness::TestResult::error("runs");
}
}  // namespace nested

// clang-format off
        HARNESS_TEST(z_far_right) { return {}; }
// clang-format on

constexpr auto kRegistry = cli_parse::harness::registry_of(
    cli_parse::harness::TestKind::Unit, {registered_first, nested::registered_indented, z_far_right});
static_assert(cli_parse::harness::names_in_order<kRegistry>());

std::vector<std::string> source_lines() {
  std::ifstream in(std::string(HARNESS_TEST_SOURCE_DIR) + "/registration_test.cpp");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Registration, EachEntryPointsAtItsNameInTheSource) {
  const std::vector<std::string> lines = source_lines();
  ASSERT_FALSE(lines.empty());
  for (const cli_parse::harness::TestEntry& entry : kRegistry) {
    EXPECT_EQ(entry.source_file, "tests/unit/harness/registration_test.cpp");
    ASSERT_GE(entry.start_line, 1u);
    ASSERT_LE(entry.start_line, lines.size());
    const std::string& line = lines[entry.start_line - 1];
    ASSERT_GE(entry.start_col, 1u) << entry.name;
    EXPECT_EQ(line.substr(entry.start_col - 1, entry.name.size() + 1),
              std::string(entry.name) + ")")
        << line;
    EXPECT_EQ(entry.end_line, entry.start_line);
    EXPECT_EQ(entry.end_col, entry.start_col + entry.name.size());
    EXPECT_EQ(entry.kind, cli_parse::harness::TestKind::Unit);
  }
}

TEST(Registration, EntriesCallTheirOwnBodies) {
  EXPECT_TRUE(kRegistry[0].function().is_ok());
  EXPECT_EQ(kRegistry[1].function().error_text(), "runs");
  EXPECT_TRUE(kRegistry[2].function().is_ok());
}

}  // namespace
