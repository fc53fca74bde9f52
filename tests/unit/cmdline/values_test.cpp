// Values as the matches hand them out: conversion by declared type, defaults,
// and the take_* rules.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/failure/assertion.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::ContextKind;
using cli_parse::cmdline::ErrorKind;
using cli_parse::cmdline::Matches;
using cli_parse::cmdline::ValueSource;
using Strings = std::vector<std::string>;

// ---- unsigned integers ------------------------------------------------------

struct NumberCase {
  std::string_view option;  // "--jobs" (u32) or "--size" (u64)
  std::string_view value;
  std::optional<std::uint64_t> expected;  // nullopt: rejected
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of NumberCase. A case prints as `--jobs="007"`; without it a failure would show the raw bytes of
// the struct.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.option << "=\"" << c.value << '"';
}

class NumberTest : public testing::TestWithParam<NumberCase> {};

// Option and value are joined with '=' into one word. That way values such as "-1", " 1" or ""
// reach the number conversion attached to their option, instead of being taken for an option or a
// separate word.
TEST_P(NumberTest, AcceptsDecimalsInRangeOnly) {
  const NumberCase& c = GetParam();
  const std::string word = std::string(c.option) + "=" + std::string(c.value);
  cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "install", word, "foo"});
  if (!c.expected) {
    ASSERT_FALSE(result) << "accepted " << word;
    const cli_parse::cmdline::Error& error = result.error();
    EXPECT_EQ(error.kind(), ErrorKind::ValueValidation) << error.debug();
    const auto* value = error.find(ContextKind::InvalidValue);
    // The context entry is a pointer that is null when the error lacks it, so each lookup is
    // asserted before it is dereferenced. std::get then throws if the entry holds something other
    // than a string.
    ASSERT_NE(value, nullptr) << error.debug();
    EXPECT_EQ(std::get<std::string>(*value), c.value);
    const auto* reason = error.find(ContextKind::Reason);
    ASSERT_NE(reason, nullptr) << error.debug();
    // Only the presence of a reason is checked, so its wording can change without touching this
    // table.
    EXPECT_FALSE(std::get<std::string>(*reason).empty());
    // A rejected case is finished here; falling through would demand a successful parse of the
    // same word.
    return;
  }
  ASSERT_TRUE(result) << result.error().debug();
  // take_subcommand returns a temporary that dies at the end of this statement. Moving the matches
  // out of it keeps them alive for the take below.
  Matches install = std::move(*result->take_subcommand()->matches);
  // The type asked for has to be the declared one, u32 for jobs and u64 for size, since any other
  // type raises an assertion failure. Comparing an optional u32 with the optional u64 of the case
  // widens the value and loses nothing.
  if (c.option == "--jobs") {
    EXPECT_EQ(install.take_one<std::uint32_t>("jobs"), c.expected);
  } else {
    EXPECT_EQ(install.take_one<std::uint64_t>("size"), c.expected);
  }
}

// Held as 64 bits on purpose: the U64 table uses u32_max + 1, which must come to 4294967296,
// whereas 32-bit arithmetic would wrap it to 0.
constexpr std::uint64_t u32_max = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();

// The limit is tested from both sides: 4294967295 is read and 4294967296 refused.
// 18446744073709551615 would become 4294967295 if it were merely truncated to 32 bits. The long
// run of leading zeros shows that the value counts, not the number of digits.
INSTANTIATE_TEST_SUITE_P(
    U32, NumberTest,
    testing::Values(
        NumberCase{"--jobs", "0", 0}, NumberCase{"--jobs", "1", 1},
        NumberCase{"--jobs", "4294967295", u32_max}, NumberCase{"--jobs", "007", 7},
        NumberCase{"--jobs", "000000000000000000000004294967295", u32_max},
        NumberCase{"--jobs", "4294967296", std::nullopt},
        NumberCase{"--jobs", "18446744073709551615", std::nullopt},
        NumberCase{"--jobs", "99999999999999999999999", std::nullopt},
        NumberCase{"--jobs", "+1", std::nullopt}, NumberCase{"--jobs", "-1", std::nullopt},
        NumberCase{"--jobs", "-0", std::nullopt}, NumberCase{"--jobs", " 1", std::nullopt},
        NumberCase{"--jobs", "1 ", std::nullopt}, NumberCase{"--jobs", "", std::nullopt},
        NumberCase{"--jobs", "1e3", std::nullopt}, NumberCase{"--jobs", "0x10", std::nullopt},
        NumberCase{"--jobs", "1.0", std::nullopt}, NumberCase{"--jobs", "1_000", std::nullopt},
        NumberCase{"--jobs", "\xd9\xa1", std::nullopt}),  // ARABIC-INDIC DIGIT ONE
    case_names::printed);

