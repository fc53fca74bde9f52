// Counting flags, negatable flags and the parse entry on main's arguments.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "img_cli.hpp"

namespace {

using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ContextKind;
using cli_parse::cmdline::ErrorKind;
using cli_parse::cmdline::Matches;
using cli_parse::cmdline::ValueSource;

// `verbose` is the number of times the flag was given, and `overwrite` is the state left after the
// last word of the pair.
struct FlagCase {
  img::Words words;
  std::uint64_t verbose;
  bool overwrite;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case shows its words
// instead of the raw bytes of the struct.
void PrintTo(const FlagCase& c, std::ostream* os) {
  for (std::string_view word : c.words) *os << word << ' ';
}

class FlagTest : public testing::TestWithParam<FlagCase> {};

TEST_P(FlagTest, CountsAndTheLastOfAPairWins) {
  const FlagCase& c = GetParam();
  Matches m = img::parsed(c.words);
  // take_one gives an optional, and an empty one never equals a plain value. The cases expecting 0
  // or false therefore also check that a flag left out still has a value.
  EXPECT_EQ(m.take_one<std::uint64_t>("verbose"), c.verbose);
  EXPECT_EQ(m.take_one<bool>("overwrite"), c.overwrite);
}

// Counts add up across spellings and positions: `-v a --verbose -vw10` gives 1 + 1 + 1 = 3, where
// the last comes from the `v` that opens a cluster and `w10` is left to another option. For the
// pair, position decides and repeats do no harm: `--no-overwrite a --overwrite` ends true.
INSTANTIATE_TEST_SUITE_P(
    Lines, FlagTest,
    testing::Values(
        FlagCase{{"img", "a"}, 0, false}, FlagCase{{"img", "a", "-v"}, 1, false},
        FlagCase{{"img", "-vvv", "a"}, 3, false},
        FlagCase{{"img", "-v", "a", "--verbose", "-vw10"}, 3, false},
        FlagCase{{"img", "a", "--overwrite"}, 0, true},
        FlagCase{{"img", "a", "--no-overwrite"}, 0, false},
        FlagCase{{"img", "a", "--overwrite", "--no-overwrite"}, 0, false},
        FlagCase{{"img", "--no-overwrite", "a", "--overwrite"}, 0, true},
        FlagCase{{"img", "a", "--no-overwrite", "--no-overwrite"}, 0, false},
        FlagCase{
            {"img", "a", "--overwrite", "--no-overwrite", "--overwrite", "--overwrite"}, 0, true}),
    case_names::printed);

TEST(Flags, SourcesOfCountsAndNegations) {
  Matches none = img::parsed({"img", "a"});
  // Both flags have a value here although neither was given, so the source is what tells a default
  // from a typed word.
  EXPECT_EQ(none.source("verbose"), ValueSource::Default);
  EXPECT_EQ(none.source("overwrite"), ValueSource::Default);
  Matches given = img::parsed({"img", "a", "-vv", "--no-overwrite"});
  EXPECT_EQ(given.source("verbose"), ValueSource::CommandLine);
  EXPECT_EQ(given.source("overwrite"), ValueSource::CommandLine);
  // The negated spelling is recorded under the flag's own id, as one value, and not as an argument
  // of its own.
  EXPECT_EQ(given.value_count("overwrite"), 1u);
}

struct RefusedCase {
  img::Words words;
  ErrorKind kind;
  std::string_view shown;  // the argument the error names
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  for (std::string_view word : c.words) *os << word << ' ';
}

class RefusedFlagTest : public testing::TestWithParam<RefusedCase> {};

// Each line must fail with the expected kind and carry the offending argument in its error
// context. The assertions on the result and on the pointer come first because the later lines use
// the error and dereference `arg`.
TEST_P(RefusedFlagTest, NamesTheSpellingGiven) {
  const RefusedCase& c = GetParam();
  cli_parse::cmdline::Result<Matches> result = img::parse(c.words);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), c.kind) << result.error().debug();
  const cli_parse::cmdline::ContextValue* arg = result.error().find(ContextKind::InvalidArg);
  ASSERT_NE(arg, nullptr) << result.error().debug();
  // std::get throws if the context holds another alternative, so this also checks that a single
  // string is stored.
  EXPECT_EQ(std::get<std::string>(*arg), c.shown);
}

