// Declaring arguments and commands: what the fluent builders record.

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "cli_parse/cmdline/builtin.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/complete.hpp"
#include "cli_parse/cmdline_readers/man.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::ArgGroup;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ValueRange;
using cli_parse::cmdline::ValueType;
using pkg::ids_of;

// Declares arguments, groups and commands with chained setters, then reads each setting back
// through the getters. Most tests stop at the declaration; the last ones also run the parser,
// help, completion and man page, so that all four treat the built-in options alike. Several
// command tests share the tree from pkg::command(), so editing that tree changes the names, order
// and texts expected here. The helpers names_of and ids_of flatten a command to views in stored
// order, and the text behind those views must outlive the vector.
std::vector<std::string_view> names_of(const Command& command) {
  std::vector<std::string_view> out;
  for (const Command& sub : command.subcommands()) out.push_back(sub.name());
  return out;
}

// With neither a long nor a short name an argument is positional, and by default it takes exactly
// one value: the range is 1 to 1, which is why is_multiple() is false.
TEST(ArgBuilder, BarePositionalDefaults) {
  const Arg arg("file");
  EXPECT_EQ(arg.id(), "file");
  EXPECT_EQ(arg.value_name(), "file");  // falls back to the id
  EXPECT_EQ(arg.help(), "");
  EXPECT_EQ(arg.long_help(), std::nullopt);
  EXPECT_FALSE(arg.is_required());
  EXPECT_TRUE(arg.is_positional());
  EXPECT_FALSE(arg.has_default());
  EXPECT_EQ(arg.action(), Action::Set);
  EXPECT_EQ(arg.value_type(), ValueType::Text);
  EXPECT_TRUE(arg.takes_value());
  EXPECT_EQ(arg.values().min, 1u);
  EXPECT_EQ(arg.values().max, 1u);
  EXPECT_FALSE(arg.is_multiple());
  EXPECT_FALSE(arg.is_trailing());
}

// The settings differ from the defaults checked above (U64 instead of Text, "MS" instead of the
// id), so a setter that drops its value shows up as a default coming back.
TEST(ArgBuilder, RecordsEverySetting) {
  const Arg arg = Arg("timeout")
                      .value_name("MS")
                      .help("Wait this long")
                      .long_help("Wait this long before giving up")
                      .required()
                      .long_name("timeout")
                      .short_name('t')
                      .default_value("500")
                      .value_type(ValueType::U64)
                      .num_args(ValueRange::between(1, 3));
  EXPECT_EQ(arg.value_name(), "MS");
  EXPECT_EQ(arg.help(), "Wait this long");
  EXPECT_EQ(arg.long_help(), "Wait this long before giving up");
  EXPECT_TRUE(arg.is_required());
  EXPECT_EQ(arg.long_name(), "timeout");
  EXPECT_EQ(arg.short_name(), 't');
  EXPECT_FALSE(arg.is_positional());
  EXPECT_TRUE(arg.has_default());
  EXPECT_EQ(arg.default_value(), "500");
  EXPECT_EQ(arg.value_type(), ValueType::U64);
  EXPECT_EQ(arg.values().min, 1u);
  EXPECT_EQ(arg.values().max, 3u);
  // The action is still the default Set here; the upper bound of 3 alone makes the argument
  // multiple.
  EXPECT_TRUE(arg.is_multiple());
}

// The setter also accepts std::nullopt, and the last call wins. The short help is kept separately,
// so clearing the long text leaves it alone.
TEST(ArgBuilder, LongHelpCanBeCleared) {
  const Arg arg = Arg("x").help("short").long_help("long").long_help(std::nullopt);
  EXPECT_EQ(arg.long_help(), std::nullopt);
  EXPECT_EQ(arg.help(), "short");
}

// Whether a default exists is recorded apart from its text. Code that tested for an empty string
// instead would lose a default of "".
TEST(ArgBuilder, AnEmptyDefaultIsStillADefault) {
  const Arg arg = Arg("x").default_value("");
  EXPECT_TRUE(arg.has_default());
  EXPECT_EQ(arg.default_value(), "");
}