// The rejected large numbers overflow at different steps of a digit-by-digit reading. For
// 18446744073709551616, 1844674407370955161 * 10 still fits and adding 6 goes one past the limit.
// For 18446744073709551620 the multiplication by ten already overflows, and unchecked arithmetic
// would give 4. For 184467440737095516150 the digits before the last are the maximum itself.
INSTANTIATE_TEST_SUITE_P(
    U64, NumberTest,
    testing::Values(
        NumberCase{"--size", "0", 0}, NumberCase{"--size", "4294967296", u32_max + 1},
        NumberCase{"--size", "18446744073709551615", u64_max},
        NumberCase{"--size", "0018446744073709551615", u64_max},
        NumberCase{"--size", "18446744073709551616", std::nullopt},
        NumberCase{"--size", "18446744073709551620", std::nullopt},
        NumberCase{"--size", "184467440737095516150", std::nullopt},
        NumberCase{"--size", "+1", std::nullopt}, NumberCase{"--size", "-1", std::nullopt},
        NumberCase{"--size", " 1", std::nullopt}, NumberCase{"--size", "1 ", std::nullopt},
        NumberCase{"--size", "", std::nullopt}, NumberCase{"--size", "1e3", std::nullopt},
        NumberCase{"--size", "0x10", std::nullopt}),
    case_names::printed);

// A value with invalid UTF-8 cannot be quoted back as it was written.
TEST(Numbers, RejectedBytesAreQuotedInTheContext) {
  cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "install", "--jobs=1\xff", "foo"});
  ASSERT_FALSE(result);
  // The bad byte is reported as a failed number, not as InvalidUtf8, which is the kind that text
  // arguments give.
  EXPECT_EQ(result.error().kind(), ErrorKind::ValueValidation);
  const auto* value = result.error().find(ContextKind::InvalidValue);
  ASSERT_NE(value, nullptr);
  // The expected text includes the double quotes and spells the byte as a backslash, x, F, F. In
  // NumberTest the rejected value comes back bare, exactly as typed.
  EXPECT_EQ(std::get<std::string>(*value), "\"1\\xFF\"") << result.error().debug();
}

// ---- booleans ---------------------------------------------------------------

TEST(Booleans, TakeTrueOrFalseOnly) {
  // Compared with false rather than tested by EXPECT_FALSE: an optional that holds false is itself
  // true, and an empty one must not pass for false. The two calls also cover the attached and the
  // separate form of the value.
  EXPECT_EQ(pkg::parse_sub({"pkg", "install", "foo", "--verify=false"}).take_one<bool>("verify"),
            false);
  EXPECT_EQ(pkg::parse_sub({"pkg", "install", "foo", "--verify", "true"}).take_one<bool>("verify"),
            true);
  // There is no numeric form and no case folding. The empty string makes the word `--verify=`,
  // which must be refused and not fall back to the default of true.
  for (std::string_view bad : {"yes", "1", "TRUE", ""}) {
    const std::string word = "--verify=" + std::string(bad);
    cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "install", "foo", word});
    ASSERT_FALSE(result) << word;
    EXPECT_EQ(result.error().kind(), ErrorKind::ValueValidation) << result.error().debug();
  }
}

// ---- UTF-8 ------------------------------------------------------------------

