// Help, usage and version texts, compared whole.

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "img_cli.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ErrorKind;
using cli_parse::cmdline::Matches;
using cli_parse::cmdline::ValueRange;
using pkg::Words;

// The text a help request answers with.
std::string help_for(const Words& words) {
  // Failures come back as text too: an accepted line gives "accepted: " plus the words, and an
  // error of another kind gives its debug text. A case that goes wrong therefore shows what the
  // parser did in the comparison's diff.
  cli_parse::cmdline::Result<Matches> result = pkg::parse(words);
  if (result) return "accepted: " + pkg::joined(words);
  // Both kinds count as help, so cases with no help word in them, such as a bare "pkg" or "pkg
  // remote", can go through this function like those that ask with -h or --help.
  if (result.error().kind() != ErrorKind::DisplayHelp &&
      result.error().kind() != ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand) {
    return result.error().debug();
  }
  return result.error().render();
}

// Throws instead of handing back a null pointer, so a mistyped name fails the test at once. The
// result refers to what find_subcommand returned, so callers keep the root in a named local while
// they use it. Aliases and hidden names are found too: the usage cases below look up "rm" and
// "gc".
const Command& sub(const Command& parent, std::string_view name) {
  const Command* found = parent.find_subcommand(name);
  if (found == nullptr) throw std::logic_error("no subcommand " + std::string(name));
  return *found;
}

// Expected from five routes: -h, --help, no words at all, the help command, and a direct
// render_help call. The raw string ends after a line break, so the final newline is part of the
// comparison.
constexpr std::string_view root_help = R"(Toy package manager

Usage: pkg [COMMAND]

Commands:
  install  Install a package [aliases: add]
  exec     Run a program inside the package environment
  remote   Manage package sources
  doctor   Check the installation
  help     Print this message or the help of the given subcommand(s)

Options:
  -h, --help     Print help
  -V, --version  Print version
)";

// The short form. It differs from the long form below in two lines, the about and the --verify
// entry, so a change to any other line has to be made in both. Descriptions start two columns
// after the widest entry, here "-o, --output <PATH>" and "--verify <BOOL>", and options without a
// short name are indented to line up with the long names.
constexpr std::string_view install_help = R"(Install a package

Usage: pkg install [OPTIONS] <NAME> [VERSION]

Arguments:
  <NAME>     Package to install
  [VERSION]  Version to pick [default: latest]

Options:
  -j, --jobs <N>       Parallel downloads [default: 4]
      --size <BYTES>   Largest download allowed
      --verify <BOOL>  Check signatures [default: true]
      --dry-run        Show what would happen
  -f                   Reinstall when present
  -o, --output <PATH>  Install below this folder
  -t, --tag <TAG>...   Label the installation
  -h, --help           Print help
)";

// --help shows the long about and long help texts where they are set.
constexpr std::string_view install_long_help = R"(Install a package and everything it depends on

Usage: pkg install [OPTIONS] <NAME> [VERSION]

Arguments:
  <NAME>     Package to install
  [VERSION]  Version to pick [default: latest]

Options:
  -j, --jobs <N>       Parallel downloads [default: 4]
      --size <BYTES>   Largest download allowed
      --verify <BOOL>  Check package signatures before unpacking [default: true]
      --dry-run        Show what would happen
  -f                   Reinstall when present
  -o, --output <PATH>  Install below this folder
  -t, --tag <TAG>...   Label the installation
  -h, --help           Print help
)";

// Arguments and options are aligned separately: "[ARGS]..." sets the column in the first section
// and "-e, --env <VAR>..." the one in the second. Widening an entry moves the descriptions of its
// own section and leaves the other alone.
constexpr std::string_view exec_help = R"(Run a program inside the package environment

Usage: pkg exec [OPTIONS] <PROG> [ARGS]...

Arguments:
  <PROG>     Program to run
  [ARGS]...  Its arguments

Options:
  -e, --env <VAR>...  Set a variable
  -h, --help          Print help
)";

// The usage has <COMMAND> where the root has [COMMAND]: here a subcommand is required. A bare "pkg
// remote" still answers with this text and not with a terse error.
constexpr std::string_view remote_help = R"(Manage package sources

Usage: pkg remote [OPTIONS] <COMMAND>

