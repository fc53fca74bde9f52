// The checks: each failure's message and the position it reports, which must
// be where the check's name starts in the source.

#include "harness/check.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "failure/assertion.hpp"

namespace {

// A Result-like type, as the grammar's parse entry returns.
struct ParseError {
  std::string text;
};

}  // namespace

template <>
struct text::Debug<ParseError> {
  static void write(std::string& out, const ParseError& e) {
    out += "ParseError { text: ";
    text::write_quoted(out, e.text);
    out += " }";
  }
};

namespace {

template <class T>
class Result {
 public:
  static Result ok(T value) { return Result(std::move(value), {}); }
  static Result err(ParseError error) { return Result(std::nullopt, std::move(error)); }
  bool has_value() const { return value_.has_value(); }
  T value() && { return std::move(*value_); }
  const ParseError& error() const { return error_; }

 private:
  Result(std::optional<T> value, ParseError error)
      : value_(std::move(value)), error_(std::move(error)) {}
  std::optional<T> value_;
  ParseError error_;
};

std::vector<std::string> source_lines() {
  std::ifstream in(HARNESS_TEST_SOURCE_DIR "/check_test.cpp");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct FailureCase {
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  std::string check_name;  // the check whose name the reported column points at
  std::function<void()> body;
  std::string message;
};

class CheckFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CheckFailure, ReportsMessageAndPositionOfTheCheck) {
  const FailureCase& c = GetParam();
  try {
    c.body();
    FAIL() << "the check did not fail";
  } catch (const failure::AssertionFailure& failure) {
    EXPECT_EQ(failure.message(), c.message);
    EXPECT_EQ(std::string(failure.where().file), "tests/unit/harness/check_test.cpp");
    static const std::vector<std::string> lines = source_lines();
    ASSERT_GE(failure.where().line, 1u);
    ASSERT_LE(failure.where().line, lines.size());
    const std::string& line = lines[failure.where().line - 1];
    const std::size_t at = line.find(c.check_name + "(");
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_EQ(failure.where().column, at + 1) << line;
  }
}

using harness::check;
using harness::check_eq;
using harness::check_msg;
using harness::fail_with;
using harness::none;
using harness::some;
using harness::unwrap;

// Outside the instantiation macro: positions inside a macro's arguments are
// reported as the macro's own.
const std::vector<FailureCase> kFailureCases = {
    FailureCase{"check", "check", [] { check(1 > 2, "1 > 2"); }, "assertion failed: 1 > 2"},
    FailureCase{"check_qualified", "check", [] { harness::check(false, "flag"); },
                "assertion failed: flag"},
    FailureCase{"check_msg", "check_msg",
                [] { check_msg(false, "unknown subcommand 'foobar' should fail to parse"); },
                "unknown subcommand 'foobar' should fail to parse"},
    FailureCase{"check_eq_integers", "check_eq", [] { check_eq(2 + 2, 5); },
                "assertion `left == right` failed\n  left: 4\n right: 5"},
    FailureCase{"check_eq_message", "check_eq", [] { check_eq(1, 2, "counts differ"); },
                "assertion `left == right` failed: counts differ\n  left: 1\n right: 2"},
    FailureCase{"check_eq_texts", "check_eq", [] { check_eq(std::string("say \"hi\""), "bye"); },
                "assertion `left == right` failed\n  left: \"say \\\"hi\\\"\"\n right: \"bye\""},
    FailureCase{"check_eq_some", "check_eq",
                [] { check_eq(std::optional<std::string>("alice"), some("bob")); },
                "assertion `left == right` failed\n  left: Some(\"alice\")\n"
                " right: Some(\"bob\")"},
    FailureCase{"check_eq_none", "check_eq",
                [] { check_eq(std::optional<std::string>("x"), none); },
                "assertion `left == right` failed\n  left: Some(\"x\")\n right: None"},
    FailureCase{"check_eq_lists", "check_eq",
                [] {
                  check_eq(std::vector<int>{1, 2}, std::vector<int>{1});
                },
                "assertion `left == right` failed\n  left: [1, 2]\n right: [1]"},
    FailureCase{"check_eq_bools", "check_eq", [] { check_eq(true, false, "flag"); },
                "assertion `left == right` failed: flag\n  left: true\n right: false"},
    FailureCase{"unwrap_none", "unwrap",
                [] {
                  const std::optional<int> nothing;
                  const int value = unwrap(nothing) + 1;
                  (void)value;
                },
                "called `Option::unwrap()` on a `None` value"},
    FailureCase{"unwrap_err", "unwrap",
                [] { (void)unwrap(Result<int>::err({"unexpected argument '--x'"})); },
                "called `Result::unwrap()` on an `Err` value: "
                "ParseError { text: \"unexpected argument '--x'\" }"},
    FailureCase{"fail_with", "fail_with",
                [] { fail_with("expected Poll, got Setup { mode: None }"); },
                "expected Poll, got Setup { mode: None }"}};

INSTANTIATE_TEST_SUITE_P(Checks, CheckFailure, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return info.param.name; });

TEST(CheckPass, PassingChecksDoNotThrow) {
  EXPECT_NO_THROW(check(true, "true"));
  EXPECT_NO_THROW(check_msg(true, "never shown"));
  EXPECT_NO_THROW(check_eq(std::string("from"), "from"));
  EXPECT_NO_THROW(check_eq(std::optional<std::string>("from"), some("from")));
  EXPECT_NO_THROW(check_eq(std::optional<std::string>(), none));
  // Signed and unsigned operands compare by value, without a sign-compare trap.
  EXPECT_NO_THROW(check_eq(std::vector<int>{1, 2, 3}.size(), 3));
  EXPECT_THROW(check_eq(std::size_t{0}, -1), failure::AssertionFailure);
}

TEST(CheckPass, UnwrapReturnsTheValue) {
  EXPECT_EQ(unwrap(std::optional<int>(7)), 7);
  std::optional<std::unique_ptr<int>> owned(std::make_unique<int>(3));
  EXPECT_EQ(*unwrap(std::move(owned)), 3);
  EXPECT_EQ(unwrap(Result<std::string>::ok("parsed")), "parsed");
}

TEST(CheckPass, SomeMakesOwnedTexts) {
  static_assert(std::is_same_v<decltype(some("x")), std::optional<std::string>>);
  static_assert(std::is_same_v<decltype(some(3)), std::optional<int>>);
  EXPECT_EQ(some("x"), std::optional<std::string>("x"));
}

}  // namespace