struct Utf8Case {
  std::string_view name;
  std::string_view bytes;
  bool valid;
  // Names the case in test listings, not its bytes.
  friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }
};

class Utf8Test : public testing::TestWithParam<Utf8Case> {};

// The check happens while parsing: valid bytes come back unchanged from the take, and invalid ones
// never yield matches to take from.
TEST_P(Utf8Test, TextNeedsValidUtf8) {
  const Utf8Case& c = GetParam();
  cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "install", c.bytes});
  if (c.valid) {
    ASSERT_TRUE(result) << result.error().debug();
    EXPECT_EQ(result->take_subcommand()->matches->take_one<std::string>("name"), c.bytes);
    return;
  }
  ASSERT_FALSE(result);
  const cli_parse::cmdline::Error& error = result.error();
  EXPECT_EQ(error.kind(), ErrorKind::InvalidUtf8) << error.debug();
  const auto* arg = error.find(ContextKind::InvalidArg);
  ASSERT_NE(arg, nullptr) << error.debug();
  // The error names the argument in its usage form, `<NAME>`, not by the id "name" that take_one
  // uses.
  EXPECT_EQ(std::get<std::string>(*arg), "<NAME>");
}

// Runs over the same table but ignores the valid flag, because the sequences refused as text must
// pass unchanged as a path.
TEST_P(Utf8Test, PathTakesAnyBytesAsWritten) {
  const Utf8Case& c = GetParam();
  const std::optional<std::filesystem::path> output =
      pkg::parse_sub({"pkg", "install", "foo", "-o", c.bytes})
          .take_one<std::filesystem::path>("output");
  ASSERT_TRUE(output);
  EXPECT_EQ(output->native(), c.bytes);
}

