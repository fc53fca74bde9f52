// Registry entries are built at compile time; their order is checked there.

#include "cli_parse/harness/test_entry.hpp"

#include <gtest/gtest.h>

#include "cli_parse/harness/test.hpp"

namespace {

// Most checks here are static_asserts, so a broken rule stops the build before a test can run.
// Small registries made by one helper probe the name order, and a fully spelled-out entry shows
// that an entry can be a constant. The functions that mark an entry return a changed one, so they
// can be nested. What remains for run time is the defaults, a call through the stored function,
// and the result type, whose default value means success.
cli_parse::harness::TestResult passes() {
  return {};
}

// Sets the name and function and leaves the other fields at their defaults, which the checks on
// defaults and marks rely on.
constexpr cli_parse::harness::TestEntry named(std::string_view name) {
  cli_parse::harness::TestEntry test;
  test.name = name;
  test.function = passes;
  return test;
}

// "b" comes before "b_c" because a prefix sorts before the longer name.
constexpr cli_parse::harness::Registry<3> kSorted = {named("a"), named("b"), named("b_c")};
static_assert(cli_parse::harness::is_sorted_by_name(kSorted));
// With fewer than two entries there is no pair to compare, so the registry counts as sorted.
static_assert(cli_parse::harness::is_sorted_by_name(cli_parse::harness::Registry<0>{}));
static_assert(cli_parse::harness::is_sorted_by_name(cli_parse::harness::Registry<1>{named("only")}));
// Descending, duplicated, and byte order (not locale order) rejected.
static_assert(!cli_parse::harness::is_sorted_by_name(cli_parse::harness::Registry<2>{named("b"), named("a")}));
// The order is strict: equal neighbours fail, so a sorted registry has no duplicate names.
static_assert(!cli_parse::harness::is_sorted_by_name(cli_parse::harness::Registry<2>{named("a"), named("a")}));
// 'B' is 0x42 and 'a' is 0x61, so this pair descends, though a dictionary would put a before B.
static_assert(!cli_parse::harness::is_sorted_by_name(cli_parse::harness::Registry<2>{named("a"), named("B")}));
static_assert(cli_parse::harness::is_sorted_by_name(cli_parse::harness::Registry<2>{named("Z"), named("a")}));
// Bytes above 0x7F sort after ASCII, as unsigned bytes do.
static_assert(cli_parse::harness::is_sorted_by_name(cli_parse::harness::Registry<2>{named("z"), named("\xc3\xa9")}));

// Designated initialisers must follow the declaration order of the fields; those left out keep
// their defaults.
constexpr cli_parse::harness::TestEntry kFull{.name = "parse_setup",
                                   .ignore = true,
                                   .ignore_message = "not yet",
                                   .source_file = "tests/cli_parse.cpp",
                                   .start_line = 12,
                                   .start_col = 4,
                                   .end_line = 12,
                                   .end_col = 15,
                                   .should_fail = {cli_parse::harness::ShouldFail::YesWithMessage, "boom"},
                                   .compile_fail = false,
                                   .no_run = false,
                                   .kind = cli_parse::harness::TestKind::Integration,
                                   .function = passes};
static_assert(kFull.ignore_message == std::optional<std::string_view>("not yet"));
static_assert(kFull.should_fail.message == "boom");

// The marks a registry or a declaration puts on an entry.
static_assert(cli_parse::harness::ignored(named("a")).ignore);
// Without a reason the message stays unset, which is distinct from an empty one.
static_assert(!cli_parse::harness::ignored(named("a")).ignore_message.has_value());
static_assert(cli_parse::harness::ignored(named("a"), "not yet").ignore_message ==
              std::optional<std::string_view>("not yet"));
// The kind follows from the arguments: Yes without a text, YesWithMessage with one.
static_assert(cli_parse::harness::should_fail(named("a")).should_fail.kind == cli_parse::harness::ShouldFail::Yes);
static_assert(cli_parse::harness::should_fail(named("a"), "boom").should_fail.kind ==
              cli_parse::harness::ShouldFail::YesWithMessage);
static_assert(cli_parse::harness::should_fail(named("a"), "boom").should_fail.message == "boom");
// Adding the second mark must keep the first.
static_assert(cli_parse::harness::should_fail(cli_parse::harness::ignored(named("a"), "x"), "boom").ignore);

TEST(TestEntry, DefaultsDescribeAPlainTest) {
  constexpr cli_parse::harness::TestEntry plain = named("plain");
  EXPECT_FALSE(plain.ignore);
  EXPECT_FALSE(plain.ignore_message.has_value());
  EXPECT_EQ(plain.should_fail.kind, cli_parse::harness::ShouldFail::No);
  EXPECT_FALSE(plain.compile_fail);
  EXPECT_FALSE(plain.no_run);
  EXPECT_EQ(plain.kind, cli_parse::harness::TestKind::Unknown);
  // Calls through the stored pointer, so it also shows that the function survives in a constant
  // entry.
  EXPECT_TRUE(plain.function().is_ok());
  EXPECT_EQ(plain.row_function, nullptr);
  EXPECT_EQ(plain.row, nullptr);
}

// Success has an empty text, so is_ok() is what tells the two states apart.
TEST(TestResult, CarriesAnErrorText) {
  EXPECT_TRUE(cli_parse::harness::TestResult().is_ok());
  EXPECT_EQ(cli_parse::harness::TestResult().error_text(), "");
  const cli_parse::harness::TestResult error = cli_parse::harness::TestResult::error("disk full");
  EXPECT_FALSE(error.is_ok());
  EXPECT_EQ(error.error_text(), "disk full");
}

}  // namespace