TEST(ArgBuilder, FlagsTakeNoValue) {
  // SetTrue brings the value range down to 0 to 0 without a num_args call, and a short name alone
  // is enough to stop the argument being positional.
  const Arg flag = Arg("quiet").short_name('q').action(Action::SetTrue);
  EXPECT_FALSE(flag.takes_value());
  EXPECT_FALSE(flag.is_positional());
  EXPECT_EQ(flag.values().min, 0u);
  EXPECT_EQ(flag.values().max, 0u);
  EXPECT_FALSE(flag.is_multiple());
}

TEST(ArgBuilder, ListsAreMultiple) {
  // Append makes an argument multiple even when its value range was never set.
  EXPECT_TRUE(Arg("t").action(Action::Append).is_multiple());
  // at_least(1) sets only the lower end; the upper end holds the marker ValueRange::unbounded,
  // which callers must compare against rather than treat as a real count.
  const Arg trailing = Arg("rest").num_args(ValueRange::at_least(1)).trailing_var_arg();
  EXPECT_TRUE(trailing.is_multiple());
  EXPECT_TRUE(trailing.is_trailing());
  EXPECT_EQ(trailing.values().max, ValueRange::unbounded);
  EXPECT_EQ(ValueRange::exactly(2).min, 2u);
  EXPECT_EQ(ValueRange::exactly(2).max, 2u);
}

TEST(GroupBuilder, RecordsMembersInOrder) {
  // args() and arg() add to the same list: a and b go in first, then c, and the members come back
  // in that order.
  const ArgGroup group = ArgGroup("mode").required().multiple().args({"a", "b"}).arg("c");
  EXPECT_EQ(group.id(), "mode");
  EXPECT_TRUE(group.is_required());
  EXPECT_TRUE(group.is_multiple());
  EXPECT_EQ(std::vector<std::string_view>(group.members().begin(), group.members().end()),
            (std::vector<std::string_view>{"a", "b", "c"}));
  // Both settings start off and the member list starts empty, so the true values above come from
  // the required() and multiple() calls.
  const ArgGroup plain = ArgGroup("g");
  EXPECT_FALSE(plain.is_required());
  EXPECT_FALSE(plain.is_multiple());
  EXPECT_TRUE(plain.members().empty());
}

TEST(CommandBuilder, RecordsTextsAndSettings) {
  const Command root = pkg::command();
  EXPECT_EQ(root.name(), "pkg");
  EXPECT_EQ(root.about(), "Toy package manager");
  // A missing long text is reported as std::nullopt; the getter does not fall back to about().
  EXPECT_EQ(root.long_about(), std::nullopt);
  EXPECT_EQ(root.version(), "1.2.3");
  EXPECT_TRUE(root.has_version());
  // Showing help for a bare call and requiring a subcommand are separate settings: the root has
  // only the first, while remote below has both.
  EXPECT_TRUE(root.is_arg_required_else_help());
  EXPECT_FALSE(root.is_subcommand_required());
  EXPECT_FALSE(root.is_hidden());
  EXPECT_EQ(root.display_name(), "pkg");

  const Command* install = root.find_subcommand("install");
  // ASSERT leaves the test at once, so the lines below never go through a null pointer.
  ASSERT_NE(install, nullptr);
  EXPECT_EQ(install->long_about(), "Install a package and everything it depends on");
  EXPECT_FALSE(install->has_version());  // not inherited
  // Visible and hidden aliases share one list in declaration order, told apart by a flag. The size
  // is asserted first because the indexing below relies on it.
  ASSERT_EQ(install->aliases().size(), 2u);
  EXPECT_EQ(install->aliases()[0].name, "add");
  EXPECT_TRUE(install->aliases()[0].visible);
  EXPECT_EQ(install->aliases()[1].name, "inst");
  EXPECT_FALSE(install->aliases()[1].visible);

  const Command* remote = root.find_subcommand("remote");
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(remote->is_subcommand_required());
  EXPECT_TRUE(remote->is_arg_required_else_help());
  EXPECT_TRUE(root.find_subcommand("gc")->is_hidden());
}