// LargestCodePoint and BeyondUnicode sit on either side of the upper limit. The StrayByte literal
// is split in two because a hex escape swallows every hex digit after it, and the letter b is one.
INSTANTIATE_TEST_SUITE_P(Bytes, Utf8Test,
                         testing::Values(Utf8Case{"Ascii", "plain", true},
                                         Utf8Case{"TwoByte", "na\xc3\xafve", true},
                                         Utf8Case{"ThreeByte", "\xe6\x97\xa5\xe6\x9c\xac", true},
                                         Utf8Case{"FourByte", "\xf0\x9f\x93\xa6", true},
                                         Utf8Case{"LargestCodePoint", "\xf4\x8f\xbf\xbf", true},
                                         Utf8Case{"StrayByte",
                                                  "a\xff"
                                                  "b",
                                                  false},
                                         Utf8Case{"LoneContinuation", "\x80", false},
                                         Utf8Case{"TruncatedSequence", "\xc3", false},
                                         Utf8Case{"Overlong", "\xc0\xaf", false},
                                         Utf8Case{"Surrogate", "\xed\xa0\x80", false},
                                         Utf8Case{"BeyondUnicode", "\xf4\x90\x80\x80", false}),
                         [](const testing::TestParamInfo<Utf8Case>& info) {
                           // This string becomes part of the test's name, so each case name must
                           // be unique and made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

TEST(Utf8, AppliesToOptionsAndListsToo) {
  // The first list puts the bad byte in a repeatable option, the second in the trailing words of
  // exec. The parse itself must fail in both.
  for (const pkg::Words& words : {pkg::Words{"pkg", "install", "foo", "--tag", "\xff"},
                                  pkg::Words{"pkg", "exec", "ls", "a", "\xfe"}}) {
    cli_parse::cmdline::Result<Matches> result = pkg::parse(words);
    ASSERT_FALSE(result) << pkg::joined(words);
    EXPECT_EQ(result.error().kind(), ErrorKind::InvalidUtf8) << result.error().debug();
  }
}

// ---- defaults ---------------------------------------------------------------

TEST(Defaults, FillWhatTheCommandLineLeftOut) {
  Matches install = pkg::parse_sub({"pkg", "install", "foo"});
  // The sources are read before anything is taken, since a take removes the value from the
  // matches.
  EXPECT_EQ(install.source("name"), ValueSource::CommandLine);
  EXPECT_EQ(install.source("version"), ValueSource::Default);
  EXPECT_EQ(install.source("jobs"), ValueSource::Default);
  EXPECT_EQ(install.source("verify"), ValueSource::Default);
  EXPECT_EQ(install.take_one<std::string>("version"), "latest");
  EXPECT_EQ(install.take_one<std::uint32_t>("jobs"), 4u);
  EXPECT_EQ(install.take_one<bool>("verify"), true);
}

TEST(Defaults, GivenValuesReplaceThem) {
  Matches install = pkg::parse_sub({"pkg", "install", "foo", "2.0", "-j", "9", "--verify=false"});
  EXPECT_EQ(install.source("version"), ValueSource::CommandLine);
  EXPECT_EQ(install.source("jobs"), ValueSource::CommandLine);
  // One value, not two: the given 9 replaces the default 4 instead of joining it.
  EXPECT_EQ(install.value_count("jobs"), 1u);
  EXPECT_EQ(install.take_one<std::string>("version"), "2.0");
  EXPECT_EQ(install.take_one<std::uint32_t>("jobs"), 9u);
  EXPECT_EQ(install.take_one<bool>("verify"), false);
}

TEST(Defaults, AbsentFlagsReadFalse) {
  Matches install = pkg::parse_sub({"pkg", "install", "foo"});
  // An absent flag still has a value, unlike size or output in the next test, so take_one gives
  // false and not an empty optional. Only the source tells a flag that was left out from one that
  // was given.
  EXPECT_EQ(install.source("dry-run"), ValueSource::Default);
  EXPECT_EQ(install.take_one<bool>("dry-run"), false);
  EXPECT_EQ(install.take_one<bool>("force"), false);

  Matches given = pkg::parse_sub({"pkg", "install", "foo", "--dry-run", "-f"});
  EXPECT_EQ(given.source("dry-run"), ValueSource::CommandLine);
  EXPECT_EQ(given.take_one<bool>("dry-run"), true);
  EXPECT_EQ(given.take_one<bool>("force"), true);
}

TEST(Defaults, ArgumentsWithoutOneStayAbsent) {
  Matches install = pkg::parse_sub({"pkg", "install", "foo"});
  for (std::string_view id : {"size", "output", "tag"}) {
    EXPECT_FALSE(install.contains(id)) << id;
    EXPECT_EQ(install.source(id), std::nullopt) << id;
    EXPECT_EQ(install.value_count(id), 0u) << id;
  }
  EXPECT_EQ(install.take_one<std::uint64_t>("size"), std::nullopt);
  EXPECT_EQ(install.take_one<std::filesystem::path>("output"), std::nullopt);
  // A list option that was never given yields no list at all, not an empty one, so callers have to
  // handle nullopt.
  EXPECT_EQ(install.take_all<std::string>("tag"), std::nullopt);
}

// ---- taking -----------------------------------------------------------------

TEST(Take, MovesTheValueOut) {
  Matches install = pkg::parse_sub({"pkg", "install", "foo", "-o", "out"});
  EXPECT_TRUE(install.contains("name"));
  EXPECT_EQ(install.take_one<std::string>("name"), "foo");
  EXPECT_FALSE(install.contains("name"));
  EXPECT_EQ(install.value_count("name"), 0u);
  // A second take with the right id and type is no error; it just finds nothing. The value of
  // output, taken next, is unaffected.
  EXPECT_EQ(install.take_one<std::string>("name"), std::nullopt);
  EXPECT_EQ(install.take_one<std::filesystem::path>("output"), std::filesystem::path("out"));
  EXPECT_EQ(install.take_one<std::filesystem::path>("output"), std::nullopt);
}

// A misspelt id is a defect of the program, as loud as a wrong type; only
// inspection reads it as an argument without values.
TEST(Take, UnknownIdsAreADefect) {
  Matches install = pkg::parse_sub({"pkg", "install", "foo"});
  for (const auto& take :
       std::vector<std::function<void()>>{[&] { install.take_one<std::string>("nmae"); },
                                          [&] { install.take_one<std::uint32_t>("nope"); },
                                          [&] { install.take_all<std::string>("nope"); }}) {
    // The try block sits inside the loop so that each of the three accesses has to throw by
    // itself.
    try {
      take();
      ADD_FAILURE() << "no assertion failure";
    } catch (const cli_parse::failure::AssertionFailure& failure) {
      // The prefix stops after the n because that is all "nmae" and "nope" have in common.
      EXPECT_TRUE(failure.message().starts_with("Mismatch between definition and access of `n"))
          << failure.message();
      EXPECT_NE(failure.message().find("no argument of this command has this id"),
                std::string::npos)
          << failure.message();
    }
  }
  EXPECT_FALSE(install.contains("nope"));
  EXPECT_EQ(install.source("nope"), std::nullopt);
  EXPECT_EQ(install.value_count("nope"), 0u);
}

TEST(Take, AllKeepsCommandLineOrder) {
  // Four spellings of one option, with the operand foo in between: `-t b`, `--tag=a`, `-tc` and
  // `--tag b` give b, a, c, b. The repeated b is kept.
  Matches install =
      pkg::parse_sub({"pkg", "install", "-t", "b", "foo", "--tag=a", "-tc", "--tag", "b"});
  EXPECT_EQ(install.value_count("tag"), 4u);
  EXPECT_EQ(install.take_all<std::string>("tag"), (Strings{"b", "a", "c", "b"}));
  EXPECT_EQ(install.take_all<std::string>("tag"), std::nullopt);
}

TEST(Take, OneOfAListIsItsFirstAndUsesItUp) {
  Matches install = pkg::parse_sub({"pkg", "install", "foo", "-t", "x", "-t", "y"});
  // Taking one value from x and y returns x and discards y, so take_all has to come first wherever
  // the whole list matters.
  EXPECT_EQ(install.take_one<std::string>("tag"), "x");
  EXPECT_EQ(install.take_all<std::string>("tag"), std::nullopt);
}

TEST(Take, AllOfASingleValueIsAListOfOne) {
  Matches install = pkg::parse_sub({"pkg", "install", "foo", "-o", "out"});
  EXPECT_EQ(install.take_all<std::filesystem::path>("output"),
            (std::vector<std::filesystem::path>{"out"}));
}

TEST(Take, SubcommandDetaches) {
  cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "remote", "-v", "rm", "origin"});
  ASSERT_TRUE(result) << result.error().debug();
  EXPECT_EQ(result->subcommand_name(), "remote");

  std::optional<cli_parse::cmdline::SubcommandMatch> remote = result->take_subcommand();
  ASSERT_TRUE(remote);
  EXPECT_EQ(remote->name, "remote");
  // Detaching clears the name as well, so subcommand_name has to be read before take_subcommand,
  // as above.
  EXPECT_EQ(result->subcommand_name(), "");
  EXPECT_FALSE(result->take_subcommand());

  // This reference points into remote, which has to outlive it.
  Matches& remote_matches = *remote->matches;
  EXPECT_EQ(remote_matches.take_one<bool>("verbose"), true);
  std::optional<cli_parse::cmdline::SubcommandMatch> remove = remote_matches.take_subcommand();
  ASSERT_TRUE(remove);
  // The command line said `rm`; the match reports the subcommand's own name, so code that
  // dispatches on it need not know the aliases.
  EXPECT_EQ(remove->name, "remove");
  EXPECT_EQ(remove->matches->take_one<std::string>("name"), "origin");
  EXPECT_FALSE(remove->matches->take_subcommand());
}

