// Signed and floating-point numbers, choices, the words an option of a
// signed type takes, and reading every type back, one by one and as lists.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/failure/assertion.hpp"
#include "img_cli.hpp"

namespace {

using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ContextKind;
using cli_parse::cmdline::ErrorKind;
using cli_parse::cmdline::Matches;
using cli_parse::cmdline::ValueType;
using Strings = std::vector<std::string>;

// A command with one option of `type` and no range, `--n`.
Command one_option(ValueType type) {
  // Without a range, a number can only be refused by the limits and the syntax of its type.
  return Command("t").arg(Arg("n").long_name("n").short_name('n').value_type(type));
}

// A new row needs an expected value that a double holds exactly. That is why the lowest 64-bit
// integer, -2^63, is among the accepted words while the highest, 2^63 - 1, is not: as a double it
// would round up to 2^63.
struct NumberCase {
  ValueType type;
  std::string_view word;
  std::optional<double> expected;  // nullopt: refused (every expected value is exact as a double)
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << (c.type == ValueType::I32   ? "i32"
          : c.type == ValueType::I64 ? "i64"
                                     : "f64")
      << " \"" << c.word << '"';
}

class SignedAndFloatTest : public testing::TestWithParam<NumberCase> {};

// The word is joined to the option with '=', so "-90", "--1" and the empty word all reach the
// conversion as values. Whether a separate word is taken as a value is left to the tests of
// negative numbers further down.
TEST_P(SignedAndFloatTest, ReadsTheWholeWordOrRefusesIt) {
  const NumberCase& c = GetParam();
  const std::string word = "--n=" + std::string(c.word);
  // The views point into `word`, which therefore has to stay a named string until parsing is done.
  const std::vector<std::string_view> words = {"t", word};
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(one_option(c.type), words);
  if (!c.expected) {
    ASSERT_FALSE(result) << "accepted " << word;
    EXPECT_EQ(result.error().kind(), ErrorKind::ValueValidation) << result.error().debug();
    // A refusal also has to carry its reason, not just the right kind.
    ASSERT_NE(result.error().find(ContextKind::Reason), nullptr) << result.error().debug();
    return;
  }
  ASSERT_TRUE(result) << result.error().debug();
  // A value can only be read back as the type it was declared with, so the read is chosen by type.
  // The default branch reads a double and serves F64 alone; a row of another type needs a case of
  // its own.
  switch (c.type) {
    case ValueType::I32:
      EXPECT_EQ(result->take_one<std::int32_t>("n"), static_cast<std::int32_t>(*c.expected));
      break;
    case ValueType::I64:
      EXPECT_EQ(result->take_one<std::int64_t>("n"), static_cast<std::int64_t>(*c.expected));
      break;
    default:
      EXPECT_EQ(result->take_one<double>("n"), *c.expected);
      break;
  }
}

// Every 32-bit integer fits a double exactly, so these conversions lose nothing.
constexpr double i32_min = std::numeric_limits<std::int32_t>::min();
constexpr double i32_max = std::numeric_limits<std::int32_t>::max();

// The integer limits are tried from both sides: 2147483647 is read and 2147483648 refused,
// -2147483648 is read and -2147483649 refused. Leading zeros stay decimal, so "007" is 7, while a
// leading plus is refused for integers and floats alike. For F64, a word that overflows, such as
// "1e999", is refused like the spelled-out infinities.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SignedAndFloatTest,
    testing::Values(NumberCase{ValueType::I32, "0", 0}, NumberCase{ValueType::I32, "-90", -90},
                    NumberCase{ValueType::I32, "-0", 0}, NumberCase{ValueType::I32, "007", 7},
                    NumberCase{ValueType::I32, "2147483647", i32_max},
                    NumberCase{ValueType::I32, "-2147483648", i32_min},
                    NumberCase{ValueType::I32, "2147483648", std::nullopt},
                    NumberCase{ValueType::I32, "-2147483649", std::nullopt},
                    NumberCase{ValueType::I32, "+1", std::nullopt},
                    NumberCase{ValueType::I32, "-", std::nullopt},
                    NumberCase{ValueType::I32, "--1", std::nullopt},
                    NumberCase{ValueType::I32, "1.0", std::nullopt},
                    NumberCase{ValueType::I32, "", std::nullopt},
                    NumberCase{ValueType::I64, "-9223372036854775808", -9223372036854775808.0},
                    NumberCase{ValueType::I64, "4294967296", 4294967296.0},
                    NumberCase{ValueType::I64, "9223372036854775808", std::nullopt},
                    NumberCase{ValueType::I64, "-9223372036854775809", std::nullopt},
                    NumberCase{ValueType::F64, "1.5", 1.5},
                    NumberCase{ValueType::F64, "-0.25", -0.25},
                    NumberCase{ValueType::F64, ".5", 0.5}, NumberCase{ValueType::F64, "1e3", 1000},
                    NumberCase{ValueType::F64, "7", 7},
                    NumberCase{ValueType::F64, "nan", std::nullopt},
                    NumberCase{ValueType::F64, "-inf", std::nullopt},
                    NumberCase{ValueType::F64, "infinity", std::nullopt},
                    NumberCase{ValueType::F64, "1e999", std::nullopt},
                    NumberCase{ValueType::F64, "0x10", std::nullopt},
                    NumberCase{ValueType::F64, "+1", std::nullopt},
                    NumberCase{ValueType::F64, " 1", std::nullopt},
                    NumberCase{ValueType::F64, "1.5x", std::nullopt},
                    NumberCase{ValueType::F64, "", std::nullopt}),
    case_names::printed);

