// The value an option whose value may be left out takes when given bare
// (Arg::bare_value): what matching holds, bound variables get, and what
// every reader of the tree says of it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "case_names.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/compat.hpp"
#include "cli_parse/cmdline_readers/man.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"
#include "cli_parse/cmdline_readers/markdown.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::Matches;
using cli_parse::cmdline::ValueRange;
using cli_parse::cmdline::ValueSource;
using cli_parse::cmdline::ValueType;
using pkg::Words;

// The defect test below relies on "sometimes" not being among these.
constexpr cli_parse::cmdline::Choice whens[] = {{"auto"}, {"always"}, {"never"}};
// Makes the value optional, which is what allows a bare value at all. Such a value counts only
// when attached, as in `--color=never` or `-Skey`.
constexpr ValueRange optional_value = ValueRange::between(0, 1);

// `--color[=<WHEN>]` (bare: always, default: auto when asked), `-S[<KEYID>]`
// (bare: default) and `--level[=<N>]` (bare: 3), beside a flag and a file.
Command tool(bool with_default) {
  // `bare_value` is independent of `default_value`: the first answers an option given without a
  // value, the second an option not given.
  Arg color =
      Arg("color").long_name("color").choices(whens).num_args(optional_value).bare_value("always");
  // Adding the default only on request lets the cases tell an absent option with a fallback from
  // one that holds nothing.
  if (with_default) color = std::move(color).default_value("auto");
  // `file` is there to catch the word after a bare option: in `--color never` it must receive
  // "never", which proves that the option did not take it.
  return Command("tool")
      .arg(color)
      .arg(Arg("sign").short_name('S').num_args(optional_value).bare_value("default"))
      .arg(Arg("level")
               .long_name("level")
               .value_type(ValueType::U32)
               .num_args(optional_value)
               .bare_value("3"))
      .arg(Arg("verbose").short_name('v').action(Action::SetTrue))
      .arg(Arg("file"));
}

// One command line and what each argument must hold after it; an empty optional means that the
// argument has no value. The source is checked for `color` alone, so a case without `--color` and
// without the default expects none, whatever else it gives.
struct BareCase {
  Words words;
  bool with_default;
  std::optional<ValueSource> source;  // color's
  std::optional<std::string> color;
  std::optional<std::string> sign;
  std::optional<std::uint32_t> level;
  std::optional<std::string> file;
};

// The suffix tells apart the two cases whose words are both `tool --color`.
void PrintTo(const BareCase& c, std::ostream* os) {
  *os << pkg::joined(c.words) << (c.with_default ? " default" : "");
}

class BareValueTest : public testing::TestWithParam<BareCase> {};

TEST_P(BareValueTest, GivenBareReadsIt) {
  const BareCase& c = GetParam();
  const Command command = tool(c.with_default);
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(command, c.words);
  ASSERT_TRUE(result) << result.error().debug();
  // A bare option counts as given on the command line although its value comes from the tree. Only
  // an option that is absent altogether reports `Default`.
  EXPECT_EQ(result->source("color"), c.source);
  // A default and a bare value count as one value each: `tool` with the default gives 1 for
  // "auto", `tool` without it gives 0.
  EXPECT_EQ(result->value_count("color"), c.color ? 1U : 0U);
  EXPECT_EQ(result->take_one<std::string>("color"), c.color);
  EXPECT_EQ(result->take_one<std::string>("sign"), c.sign);
  // The bare value is declared as text and read by the option's type, so `--level` gives the
  // number 3 and not "3".
  EXPECT_EQ(result->take_one<std::uint32_t>("level"), c.level);
  EXPECT_EQ(result->take_one<std::string>("file"), c.file);
}