TEST(Take, NoSubcommandYieldsNothing) {
  cli_parse::cmdline::Result<Matches> result = pkg::parse({"pkg", "install", "foo"});
  ASSERT_TRUE(result);
  Matches install = std::move(*result->take_subcommand()->matches);
  EXPECT_EQ(install.subcommand_name(), "");
  EXPECT_FALSE(install.take_subcommand());
}

// ---- definition / access mismatch -------------------------------------------

struct MismatchCase {
  std::string_view name;
  pkg::Words words;
  // Must repeat the id used inside access, because the expected message is built from this field.
  std::string_view id;
  std::function<void(Matches&)> access;
  // Names the case in test listings, not its bytes.
  friend void PrintTo(const MismatchCase& c, std::ostream* os) { *os << c.name; }
};

class MismatchTest : public testing::TestWithParam<MismatchCase> {};

TEST_P(MismatchTest, IsAnAssertionFailure) {
  const MismatchCase& c = GetParam();
  Matches matches = pkg::parse_sub(c.words);
  try {
    c.access(matches);
    ADD_FAILURE() << "no assertion failure";
  } catch (const cli_parse::failure::AssertionFailure& failure) {
    const std::string prefix =
        "Mismatch between definition and access of `" + std::string(c.id) + "`. ";
    EXPECT_TRUE(failure.message().starts_with(prefix)) << failure.message();
    // The prefix alone is not enough; some description has to follow it, whatever its wording.
    EXPECT_GT(failure.message().size(), prefix.size()) << "no description follows";
  }
}