// In the first case the error names `--no-overwrite` without the `=yes` that caused it, and it
// keeps the negated spelling instead of falling back to `--overwrite`.
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedFlagTest,
    testing::Values(
        RefusedCase{{"img", "a", "--no-overwrite=yes"}, ErrorKind::TooManyValues, "--no-overwrite"},
        // A count is named with its repeat marker, as help shows it.
        RefusedCase{{"img", "a", "--verbose=2"}, ErrorKind::TooManyValues, "--verbose..."},
        // Only a negatable flag has a negation; a misspelt one gets a tip.
        RefusedCase{{"img", "a", "--no-verbose"}, ErrorKind::UnknownArgument, "--no-verbose"},
        RefusedCase{{"img", "a", "--no-overwrit"}, ErrorKind::UnknownArgument, "--no-overwrit"}),
    case_names::printed);

TEST(Flags, AMisspeltNegationIsSuggested) {
  cli_parse::cmdline::Result<Matches> result = img::parse({"img", "a", "--no-overwrit"});
  ASSERT_FALSE(result);
  const cli_parse::cmdline::ContextValue* similar = result.error().find(ContextKind::SuggestedArg);
  ASSERT_NE(similar, nullptr) << result.error().debug();
  // The order is part of the check: the negation, one letter away from the typed word, comes
  // before the plain spelling.
  EXPECT_EQ(std::get<std::vector<std::string>>(*similar),
            (std::vector<std::string>{"--no-overwrite", "--overwrite"}));
}

// A declared --no-x is an option of its own, whatever --x allows.
TEST(Flags, ADeclaredNoNameIsNoNegation) {
  // `color` is not declared negatable, so `--no-color` can match nothing but the long name of
  // `plain`.
  const Command tree =
      Command("t")
          .arg(Arg("color").long_name("color").action(cli_parse::cmdline::Action::SetTrue))
          .arg(Arg("plain").long_name("no-color").action(cli_parse::cmdline::Action::SetTrue));
  const std::vector<std::string_view> words = {"t", "--no-color"};
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(tree, words);
  ASSERT_TRUE(result) << result.error().debug();
  EXPECT_EQ(result->take_one<bool>("plain"), true);
  // A SetTrue flag that was not given reads as false and not as an empty optional, so this shows
  // that `--no-color` left `color` alone.
  EXPECT_EQ(result->take_one<bool>("color"), false);
}

// ---- parse(argc, argv) ------------------------------------------------------

TEST(MainArguments, ReadLikeAVectorOfWords) {
  // The count passed below is 5, which leaves out the closing null pointer, as main's argc does.
  // `-90` must be read as the value of `--rotate` although it begins with a dash.
  const char* argv[] = {"/usr/bin/img", "a", "-vv", "--rotate", "-90", nullptr};
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(img::command(), 5, argv);
  ASSERT_TRUE(result) << result.error().debug();
  EXPECT_EQ(result->take_one<std::uint64_t>("verbose"), 2u);
  EXPECT_EQ(result->take_one<std::int32_t>("rotate"), -90);

  // The program name names the command in texts.
  const char* help[] = {"bin/img", "--version"};
  // A request for the version comes back on the error side of the result, and its rendered text is
  // what would be printed. The `bin/` directory is dropped from the program name there.
  cli_parse::cmdline::Result<Matches> version = cli_parse::cmdline::parse(img::command(), 2, help);
  ASSERT_FALSE(version);
  EXPECT_EQ(version.error().render(), "img 0.3\n");

  // With settings of the caller's.
  cli_parse::cmdline::Result<Matches> jobs =
      cli_parse::cmdline::parse(img::command(), 2, argv, img::environment({{"IMG_JOBS", "9"}}));
  ASSERT_TRUE(jobs) << jobs.error().debug();
  // With a count of 2 only the program name and `a` are read from the same array, so the 9 has to
  // come from the environment setting.
  EXPECT_EQ(jobs->take_one<std::uint32_t>("jobs"), 9u);
}

TEST(MainArguments, NoneOrANullVectorIsABareCommandLine) {
  const Command tree = Command("t").arg(Arg("x").long_name("x"));
  // The one option of the tree is not required, so a line without words is accepted. A negative
  // count is treated like zero and the null vector is not read.
  EXPECT_TRUE(cli_parse::cmdline::parse(tree, 0, nullptr));
  EXPECT_TRUE(cli_parse::cmdline::parse(tree, -1, nullptr));
  // Here the null stands inside the counted range, at index 1 of 2, unlike the terminator of
  // main's vector.
  const char* null_word[] = {"t", nullptr};
  // A null word reads as an empty one: a positional this tree does not take.
  const cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(tree, 2, null_word);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::UnknownArgument);
}

}  // namespace
