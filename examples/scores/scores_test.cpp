// scores: a GoogleTest suite, written against GoogleTest's API, that runs on
// the harness: its CMakeLists.txt links cli_parse::gtest_main where a
// GoogleTest build links GTest::gtest_main, and nothing else changes.
#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

// The mean of the scores; throws std::invalid_argument for none.
double Mean(const std::vector<int>& scores) {
  if (scores.empty()) throw std::invalid_argument("no scores");
  return static_cast<double>(std::accumulate(scores.begin(), scores.end(), 0)) /
         static_cast<double>(scores.size());
}

class Scores : public testing::Test {
 protected:
  void SetUp() override { scores_ = {3, 4, 5}; }
  std::vector<int> scores_;
};

class MeanOfOne : public testing::TestWithParam<int> {};

}  // namespace

TEST(Mean, OfNoneThrows) {
  EXPECT_THROW(Mean({}), std::invalid_argument);
}

TEST_F(Scores, MeanIsTheMiddle) {
  EXPECT_DOUBLE_EQ(Mean(scores_), 4.0);
}

TEST_F(Scores, MeanMovesWithAScore) {
  scores_.push_back(8);
  EXPECT_DOUBLE_EQ(Mean(scores_), 5.0) << "after adding 8";
}

TEST_P(MeanOfOne, IsTheScore) {
  EXPECT_EQ(Mean({GetParam()}), GetParam());
}
INSTANTIATE_TEST_SUITE_P(Some, MeanOfOne, testing::Values(0, 7, -3));
