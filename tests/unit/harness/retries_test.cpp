// Tries of a failing test: which run again, and what each test comes to.

#include "execution/retries.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using cli_parse::harness::CompletedTest;
using cli_parse::harness::Outcome;
using cli_parse::harness::Retries;
using cli_parse::harness::TestEntry;

// Builds the result of one finished try. The id settles the name, 0 for "first" and other ids for
// "second", and the output serves as a mark that later shows which try a record came from.
CompletedTest result(std::size_t id, Outcome outcome, std::string output) {
  CompletedTest r;
  r.id = id;
  r.test.name = id == 0 ? "first" : "second";
  r.outcome = outcome;
  r.output = std::move(output);
  return r;
}

// Retries(2) allows three tries in all: the first one and two more.
TEST(Retries, FailureRunsAgainUntilTriesRunOut) {
  Retries retries(2);
  // No test here has the id 99, so finding 0 after the call shows that next wrote the id through
  // its argument.
  std::size_t id = 99;
  CompletedTest a = result(0, Outcome::Failed, "try 1");
  ASSERT_TRUE(retries.try_again(a));
  std::optional<TestEntry> again = retries.next(id);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(again->name, "first");
  // Each failure handed in queues one more try, so a second call finds nothing until the test has
  // failed again.
  EXPECT_FALSE(retries.next(id).has_value());

  CompletedTest b = result(0, Outcome::Failed, "try 2");
  ASSERT_TRUE(retries.try_again(b));
  ASSERT_TRUE(retries.next(id).has_value());
  // The third try is the last: its failure stands, with the two before it.
  CompletedTest c = result(0, Outcome::Failed, "try 3");
  // The result that is turned away receives the earlier failures, oldest first. Its own output
  // stays "try 3" and is not among them.
  EXPECT_FALSE(retries.try_again(c));
  ASSERT_EQ(c.failed_tries.size(), 2u);
  EXPECT_EQ(c.failed_tries[0].output, "try 1");
  EXPECT_EQ(c.failed_tries[1].output, "try 2");
  // A flaky test must pass in the end, and this one failed three times.
  EXPECT_FALSE(is_flaky(c));
}

TEST(Retries, PassAfterFailureIsFlaky) {
  Retries retries(3);
  std::size_t id = 0;
  CompletedTest failed = result(1, Outcome::Failed, "failed");
  ASSERT_TRUE(retries.try_again(failed));
  ASSERT_TRUE(retries.next(id).has_value());
  CompletedTest passed = result(1, Outcome::Ok, "");
  // A pass has to go through try_again as well: the answer is false, but the call is what attaches
  // the earlier failure that makes the test flaky.
  EXPECT_FALSE(retries.try_again(passed));
  ASSERT_EQ(passed.failed_tries.size(), 1u);
  EXPECT_TRUE(is_flaky(passed));
  // Another test that passes at once is no flaky test.
  CompletedTest other = result(0, Outcome::Ok, "");
  EXPECT_FALSE(retries.try_again(other));
  EXPECT_FALSE(is_flaky(other));
}

TEST(Retries, WithoutRetriesNothingRunsAgain) {
  Retries retries(0);
  CompletedTest failed = result(0, Outcome::Failed, "");
  EXPECT_FALSE(retries.try_again(failed));
  EXPECT_TRUE(failed.failed_tries.empty());
}

// A run that stops with tests queued fails each with its last try.
TEST(Retries, GivingUpFailsTheQueuedTests) {
  Retries retries(5);
  std::size_t id = 0;
  CompletedTest first = result(0, Outcome::Failed, "0:1");
  ASSERT_TRUE(retries.try_again(first));
  // Taking the first test off the queue starts its second try, whose failure is queued anew, ahead
  // of the second test's.
  ASSERT_TRUE(retries.next(id).has_value());
  CompletedTest again = result(0, Outcome::Failed, "0:2");
  ASSERT_TRUE(retries.try_again(again));
  CompletedTest second = result(1, Outcome::Failed, "1:1");
  ASSERT_TRUE(retries.try_again(second));

  // The latest failure of each queued test becomes its result. The first test failed twice, so
  // "0:2" is the result and "0:1" an earlier try; the second failed once and has no earlier try.
  const std::vector<CompletedTest> given_up = retries.give_up();
  ASSERT_EQ(given_up.size(), 2u);
  EXPECT_EQ(given_up[0].output, "0:2");
  EXPECT_EQ(given_up[0].outcome, Outcome::Failed);
  ASSERT_EQ(given_up[0].failed_tries.size(), 1u);
  EXPECT_EQ(given_up[0].failed_tries[0].output, "0:1");
  EXPECT_EQ(given_up[1].output, "1:1");
  EXPECT_TRUE(given_up[1].failed_tries.empty());
  EXPECT_FALSE(retries.next(id).has_value());
  // Giving up empties the queue, so asking twice cannot report a test twice.
  EXPECT_TRUE(retries.give_up().empty());
}

}  // namespace