Commands:
  add     Add a source
  remove  Remove a source [aliases: rm]
  help    Print this message or the help of the given subcommand(s)

Options:
  -v, --verbose  Say more
  -h, --help     Print help
)";

// Reached through "pkg help remote add", which names a subcommand two levels down. The usage line
// carries the whole path from the root.
constexpr std::string_view remote_add_help = R"(Add a source

Usage: pkg remote add <NAME> <URL>

Arguments:
  <NAME>  Source name
  <URL>   Where it lives

Options:
  -h, --help  Print help
)";

// The help command describes itself when asked with "pkg help help". Its argument is optional and
// repeatable, which is why both "pkg help" and "pkg help remote add" are valid lines.
constexpr std::string_view help_help = R"(Print this message or the help of the given subcommand(s)

Usage: pkg help [COMMAND]...

Arguments:
  [COMMAND]...  Print help for the subcommand(s)

Options:
  -h, --help  Print help
)";

struct GoldenCase {
  // Becomes the last part of the test's name in gtest, so it has to be unique within the table and
  // free of spaces and punctuation such as '-'.
  std::string_view name;
  Words words;
  // A view, not a copy. It stays valid because the table passes constexpr texts with static
  // storage; a temporary string would dangle by the time the test runs.
  std::string_view text;
  // Names the case in test listings, not its bytes.
  friend void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }
};

class GoldenTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTest, MatchesWhole) {
  const GoldenCase& c = GetParam();
  EXPECT_EQ(help_for(c.words), c.text);
}

// The help command answers with the long form, as --help does: "pkg help add" expects
// install_long_help while "pkg install -h" expects the short one. The same case shows that an
// alias leads to the command's own name, since the usage line reads "pkg install" and not "pkg
// add".
INSTANTIATE_TEST_SUITE_P(
    Help, GoldenTest,
    testing::Values(GoldenCase{"Root", {"pkg", "-h"}, root_help},
                    GoldenCase{"RootLong", {"pkg", "--help"}, root_help},
                    GoldenCase{"RootBare", {"pkg"}, root_help},
                    GoldenCase{"RootHelpCommand", {"pkg", "help"}, root_help},
                    GoldenCase{"Install", {"pkg", "install", "-h"}, install_help},
                    GoldenCase{"InstallLong", {"pkg", "install", "--help"}, install_long_help},
                    GoldenCase{"InstallHelpCommand", {"pkg", "help", "add"}, install_long_help},
                    GoldenCase{"Exec", {"pkg", "exec", "-h"}, exec_help},
                    GoldenCase{"Remote", {"pkg", "remote", "--help"}, remote_help},
                    GoldenCase{"RemoteBare", {"pkg", "remote"}, remote_help},
                    GoldenCase{"RemoteAdd", {"pkg", "help", "remote", "add"}, remote_add_help},
                    GoldenCase{"HelpCommand", {"pkg", "help", "help"}, help_help}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

// Renders from the tree with no command line parsed, and must give the same bytes as the requests
// above. A subcommand does not supply its parents' names, so the path is passed in; the third
// argument selects the long form and is short when left out.
TEST(Help, RenderedDirectlyLikeRequested) {
  const Command root = pkg::command();
  EXPECT_EQ(cli_parse::cmdline::render_help(root), root_help);
  EXPECT_EQ(cli_parse::cmdline::render_help(sub(root, "install"), "pkg install"), install_help);
  EXPECT_EQ(cli_parse::cmdline::render_help(sub(root, "install"), "pkg install", true), install_long_help);
  EXPECT_EQ(cli_parse::cmdline::render_help(sub(sub(root, "remote"), "add"), "pkg remote add"),
            remote_add_help);
}

// What the tree says of a value follows the help text, in brackets: the
// default, the environment setting, the range and the possible values; a
// negatable flag shows both names; options with a heading have a section.
constexpr std::string_view img_help = R"(Toy image tool

Usage: img [OPTIONS] <INPUT>...

Arguments:
  <INPUT>...  Images to read

Options:
  -w, --width <PIXELS>              Width of the result [default: 256] [range: 1 to 10000]
  -r, --rotate <DEGREES>            Turn clockwise [default: 0] [range: -360 to 360]
      --offset <BYTES>              Where the image starts
  -s, --scale <FACTOR>              Scale instead of a width [range: more than 0 and at most 10]
  -f, --filter <FILTER>             How to resample [default: lanczos] [env: IMG_FILTER] [possible values: nearest, bilinear, lanczos]
  -j, --jobs <N>                    Images at once [default: 4] [env: IMG_JOBS] [range: 1 to 64]
  -v, --verbose...                  Say more; repeat for more
      --overwrite / --no-overwrite  Replace results that exist
  -c, --config <FILE>               Settings to read
  -h, --help                        Print help
  -V, --version                     Print version

Output:
  -o, --out-dir <DIR>   Where results go [default: .] [env: IMG_OUT_DIR]
      --name <PATTERN>  Names of the results
)";

TEST(Help, ShowsWhatTheTreeSaysOfEachValue) {
  const std::vector<std::string_view> words = {"img", "--help"};
  // A help request arrives as a failed result whose error carries the text, so success here would
  // mean that --help was ignored. The ASSERT stops the test before error() is read from a result
  // that has none.
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(img::command(), words);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().render(), img_help);
}