// Bare reads the bare value, attached the value given, absent the default
// (or nothing); the next word is still never the value.
INSTANTIATE_TEST_SUITE_P(
    Options, BareValueTest,
    testing::Values(
        BareCase{{"tool", "--color"}, false, ValueSource::CommandLine, "always", {}, {}, {}},
        BareCase{{"tool", "--color"}, true, ValueSource::CommandLine, "always", {}, {}, {}},
        BareCase{{"tool", "--color=never"}, true, ValueSource::CommandLine, "never", {}, {}, {}},
        BareCase{{"tool"}, true, ValueSource::Default, "auto", {}, {}, {}},
        BareCase{{"tool"}, false, std::nullopt, {}, {}, {}, {}},
        BareCase{{"tool", "--color", "never"},
                 true,
                 ValueSource::CommandLine,
                 "always",
                 {},
                 {},
                 "never"},
        BareCase{{"tool", "-S"}, false, std::nullopt, {}, "default", {}, {}},
        BareCase{{"tool", "-Skey"}, false, std::nullopt, {}, "key", {}, {}},
        // In a cluster: the last letter given bare, or one with the rest attached.
        BareCase{{"tool", "-vS", "f"}, false, std::nullopt, {}, "default", {}, "f"},
        BareCase{{"tool", "-Sv"}, false, std::nullopt, {}, "v", {}, {}},
        // Read as its type.
        BareCase{{"tool", "--level"}, false, std::nullopt, {}, {}, 3U, {}},
        BareCase{{"tool", "--level=7", "-S"}, false, std::nullopt, {}, "default", 7U, {}}),
    case_names::printed);

// A bound variable gets the bare value as it would an attached one.
TEST(BareValue, BoundVariableGetsIt) {
  // An optional and two plain variables, since the second parse below treats them differently.
  // `level` declares no value type and takes it from its variable.
  std::optional<std::string> sign;
  std::string color;
  std::uint32_t level = 0;
  // The command writes to these locals on each successful parse, so they must outlive its last
  // use.
  const Command command =
      Command("tool")
          .arg(
              Arg("sign").short_name('S').bind(sign).num_args(optional_value).bare_value("default"))
          .arg(Arg("color")
                   .long_name("color")
                   .bind(color)
                   .choices(whens)
                   .num_args(optional_value)
                   .default_value("auto")
                   .bare_value("always"))
          .arg(
              Arg("level").long_name("level").bind(level).num_args(optional_value).bare_value("3"));
  // All three are given bare in one line. `color` also has a default, and "always" must win over
  // it.
  ASSERT_TRUE(cli_parse::cmdline::parse(command, Words{"tool", "-S", "--color", "--level"}));
  EXPECT_EQ(sign, "default");
  EXPECT_EQ(color, "always");
  EXPECT_EQ(level, 3U);
  // The same command parsed again must not keep results of the first parse: `sign` has no default
  // and is emptied, `color` goes from "always" back to its default "auto".
  ASSERT_TRUE(cli_parse::cmdline::parse(command, Words{"tool"}));
  EXPECT_EQ(sign, std::nullopt);
  EXPECT_EQ(color, "auto");
}

TEST(BareValue, EveryReaderSaysSo) {
  // Default and bare value are both set, and differ, so a reader that mixed them up or dropped one
  // would fail.
  const Command command = Command("tool").arg(Arg("color")
                                                  .long_name("color")
                                                  .help("When to color.")
                                                  .num_args(optional_value)
                                                  .default_value("auto")
                                                  .bare_value("always"));
  // The notes follow the description, default first.
  EXPECT_NE(cli_parse::cmdline::render_help(command, "tool", false, 0)
                .find("When to color. [default: auto] [bare: always]"),
            std::string::npos)
      << cli_parse::cmdline::render_help(command, "tool", false, 0);
  const std::string fact = "Default: auto. Given bare: always.";
  EXPECT_NE(cli_parse::cmdline::render_markdown(command, "test").find(fact), std::string::npos)
      << cli_parse::cmdline::render_markdown(command, "test");
  cli_parse::cmdline::ManPage page;
  page.section = "1";
  const std::string man = cli_parse::cmdline::render_man(command, page);
  EXPECT_NE(man.find("Given bare: always."), std::string::npos) << man;
}

