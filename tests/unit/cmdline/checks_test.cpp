// Value checks: ranges, existing files and folders and the program's own
// check, on given values, defaults and environment settings alike; and the
// settings themselves: read when the command line is silent, empty ones
// ignored, bad ones named.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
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
using cli_parse::cmdline::ValueType;

// Parses short command lines and looks at what comes back: the accepted value and its source, or
// the error kind with its context entries. The same checks are driven from three sources, namely
// given words, declared defaults and environment settings, the last mostly passed in as a small
// map so that the process environment plays no part. Many tests use the img command, while others
// declare a one-off tree to isolate one rule. The helper context_text reads one context entry as
// text and returns a marker in angle brackets when the entry is absent or of another type, so a
// failed comparison tells which it was.
std::string context_text(const cli_parse::cmdline::Error& error, ContextKind kind) {
  const cli_parse::cmdline::ContextValue* value = error.find(kind);
  if (value == nullptr) return "<none>";
  const auto* text = std::get_if<std::string>(value);
  return text != nullptr ? *text : "<not a text>";
}

// One row of the table: the option, the value given to it and the expected reason. An empty reason
// switches the test to expecting success.
struct RangeCase {
  std::string_view option;
  std::string_view value;
  std::string_view reason;  // empty: accepted
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RangeCase. A row prints as --width="0".
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.option << "=\"" << c.value << '"';
}

class RangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeTest, RefusesANumberOutsideWithTheRange) {
  const RangeCase& c = GetParam();
  // Option and value are joined into one word, such as --rotate=-360, so the minus sign never
  // starts a word of its own.
  const std::string word = std::string(c.option) + "=" + std::string(c.value);
  cli_parse::cmdline::Result<Matches> result = img::parse({"img", "a", word});
  if (c.reason.empty()) {
    // The streamed part is evaluated only when the expectation fails, so error() is not called on
    // a successful result.
    EXPECT_TRUE(result) << result.error().debug();
    return;
  }
  ASSERT_FALSE(result) << "accepted " << word;
  EXPECT_EQ(result.error().kind(), ErrorKind::ValueValidation);
  EXPECT_EQ(context_text(result.error(), ContextKind::InvalidValue), c.value);
  EXPECT_EQ(context_text(result.error(), ContextKind::Reason), c.reason);
}

// Each limit is tried on both sides. Width and rotate include both ends; scale leaves out 0 but
// includes 10, so 0.001 and 10 pass while 10.000001 does not. The value -0 compares equal to 0 and
// is refused with it.
INSTANTIATE_TEST_SUITE_P(
    Bounds, RangeTest,
    testing::Values(RangeCase{"--width", "1", ""}, RangeCase{"--width", "10000", ""},
                    RangeCase{"--width", "0", "must be from 1 to 10000"},
                    RangeCase{"--width", "10001", "must be from 1 to 10000"},
                    RangeCase{"--rotate", "-360", ""}, RangeCase{"--rotate", "360", ""},
                    RangeCase{"--rotate", "-361", "must be from -360 to 360"},
                    RangeCase{"--rotate", "361", "must be from -360 to 360"},
                    RangeCase{"--scale", "10", ""}, RangeCase{"--scale", "0.001", ""},
                    RangeCase{"--scale", "0", "must be more than 0 and at most 10"},
                    RangeCase{"--scale", "-0", "must be more than 0 and at most 10"},
                    RangeCase{"--scale", "10.000001", "must be more than 0 and at most 10"}),
    case_names::printed);

