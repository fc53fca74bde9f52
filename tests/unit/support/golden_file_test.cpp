// The golden file helper: a match passes, a difference fails, and with
// UPDATE_GOLDEN=1 a file that differs is rewritten and its test still fails,
// naming it.

#include "golden_file.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A golden file in a fresh folder, and UPDATE_GOLDEN as the test sets it,
// both undone when the test ends.
class GoldenFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* update = std::getenv("UPDATE_GOLDEN")) saved_ = update;
    ::unsetenv("UPDATE_GOLDEN");
    std::string pattern = (fs::temp_directory_path() / "golden_file_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    golden_ = dir_ / "text.txt";
    std::ofstream(golden_, std::ios::binary) << "reviewed\n";
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("UPDATE_GOLDEN", saved_->c_str(), 1);
    } else {
      ::unsetenv("UPDATE_GOLDEN");
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path dir_;
  fs::path golden_;

 private:
  std::optional<std::string> saved_;
};

TEST_F(GoldenFile, MatchPasses) {
  golden_file::expect_matches(golden_, "reviewed\n");
  ::setenv("UPDATE_GOLDEN", "1", 1);
  golden_file::expect_matches(golden_, "reviewed\n");
  EXPECT_EQ(read_file(golden_), "reviewed\n");
}

TEST_F(GoldenFile, DifferenceFailsAndLeavesTheFile) {
  EXPECT_NONFATAL_FAILURE(golden_file::expect_matches(golden_, "changed\n"), "text.txt");
  EXPECT_EQ(read_file(golden_), "reviewed\n");
  EXPECT_FATAL_FAILURE(golden_file::expect_matches("/nonexistent/golden.txt", "x"),
                       "missing golden file /nonexistent/golden.txt");
}

TEST_F(GoldenFile, RewriteIsAFailureNamingTheFile) {
  ::setenv("UPDATE_GOLDEN", "1", 1);
  EXPECT_NONFATAL_FAILURE(golden_file::expect_matches(golden_, "changed\n"),
                          "rewrote the golden file " + golden_.string());
  EXPECT_EQ(read_file(golden_), "changed\n");
  EXPECT_NONFATAL_FAILURE(golden_file::expect_matches(dir_ / "new.txt", "new\n"),
                          "rewrote the golden file " + (dir_ / "new.txt").string());
  EXPECT_EQ(read_file(dir_ / "new.txt"), "new\n");
}

}  // namespace