TEST(CommandBuilder, KeepsDeclarationOrder) {
  const Command root = pkg::command();
  EXPECT_EQ(names_of(root),
            (std::vector<std::string_view>{"install", "exec", "remote", "doctor", "gc"}));
  EXPECT_EQ(ids_of(*root.find_subcommand("install")),
            (std::vector<std::string_view>{"name", "version", "jobs", "size", "verify", "dry-run",
                                           "force", "output", "tag"}));
  EXPECT_EQ(ids_of(*root.find_subcommand("exec")),
            (std::vector<std::string_view>{"env", "prog", "args"}));
}

TEST(CommandBuilder, StoresGroups) {
  const Command root = pkg::command();
  const Command* doctor = root.find_subcommand("doctor");
  ASSERT_NE(doctor, nullptr);
  ASSERT_EQ(doctor->group_count(), 1u);
  // Groups are read by index as a GroupInfo, so the count is asserted before index 0 is used.
  const cli_parse::cmdline::GroupInfo mode = doctor->group(0);
  EXPECT_EQ(mode.id, "mode");
  EXPECT_TRUE(mode.required);
  EXPECT_FALSE(mode.multiple);
  EXPECT_EQ(std::vector<std::string_view>(mode.members.begin(), mode.members.end()),
            (std::vector<std::string_view>{"fix", "check"}));
}

// The root has a version and subcommands, so parsing offers --help, -V and help for it. None of
// them is in the stored tree: code that walks args() or calls the find functions has to ask the
// builtin functions separately.
TEST(CommandBuilder, BuiltInsAreNotStored) {
  const Command root = pkg::command();
  EXPECT_TRUE(root.args().empty());
  EXPECT_EQ(root.find_long("help"), nullptr);
  EXPECT_EQ(root.find_short('V'), nullptr);
  EXPECT_EQ(root.find_subcommand("help"), nullptr);
}

TEST(CommandBuilder, LooksUpByExactName) {
  const Command root = pkg::command();
  const Command* install = root.find_subcommand("install");
  // Comparing pointers shows that an alias leads to the very same stored subcommand, not to a
  // copy. The hidden alias inst works as well as the visible add.
  EXPECT_EQ(root.find_subcommand("add"), install);
  EXPECT_EQ(root.find_subcommand("inst"), install);
  // Lookup respects case and does not accept prefixes: neither Install nor instal finds install.
  EXPECT_EQ(root.find_subcommand("Install"), nullptr);
  EXPECT_EQ(root.find_subcommand("instal"), nullptr);
  EXPECT_TRUE(install->answers_to("add"));
  EXPECT_FALSE(install->answers_to("exec"));

  // The three lookups must return the address of one stored argument. Both jobs and force are in
  // the list checked by KeepsDeclarationOrder, so the equality is not just two null pointers
  // meeting.
  EXPECT_EQ(install->find_long("jobs"), install->find_arg("jobs"));
  EXPECT_EQ(install->find_short('j'), install->find_arg("jobs"));
  EXPECT_EQ(install->find_short('f'), install->find_arg("force"));
  EXPECT_EQ(install->find_long("job"), nullptr);
  EXPECT_EQ(install->find_long(""), nullptr);  // positionals have no long name
  EXPECT_EQ(install->find_short('J'), nullptr);
  EXPECT_EQ(install->find_arg("nope"), nullptr);
}

TEST(CommandBuilder, StepByStepBuildsTheSameTree) {
  Command built("t");
  // std::move only casts here; the call changes built in place and its result is dropped, so built
  // stays usable for the next step.
  std::move(built).arg(Arg("a").long_name("a"));
  std::move(built).group(ArgGroup("g").arg("a"));
  std::move(built).subcommand(Command("s"));
  std::move(built).display_name("tool");

  const Command chained = Command("t")
                              .arg(Arg("a").long_name("a"))
                              .group(ArgGroup("g").arg("a"))
                              .subcommand(Command("s"))
                              .display_name("tool");
  // Ids, subcommand names and group count are compared, so a step lost by either way of building
  // shows as a difference.
  EXPECT_EQ(ids_of(built), ids_of(chained));
  EXPECT_EQ(names_of(built), names_of(chained));
  EXPECT_EQ(built.group_count(), chained.group_count());
  EXPECT_EQ(built.display_name(), "tool");
  EXPECT_EQ(chained.display_name(), "tool");
  EXPECT_EQ(built.name(), "t");
}

