#pragma once
// Names for the cases of parameterised tests, the last argument of
// INSTANTIATE_TEST_SUITE_P: short and plain (letters, digits, underscores),
// so that test listings and CTest logs stay readable text whatever bytes a
// case holds.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace case_names {

// "<index>_<words>": the case's position, then the letters and digits of
// `text`, each run of other bytes written as one underscore, 40 characters
// at most: "3_install_jobs_3".
inline std::string numbered(std::size_t index, std::string_view text) {
  constexpr std::size_t width = 40;
  std::string out = std::to_string(index);
  bool gap = true;
  for (const char c : text) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!plain) {
      gap = true;
      continue;
    }
    if (out.size() + (gap ? 2 : 1) > width) break;
    if (gap) out += '_';
    out += c;
    gap = false;
  }
  return out;
}

// Numbers each case after what it prints (its PrintTo).
inline constexpr auto printed = [](const auto& info) {
  return numbered(info.index, testing::PrintToString(info.param));
};

}  // namespace case_names