// Bounds compare exactly with whole numbers of the widest types.
TEST(Range, ComparesWholeNumbersExactly) {
  // The limit is 2 to the power 53, up to which a double holds each whole number exactly. One
  // below it must pass and the limit itself must fail, since less_than leaves it out.
  const Command tree =
      Command("t")
          .arg(Arg("n").long_name("n").value_type(ValueType::I64).less_than(9007199254740992.0))
          .arg(Arg("u").long_name("u").value_type(ValueType::U64).at_least(1));
  const auto accepted = [&](std::string_view word) {
    const std::vector<std::string_view> words = {"t", word};
    return cli_parse::cmdline::parse(tree, words).has_value();
  };
  EXPECT_TRUE(accepted("--n=9007199254740991"));
  EXPECT_FALSE(accepted("--n=9007199254740992"));
  // The largest signed 64-bit number rounds up to 2 to the power 63 when turned into a double,
  // which no longer fits the type, so a careless conversion could go wrong here.
  EXPECT_FALSE(accepted("--n=9223372036854775807"));
  // Only an upper limit is declared, so the lowest value of the type is still accepted.
  EXPECT_TRUE(accepted("--n=-9223372036854775808"));
  EXPECT_FALSE(accepted("--u=0"));
  EXPECT_TRUE(accepted("--u=18446744073709551615"));
}

TEST(PathChecks, FilesAndFolders) {
  const img::Scratch scratch;
  // Returns an empty text when the value is accepted, so "" in the checks below means success.
  const auto reason = [&](std::string_view option, const std::string& path) {
    const std::string word = std::string(option) + "=" + path;
    cli_parse::cmdline::Result<Matches> result = img::parse({"img", "a", word});
    return result ? std::string() : context_text(result.error(), ContextKind::Reason);
  };
  EXPECT_EQ(reason("--config", scratch.file()), "");
  EXPECT_EQ(reason("--config", scratch.folder()), "not a regular file");
  EXPECT_EQ(reason("--config", scratch.missing()), "no such file");
  EXPECT_EQ(reason("--out-dir", scratch.folder()), "");
  EXPECT_EQ(reason("--out-dir", scratch.file()), "not a folder");
  EXPECT_EQ(reason("--out-dir", scratch.missing()), "no such folder");
  // Other failures of the system's call give its own reason.
  const auto system = [](std::errc e) { return std::make_error_code(e).message(); };
  // A slash after a regular file makes the system resolve it as a folder, which fails with "not a
  // directory" rather than with "no such file".
  EXPECT_EQ(reason("--config", scratch.file() + "/"), system(std::errc::not_a_directory));
  EXPECT_EQ(reason("--out-dir", scratch.file() + "/sub"), system(std::errc::not_a_directory));
  const std::string loop = scratch.missing() + "-loop";
  // Target and link are the same path, so the link leads to itself and following it can never end.
  std::filesystem::create_symlink(loop, loop);
  EXPECT_EQ(reason("--config", loop), system(std::errc::too_many_symbolic_link_levels));
  EXPECT_EQ(reason("--out-dir", loop + "/x"), system(std::errc::too_many_symbolic_link_levels));
  // This removes the link itself without following it, which is why it works although the link
  // leads nowhere.
  std::filesystem::remove(loop);
  // A symbolic link counts as what it leads to.
  const auto accepted = [](std::string_view option, const std::string& path) {
    const std::string word = std::string(option) + "=" + path;
    return img::parse({"img", "a", word}).has_value();
  };
  // Both kinds of link are tried with both options: each passes only where the thing it leads to
  // would pass.
  EXPECT_TRUE(accepted("--config", scratch.file_link()));
  EXPECT_FALSE(accepted("--config", scratch.folder_link()));
  EXPECT_TRUE(accepted("--out-dir", scratch.folder_link()));
  EXPECT_FALSE(accepted("--out-dir", scratch.file_link()));
  // The value can be taken as a filesystem path, and its id is spelled out_dir although the option
  // is --out-dir.
  EXPECT_EQ(
      img::parsed({"img", "a", "-o", scratch.folder()}).take_one<std::filesystem::path>("out_dir"),
      std::filesystem::path(scratch.folder()));
}