TEST(CommandBuilder, ManyArgumentsAndSubcommandsSurviveCopies) {
  Command big("big");
  // Twelve rounds add one argument and one subcommand each, so the storage has to grow while
  // earlier entries stay intact.
  for (std::string_view id : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}) {
    std::move(big).arg(Arg(id).long_name(id));
    std::move(big).subcommand(Command(id).alias(id));
  }
  // The copy is taken before the move, and big is not read again afterwards. The loop then holds
  // copy and moved to the same checks.
  const Command copy = big;
  const Command moved = std::move(big);
  for (const Command* command : {&copy, &moved}) {
    ASSERT_EQ(command->args().size(), 12u);
    // Index 11 is the last of the twelve, so a list cut short or reordered is caught here.
    EXPECT_EQ(command->args()[11].id(), "l");
    ASSERT_EQ(command->subcommands().size(), 12u);
    EXPECT_EQ(command->find_long("k")->id(), "k");
    EXPECT_EQ(command->find_subcommand("l")->aliases()[0].name, "l");
  }
}

TEST(CommandBuilder, CopiesAreIndependent) {
  Command original = Command("o").arg(Arg("a")).group(ArgGroup("g").arg("a"));
  std::move(original).subcommand(Command("s").arg(Arg("x")));
  Command copy = original;
  // Adding b to the copy must leave the original with a alone; shared storage would show b in
  // both.
  std::move(copy).arg(Arg("b"));
  std::move(copy).display_name("renamed");
  EXPECT_EQ(ids_of(original), (std::vector<std::string_view>{"a"}));
  // No display name was set on the original, so it answers with its plain name, and renaming the
  // copy does not reach it.
  EXPECT_EQ(original.display_name(), "o");
  EXPECT_EQ(ids_of(copy), (std::vector<std::string_view>{"a", "b"}));

  Command assigned("z");  // holds nothing yet
  assigned = original;
  // The original changes after the assignment, and assigned must still list only a. The next lines
  // look at the group and the subcommand too, since those have to be copied along with the
  // arguments.
  std::move(original).arg(Arg("c"));
  EXPECT_EQ(ids_of(assigned), (std::vector<std::string_view>{"a"}));
  EXPECT_EQ(assigned.group(0).members[0], "a");
  EXPECT_EQ(ids_of(*assigned.find_subcommand("s")), (std::vector<std::string_view>{"x"}));
  Command bare("bare");
  assigned = bare;  // a command holding nothing replaces one that holds
  EXPECT_TRUE(assigned.args().empty());
  EXPECT_EQ(assigned.group_count(), 0u);
  EXPECT_FALSE(assigned.has_subcommands());
}

TEST(BuiltIns, NamesAndTexts) {
  const Arg help = cli_parse::cmdline::builtin::help_arg();
  EXPECT_EQ(help.long_name(), "help");
  EXPECT_EQ(help.short_name(), 'h');
  EXPECT_EQ(help.help(), "Print help");
  EXPECT_FALSE(help.takes_value());
  const Arg version = cli_parse::cmdline::builtin::version_arg();
  EXPECT_EQ(version.long_name(), "version");
  EXPECT_EQ(version.short_name(), 'V');
  EXPECT_EQ(version.help(), "Print version");
  const Arg list = cli_parse::cmdline::builtin::help_command_list_arg();
  EXPECT_EQ(list.id(), "subcommand");
  EXPECT_EQ(list.value_name(), "COMMAND");
  EXPECT_EQ(list.help(), "Print help for the subcommand(s)");
  EXPECT_TRUE(list.is_positional());
  EXPECT_TRUE(list.is_multiple());
  EXPECT_EQ(cli_parse::cmdline::builtin::help_command_about,
            "Print this message or the help of the given subcommand(s)");
}

