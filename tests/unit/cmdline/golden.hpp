#pragma once
// Texts compared with reviewed golden files under tests/unit/cmdline/golden.
// With UPDATE_GOLDEN=1 in the environment the files are written from the
// actual texts instead (review the diff before committing it), as the
// black-box golden tests do.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace golden {

inline std::filesystem::path path_of(std::string_view name) {
  return std::filesystem::path(CMDLINE_GOLDEN_DIR) / name;
}

inline void expect_matches(std::string_view name, const std::string& actual) {
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string_view(update) == "1") {
    std::ofstream(path_of(name), std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path_of(name), std::ios::binary);
  ASSERT_TRUE(in) << "missing golden file " << path_of(name).string();
  std::ostringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "golden file " << name;
}

}  // namespace golden
