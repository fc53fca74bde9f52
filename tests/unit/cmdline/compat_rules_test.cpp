// The compatibility check on the facts an option gained last: each case an
// old tree, a new one and the report the change gives.
//
// Repeats: refusing a second occurrence is the tightest policy, so a change
// to it is breaking and a change from it compatible; between keeping every
// value and keeping the last one, a line that repeats the option was read
// before and is read now, but into other values, so either way is breaking.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/compat.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"

namespace {

using namespace cli_parse::cmdline;

// Builds pairs of command trees and checks the text that comparing each pair gives. A row's trees
// come from tool(), which supplies fixed surroundings, and mostly start from opt(), so the
// difference lies in what the row passes. The loop turns both trees into manifests, compares them
// old first and matches the rendered report in full, so an extra line, a missing one or a changed
// word fails the row.
constexpr ArgAlias long_alias[] = {{"--pick", true}};
constexpr ArgAlias hidden_alias[] = {{"-O"}};
// On an option now called '--choice' this keeps old lines with '--opt' readable, so the rename is
// compatible. AliasMadeTheLongName uses it on the old side: '--opt' still works afterwards, but
// '--choice' is gone, so that rename is breaking.
constexpr ArgAlias old_long_kept[] = {{"--opt"}};
constexpr ArgAlias old_short_kept[] = {{"-o"}};

// `tool [--other] [OPTION] [FILE] [run]`, the option under test `opt`.
Command tool(Arg option, bool pass_through = false, Repeat fallback = Repeat::Refuse,
             ArgGroup group = ArgGroup("pair").multiple()) {
  // Callers pass just the group's rules; its members are filled in here. An option passed in must
  // therefore keep the id 'opt', whatever its names, or the group would name an argument the tree
  // does not have. The fallback policy reaches '--other' too, which sets none of its own: going
  // from Append to Refuse gives two lines in CommandDefaultTightened.
  return Command("tool")
      .group(std::move(group).args({"opt", "other"}))
      .external_subcommands(pass_through)
      .repeat_default(fallback)
      .arg(Arg("other").long_name("other").action(Action::SetTrue))
      .arg(option)
      .arg(Arg("file"))
      .subcommand(Command("run"));
}

// Sets the id and both names and nothing else, so a row chains on the fact it is about. Rows that
// drop or replace a name start from a bare Arg and keep the id.
Arg opt() {
  return Arg("opt").long_name("opt").short_name('o');
}

// Which tree comes first decides the verdict: from Refuse to LastWins is compatible, and the same
// pair swapped is breaking.
struct RuleCase {
  const char* name;
  Command before;
  Command after;
  // Each change is one line with its own line break. An empty text means nothing is reported, as
  // when Action::Append gives way to Repeat::Append.
  std::string report;  // render_changes of the change
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleCase. Without it PrintToString would dump the bytes of the row instead of its name.
void PrintTo(const RuleCase& c, std::ostream* out) {
  *out << c.name;
}

// Taking more values is not compatible by itself. With 0 to 1 values `--opt v` leaves v to the
// file; with 0 to 2 the option takes v, so an old line is still read but means something else.
TEST(CompatRules, EachNewFactChangedReportsItsImpact) {
  const std::vector<RuleCase> cases = {
      {"LongNameRemoved", tool(opt()), tool(Arg("opt").short_name('o')),
       "breaking: tool: option '--opt': name '--opt' removed\n"},
      {"ShortNameRemoved", tool(opt()), tool(Arg("opt").long_name("opt")),
       "breaking: tool: option '--opt': name '-o' removed\n"},
      {"AliasRemoved", tool(opt().aliases(long_alias)), tool(opt()),
       "breaking: tool: option '--opt': alias '--pick' removed\n"},
      {"HiddenAliasRemoved", tool(opt().aliases(hidden_alias)), tool(opt()),
       "breaking: tool: option '--opt': alias '-O' removed\n"},
      {"LongRenamedOldKeptAsAlias", tool(opt()),
       tool(Arg("opt").long_name("choice").short_name('o').aliases(old_long_kept)),
       "compatible: tool: option '--opt' renamed to '--choice', the old name kept as an alias\n"},
      {"ShortRenamedOldKeptAsAlias", tool(opt()),
       tool(Arg("opt").long_name("opt").short_name('p').aliases(old_short_kept)),
       "compatible: tool: option '--opt' renamed to '-p', the old name kept as an alias\n"},
      {"AliasMadeTheLongName", tool(Arg("opt").long_name("choice").aliases(old_long_kept)),
       tool(Arg("opt").long_name("opt")), "breaking: tool: option '--choice' renamed to '--opt'\n"},
      {"AppendNowLastWins", tool(opt().repeat(Repeat::Append)),
       tool(opt().repeat(Repeat::LastWins)),
       "breaking: tool: option '--opt': a repeat now replaces the values before\n"},
      {"LastWinsNowAppend", tool(opt().repeat(Repeat::LastWins)),
       tool(opt().repeat(Repeat::Append)),
       "breaking: tool: option '--opt': a repeat now keeps the values before\n"},
      {"LastWinsNowRefused", tool(opt().repeat(Repeat::LastWins)), tool(opt()),
       "breaking: tool: option '--opt' may no longer be repeated\n"},
      {"RefusedNowLastWins", tool(opt()), tool(opt().repeat(Repeat::LastWins)),
       "compatible: tool: option '--opt' may now be repeated, the last one winning\n"},
      {"CommandDefaultTightened", tool(opt(), false, Repeat::Append), tool(opt()),
       "breaking: tool: flag '--other' may no longer be repeated\n"
       "breaking: tool: option '--opt' may no longer be repeated\n"},
      {"AppendingActionNowAppendPolicy", tool(opt().action(Action::Append)),
       tool(opt().repeat(Repeat::Append)), ""},
      {"AppendingActionNowLastWins", tool(opt().action(Action::Append)),
       tool(opt().repeat(Repeat::LastWins)),
       "breaking: tool: option '--opt': a repeat now replaces the values before\n"},
      {"RequiresAdded", tool(opt()), tool(opt().requires_arg("other")),
       "breaking: tool: option '--opt': now requires 'other'\n"},
      {"ConflictAdded", tool(opt()), tool(opt().conflicts_with("other")),
       "breaking: tool: option '--opt': now conflicts with 'other'\n"},
      {"GlobalMadeLocal", tool(opt().global()), tool(opt()),
       "breaking: tool: option '--opt': no longer global\n"},
      {"PassThroughOff", tool(opt(), true), tool(opt()),
       "breaking: tool: unknown subcommands no longer pass through\n"},
      {"DelimiterAdded", tool(opt()), tool(opt().value_delimiter(',')),
       "breaking: tool: option '--opt': values now separated by ','\n"},
      {"DelimiterChanged", tool(opt().value_delimiter(',')), tool(opt().value_delimiter(':')),
       "breaking: tool: option '--opt': delimiter changed from ',' to ':'\n"},
      {"HyphenValuesOff", tool(opt().allow_hyphen_values()), tool(opt()),
       "breaking: tool: option '--opt': no longer takes values that begin with '-'\n"},
      // `--opt v`: v was the value; an optional value never takes the next
      // word, so v turns the file.
      {"OptionalValueMadeRequired", tool(opt().num_args(ValueRange::between(0, 1))), tool(opt()),
       "breaking: tool: option '--opt': number of values narrowed from 0 to 1 to 1\n"},
      {"RequiredValueMadeOptional", tool(opt()), tool(opt().num_args(ValueRange::between(0, 1))),
       "breaking: tool: option '--opt': value now optional, never the next word\n"},
      {"OptionalValueNowTakesTheNextWord", tool(opt().num_args(ValueRange::between(0, 1))),
       tool(opt().num_args(ValueRange::between(0, 2))),
       "breaking: tool: option '--opt': value no longer optional, the next word taken\n"},
      // Groups: the manifest holds them, the check compares them by id.
      {"GroupMadeRequired", tool(opt()),
       tool(opt(), false, Repeat::Refuse, ArgGroup("pair").multiple().required()),
       "breaking: tool: group 'pair' now constrains more\n"},
      {"AtLeastOneNowExactlyOne",
       tool(opt(), false, Repeat::Refuse, ArgGroup("pair").multiple().required()),
       tool(opt(), false, Repeat::Refuse, ArgGroup("pair").required()),
       "breaking: tool: group 'pair' now constrains more\n"},
      {"ExactlyOneNowAtLeastOne", tool(opt(), false, Repeat::Refuse, ArgGroup("pair").required()),
       tool(opt(), false, Repeat::Refuse, ArgGroup("pair").multiple().required()),
       "compatible: tool: group 'pair' changed\n"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    // EXPECT rather than ASSERT lets the rows after a failed one still run. The old manifest has
    // to be the first argument, or a removal would be compared as an addition.
    EXPECT_EQ(render_changes(compare_manifests(manifest_of(c.before), manifest_of(c.after))),
              c.report);
  }
}

}  // namespace