TEST(BareValue, ManifestVersionThreeAndCompat) {
  // Builds manifests that differ in the bare value alone. With no argument `bare_value` is not
  // called at all, which is not the same as setting an empty value.
  const auto with = [](std::optional<std::string_view> bare) {
    Arg color = Arg("color").long_name("color").num_args(optional_value);
    if (bare) color = std::move(color).bare_value(*bare);
    return cli_parse::cmdline::manifest_of(Command("tool").arg(std::move(color)));
  };
  const std::string json = cli_parse::cmdline::manifest_json(with("always"), "test");
  // The version depends on what the manifest contains: 3 when a bare value is recorded, 1 for the
  // same tree without one. A tree that does not use the feature therefore keeps the lower number.
  EXPECT_NE(json.find("\"manifest_version\": 3,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"bare\": \"always\""), std::string::npos) << json;
  const auto read = cli_parse::cmdline::read_manifest(json);
  ASSERT_TRUE(read) << read.error();
  // Reading back must restore the bare value, or a later comparison would report a change that
  // never happened.
  EXPECT_EQ(*read, with("always"));
  const std::string without = cli_parse::cmdline::manifest_json(with(std::nullopt), "test");
  EXPECT_NE(without.find("\"manifest_version\": 1,"), std::string::npos) << without;
  // The key is left out altogether, not written with an empty value.
  EXPECT_EQ(without.find("\"bare\""), std::string::npos) << without;

  // Given bare, the option read no value before one was added: what that
  // command line means changes every way, as with a default.
  const auto report = [](const auto& before, const auto& after) {
    // Gives the changes as text, so that the checks below compare whole reports and an extra
    // change would fail them.
    return cli_parse::cmdline::render_changes(cli_parse::cmdline::compare_manifests(before, after));
  };
  EXPECT_EQ(report(with(std::nullopt), with("always")),
            "breaking: tool: option '--color': bare value changed from none to 'always'\n");
  EXPECT_EQ(report(with("always"), with("auto")),
            "breaking: tool: option '--color': bare value changed from 'always' to 'auto'\n");
  // Removal is breaking as well: a plain `--color` used to mean "always" and now gives no value.
  EXPECT_EQ(report(with("always"), with(std::nullopt)),
            "breaking: tool: option '--color': bare value changed from 'always' to none\n");
}

TEST(BareValue, DefectWhereNeverTakenOrRefused) {
  // Six arguments with one defect each, then a sound one. The first three can never be given bare:
  // a flag takes no value, `--name` requires one, and `file` is a positional. The next three can,
  // but their bare value is refused: by the choices, by the range 1 to 8, and by the number type.
  // `sign` is correct and must add no line.
  const Command command =
      Command("tool")
          .arg(Arg("quiet").short_name('q').action(Action::SetTrue).bare_value("true"))
          .arg(Arg("name").long_name("name").bare_value("x"))
          .arg(Arg("file").num_args(optional_value).bare_value("a"))
          .arg(Arg("color")
                   .long_name("color")
                   .choices(whens)
                   .num_args(optional_value)
                   .bare_value("sometimes"))
          .arg(Arg("jobs")
                   .long_name("jobs")
                   .value_type(ValueType::U32)
                   .range(1, 8)
                   .num_args(optional_value)
                   .bare_value("9"))
          .arg(Arg("level")
                   .long_name("level")
                   .value_type(ValueType::U32)
                   .num_args(ValueRange::between(0, 2))
                   .bare_value("x"))
          .arg(Arg("sign").short_name('S').num_args(optional_value).bare_value("default"));
  // The whole report is compared, so defects must come in the order of declaration. `--level`
  // accepts up to two values and is still allowed a bare one, as its range starts at 0; only its
  // text 'x' is refused.
  EXPECT_EQ(cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(command)),
            "tool: '-q': only an option whose value is optional takes a bare value\n"
            "tool: '--name <name>': only an option whose value is optional takes a bare value\n"
            "tool: '[file]...': only an option whose value is optional takes a bare value\n"
            "tool: '--color[=<color>]': the bare value 'sometimes' is refused: not one of the "
            "choices\n"
            "tool: '--jobs[=<jobs>]': the bare value '9' is refused: must be from 1 to 8\n"
            "tool: '--level [<level>...]': the bare value 'x' is refused: expected a decimal "
            "number, found a character that is not a digit\n");
}

}  // namespace