// A command whose own options take -h and --version: the built-ins keep the
// other spellings, and the matcher, help, completion and the man page agree.
TEST(BuiltIns, KeepTheSpellingsTheCommandLeavesFree) {
  // The host option occupies -h and the release flag occupies --version, although its id is
  // different: spellings collide by name, not by id. That leaves --help and -V to the built-ins.
  const Command tool = Command("tool")
                           .version("1.0")
                           .arg(Arg("host").long_name("host").short_name('h').help("Host"))
                           .arg(Arg("release").long_name("version").action(Action::SetTrue));
  const std::vector<Arg> built_ins = cli_parse::cmdline::builtin::options(tool);
  ASSERT_EQ(built_ins.size(), 2u);
  EXPECT_EQ(built_ins[0].long_name(), "help");
  // A spelling lost to the command is blanked, not dropped with its option: 0 means no short name
  // and an empty text means no long name.
  EXPECT_EQ(built_ins[0].short_name(), 0);
  EXPECT_EQ(built_ins[1].long_name(), "");
  EXPECT_EQ(built_ins[1].short_name(), 'V');

  using Words = std::vector<std::string_view>;
  // Help and version requests come back from parse as errors of their own kind, so one helper
  // covers them all; std::nullopt means the words were accepted.
  const auto kind = [&](const Words& words) {
    const auto result = cli_parse::cmdline::parse(tool, words);
    return result ? std::optional<cli_parse::cmdline::ErrorKind>() : result.error().kind();
  };
  EXPECT_EQ(kind(Words{"tool", "--help"}), cli_parse::cmdline::ErrorKind::DisplayHelp);
  EXPECT_EQ(kind(Words{"tool", "-V"}), cli_parse::cmdline::ErrorKind::DisplayVersion);
  // Here -h takes x as the host and --version sets the command's own flag, so parsing succeeds
  // instead of printing anything.
  EXPECT_EQ(kind(Words{"tool", "-h", "x", "--version"}), std::nullopt);
  // A spelling the command took is no built-in's, not even an empty one.
  EXPECT_EQ(kind(Words{"tool", "--=x"}), cli_parse::cmdline::ErrorKind::UnknownArgument);
  // The explicit length of 2 keeps the zero character in the word; built from the bare literal,
  // the view would end before it. That character equals the blanked short name of the help option,
  // and it must still match nothing.
  EXPECT_EQ(kind(Words{"tool", std::string_view("-\0", 2)}), cli_parse::cmdline::ErrorKind::UnknownArgument);

  const std::string help = cli_parse::cmdline::render_help(tool);
  // The leading line break ties the match to the start of a row. Six spaces fill the place that "
  // -h, " would take, so the long names stay in one column.
  EXPECT_NE(help.find("\n      --help         Print help\n"), std::string::npos) << help;
  EXPECT_NE(help.find("\n  -V                 Print version\n"), std::string::npos) << help;

  std::vector<std::string> offered;
  // The index 1 points at the word being completed, the lone dash.
  for (const cli_parse::cmdline::Candidate& c : cli_parse::cmdline::complete(tool, Words{"tool", "-"}, 1).candidates) {
    offered.push_back(c.word);
  }
  // The command's own spellings come first in declaration order, long before short, followed by
  // what the built-ins have left.
  EXPECT_EQ(offered, (std::vector<std::string>{"--host", "-h", "--version", "--help", "-V"}));

  const std::string page = cli_parse::cmdline::render_man(tool, {});
  // In the page source \fB and \fR switch bold on and off, \- is a literal minus, and .TP starts a
  // tagged paragraph; the backslashes are doubled only for C++.
  EXPECT_NE(page.find(".TP\n\\fB\\-\\-help\\fR\nPrint help\n"), std::string::npos) << page;
  EXPECT_NE(page.find(".TP\n\\fB\\-V\\fR\nPrint version\n"), std::string::npos) << page;
}

// The `help` subcommand is there only where there are subcommands.
TEST(BuiltIns, HelpCommandOnlyWithSubcommands) {
  EXPECT_FALSE(cli_parse::cmdline::builtin::has_help_command(Command("leaf")));
  const Command tool = Command("tool").subcommand(Command("run"));
  EXPECT_TRUE(cli_parse::cmdline::builtin::has_help_command(tool));
  // The line break and two spaces match the row in the command list, not the word help elsewhere
  // in the text.
  EXPECT_NE(cli_parse::cmdline::render_help(tool).find("\n  help  Print this message"), std::string::npos);
}

}  // namespace
