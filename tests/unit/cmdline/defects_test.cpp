// The tree's own check: each defect in a tree of its own, with the line that
// reports it; and the toy trees of these tests, held to it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "img_cli.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::ArgGroup;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ValueRange;
using cli_parse::cmdline::ValueType;
using namespace std::string_literals;

// Runs the check on a command tree and compares its rendered findings, as one text, with what is
// expected. An empty text means no defect, which is what the toy trees must give. The table covers
// the defects themselves: each row has a function that builds a small tree, and the loop builds
// it, checks it and compares the report. Every report line starts with the path of the command it
// is about, and the order of the lines counts.
std::string defects_of(const Command& tree) {
  return cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(tree));
}

TEST(Defects, NoneInTheTreesOfTheseTests) {
  EXPECT_EQ(defects_of(pkg::command()), "");
  // The same tree with its subcommands deferred. The check has to look into deferred parts too, as
  // the last row of the table shows, so this must come out as empty as the eager tree.
  EXPECT_EQ(defects_of(pkg::command(true)), "");
  EXPECT_EQ(defects_of(img::command()), "");
}

struct DefectCase {
  std::string name;
  // A plain function pointer, so a row's lambda cannot capture anything. The tree is built when
  // the loop reaches the row, not when the table is made.
  Command (*tree)();
  std::string report;
};

void PrintTo(const DefectCase& c, std::ostream* os) {
  *os << c.name;
}

// Uses one word as both id and long name, so two calls with the same word clash twice, as in the
// last row. Rows that want a single clash, such as IdTwice, give one argument a different id or
// long name through Arg itself.
Arg opt(std::string_view id) {
  return Arg(id).long_name(id);
}

constexpr cli_parse::cmdline::Choice twice[] = {{"a"}, {"b"}, {"a"}};
constexpr cli_parse::cmdline::Choice ab[] = {{"a"}, {"b"}};

// What counts is the parameter type: a check on text, which the row ChecksOnTheWrongType puts on a
// u32 option.
std::string any(std::string_view) {
  return {};
}