TEST(Numbers, ReasonsSayWhatIsWrong) {
  // Gives the reason as text, and falls back to "accepted" or the error's debug form, so that a
  // mismatch shows what happened instead of stopping at a null pointer.
  const auto reason = [](ValueType type, std::string_view word) {
    // The value is a word of its own here, so "-3000000000" is first taken as a negative number
    // and only then found too small.
    const std::vector<std::string_view> words = {"t", "--n", word};
    cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(one_option(type), words);
    if (result) return std::string("accepted");
    const auto* value = result.error().find(ContextKind::Reason);
    return value != nullptr ? std::get<std::string>(*value) : result.error().debug();
  };
  EXPECT_EQ(reason(ValueType::I32, "-3000000000"), "number is smaller than -2147483648");
  EXPECT_EQ(reason(ValueType::I32, "3000000000"), "number is larger than 2147483647");
  EXPECT_EQ(reason(ValueType::I64, "1x"),
            "expected a decimal number, found a character that is not a digit");
  // "nan" is recognised as a number and refused for not being finite, whereas "one" is no number
  // at all; the two reasons keep these cases apart.
  EXPECT_EQ(reason(ValueType::F64, "nan"), "expected a finite number");
  EXPECT_EQ(reason(ValueType::F64, "one"), "expected a number");
}

// ---- negative numbers as values ---------------------------------------------

struct NegativeCase {
  // Only acceptance is recorded, so a row marked false does not tell whether the word was read as
  // an option or taken as a value and then refused.
  img::Words words;
  bool accepted;
};

void PrintTo(const NegativeCase& c, std::ostream* os) {
  for (std::string_view word : c.words) *os << word << ' ';
}

class NegativeTest : public testing::TestWithParam<NegativeCase> {};

// An option of a signed or floating type takes a next word that reads as a
// negative number; every other word that starts with '-' stays an option.
TEST_P(NegativeTest, OnlyASignedOrFloatOptionTakesANegativeNextWord) {
  const NegativeCase& c = GetParam();
  cli_parse::cmdline::Result<Matches> result = img::parse(c.words);
  EXPECT_EQ(result.has_value(), c.accepted) << (result ? "" : result.error().debug());
}

// All rows but the last also give the input `a`, so their refusals come from the option under test
// and not from a missing input. In the last row no option is waiting for a value, so "-90" is
// itself read as an option.
INSTANTIATE_TEST_SUITE_P(
    Words, NegativeTest,
    testing::Values(NegativeCase{{"img", "a", "--rotate", "-90"}, true},
                    NegativeCase{{"img", "a", "-r", "-90"}, true},
                    NegativeCase{{"img", "-r", "-5", "a"}, true},
                    NegativeCase{{"img", "a", "--scale", "-.5"}, false},  // taken, then refused
                    NegativeCase{{"img", "a", "--offset", "-3"}, true},
                    NegativeCase{{"img", "a", "-r", "-v"}, false},  // a flag, not a value
                    NegativeCase{{"img", "a", "-r", "-x"}, false},
                    NegativeCase{{"img", "a", "-r", "-"}, false},        // a value word, no number
                    NegativeCase{{"img", "a", "--width", "-5"}, false},  // unsigned: an option
                    NegativeCase{{"img", "-90"}, false}),                // a positional: an option
    case_names::printed);

