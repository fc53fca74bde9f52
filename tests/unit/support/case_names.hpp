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
// `text`, each run of other bytes written as one underscore, and the sign of
// a negative number as "minus", 40 characters at most: "3_install_jobs_3",
// "5_i32_minus2147483648".
inline std::string numbered(std::size_t index, std::string_view text) {
  constexpr std::size_t width = 40;
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto is_plain = [&](char c) {
    return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  // A '-' before a number ("-5", "-.5"), but not one after a letter or
  // digit ("a-5") nor one of an option's dashes ("--5").
  const auto is_sign = [&](std::size_t i) {
    if (text[i] != '-' || (i > 0 && (is_plain(text[i - 1]) || text[i - 1] == '-'))) return false;
    const std::string_view rest = text.substr(i + 1);
    return (!rest.empty() && is_digit(rest[0])) ||
           (rest.size() > 1 && rest[0] == '.' && is_digit(rest[1]));
  };
  std::string out = std::to_string(index);
  bool gap = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view word = is_sign(i)          ? std::string_view("minus")
                                  : is_plain(text[i]) ? text.substr(i, 1)
                                                      : std::string_view();
    if (word.empty()) {
      gap = true;
      continue;
    }
    if (out.size() + word.size() + (gap ? 1 : 0) > width) break;
    if (gap) out += '_';
    out += word;
    gap = false;
  }
  return out;
}

// Numbers each case after what it prints (its PrintTo).
inline constexpr auto printed = [](const auto& info) {
  return numbered(info.index, testing::PrintToString(info.param));
};

}  // namespace case_names