// Options of one heading make one section, in the order the headings first
// appear, however far apart the options are declared.
TEST(Help, GathersTheOptionsOfAHeadingIntoOneSection) {
  const auto option = [](std::string_view id, std::string_view heading) {
    return Arg(id).long_name(id).help_heading(heading);
  };
  // The declaration order is mixed on purpose: two "Output" options with an unheaded one and an
  // "Input" one between them. Sections built from neighbouring options alone would list "Output"
  // twice.
  const Command cmd = Command("t")
                          .arg(option("out", "Output"))
                          .arg(Arg("plain").long_name("plain"))
                          .arg(option("in", "Input"))
                          .arg(option("format", "Output"));
  std::vector<std::string> sections;
  for (const cli_parse::cmdline::OptionSection& section : cli_parse::cmdline::option_sections(cmd)) {
    // Flattens a section to its heading followed by the option ids, for example "Output out
    // format", so one comparison checks headings, membership and both orders.
    std::string line(section.heading);
    for (const Arg& arg : section.options) line += " " + std::string(arg.id());
    sections.push_back(line);
  }
  // "Options" comes first although "out" was declared before "plain": options without a heading
  // lead, and the headings follow by first appearance. The "help" id was not declared above; the
  // library adds it, after the declared options.
  EXPECT_EQ(sections,
            (std::vector<std::string>{"Options plain help", "Output out format", "Input in"}));
}

TEST(Help, RangesReadAsTheirEnds) {
  // Renders a command with a single option and cuts out the range note, brackets included: from
  // the "[range: " position up to the next ']', with + 1 to keep that bracket. A help text without
  // a note gives "none", so the absence of a range can be compared like any other answer.
  const auto shown = [](Arg arg) {
    const std::string help = cli_parse::cmdline::render_help(Command("t").arg(std::move(arg).long_name("n")));
    const std::size_t at = help.find("[range: ");
    return at == std::string::npos ? std::string("none")
                                   : help.substr(at, help.find(']', at) + 1 - at);
  };
  // With both ends included the note reads "to". When an end is excluded, both are spelled out, as
  // in "more than -1 and at most 9" below.
  EXPECT_EQ(shown(Arg("n").value_type(cli_parse::cmdline::ValueType::F64).range(-0.5, 2.25)),
            "[range: -0.5 to 2.25]");
  EXPECT_EQ(shown(Arg("n").value_type(cli_parse::cmdline::ValueType::U64).at_least(3)), "[range: at least 3]");
  // The bound is written as a plain decimal, so 1e-3 reads 0.001 and not in exponent form.
  EXPECT_EQ(shown(Arg("n").value_type(cli_parse::cmdline::ValueType::F64).less_than(1e-3)),
            "[range: less than 0.001]");
  EXPECT_EQ(shown(Arg("n").value_type(cli_parse::cmdline::ValueType::I32).more_than(-1).at_most(9)),
            "[range: more than -1 and at most 9]");
  // No bound was set, so no note appears. The limits of the I32 type itself are not presented as a
  // range.
  EXPECT_EQ(shown(Arg("n").value_type(cli_parse::cmdline::ValueType::I32)), "none");
}

