// How help and errors name an argument: a value name for each value an
// occurrence takes, and "..." after exactly the arguments that repeat.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "cli_parse/cmdline/cmdline.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ValueRange;

// One argument and the exact text expected for it. `PrintTo` makes a failure show the case's name
// instead of the bytes of the struct.
struct NameCase {
  std::string_view name;
  Arg arg;
  std::string_view help;  // its entry in the help's list, description left out
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

// The first line of the section of `title`: where the one argument stands.
std::string entry(const Command& command, std::string_view title) {
  const std::string help = cli_parse::cmdline::render_help(command, "t", false, 0);
  // The newline before the title and the colon after it keep the title from matching inside other
  // text.
  const std::size_t section = help.find("\n" + std::string(title) + ":\n  ");
  // The placeholder makes a missing section show up in the failed comparison, where `npos` would
  // give a meaningless offset.
  if (section == std::string::npos) return "<no " + std::string(title) + ">";
  // The 5 counts the newline before the title and the colon, newline and two spaces after it. For
  // "Options" the entry starts 7 + 5 = 12 characters after the match.
  const std::size_t start = section + title.size() + 5;
  // Only the indent shared by all entries is cut off. An option without a short name keeps four
  // more spaces, the width of `-v, `, and the expected texts include them.
  return help.substr(start, help.find('\n', start) - start);
}

class NameTest : public testing::TestWithParam<NameCase> {};

TEST_P(NameTest, ShowsTheValuesAndWhetherItRepeats) {
  const NameCase& c = GetParam();
  const Command command = Command("t").arg(c.arg);
  // Positionals and options are listed in separate sections, so the argument's kind decides where
  // to look.
  EXPECT_EQ(entry(command, c.arg.is_positional() ? "Arguments" : "Options"), c.help);
}

// A fixed value name keeps the expected texts independent of the id.
Arg opt(std::string_view id) {
  return Arg(id).long_name(id).value_name("V");
}

// Values that may be left out stand in brackets, and a long fixed count is shortened to `{12}`.
// For `AppendedPairs` the dots apply to the whole pair, since each occurrence takes both values.
// The names become part of the test names, so they must be unique within the suite and consist of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Options, NameTest,
    testing::Values(
        NameCase{"One", opt("one"), "    --one <V>"},
        NameCase{"ExactlyTwo", opt("pair").num_args(ValueRange::exactly(2)), "    --pair <V> <V>"},
        NameCase{"ExactlyTwelve", opt("many").num_args(ValueRange::exactly(12)),
                 "    --many <V>{12}"},
        NameCase{"OneOrTwo", opt("some").num_args(ValueRange::between(1, 2)),
                 "    --some <V> [<V>]"},
        NameCase{"OneOrMore", opt("files").num_args(ValueRange::at_least(1)),
                 "    --files <V> [<V>...]"},
        NameCase{"NoneOrOne", opt("color").num_args(ValueRange::between(0, 1)),
                 "    --color[=<V>]"},
        NameCase{"Appended", opt("tag").action(Action::Append), "    --tag <V>..."},
        NameCase{"AppendedPairs", opt("kv").action(Action::Append).num_args(ValueRange::exactly(2)),
                 "    --kv <V> <V>..."},
        NameCase{"Count", Arg("verbose").short_name('v').long_name("verbose").action(Action::Count),
                 "-v, --verbose..."},
        NameCase{"SetTrue", Arg("quiet").short_name('q').action(Action::SetTrue), "-q"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// Angle brackets mark a required positional, square ones an optional one. `List` and `Appended`
// read the same, although one repeats by its value range and the other by its action. The separate
// prefix lets names such as `One` be used again.
INSTANTIATE_TEST_SUITE_P(
    Positionals, NameTest,
    testing::Values(
        NameCase{"One", Arg("file").value_name("FILE").required(), "<FILE>"},
        NameCase{"ExactlyTwo", Arg("ends").value_name("END").num_args(ValueRange::exactly(2)),
                 "[END] [END]"},
        NameCase{"List", Arg("files").value_name("FILE").num_args(ValueRange::at_least(1)),
                 "[FILE]..."},
        NameCase{"Appended", Arg("files").value_name("FILE").action(Action::Append), "[FILE]..."}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// Errors name the argument the same way.
TEST(Names, ErrorsShowThemAsHelpDoes) {
  const Command command = Command("t")
                              .arg(opt("pair").num_args(ValueRange::exactly(2)))
                              .arg(opt("tag").action(Action::Append));
  // One value where exactly two are needed: the message must name both.
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> few =
      cli_parse::cmdline::parse(command, std::vector<std::string_view>{"t", "--pair", "a"});
  ASSERT_FALSE(few);
  // Only the beginning is compared, so whatever the rendered error adds after it may change
  // freely.
  EXPECT_TRUE(few.error().render().starts_with("error: '--pair <V> <V>' takes 2 values"))
      << few.error().render();
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> none =
      cli_parse::cmdline::parse(command, std::vector<std::string_view>{"t", "--tag"});
  // The dots show that the option may repeat, though it was given only once here.
  ASSERT_FALSE(none);
  EXPECT_TRUE(none.error().render().starts_with("error: a value is required for '--tag <V>...'"))
      << none.error().render();
}

}  // namespace
