// Arguments bound to variables of the program's own: the value type each
// variable's type takes, narrow widths fitted, what is written when (and
// never on a failed parse or a request), the tree's check of bindings, and
// conversions of the program's own types.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/failure/assertion.hpp"

namespace shop {

// A type of the program's own with its conversion found by lookup: "12k".
struct Size {
  // Holds the final number of bytes, with the unit already applied: "12k" is stored as 12288.
  std::uint64_t bytes = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// The `As<Size>` parameter carries no data. It ties the call to `Size`, so that argument-dependent
// lookup searches namespace `shop` and finds this overload; the word alone would not lead there.
cli_parse::cmdline::Result<Size, std::string> parse_value(std::string_view word,
                                                          cli_parse::cmdline::As<Size>) {
  std::uint64_t n = 0;
  std::size_t i = 0;
  // The bound on `n` is tested before each digit, so `n` is at most 9999999 and cannot overflow.
  // Digits past that point are left for the unit: "12345678" stops at 1234567 and is refused for
  // the unit '8'.
  for (; i < word.size() && word[i] >= '0' && word[i] <= '9' && n < 1000000; ++i) {
    n = n * 10 + static_cast<std::uint64_t>(word[i] - '0');
  }
  // Reached for an empty word and for one that starts with anything but a digit, such as "k".
  if (i == 0) return std::string("a size begins with a number");
  const std::string_view unit = word.substr(i);
  if (unit.empty()) return Size{n};
  // At most 9999999 * 1024, far inside 64 bits.
  if (unit == "k") return Size{n * 1024};
  // The returned text becomes the reason at the end of the "invalid value" message, so it is
  // worded without the option's name.
  return "unknown unit '" + std::string(unit) + "' (expected k)";
}

}  // namespace shop

namespace {

using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Choice;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::Matches;
using cli_parse::cmdline::Result;
using cli_parse::cmdline::ValueType;
using Words = std::vector<std::string>;

// "t" followed by `words`.
Result<Matches> parse(const Command& command, Words words) {
  words.insert(words.begin(), "t");
  // The qualified name selects the library's function and not this wrapper.
  return cli_parse::cmdline::parse(command, words);
}

// The error a parse of `words` ends with, or "" when it succeeds.
std::string error_of(const Command& command, Words words) {
  // A request such as `--help` also comes back as an error with text, so "" means a parse that ran
  // to its end and wrote the bound variables.
  Result<Matches> matches = parse(command, std::move(words));
  return matches ? std::string() : matches.error().render();
}

// Gives "" for a tree without defects.
std::string defects_of(const Command& command) {
  return cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(command));
}

// The enumerators and `modes` must stay in the same order. The choices carry only names, so
// position is what links "safe", the second of them, to `Mode::Safe`.
enum class Mode : std::uint8_t { Fast, Safe };
constexpr Choice modes[] = {{"fast"}, {"safe"}};

// One variable of every kind, each on an option of its own.
struct Every {
  std::string text;
  std::filesystem::path path;
  std::int8_t i8 = 0;
  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  std::int64_t i64 = 0;
  std::uint8_t u8 = 0;
  std::uint16_t u16 = 0;
  std::uint32_t u32 = 0;
  std::uint64_t u64 = 0;
  double f64 = 0;
  float f32 = 0;
  bool flag = false;
  Mode mode = Mode::Fast;
  // Starts with a value so that tests can tell a variable left alone, still 7, from one that a
  // successful parse has emptied.
  std::optional<int> maybe = 7;
  std::vector<std::string> list;
  std::vector<std::filesystem::path> inputs;
};

// Binds each field by reference, so `v` must outlive the command. Apart from the choices, no
// argument states a value type or an action: both follow from the type of the field. The vector
// bound to the positional `inputs` collects the words that no option takes.
Command every(Every& v) {
  return Command("t")
      .arg(Arg("text").long_name("text").bind(v.text))
      .arg(Arg("path").long_name("path").bind(v.path))
      .arg(Arg("i8").long_name("i8").bind(v.i8))
      .arg(Arg("i16").long_name("i16").bind(v.i16))
      .arg(Arg("i32").long_name("i32").bind(v.i32))
      .arg(Arg("i64").long_name("i64").bind(v.i64))
      .arg(Arg("u8").long_name("u8").bind(v.u8))
      .arg(Arg("u16").long_name("u16").bind(v.u16))
      .arg(Arg("u32").long_name("u32").bind(v.u32))
      .arg(Arg("u64").long_name("u64").bind(v.u64))
      .arg(Arg("f64").long_name("f64").bind(v.f64))
      .arg(Arg("f32").long_name("f32").bind(v.f32))
      .arg(Arg("flag").long_name("flag").bind(v.flag))
      .arg(Arg("mode").long_name("mode").bind(v.mode).choices(modes))
      .arg(Arg("maybe").long_name("maybe").bind(v.maybe))
      .arg(Arg("list").long_name("list").short_name('l').bind(v.list))
      .arg(Arg("inputs").bind(v.inputs));
}

TEST(Bind, EveryTypeTakesItsValueTypeAndIsWritten) {
  Every v;
  const Command command = every(v);
  EXPECT_EQ(defects_of(command), "");
  // Each whole number is the smallest or the largest its type can hold, which shows that the
  // limits themselves are accepted. `-l x` and `--list=y` are two names of one option and fill the
  // same list.
  ASSERT_EQ(error_of(command, {"--text=héllo",
                               "--path=a/b",
                               "--i8=-128",
                               "--i16=32767",
                               "--i32=-2147483648",
                               "--i64=-9223372036854775808",
                               "--u8=255",
                               "--u16=65535",
                               "--u32=4294967295",
                               "--u64=18446744073709551615",
                               "--f64=0.25",
                               "--f32=1.5",
                               "--flag",
                               "--mode=safe",
                               "--maybe=3",
                               "-l",
                               "x",
                               "--list=y",
                               "in1",
                               "in2"}),
            "");
  EXPECT_EQ(v.text, "héllo");
  EXPECT_EQ(v.path, std::filesystem::path("a/b"));
  EXPECT_EQ(v.i8, -128);
  EXPECT_EQ(v.i16, 32767);
  EXPECT_EQ(v.i32, INT32_MIN);
  EXPECT_EQ(v.i64, INT64_MIN);
  EXPECT_EQ(v.u8, 255);
  EXPECT_EQ(v.u16, 65535);
  EXPECT_EQ(v.u32, UINT32_MAX);
  EXPECT_EQ(v.u64, UINT64_MAX);
  // Comparing floating-point values exactly is fine here, as 0.25 and 1.5 have exact binary forms.
  EXPECT_EQ(v.f64, 0.25);
  EXPECT_EQ(v.f32, 1.5F);
  EXPECT_TRUE(v.flag);
  EXPECT_EQ(v.mode, Mode::Safe);
  EXPECT_EQ(v.maybe, 3);
  // Values keep the order of the command line, whichever name gave them.
  EXPECT_EQ(v.list, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(v.inputs, (std::vector<std::filesystem::path>{"in1", "in2"}));

  const auto type_of = [&](std::string_view id) { return command.find_arg(id)->value_type(); };
  EXPECT_EQ(type_of("text"), ValueType::Text);
  EXPECT_EQ(type_of("path"), ValueType::Path);
  // Widths below 32 bits have no value type of their own. They are read as the 32-bit type of the
  // same signedness, and `float` as `F64`, and then fitted to the variable; the next test covers
  // that second step.
  EXPECT_EQ(type_of("i8"), ValueType::I32);
  EXPECT_EQ(type_of("i64"), ValueType::I64);
  EXPECT_EQ(type_of("u16"), ValueType::U32);
  EXPECT_EQ(type_of("u64"), ValueType::U64);
  EXPECT_EQ(type_of("f32"), ValueType::F64);
  EXPECT_EQ(type_of("mode"), ValueType::Choice);
  // A `bool` makes the option a flag, and a vector makes it repeatable.
  EXPECT_EQ(command.find_arg("flag")->action(), cli_parse::cmdline::Action::SetTrue);
  EXPECT_EQ(command.find_arg("list")->action(), cli_parse::cmdline::Action::Append);
}

TEST(Bind, NarrowWidthsRefusePastTheirLimits) {
  Every v;
  const Command command = every(v);
  // Whole numbers are one past their limit, as 128 is for `i8` with its largest value 127. The two
  // floats would fit a `double`, but 1e39 is above the largest `float`, about 3.4e38, and 1e-50 is
  // below the smallest, about 1.4e-45.
  const struct {
    Words words;
    std::string_view error;
  } cases[] = {
      {{"--i8=128"}, "invalid value '128' for '--i8 <i8>': number is larger than 127"},
      {{"--i8=-129"}, "invalid value '-129' for '--i8 <i8>': number is smaller than -128"},
      {{"--i16=-32769"}, "for '--i16 <i16>': number is smaller than -32768"},
      {{"--u8=256"}, "invalid value '256' for '--u8 <u8>': number is larger than 255"},
      {{"--u16=65536"}, "for '--u16 <u16>': number is larger than 65535"},
      {{"--f32=1e39"}, "for '--f32 <f32>': number is too large or too close to zero to hold"},
      {{"--f32=1e-50"}, "for '--f32 <f32>': number is too large or too close to zero to hold"},
      // The value type's own limits still come first.
      {{"--i32=2147483648"}, "for '--i32 <i32>': number is larger than 2147483647"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(error_of(command, c.words).find(c.error), std::string::npos)
        << c.words[0] << ": " << error_of(command, c.words);
  }
  // A refused value must not reach the variable, not even cut down to its width: 256 would have
  // become 0 in a `u8`, but 128 would have become -128 in an `i8`.
  EXPECT_EQ(v.i8, 0);
  EXPECT_EQ(v.u8, 0);
}

TEST(Bind, WrittenOnlyWhenTheWholeParseSucceeds) {
  Every v;
  // The version is set so that `--version` below is a request the command knows.
  const Command command = every(v).version("1.0");
  // A value the line gave before the word that fails is not written.
  EXPECT_NE(error_of(command, {"--text=kept", "--u8=300"}), "");
  // A request ends the parse without success, so the values before it are dropped just as after an
  // error.
  EXPECT_NE(error_of(command, {"--text=kept", "--flag", "--help"}), "");
  EXPECT_NE(error_of(command, {"--text=kept", "-l", "x", "--version"}), "");
  // `--text=kept` stood first in all three lines, so writing values as they are read would show
  // here.
  EXPECT_EQ(v.text, "");
  EXPECT_FALSE(v.flag);
  EXPECT_TRUE(v.list.empty());
  // Unsuccessful parses do not empty optionals either.
  EXPECT_EQ(v.maybe, 7);
}

TEST(Bind, AbsentValuesLeaveVariablesButOptionalsEmpty) {
  Every v;
  // Values set before the parse act as the program's own defaults, and all but the optional should
  // survive when their argument is absent.
  v.text = "preset";
  v.list = {"old"};
  v.inputs = {"old"};
  const Command command = every(v);
  ASSERT_EQ(error_of(command, {"--list=new"}), "");
  EXPECT_EQ(v.text, "preset");
  // Emptied although it began as 7: an optional tells whether the argument was given, so an old
  // value would mislead.
  EXPECT_EQ(v.maybe, std::nullopt);
  EXPECT_EQ(v.list, std::vector<std::string>{"new"});  // replaced, not appended to
  // A list is replaced only when its argument has values; this one had none.
  EXPECT_EQ(v.inputs, std::vector<std::filesystem::path>{"old"});
}

TEST(Bind, DefaultsEnvironmentAndCountsAreWritten) {
  std::uint16_t jobs = 0;
  std::uint8_t verbose = 0;
  std::string name;
  // `jobs` has both a default and an environment setting, which shows which of them wins.
  const Command command =
      Command("t")
          .arg(Arg("jobs").long_name("jobs").bind(jobs).default_value("4").env("T_JOBS"))
          .arg(Arg("verbose").short_name('v').bind(verbose).action(
              cli_parse::cmdline::Action::Count))
          .arg(Arg("name").long_name("name").bind(name).default_value("anon"));
  ASSERT_EQ(defects_of(command), "");
  cli_parse::cmdline::ParseOptions options;
  // Answers "9" for any name it is asked, but only `jobs` declares a setting.
  options.environment = [](std::string_view) { return std::optional<std::string>("9"); };
  const Words words{"t", "-vvv"};
  ASSERT_TRUE(cli_parse::cmdline::parse(command, words, options));
  // The environment comes before the default, so 9 and not 4.
  EXPECT_EQ(jobs, 9);
  EXPECT_EQ(verbose, 3);
  EXPECT_EQ(name, "anon");
  // A count past the variable's largest value stops there.
  Words many(300, "-v");
  ASSERT_EQ(error_of(command, many), "");
  // 300 occurrences stop at 255; wrapping around would have given 44.
  EXPECT_EQ(verbose, 255);
  // This parse was not given the lookup above, so `jobs` goes from 9 back to its default.
  EXPECT_EQ(jobs, 4);
}

TEST(Bind, BoundValuesCanStillBeTakenById) {
  Every v;
  const Command command = every(v);
  Result<Matches> matches = parse(command, {"--text=t", "--u8=9", "-l", "a", "--mode", "safe"});
  ASSERT_TRUE(matches);
  EXPECT_EQ(v.text, "t");
  EXPECT_EQ(matches->take_one<std::string>("text"), "t");
  // The matches hold the value by its value type `U32`, so it is taken as 32 bits wide although
  // the variable has 8.
  EXPECT_EQ(matches->take_one<std::uint32_t>("u8"), 9U);
  // Writing the variables does not use up the values: they remain in the matches for taking by id.
  EXPECT_EQ(matches->take_all<std::string>("list"), std::vector<std::string>{"a"});
  EXPECT_EQ(matches->take_one<Mode>("mode"), Mode::Safe);
}

TEST(Bind, SubcommandVariablesAreWrittenForTheLevelEntered) {
  std::string remote;
  bool force = false;
  bool all = false;
  const Command command =
      Command("t")
          .arg(Arg("force").long_name("force").bind(force))
          .subcommand(Command("push").arg(Arg("remote").bind(remote)))
          .subcommand(Command("pull").arg(Arg("all").long_name("all").bind(all)));
  // Both levels on the path are written, the root's `force` and the `remote` of `push`. `pull` was
  // not entered, so `all` keeps its value.
  ASSERT_EQ(error_of(command, {"--force", "push", "origin"}), "");
  EXPECT_TRUE(force);
  EXPECT_EQ(remote, "origin");
  EXPECT_FALSE(all);
  // Cleared first, since "origin" left over from the parse before would look just like a wrong
  // write by the next one.
  remote.clear();
  // `push` takes a single positional, so "extra" fails the parse after `remote` has already been
  // matched.
  EXPECT_NE(error_of(command, {"push", "origin", "extra"}), "");
  EXPECT_EQ(remote, "");
}

TEST(Bind, TheTreeCheckReportsBindingsThatCannotHold) {
  std::uint32_t number = 0;
  std::string text;
  std::vector<std::string> list;
  // Each command contradicts its variable in one way: another value type, a flag on a number, a
  // count or a repeated option on a single text, a conversion on a path. The last two, with an
  // empty text, are combinations that must be accepted: choices held as plain text, and several
  // values in a vector.
  const struct {
    Command command;
    std::string_view defect;
  } cases[] = {
      {Command("t").arg(Arg("n").long_name("n").bind(number).value_type(ValueType::Text)),
       "t: '--n <n>': declares values of type text, but its variable takes u32"},
      {Command("t").arg(
           Arg("n").long_name("n").bind(number).action(cli_parse::cmdline::Action::SetTrue)),
       "t: '--n': a flag bound to a variable that is not a bool"},
      {Command("t").arg(
           Arg("s").long_name("s").bind(text).action(cli_parse::cmdline::Action::Count)),
       "t: '--s...': a count bound to a variable that is not a whole number"},
      {Command("t").arg(
           Arg("s").long_name("s").bind(text).action(cli_parse::cmdline::Action::Append)),
       "t: '--s <s>...': takes several values, but its variable holds one"},
      {Command("t").arg(Arg("s").long_name("s").convert<shop::Size>().value_type(ValueType::Path)),
       "t: '--s <s>': a conversion of the program's own on a value of type path is never used"},
      {Command("t").arg(Arg("s").long_name("s").bind(text).choices(modes)), ""},
      {Command("t").arg(Arg("l").long_name("l").bind(list).num_args(
           cli_parse::cmdline::ValueRange::at_least(1))),
       ""},
  };
  for (const auto& c : cases) {
    const std::string found = defects_of(c.command);
    // Needs its own branch, because searching for an empty text succeeds in any string and would
    // hide a defect.
    if (c.defect.empty()) {
      EXPECT_EQ(found, "");
    } else {
      EXPECT_NE(found.find(c.defect), std::string::npos) << found;
    }
  }
}

// Passed by name to `bind` or `convert`, so it needs no `As` parameter. It reads the same type as
// `parse_value` but accepts less, which shows which of the two was used.
Result<shop::Size, std::string> digit_size(std::string_view word) {
  // The length is tested first, so an empty word is refused before its first character is read.
  if (word.size() != 1 || word[0] < '0' || word[0] > '9') return std::string("not one digit");
  return shop::Size{static_cast<std::uint64_t>(word[0] - '0')};
}

TEST(Convert, ProgramTypesBindAndTakeThroughTheirConversion) {
  shop::Size found;
  std::optional<shop::Size> passed;
  std::vector<shop::Size> many;
  // Covers the ways to attach a conversion: found by lookup or passed as a function, with a
  // variable or without one. For an optional and a vector it is the element type that is
  // converted, one word at a time.
  const Command command = Command("t")
                              .arg(Arg("size").long_name("size").value_name("SIZE").bind(found))
                              .arg(Arg("digit").long_name("digit").bind(passed, digit_size))
                              .arg(Arg("each").long_name("each").bind(many))
                              .arg(Arg("unbound").long_name("unbound").convert<shop::Size>())
                              .arg(Arg("small").long_name("small").convert(digit_size));
  EXPECT_EQ(defects_of(command), "");
  Result<Matches> matches = parse(
      command, {"--size=12k", "--digit=4", "--each=1", "--each=2k", "--unbound=3", "--small=5"});
  ASSERT_TRUE(matches);
  EXPECT_EQ(found, shop::Size{12 * 1024});
  EXPECT_EQ(passed, shop::Size{4});
  // "1" has no unit and stays 1; "2k" becomes 2 * 1024.
  EXPECT_EQ(many, (std::vector<shop::Size>{{1}, {2048}}));
  // Without a variable the converted value is available only from the matches.
  EXPECT_EQ(matches->take_one<shop::Size>("unbound"), shop::Size{3});
  EXPECT_EQ(matches->take_all<shop::Size>("small"), std::vector<shop::Size>{{5}});
  EXPECT_EQ(matches->take_one<shop::Size>("size"), shop::Size{12 * 1024});
  EXPECT_EQ(matches->take_one<std::string>("digit"), "4");  // the word itself
}

TEST(Convert, ARefusedWordIsTheUsualInvalidValueWithTheReason) {
  shop::Size size;
  const Command command =
      Command("t")
          .arg(Arg("size").long_name("size").value_name("SIZE").bind(size))
          .arg(Arg("small").long_name("small").convert(digit_size).env("T_SMALL"));
  // Position 0 means that the error starts with this text; the newline at its end shows that
  // nothing follows the reason on that line.
  EXPECT_EQ(
      error_of(command, {"--size", "x"})
          .find("error: invalid value 'x' for '--size <SIZE>': a size begins with a number\n"),
      0U);
  // The number is read first, so here the reason is about the unit that remains.
  EXPECT_NE(error_of(command, {"--size=3m"})
                .find("invalid value '3m' for '--size <SIZE>': unknown unit 'm' (expected k)"),
            std::string::npos);
  cli_parse::cmdline::ParseOptions options;
  // "12" is a number but has two characters, so `digit_size` refuses it. The message must then say
  // that the word came from the environment, as the user never typed it.
  options.environment = [](std::string_view) { return std::optional<std::string>("12"); };
  const Words words{"t"};
  Result<Matches> matches = cli_parse::cmdline::parse(command, words, options);
  ASSERT_FALSE(matches);
  EXPECT_NE(matches.error().render().find(
                "'12' for '--small <small>' from the environment setting T_SMALL: not one digit"),
            std::string::npos);
  // A default the conversion refuses is a defect of the tree.
  EXPECT_NE(defects_of(Command("t").arg(Arg("s").long_name("s").bind(size).default_value("k")))
                .find("the default 'k' is refused: a size begins with a number"),
            std::string::npos);
}

// Has no `parse_value` of its own, so it can be read only through the function passed to
// `convert`.
struct Label {
  std::string text;
};
// Accepts any word, so the parse below cannot fail because of this option.
Result<Label, std::string> label(std::string_view word) {
  return Label{std::string(word)};
}

TEST(Convert, TakingAnotherTypeThanTheConversionsIsADefect) {
  const Command command = Command("t")
                              .arg(Arg("plain").long_name("plain"))
                              .arg(Arg("other").long_name("other").convert(label));
  Result<Matches> matches = parse(command, {"--plain=1", "--other=1"});
  ASSERT_TRUE(matches);
  // `plain` has no conversion at all, while `other` has one that makes a `Label`. Asking either
  // for a `Size` is a mistake in the program, so it throws and does not look like a missing value.
  EXPECT_THROW(matches->take_one<shop::Size>("plain"), cli_parse::failure::AssertionFailure);
  EXPECT_THROW(matches->take_one<shop::Size>("other"), cli_parse::failure::AssertionFailure);
  // The refused take above left the value in place, so it can still be taken as its proper type.
  EXPECT_EQ(matches->take_one<Label>("other")->text, "1");
}

// Unbound arguments keep building at compile time.
constexpr Arg constant = Arg("n").long_name("n").value_type(ValueType::U32).range(1, 9);
// The declaration above already fails to compile if one of the builder calls stops being
// `constexpr`; this line also checks the values they leave behind.
static_assert(constant.value_type() == ValueType::U32 && !constant.is_bound());

}  // namespace
