#pragma once
// Texts compared with reviewed golden files under tests/unit/cmdline/golden
// (support/golden_file.hpp: UPDATE_GOLDEN=1 rewrites a file that differs,
// and the test fails naming it).

#include <filesystem>
#include <string>
#include <string_view>

#include "golden_file.hpp"

namespace golden {

inline std::filesystem::path path_of(std::string_view name) {
  return std::filesystem::path(CMDLINE_GOLDEN_DIR) / name;
}

inline void expect_matches(std::string_view name, const std::string& actual) {
  golden_file::expect_matches(path_of(name), actual);
}

}  // namespace golden