TEST(OwnCheck, GivesTheReason) {
  EXPECT_TRUE(img::parse({"img", "a", "--name", "x-{n}"}));
  cli_parse::cmdline::Result<Matches> result = img::parse({"img", "a", "--name", "x/{n}"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::ValueValidation);
  // Only the first line of the message is compared. Without a line break find() returns npos, and
  // substr then keeps the whole text.
  EXPECT_EQ(result.error().render().substr(0, result.error().render().find('\n')),
            "error: invalid value 'x/{n}' for '--name <PATTERN>': a name holds no '/'");
}

// The contract of a check function: an empty result accepts the value, and other text is the
// reason shown. Comparing with 0 instead of 1 matters for negative numbers, since -3 % 2 is -1 in
// C++.
std::string odd_only(std::int64_t n) {
  return n % 2 != 0 ? "" : "must be odd";
}

// The program's check sees the converted value, after the type and range.
TEST(OwnCheck, RunsOnTheConvertedValueAfterTheRange) {
  // The argument is an I32 while the check takes a 64-bit integer, so the number is widened on the
  // way to the check.
  const Command tree = Command("t").arg(
      Arg("n").long_name("n").value_type(ValueType::I32).range(-9, 9).check(odd_only));
  const auto reason = [&](std::string_view word) {
    const std::vector<std::string_view> words = {"t", "--n", word};
    cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(tree, words);
    return result ? std::string() : context_text(result.error(), ContextKind::Reason);
  };
  EXPECT_EQ(reason("-3"), "");
  // The value -4 is a valid number inside -9 to 9, so the refusal comes from the program's own
  // check.
  EXPECT_EQ(reason("-4"), "must be odd");
  // Since 11 is odd, the own check would accept it; the refusal can only come from the range. In
  // the next case x never becomes a number, so the reason is that of the conversion.
  EXPECT_EQ(reason("11"), "must be from -9 to 9");
  EXPECT_EQ(reason("x"), "expected a decimal number, found a character that is not a digit");
}

TEST(Defaults, PassTheSameChecks) {
  const Command tree = Command("t").arg(
      Arg("n").long_name("n").value_type(ValueType::U32).range(1, 9).default_value("0"));
  const std::vector<std::string_view> words = {"t"};
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(tree, words);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::ValueValidation);
  EXPECT_EQ(context_text(result.error(), ContextKind::InvalidValue), "0");
  // A bad default has no environment setting behind it, so the error must not carry one.
  EXPECT_EQ(result.error().find(ContextKind::Setting), nullptr);
}

// ---- environment settings ---------------------------------------------------

TEST(Environment, ASettingStandsInForTheCommandLine) {
  // Settings go through the same conversion as words: "8" becomes a number and "nearest" a Filter.
  // The width has no setting here and reports its default, which shows that sources are tracked
  // per argument.
  Matches m = img::parsed({"img", "a"}, {{"IMG_JOBS", "8"}, {"IMG_FILTER", "nearest"}});
  EXPECT_EQ(m.source("jobs"), ValueSource::Environment);
  EXPECT_EQ(m.take_one<std::uint32_t>("jobs"), 8u);
  EXPECT_EQ(m.take_one<img::Filter>("filter"), img::Filter::Nearest);
  EXPECT_EQ(m.source("width"), ValueSource::Default);
  EXPECT_EQ(m.source("input"), ValueSource::CommandLine);
}

TEST(Environment, TheCommandLineWins) {
  Matches m = img::parsed({"img", "a", "-j", "2"}, {{"IMG_JOBS", "8"}});
  EXPECT_EQ(m.source("jobs"), ValueSource::CommandLine);
  EXPECT_EQ(m.take_one<std::uint32_t>("jobs"), 2u);
  // Not even read: a bad setting does not matter then.
  EXPECT_TRUE(img::parse({"img", "a", "-j", "2"}, {{"IMG_JOBS", "0"}}));
}

TEST(Environment, AnEmptySettingIsUnset) {
  // The empty text is not a number, so reading it would be an error; instead the default of 4
  // applies.
  Matches m = img::parsed({"img", "a"}, {{"IMG_JOBS", ""}});
  EXPECT_EQ(m.source("jobs"), ValueSource::Default);
  EXPECT_EQ(m.take_one<std::uint32_t>("jobs"), 4u);
}

