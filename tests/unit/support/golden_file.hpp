#pragma once
// Texts compared with reviewed golden files. With UPDATE_GOLDEN=1 in the
// environment a golden file that differs from the actual text is rewritten
// from it, and the test fails naming the file: a rewrite never reads as a
// pass. Review the difference (git diff), then run again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace golden_file {

inline bool updating() {
  const char* update = std::getenv("UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

inline void expect_matches(const std::filesystem::path& path, const std::string& actual) {
  std::ifstream in(path, std::ios::binary);
  const bool found = static_cast<bool>(in);
  std::ostringstream expected;
  if (found) expected << in.rdbuf();
  if (found && expected.str() == actual) return;
  if (updating()) {
    std::ofstream out(path, std::ios::binary);
    out << actual;
    out.close();
    if (!out) {
      ADD_FAILURE() << "cannot rewrite the golden file " << path.string();
    } else {
      ADD_FAILURE() << "rewrote the golden file " << path.string()
                    << " from this run: review the difference, then run again";
    }
    return;
  }
  ASSERT_TRUE(found) << "missing golden file " << path.string()
                     << "; write it with UPDATE_GOLDEN=1 and review it";
  EXPECT_EQ(actual, expected.str()) << "golden file " << path.string();
}

}  // namespace golden_file