TEST(Negative, TheValueIsTheNumberAndTheOptionStaysAnOption) {
  Matches m = img::parsed({"img", "-r", "-90", "a", "--offset", "-7"});
  EXPECT_EQ(m.take_one<std::int32_t>("rotate"), -90);
  EXPECT_EQ(m.take_one<std::int64_t>("offset"), -7);
  // The input holds "a" alone, so neither number slipped through as a positional.
  EXPECT_EQ(m.take_all<std::filesystem::path>("input"), std::vector<std::filesystem::path>{"a"});
  // A floating-point option takes a negative next word too, with or without
  // a digit before the point.
  for (const auto& [word, value] : {std::pair{"-0.25", -0.25}, std::pair{"-.5", -0.5}}) {
    const std::vector<std::string_view> words = {"t", "-n", word};
    cli_parse::cmdline::Result<Matches> f = cli_parse::cmdline::parse(one_option(ValueType::F64), words);
    ASSERT_TRUE(f) << word << ": " << f.error().debug();
    // Exact comparison is fine because 0.25 and 0.5 are binary fractions.
    EXPECT_EQ(f->take_one<double>("n"), value) << word;
  }
  // "-w" after "-r" is no value of it: the rotation is missing.
  cli_parse::cmdline::Result<Matches> missing = img::parse({"img", "a", "-r", "-w", "5"});
  ASSERT_FALSE(missing);
  // The kind tells the two failures apart: InvalidValue here because no value was there to take,
  // ValueValidation where a word was taken and then refused.
  EXPECT_EQ(missing.error().kind(), ErrorKind::InvalidValue) << missing.error().debug();
}

// ---- choices ----------------------------------------------------------------

TEST(Choices, MatchExactlyAndReadAsWordOrEnum) {
  // Reading as an enum goes by the position of the choice, so the enumerators of img::Filter have
  // to stay in the order of the declared choices: nearest, bilinear, lanczos.
  Matches m = img::parsed({"img", "a", "--filter", "bilinear"});
  EXPECT_EQ(m.take_one<img::Filter>("filter"), img::Filter::Bilinear);
  // The value is attached to the short option this time, and the same argument is read as its word
  // instead of its position.
  Matches again = img::parsed({"img", "a", "-fnearest"});
  EXPECT_EQ(again.take_one<std::string>("filter"), "nearest");
  // The default is a choice like any other.
  EXPECT_EQ(img::parsed({"img", "a"}).take_one<img::Filter>("filter"), img::Filter::Lanczos);
  // A different case, a prefix, a trailing space and the empty word are each refused: nothing is
  // folded, completed or trimmed.
  for (std::string_view word : {"Nearest", "near", "nearest ", ""}) {
    // Joined with '=', the empty word still counts as a given value, so it is checked against the
    // choices instead of being reported as missing.
    const std::string option = "--filter=" + std::string(word);
    EXPECT_FALSE(img::parse({"img", "a", option})) << option;
  }
}

TEST(Choices, AWrongWordListsThePossibleValuesAndTheNearest) {
  cli_parse::cmdline::Result<Matches> result = img::parse({"img", "a", "-f", "lanczo"});
  ASSERT_FALSE(result);
  // Refers into `result`, which has to outlive each use of `error` below.
  const cli_parse::cmdline::Error& error = result.error();
  EXPECT_EQ(error.kind(), ErrorKind::ValueValidation);
  EXPECT_EQ(std::get<std::string>(*error.find(ContextKind::InvalidValue)), "lanczo");
  // The wrong word is stored as one string, while the possible values and the suggestions are
  // lists. Reading either with the other type would make std::get throw.
  EXPECT_EQ(std::get<Strings>(*error.find(ContextKind::ValidValue)),
            (Strings{"nearest", "bilinear", "lanczos"}));
  EXPECT_EQ(std::get<Strings>(*error.find(ContextKind::SuggestedValue)), Strings{"lanczos"});
  EXPECT_EQ(error.render(),
            "error: invalid value 'lanczo' for '--filter <FILTER>'\n"
            "  [possible values: nearest, bilinear, lanczos]\n"
            "\n"
            "  tip: a similar value exists: 'lanczos'\n"
            "\n"
            "Usage: img [OPTIONS] <INPUT>...\n"
            "\n"
            "For more information, try '--help'.\n");
  // Nothing near: no tip.
  cli_parse::cmdline::Result<Matches> far = img::parse({"img", "a", "-f", "zzz"});
  ASSERT_FALSE(far);
  // With nothing to suggest, the entry is absent altogether; it is not an empty list, so code that
  // reads it has to test for null.
  EXPECT_EQ(far.error().find(ContextKind::SuggestedValue), nullptr);
}