TEST(Help, LeavesOutHiddenSubcommandsAndAliases) {
  const std::string help = cli_parse::cmdline::render_help(pkg::command());
  // Searching for "inst" alone would hit "install", so the alias is looked for with the character
  // that would follow it in an alias list: a comma between names or the closing bracket after the
  // last one.
  EXPECT_EQ(help.find("gc"), std::string::npos) << help;
  EXPECT_EQ(help.find("inst,"), std::string::npos) << help;
  EXPECT_EQ(help.find("inst]"), std::string::npos) << help;
  // The visible alias must still be there; without this check, a help text that dropped every
  // alias would pass.
  EXPECT_NE(help.find("[aliases: add]"), std::string::npos) << help;
}

TEST(Help, WithoutAboutStartsWithTheUsage) {
  // With no about, the text opens directly with "Usage:" and no blank line before it. The option
  // has no value name, so its id stands in as <level>, and the default is shown even though there
  // is no help text to follow.
  const Command bare = Command("tiny").arg(Arg("level").long_name("level").default_value("3"));
  EXPECT_EQ(cli_parse::cmdline::render_help(bare),
            "Usage: tiny [OPTIONS]\n\nOptions:\n      --level <level>  [default: 3]\n"
            "  -h, --help           Print help\n");
}

TEST(Help, ListOptionsAndEntriesWithoutText) {
  // Entries without a description must end right after their names, with no padding spaces behind
  // them. Exactly two values repeat the value name, "-p <X> <X>", while the appending positional
  // gets the "..." mark.
  const Command cmd =
      Command("t")
          .about("T")
          .arg(Arg("pair").short_name('p').value_name("X").num_args(ValueRange::exactly(2)))
          .arg(Arg("quiet").short_name('q').action(Action::SetTrue))
          .arg(Arg("files").value_name("FILE").required().action(Action::Append));
  EXPECT_EQ(cli_parse::cmdline::render_help(cmd),
            "T\n\nUsage: t [OPTIONS] <FILE>...\n\n"
            "Arguments:\n  <FILE>...\n\n"
            "Options:\n  -p <X> <X>\n  -q\n  -h, --help  Print help\n");
}

// Descriptions line up where the terminal draws them: a value name in
// another script is counted by its columns, not its bytes.
TEST(Help, AlignsDescriptionsByDisplayWidth) {
  // "--size <GRÖSSE>" is the widest at 15 columns, so its text follows after 2 spaces. "--width
  // <幅>" draws 12 columns, because the character fills two, and gets 3 + 2 = 5 spaces. Counted in
  // UTF-8 bytes that character would be 3 wide, and the padding would come out wrong.
  const Command cmd = Command("t")
                          .arg(Arg("size").long_name("size").value_name("GRÖSSE").help("a"))
                          .arg(Arg("width").long_name("width").value_name("幅").help("b"))
                          .arg(Arg("name").long_name("name").value_name("NAME").help("c"));
  EXPECT_EQ(cli_parse::cmdline::render_help(cmd),
            "Usage: t [OPTIONS]\n\nOptions:\n"
            "      --size <GRÖSSE>  a\n"
            "      --width <幅>     b\n"
            "      --name <NAME>    c\n"
            "  -h, --help           Print help\n");
}

// ---- usage ------------------------------------------------------------------

struct UsageCase {
  Words path;  // subcommand names below the root
  // The bare line, without the "Usage: " label or the newline that the help text puts around it.
  std::string_view usage;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of UsageCase.
void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << c.usage;
}

class UsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, ListsWhatTheCommandTakes) {
  const UsageCase& c = GetParam();
  const Command root = pkg::command();
  const Command* command = &root;
  std::string path = "pkg";
  // Walks down from the root one name at a time. The path is built from the name of the command
  // found, not from the word looked up, so {"remote", "rm"} becomes "pkg remote remove". The
  // pointer leads into the tree held by root, which therefore lives until the end of the test.
  for (std::string_view name : c.path) {
    command = &sub(*command, name);
    path += ' ';
    path += command->name();
  }
  EXPECT_EQ(cli_parse::cmdline::render_usage(*command, path), c.usage);
}