TEST(Defects, EachFoundAndNamed) {
  const std::vector<DefectCase> cases = {
      // Names are printed and matched as typed: no line break or control.
      {"ControlsInCommandNames",
       [] {
         // Reports show a control character as its code point, also in the path at the start of
         // the line. The two bytes after 'c' are the UTF-8 form of U+009B, so they come out as one
         // character. An alias is held to the same rule as a name.
         return Command("t\n")
             .subcommand(Command("a\x1b[2J"))
             .subcommand(Command("b").alias("c\xc2\x9b"))
             .subcommand(Command("d\te"));
       },
       "t\\u{a}: the command name 't\\u{a}' holds a line break or control character\n"
       "t\\u{a}: the subcommand name 'a\\u{1b}[2J' holds a line break or control character\n"
       "t\\u{a}: the subcommand name 'c\\u{9b}' holds a line break or control character\n"
       "t\\u{a}: the subcommand name 'd\\u{9}e' holds a line break or control character\n"},
      {"ControlsInArgumentNames",
       [] {
         // One bad character each in an id, a long name, a value name and a short name. The first
         // option has no value name, so its id appears in the placeholder as well. The short name
         // gets the line for names that cannot be typed instead.
         return Command("t")
             .arg(Arg("i\x7f").long_name("ok"))
             .arg(Arg("l").long_name("l\x1b"))
             .arg(Arg("v").long_name("v").value_name("V\nW"))
             .arg(Arg("s").short_name('\x1b'));
       },
       "t: '--ok <i\\u{7f}>': the id 'i\\u{7f}' holds a line break or control character\n"
       "t: '--l\\u{1b} <l>': the long name 'l\\u{1b}' holds a line break or control character\n"
       "t: '--v <V\\u{a}W>': the value name 'V\\u{a}W' holds a line break or control character\n"
       "t: '-\\u{1b} <s>': the short name cannot be typed\n"},
      {"IdTwice", [] { return Command("t").arg(opt("x")).arg(Arg("x").long_name("y")); },
       "t: two arguments have the id 'x'\n"},
      {"LongNameTwice", [] { return Command("t").arg(opt("x")).arg(Arg("y").long_name("x")); },
       "t: two arguments are named '--x'\n"},
      {"ShortNameTwice",
       [] { return Command("t").arg(opt("x").short_name('x')).arg(opt("y").short_name('x')); },
       "t: two arguments are named '-x'\n"},
      {"NegationTwice",
       [] {
         // negatable() gives 'color' the second name '--no-color', which the other flag already
         // has as its long name.
         return Command("t")
             .arg(opt("color").action(Action::SetTrue).negatable())
             .arg(Arg("plain").long_name("no-color").action(Action::SetTrue));
       },
       "t: two arguments are named '--no-color'\n"},
      {"Untypeable",
       [] { return Command("t").arg(Arg("a").long_name("a=b")).arg(Arg("c").short_name('=')); },
       "t: '--a=b <a>': the long name cannot be typed as one word\n"
       "t: '-= <c>': the short name cannot be typed\n"},
      {"HelpLeftWithoutNames",
       [] {
         // It takes two arguments here to use up '--help' and '-h', so the report names both. In
         // the next row one argument holds both names and is named alone.
         return Command("t").arg(opt("help").action(Action::SetTrue)).arg(Arg("h").short_name('h'));
       },
       "t: '--help' and '-h <h>' take both names of the built-in '--help', which then has none\n"},
      {"VersionLeftWithoutNames",
       [] {
         return Command("t").version("1").arg(
             Arg("v").long_name("version").short_name('V').action(Action::SetTrue));
       },
       "t: '--version' takes both names of the built-in '--version', which then has none\n"},
      {"GroupNamesNoArgument",
       [] {
         return Command("t").arg(opt("x")).group(ArgGroup("g").args({"x", "y"}));
       },
       "t: group 'g' names 'y', which is no argument of this command\n"},
      {"DefaultRefused",
       [] {
         // Defaults go through the same tests as typed values: '-1' is no u32, 10 lies outside 1
         // to 9, and 'c' is neither 'a' nor 'b'. The plus sign turns the lambda into a function
         // pointer, and the text it returns ends up as the reason in the report.
         return Command("t")
             .arg(opt("n").value_type(ValueType::U32).default_value("-1"))
             .arg(opt("r").value_type(ValueType::U32).range(1, 9).default_value("10"))
             .arg(opt("c").choices(ab).default_value("c"))
             .arg(opt("o")
                      .check(+[](std::string_view) { return std::string("never"); })
                      .default_value("x"));
       },
       "t: '--n <n>': the default '-1' is refused: expected a decimal number, found a character "
       "that is not a digit\n"
       "t: '--r <r>': the default '10' is refused: must be from 1 to 9\n"
       "t: '--c <c>': the default 'c' is refused: not one of the choices\n"
       "t: '--o <o>': the default 'x' is refused: never\n"},
      {"ExistenceOfADefaultIsNotAsked",
       [] {
         // The default is not looked up on disk, so the report does not depend on the machine the
         // test runs on.
         return Command("t").arg(
             opt("d").value_type(ValueType::Path).existing_folder().default_value("/nonexistent"));
       },
       ""},
      {"PositionalAfterAList",
       [] {
         return Command("t")
             .arg(Arg("a").num_args(ValueRange::at_least(1)).trailing_var_arg())
             .arg(Arg("b"));
       },
       "t: '[a]...' takes every later word of its own, so '[b]' can never be given\n"},
      {"ListAfterAList",
       [] {
         // No trailing_var_arg() this time: an open-ended list is enough to starve the list after
         // it. Both are required, which keeps the defect of a required positional after an
         // optional one out of the report.
         return Command("t")
             .arg(Arg("a").num_args(ValueRange::at_least(1)).required())
             .arg(Arg("b").num_args(ValueRange::at_least(1)).required());
       },
       "t: '<a>...' takes every later word of its own, so '<b>...' can never be given\n"},
      {"RequiredAfterOptional", [] { return Command("t").arg(Arg("a")).arg(Arg("b").required()); },
       "t: the required '<b>' follows the optional '[a]'\n"},
      {"PositionalFlag", [] { return Command("t").arg(Arg("f").action(Action::Count)); },
       "t: '[f]...': a flag without a name can never be given\n"},
      {"TrailingOption", [] { return Command("t").arg(opt("x").trailing_var_arg()); },
       "t: '--x <x>': only a positional that takes several values can take every remaining "
       "word\n"},
      {"FlagDefault",
       [] { return Command("t").arg(opt("f").action(Action::SetTrue).default_value("true")); },
       "t: '--f': a flag has no default to use\n"},
      {"NoValues", [] { return Command("t").arg(opt("x").num_args(ValueRange::between(3, 2))); },
       "t: '--x <x> <x> <x>': takes 3 to 2 values, which no occurrence can give\n"},
      {"Choices",
       [] {
         // The order of calls matters in the last option: value_type() comes after choices() and
         // makes the value text again, so the choices go unused. The first option leaves the type
         // alone and gets no such line.
         return Command("t")
             .arg(opt("a").choices(twice))
             .arg(opt("b").choices(std::span<const cli_parse::cmdline::Choice>()))
             .arg(opt("c").choices(ab).value_type(ValueType::Text));
       },
       "t: two choices of '--a <a>' are 'a'\n"
       "t: '--b <b>': no choices to take\n"
       "t: '--c <c>': choices on a value of type text are never used\n"},
      {"Ranges",
       [] {
         // An option without a value type counts as text, and so does the counting flag. Equal
         // ends hold no number when both are exclusive, as with more than 1 and less than 1. For
         // whole numbers an end must be whole and at most 2^53, about 9.007e15, beyond which a
         // double skips integers; 0.5 fails the first rule and 1e17 the second.
         return Command("t")
             .arg(opt("a").range(1, 2))
             .arg(opt("b").value_type(ValueType::U32).range(5, 1))
             .arg(opt("c").value_type(ValueType::F64).more_than(1).less_than(1))
             .arg(opt("d").value_type(ValueType::I64).at_least(0.5))
             .arg(opt("e").value_type(ValueType::I64).at_most(1e17))
             .arg(opt("f").action(Action::Count).at_least(1));
       },
       "t: '--a <a>': a range on a value of type text is never used\n"
       "t: '--b <b>': the range 5 to 1 holds no number\n"
       "t: '--c <c>': the range more than 1 and less than 1 holds no number\n"
       "t: '--d <d>': the range end 0.5 is not a whole number of at most 2^53\n"
       "t: '--e <e>': the range end 1e+17 is not a whole number of at most 2^53\n"
       "t: '--f...': a range on a value of type text is never used\n"},
      {"ChecksOnTheWrongType",
       [] {
         return Command("t")
             .arg(opt("a").existing_file())
             .arg(opt("b").value_type(ValueType::U32).check(any));
       },
       "t: '--a <a>': a check that the path exists on a value of type text is never used\n"
       "t: '--b <b>': the program's own check takes another kind of value than u32\n"},
      {"Environment",
       [] {
         // '=' ends the name in an environment entry, so it cannot be part of one. The explicit
         // length 3 keeps the zero byte; built from the literal alone, the view would stop after
         // 'C'.
         return Command("t")
             .arg(opt("a").action(Action::SetTrue).env("A"))
             .arg(opt("b").env("B=C"))
             .arg(opt("c").env(std::string_view("C\0D", 3)));
       },
       "t: '--a': a flag does not read the environment\n"
       "t: '--b <b>': the environment setting 'B=C' cannot be set\n"
       "t: '--c <c>': the environment setting 'C\\u{0}D' cannot be set\n"s},
      {"Negation",
       [] {
         // The first option takes a value, so it is no flag; the second is a set-true flag but has
         // just a short name.
         return Command("t")
             .arg(opt("a").negatable())
             .arg(Arg("b").short_name('b').action(Action::SetTrue).negatable());
       },
       "t: '--a <a>': only a set-true flag with a long name can be negated\n"
       "t: '-b': only a set-true flag with a long name can be negated\n"},
      {"HeadingOfAPositional", [] { return Command("t").arg(Arg("a").help_heading("Input")); },
       "t: '[a]': help shows no heading for a positional\n"},
      {"Subcommands",
       [] {
         // 'b' is both an alias of 'a' and a name of its own. The findings on 't' itself come
         // before the one on its subcommand 'c'.
         return Command("t")
             .subcommand(Command("a").alias("b"))
             .subcommand(Command("b"))
             .subcommand(Command("help"))
             .subcommand(Command("-x"))
             .subcommand(Command("c").subcommand_required());
       },
       "t: the subcommand name 'help' is taken by the built-in help subcommand\n"
       "t: the subcommand name '-x' cannot be given\n"
       "t: two subcommands answer to 'b'\n"
       "t c: a subcommand is required, but there is none\n"},
      {"DeepInTheTreeWithItsPath",
       [] {
         return Command("t").subcommand(Command("s").defer(
             [](Command c) { return std::move(c).arg(opt("x")).arg(opt("x")); }));
       },
       "t s: two arguments have the id 'x'\nt s: two arguments are named '--x'\n"}};
  for (const DefectCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    // The tree is a temporary that lives until the end of this statement, long enough for the
    // reference defects_of() takes.
    EXPECT_EQ(defects_of(c.tree()), c.report);
  }
}

}  // namespace