// ---- reading back -----------------------------------------------------------

constexpr cli_parse::cmdline::Choice xy[] = {{"x"}, {"y"}};

TEST(Take, AllOfEveryType) {
  // Append lets an option occur more than once and keeps each value. Every option is given twice
  // below, so a read that kept only the first or the last value would show.
  const Command tree =
      Command("t")
          .arg(Arg("s").long_name("s").action(cli_parse::cmdline::Action::Append))
          .arg(Arg("p").long_name("p").value_type(ValueType::Path).action(cli_parse::cmdline::Action::Append))
          .arg(Arg("b").long_name("b").value_type(ValueType::Bool).action(cli_parse::cmdline::Action::Append))
          .arg(Arg("u").long_name("u").value_type(ValueType::U32).action(cli_parse::cmdline::Action::Append))
          .arg(Arg("w").long_name("w").value_type(ValueType::U64).action(cli_parse::cmdline::Action::Append))
          .arg(Arg("i").long_name("i").value_type(ValueType::I32).action(cli_parse::cmdline::Action::Append))
          .arg(Arg("l").long_name("l").value_type(ValueType::I64).action(cli_parse::cmdline::Action::Append))
          .arg(Arg("f").long_name("f").value_type(ValueType::F64).action(cli_parse::cmdline::Action::Append))
          .arg(Arg("c").long_name("c").choices(xy).action(cli_parse::cmdline::Action::Append));
  // The '=' form keeps the negative values apart from the rule for next words. "--c=y" comes
  // before "--c=x", the reverse of their declaration, so the list read back has to follow the
  // command line.
  const std::vector<std::string_view> words = {"t",        "--s=a",     "--s=b", "--p=a",  "--p=b",
                                               "--b=true", "--b=false", "--u=1", "--u=2",  "--w=3",
                                               "--w=4",    "--i=-1",    "--i=2", "--l=-3", "--l=4",
                                               "--f=.5",   "--f=-2",    "--c=y", "--c=x"};
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(tree, words);
  ASSERT_TRUE(result) << result.error().debug();
  // Not const, because taking a value removes it from the matches.
  Matches& m = *result;
  EXPECT_EQ(m.take_all<std::string>("s"), (Strings{"a", "b"}));
  EXPECT_EQ(m.take_all<std::filesystem::path>("p"), (std::vector<std::filesystem::path>{"a", "b"}));
  EXPECT_EQ(m.take_all<bool>("b"), (std::vector<bool>{true, false}));
  EXPECT_EQ(m.take_all<std::uint32_t>("u"), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(m.take_all<std::uint64_t>("w"), (std::vector<std::uint64_t>{3, 4}));
  EXPECT_EQ(m.take_all<std::int32_t>("i"), (std::vector<std::int32_t>{-1, 2}));
  EXPECT_EQ(m.take_all<std::int64_t>("l"), (std::vector<std::int64_t>{-3, 4}));
  EXPECT_EQ(m.take_all<double>("f"), (std::vector<double>{0.5, -2}));
  EXPECT_EQ(m.take_all<std::string>("c"), (Strings{"y", "x"}));
  // The second read gives nullopt and not an empty list: once taken, the argument counts as having
  // no values.
  EXPECT_EQ(m.take_all<std::string>("c"), std::nullopt);  // taken
}

TEST(Take, ChoicesAsPositions) {
  Matches m = img::parsed({"img", "a", "-f", "nearest"});
  // An option that holds one value can be read as a list too, which then has one element.
  EXPECT_EQ(m.take_all<img::Filter>("filter"), std::vector<img::Filter>{img::Filter::Nearest});
}

// An enum reads a choice's position only where its type can number every
// choice: 256 choices fit std::uint8_t, 257 are a defect even when the word
// given is the first.
TEST(Take, ChoicesPastWhatTheEnumCanNumberAreADefect) {
  // No enumerators are needed: with a fixed underlying type, each value from 0 to 255 is a valid
  // Small.
  enum class Small : std::uint8_t {};
  std::vector<std::string> words;
  // All the words exist before the first choice is made from one, so the vector no longer grows
  // and moves strings that a choice may refer to.
  for (int i = 0; i < 257; ++i) words.push_back("w" + std::to_string(i));
  std::vector<cli_parse::cmdline::Choice> choices;
  for (const std::string& word : words) choices.push_back({word});
  // Declares the first `count` choices, parses `word` and returns either its position as a number
  // or the message of the assertion. Parsing is expected to succeed at both counts; the limit only
  // matters when the value is read.
  const auto read = [&](std::size_t count, std::string_view word) {
    const Command c = Command("c").arg(Arg("pick").long_name("pick").choices(
        std::span<const cli_parse::cmdline::Choice>(choices).first(count)));
    const std::vector<std::string_view> line{"c", "--pick", word};
    cli_parse::cmdline::Result<Matches> m = cli_parse::cmdline::parse(c, line);
    EXPECT_TRUE(m) << m.error().debug();
    try {
      return std::to_string(static_cast<int>(*m->take_one<Small>("pick")));
    } catch (const cli_parse::failure::AssertionFailure& failure) {
      return failure.message();
    }
  };
  // Position 255 is the last of 256 choices and the largest value of the underlying type, so this
  // is the tightest case that still works.
  EXPECT_EQ(read(256, "w255"), "255");
  EXPECT_EQ(read(257, "w0"),
            "Mismatch between definition and access of `pick`. Could not read a value of type "
            "`choice position`: the argument has 257 choices, more than the enum's underlying "
            "type can number (its largest value is 255)");
  // Position 256 is the one that would not fit: cast to eight bits it would become 0 and pass for
  // "w0".
  EXPECT_TRUE(read(257, "w256").starts_with("Mismatch between definition and access of `pick`. "));
}

TEST(Take, ANewTypeReadAsAnotherIsADefect) {
  // Parses afresh for each read, since a take changes the matches. If no assertion fires, the
  // returned text equals none of the expected messages, so the check fails and says why.
  const auto defect = [](auto take) {
    Matches m = img::parsed({"img", "a", "-s", "2"});
    try {
      take(m);
    } catch (const cli_parse::failure::AssertionFailure& failure) {
      return failure.message();
    }
    return std::string("no assertion failure");
  };
  // The command line does not give --rotate, yet the wrong read is reported: the type asked for is
  // compared with the declared one, so the defect shows without the user's help.
  EXPECT_EQ(defect([](Matches& m) { m.take_one<std::uint32_t>("rotate"); }),
            "Mismatch between definition and access of `rotate`. Could not read a value of type "
            "`u32`: the argument is declared with type `i32`");
  // Every 32-bit value would fit std::int64_t, but the types have to be the same; there is no
  // widening. The length 52 covers the message up to the space after the argument's name, and
  // changes with the length of that name.
  EXPECT_EQ(defect([](Matches& m) { m.take_one<std::int64_t>("rotate"); }).substr(0, 52),
            "Mismatch between definition and access of `rotate`. ");
  EXPECT_EQ(defect([](Matches& m) { m.take_one<std::string>("scale"); }).substr(0, 51),
            "Mismatch between definition and access of `scale`. ");
  // A position exists only for an argument declared with choices. The reverse is allowed: an
  // argument with choices can also be read as text, as the filter is above.
  EXPECT_EQ(defect([](Matches& m) { m.take_one<img::Filter>("name"); }),
            "Mismatch between definition and access of `name`. Could not read a value of type "
            "`choice position`: the argument is declared with type `text`");
  EXPECT_EQ(defect([](Matches& m) { m.take_one<bool>("verbose"); }).substr(0, 53),
            "Mismatch between definition and access of `verbose`. ");
}

}  // namespace