// An empty path tests the root itself. The last case, "gc", is left out of the root's help but can
// still be looked up and has a usage line of its own.
INSTANTIATE_TEST_SUITE_P(Pkg, UsageTest,
                         testing::Values(
                             // -h and -V alone do not make [OPTIONS].
                             UsageCase{{}, "pkg [COMMAND]"},
                             UsageCase{{"install"}, "pkg install [OPTIONS] <NAME> [VERSION]"},
                             UsageCase{{"exec"}, "pkg exec [OPTIONS] <PROG> [ARGS]..."},
                             UsageCase{{"remote"}, "pkg remote [OPTIONS] <COMMAND>"},
                             UsageCase{{"remote", "add"}, "pkg remote add <NAME> <URL>"},
                             UsageCase{{"remote", "rm"}, "pkg remote remove <NAME>"},
                             UsageCase{{"doctor"}, "pkg doctor [OPTIONS]"},
                             UsageCase{{"gc"}, "pkg gc"}),
                         case_names::printed);

TEST(Usage, DefaultsToTheDisplayName) {
  const Command root = pkg::command();
  EXPECT_EQ(cli_parse::cmdline::render_usage(root), "pkg [COMMAND]");
  // Without a path the command knows just its own name, so "pkg" is missing in front of "install".
  EXPECT_EQ(cli_parse::cmdline::render_usage(sub(root, "install")), "install [OPTIONS] <NAME> [VERSION]");
  const Command named = Command("pkg").display_name("toy").subcommand(Command("x"));
  EXPECT_EQ(cli_parse::cmdline::render_usage(named), "toy [COMMAND]");
}

TEST(Usage, AnExplicitDisplayNameWinsOverTheProgramName) {
  Command root = pkg::command().display_name("toy");
  // The first word is the program's path as the system would pass it. Without a display name the
  // version line would use its last part, as the control character test below shows with "/bin/t";
  // here "toy" has to win over it.
  cli_parse::cmdline::Result<Matches> result =
      cli_parse::cmdline::parse(root, std::vector<std::string_view>{"/bin/pkg", "--version"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().render(), "toy 1.2.3\n");
}

// Controls in the tree's texts and in the program's name are shown, not acted
// on; the line breaks and tabs of prose stay.
TEST(Help, ShowsControlCharactersAsEscapes) {
  // The about of "go" is split into two literals because a \x escape swallows every hex digit that
  // follows: "\x9b31m" would be read as one oversized escape. Together \xc2\x9b are the UTF-8 form
  // of the single control character U+009B.
  const Command tree =
      Command("t")
          .about("Title\x1b]0;owned\x07\nsecond\tline")
          .version("1\x7f")
          .subcommand(Command("go").about("csi \xc2\x9b"
                                          "31m"))
          .arg(Arg("n").long_name("n").help("del\x7f").default_value("a\x1b").help_heading("H\r"));
  EXPECT_EQ(
      cli_parse::cmdline::render_help(tree),
      "Title\\u{1b}]0;owned\\u{7}\nsecond\tline\n\n"
      "Usage: t [OPTIONS] [COMMAND]\n\n"
      "Commands:\n  go    csi \\u{9b}31m\n  help  Print this message or the help of the given "
      "subcommand(s)\n\n"
      "Options:\n  -h, --help     Print help\n  -V, --version  Print version\n\n"
      "H\\u{d}:\n      --n <n>  del\\u{7f} [default: a\\u{1b}]\n");
  EXPECT_EQ(cli_parse::cmdline::render_version(tree), "t 1\\u{7f}\n");
  // The program name comes from the command line and not from the tree, so it takes another way
  // into the output: the folder is dropped and the escape character in what remains is written
  // out.
  cli_parse::cmdline::Result<Matches> result =
      cli_parse::cmdline::parse(tree, std::vector<std::string_view>{"/bin/t\x1b[2J", "--version"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().render(), "t\\u{1b}[2J 1\\u{7f}\n");
}

// ---- version ----------------------------------------------------------------

TEST(Version, IsNameAndVersion) {
  const Command root = pkg::command();
  EXPECT_EQ(cli_parse::cmdline::render_version(root), "pkg 1.2.3\n");
  // The second argument replaces the name and leaves the version as it is.
  EXPECT_EQ(cli_parse::cmdline::render_version(root, "pkg-dev"), "pkg-dev 1.2.3\n");
  // The version flag belongs to the root, so a subcommand's help must not list it.
  EXPECT_EQ(help_for({"pkg", "help", "install"}).find("--version"), std::string::npos);
}

}  // namespace