// The cases cover given, defaulted and absent values, because the type is checked against the
// declaration and not against a stored value. AbsentU64AsU32 throws, although the same id asked
// for as u64 quietly gives nullopt.
INSTANTIATE_TEST_SUITE_P(
    Access, MismatchTest,
    testing::Values(MismatchCase{"U32AsText",
                                 {"pkg", "install", "foo", "-j", "2"},
                                 "jobs",
                                 [](Matches& m) { m.take_one<std::string>("jobs"); }},
                    MismatchCase{"DefaultedU32AsText",
                                 {"pkg", "install", "foo"},
                                 "jobs",
                                 [](Matches& m) { m.take_one<std::string>("jobs"); }},
                    MismatchCase{"AbsentU64AsU32",
                                 {"pkg", "install", "foo"},
                                 "size",
                                 [](Matches& m) { m.take_one<std::uint32_t>("size"); }},
                    MismatchCase{"TextAsPath",
                                 {"pkg", "install", "foo"},
                                 "name",
                                 [](Matches& m) { m.take_one<std::filesystem::path>("name"); }},
                    MismatchCase{"PathAsTextList",
                                 {"pkg", "install", "foo", "-o", "out"},
                                 "output",
                                 [](Matches& m) { m.take_all<std::string>("output"); }},
                    MismatchCase{"AbsentTextListAsPaths",
                                 {"pkg", "install", "foo"},
                                 "tag",
                                 [](Matches& m) { m.take_all<std::filesystem::path>("tag"); }},
                    MismatchCase{"FlagAsText",
                                 {"pkg", "install", "foo", "-f"},
                                 "force",
                                 [](Matches& m) { m.take_one<std::string>("force"); }},
                    MismatchCase{"BoolAsU64",
                                 {"pkg", "install", "foo"},
                                 "verify",
                                 [](Matches& m) { m.take_one<std::uint64_t>("verify"); }}),
    [](const testing::TestParamInfo<MismatchCase>& info) { return std::string(info.param.name); });

TEST(Mismatch, PointsAtTheAccess) {
  Matches install = pkg::parse_sub({"pkg", "install", "foo"});
  // The offset counts the `try` line and then the take, so nothing may be inserted between this
  // line and that call without changing the 2.
  const int line = __LINE__ + 2;
  try {
    install.take_one<bool>("name");
    ADD_FAILURE() << "no assertion failure";
  } catch (const cli_parse::failure::AssertionFailure& failure) {
    EXPECT_EQ(failure.where().line, static_cast<std::uint32_t>(line));
    // Only the end of the path is compared, since the directory part depends on how the compiler
    // was given the file.
    EXPECT_TRUE(std::string_view(failure.where().file).ends_with("values_test.cpp"))
        << failure.where().file;
  }
}

}  // namespace
