// Case names: plain words after the case's number, the sign of a negative
// number kept, so that a failing case's name says which row it is.

#include "case_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

TEST(CaseNames, PlainWordsAndTheSignOfANumber) {
  const std::vector<std::pair<std::string_view, std::string>> cases = {
      {"install --jobs 3", "3_install_jobs_3"},
      {"i32 \"-2147483648\"", "3_i32_minus2147483648"},
      {"i32 \"2147483648\"", "3_i32_2147483648"},
      {"f64 \"-0.25\"", "3_f64_minus0_25"},
      {"f64 \"-.5\"", "3_f64_minus_5"},
      {"img a -r -90", "3_img_a_r_minus90"},
      // Dashes that are no sign: of an option, inside a word, before no number.
      {"i32 \"--1\"", "3_i32_1"},
      {"2024-01-02 a-5", "3_2024_01_02_a_5"},
      {"f64 \"-inf\" \"-\"", "3_f64_inf"},
      {"", "3"},
      {"-1 -1 -1 -1 -1 -1 -1 -1 -1", "3_minus1_minus1_minus1_minus1_minus1"},
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(case_names::numbered(3, text), name) << text;
}

}  // namespace