TEST(Environment, ABadSettingIsAnErrorNamingIt) {
  cli_parse::cmdline::Result<Matches> result = img::parse({"img", "a"}, {{"IMG_JOBS", "0"}});
  ASSERT_FALSE(result);
  const cli_parse::cmdline::Error& error = result.error();
  EXPECT_EQ(error.kind(), ErrorKind::ValueValidation);
  EXPECT_EQ(context_text(error, ContextKind::Setting), "IMG_JOBS");
  EXPECT_EQ(context_text(error, ContextKind::InvalidValue), "0");
  // The message names both the option and the setting, so a user who never typed --jobs can see
  // where the 0 came from.
  EXPECT_EQ(error.render().substr(0, error.render().find('\n')),
            "error: invalid value '0' for '--jobs <N>' from the environment setting IMG_JOBS: "
            "must be from 1 to 64");
  // A setting for a fixed choice is refused in the same way as one outside a range, and its error
  // names the setting too.
  cli_parse::cmdline::Result<Matches> choice = img::parse({"img", "a"}, {{"IMG_FILTER", "sharp"}});
  ASSERT_FALSE(choice);
  EXPECT_EQ(context_text(choice.error(), ContextKind::Setting), "IMG_FILTER");
}

TEST(Environment, SatisfiesARequiredArgument) {
  const Command tree = Command("t").arg(Arg("token").long_name("token").required().env("T_TOKEN"));
  const std::vector<std::string_view> words = {"t"};
  // The setting counts as giving the required argument, although the words hold only the program
  // name.
  cli_parse::cmdline::Result<Matches> with = cli_parse::cmdline::parse(tree, words, img::environment({{"T_TOKEN", "x"}}));
  ASSERT_TRUE(with) << with.error().debug();
  EXPECT_EQ(with->take_one<std::string>("token"), "x");
  // An empty environment is passed on purpose: leaving the argument out would read the process
  // environment, and a T_TOKEN set there would change the outcome.
  cli_parse::cmdline::Result<Matches> without = cli_parse::cmdline::parse(tree, words, img::environment({}));
  ASSERT_FALSE(without);
  EXPECT_EQ(without.error().kind(), ErrorKind::MissingRequiredArgument);
}

TEST(Environment, APositionalReadsItsSettingToo) {
  const Command tree = Command("t").arg(Arg("target").required().env("T_TARGET"));
  // The words are taken by value so that each call can pass a braced list; the setting is the same
  // in both calls, and only the words differ.
  const auto parsed = [&](std::vector<std::string_view> words) {
    return cli_parse::cmdline::parse(tree, words, img::environment({{"T_TARGET", "host"}}));
  };
  cli_parse::cmdline::Result<Matches> silent = parsed({"t"});
  ASSERT_TRUE(silent) << silent.error().debug();
  EXPECT_EQ(silent->source("target"), ValueSource::Environment);
  EXPECT_EQ(silent->take_one<std::string>("target"), "host");
  // The positional given as a word replaces the setting, just as it does for options.
  cli_parse::cmdline::Result<Matches> given = parsed({"t", "other"});
  ASSERT_TRUE(given) << given.error().debug();
  EXPECT_EQ(given->take_one<std::string>("target"), "other");
}

TEST(Environment, TextSettingsMustBeUtf8) {
  const Command tree = Command("t").arg(Arg("name").long_name("name").env("T_NAME"));
  const std::vector<std::string_view> words = {"t"};
  cli_parse::cmdline::Result<Matches> result =
      cli_parse::cmdline::parse(tree, words, img::environment({{"T_NAME", "\xff"}}));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::InvalidUtf8);
  EXPECT_EQ(result.error().render().substr(0, result.error().render().find('\n')),
            "error: invalid UTF-8 was detected in the value of '--name <name>' from the "
            "environment setting T_NAME");
}

// Without a function of the caller's, settings come from the process.
TEST(Environment, ByDefaultTheProcessEnvironment) {
  // getenv returns null for an unset variable, so the pointer is asserted before it is compared
  // below.
  const char* path = std::getenv("PATH");
  ASSERT_NE(path, nullptr) << "the test needs PATH set";
  const Command tree = Command("t").arg(Arg("p").long_name("p").env("PATH"));
  const std::vector<std::string_view> words = {"t"};
  // No third argument is passed, unlike in the tests above, and that alone selects the process
  // environment.
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(tree, words);
  ASSERT_TRUE(result) << result.error().debug();
  EXPECT_EQ(result->take_one<std::string>("p"), path);
  EXPECT_EQ(result->source("p"), ValueSource::Environment);
}

}  // namespace
