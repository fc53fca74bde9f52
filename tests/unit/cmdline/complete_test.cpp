// Completion: what may stand in the word under the cursor, on the toy
// package tree, eager and deferred alike; the answer format the shell
// adaptors read; agreement with matching on accepted command lines; and the
// adaptors themselves as texts (what they do in the shells is tested with
// bash, zsh and fish in tests/quib).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/complete.hpp"
#include "cli_parse/cmdline_readers/shell.hpp"
#include "img_cli.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::Completion;
using cli_parse::cmdline::ValueType;
using pkg::Words;

struct Expected {
  std::vector<std::string> words;  // the candidates' words, in order
  bool paths = false;
  std::string path_prefix = {};
};

struct CompleteCase {
  Words words;  // the last one is under the cursor
  Expected expected;
};

void PrintTo(const CompleteCase& c, std::ostream* os) {
  *os << '"' << pkg::joined(c.words) << '"';
}

std::vector<std::string> words_of(const Completion& completion) {
  std::vector<std::string> out;
  for (const cli_parse::cmdline::Candidate& candidate : completion.candidates)
    out.push_back(candidate.word);
  return out;
}

// Checks one row of the tables below, on the eager and the deferred tree.
void check_complete(const CompleteCase& c) {
  for (const bool deferred : {false, true}) {
    SCOPED_TRACE(deferred ? "deferred tree" : "eager tree");
    const Completion got =
        cli_parse::cmdline::complete(pkg::command(deferred), c.words, c.words.size() - 1);
    EXPECT_EQ(words_of(got), c.expected.words);
    EXPECT_EQ(got.paths, c.expected.paths);
    EXPECT_EQ(got.path_prefix, c.expected.path_prefix);
  }
}

const std::vector<std::string> install_options = {"--jobs",    "-j", "--size",   "--verify",
                                                  "--dry-run", "-f", "--output", "-o",
                                                  "--tag",     "-t", "--help",   "-h"};

TEST(Complete, Subcommands) {
  const std::vector<CompleteCase> cases = {
      // Visible names and visible aliases; hidden ones (gc, inst) never.
      CompleteCase{{"pkg", ""}, {{"install", "add", "exec", "remote", "doctor", "help"}}},
      CompleteCase{{"pkg", "in"}, {{"install"}}}, CompleteCase{{"pkg", "g"}, {}},
      CompleteCase{{"pkg", "remote", ""}, {{"add", "remove", "rm", "help"}}},
      CompleteCase{{"pkg", "remote", "-v", "r"}, {{"remove", "rm"}}},
      // `help` names subcommands, level by level.
      CompleteCase{{"pkg", "help", ""}, {{"install", "add", "exec", "remote", "doctor"}}},
      CompleteCase{{"pkg", "help", "remote", "a"}, {{"add"}}},
      // Through an alias, into the subcommand it names.
      CompleteCase{{"pkg", "add", "--d"}, {{"--dry-run"}}},
      CompleteCase{{"pkg", "inst", "--d"}, {{"--dry-run"}}}};
  for (const CompleteCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_complete(c);
  }
}

TEST(Complete, Options) {
  const std::vector<CompleteCase> cases = {
      CompleteCase{{"pkg", "-"}, {{"--help", "-h", "--version", "-V"}}},
      CompleteCase{{"pkg", "--v"}, {{"--version"}}},
      CompleteCase{{"pkg", "install", "-"}, {install_options}},
      CompleteCase{{"pkg", "install", "-j"}, {{"-j"}}},
      // Given options are not offered again; repeatable ones are.
      CompleteCase{{"pkg", "install", "--dry-run", "--d"}, {}},
      CompleteCase{{"pkg", "install", "-j", "2", "--j"}, {}},
      CompleteCase{{"pkg", "install", "--tag", "a", "-t", "b", "--t"}, {{"--tag"}}},
      CompleteCase{{"pkg", "exec", "-e", "X=1", "-"}, {{"--env", "-e", "--help", "-h"}}},
      // A group that allows one member rules out the other once one is given.
      CompleteCase{{"pkg", "doctor", "--"}, {{"--fix", "--check", "--help"}}},
      CompleteCase{{"pkg", "doctor", "--fix", "--"}, {{"--help"}}},
      // A cluster of flags is a whole word.
      CompleteCase{{"pkg", "install", "-fj"}, {}}, CompleteCase{{"pkg", "remote", "-v"}, {{"-v"}}},
      // A cluster of flags then an option with its value: the walk goes on.
      CompleteCase{{"pkg", "install", "-fj", "2", "--d"}, {{"--dry-run"}}}};
  for (const CompleteCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_complete(c);
  }
}

TEST(Complete, Values) {
  const std::vector<CompleteCase> cases = {
      // Paths are left to the shell, after whatever names the option.
      CompleteCase{{"pkg", "install", "-o", ""}, {{}, true, ""}},
      CompleteCase{{"pkg", "install", "--output", "sub/di"}, {{}, true, ""}},
      CompleteCase{{"pkg", "install", "--output="}, {{}, true, "--output="}},
      CompleteCase{{"pkg", "install", "-o/tm"}, {{}, true, "-o"}},
      CompleteCase{{"pkg", "install", "-fo=x"}, {{}, true, "-fo="}},
      // A boolean value is one of two words.
      CompleteCase{{"pkg", "install", "--verify", ""}, {{"true", "false"}}},
      CompleteCase{{"pkg", "install", "--verify=f"}, {{"--verify=false"}}},
      // Text and numbers: nothing to offer.
      CompleteCase{{"pkg", "install", "--jobs", ""}, {}},
      CompleteCase{{"pkg", "install", "--size=1"}, {}}, CompleteCase{{"pkg", "install", ""}, {}},
      CompleteCase{{"pkg", "exec", "-e", ""}, {}},
      // A value is due, so an option cannot come.
      CompleteCase{{"pkg", "install", "--jobs", "--"}, {}},
      // Only paths after "--" and inside a trailing list, whatever the word.
      CompleteCase{{"pkg", "exec", "--", "-"}, {{}, true, ""}},
      CompleteCase{{"pkg", "exec", "prog", "arg", "--e"}, {{}, true, ""}},
      CompleteCase{{"pkg", "install", "--", "--h"}, {{}, true, ""}}};
  for (const CompleteCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_complete(c);
  }
}

TEST(Complete, DeadEnds) {
  const std::vector<CompleteCase> cases = {
      // A command line that cannot match up to the cursor gets nothing.
      CompleteCase{{"pkg", "nosuch", ""}, {}},
      CompleteCase{{"pkg", "install", "--bogus", "-"}, {}},
      CompleteCase{{"pkg", "install", "-x", "-"}, {}},
      CompleteCase{{"pkg", "install", "--dry-run", "--dry-run", "-"}, {}},
      CompleteCase{{"pkg", "install", "--dry-run=yes", "-"}, {}},
      CompleteCase{{"pkg", "install", "a", "b", "c", "-"}, {}},
      CompleteCase{{"pkg", "--help", ""}, {}},
      CompleteCase{{"pkg", "help", "nosuch", ""}, {}},
      CompleteCase{{"pkg", "doctor", "--fix", "--check", "-"}, {}}};
  for (const CompleteCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_complete(c);
  }
}

// The facts of the toy image tool: choices are offered with their help,
// a negation beside its flag, a count again and again.
void check_img(const CompleteCase& c) {
  const Completion got = cli_parse::cmdline::complete(img::command(), c.words, c.words.size() - 1);
  EXPECT_EQ(words_of(got), c.expected.words);
  EXPECT_EQ(got.paths, c.expected.paths);
  EXPECT_EQ(got.path_prefix, c.expected.path_prefix);
}

TEST(Complete, NewFacts) {
  const std::vector<CompleteCase> cases = {
      CompleteCase{{"img", "a", "--filter", ""}, {{"nearest", "bilinear", "lanczos"}}},
      CompleteCase{{"img", "a", "-f", "l"}, {{"lanczos"}}},
      CompleteCase{{"img", "a", "--filter=b"}, {{"--filter=bilinear"}}},
      CompleteCase{{"img", "a", "-fn"}, {{"-fnearest"}}},
      CompleteCase{{"img", "a", "-vfn"}, {{"-vfnearest"}}},
      CompleteCase{{"img", "a", "--filter", "x"}, {}},
      // Both names of a negatable flag, each until it is given: a flag given
      // again changes nothing.
      CompleteCase{{"img", "a", "--ov"}, {{"--overwrite"}}},
      CompleteCase{{"img", "a", "--no"}, {{"--no-overwrite"}}},
      CompleteCase{{"img", "a", "--overwrite", "--no"}, {{"--no-overwrite"}}},
      CompleteCase{{"img", "a", "--overwrite", "--ov"}, {}},
      CompleteCase{{"img", "a", "--no-overwrite", "--ov"}, {{"--overwrite"}}},
      CompleteCase{{"img", "a", "--no-overwrite", "--no-overwrite", "--ov"}, {}},
      // A count may be given again, also after a cluster of flags.
      CompleteCase{{"img", "a", "-vv", "--verbose", "--verb"}, {{"--verbose"}}},
      CompleteCase{{"img", "a", "-vvw", "9", "--w"}, {}},
      // A negative number is the value of a signed option, so options follow.
      CompleteCase{{"img", "a", "-r", "-90", "--w"}, {{"--width"}}},
      CompleteCase{{"img", "a", "--width", "-9", "--w"}, {}},
      // Existing files and folders are paths; numbers offer nothing.
      CompleteCase{{"img", "a", "--config", "f"}, {{}, true, ""}},
      CompleteCase{{"img", "a", "-o"}, {{"-o"}}},
      CompleteCase{{"img", "a", "-o", ""}, {{}, true, ""}},
      CompleteCase{{"img", "a", "--scale", ""}, {}}};
  for (const CompleteCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_img(c);
  }
}

TEST(Complete, ChoicesComeWithTheirHelp) {
  const Completion got =
      cli_parse::cmdline::complete(img::command(), Words{"img", "a", "-f", ""}, 3);
  ASSERT_EQ(got.candidates.size(), 3U);
  EXPECT_EQ(got.candidates[0], (cli_parse::cmdline::Candidate{"nearest", "Fastest"}));
  EXPECT_EQ(got.candidates[1], (cli_parse::cmdline::Candidate{"bilinear", ""}));
  EXPECT_EQ(got.candidates[2], (cli_parse::cmdline::Candidate{"lanczos", "Sharpest"}));
}

TEST(Complete, PathPositionalAndIndexBounds) {
  const Command cat = Command("cat").arg(Arg("file").value_type(ValueType::Path));
  const Words words = {"cat", "no"};
  EXPECT_TRUE(cli_parse::cmdline::complete(cat, words, 1).paths);
  // The index past the last word stands for a new, empty word.
  EXPECT_TRUE(cli_parse::cmdline::complete(cat, Words{"cat"}, 1).paths);
  // The program name is no word to complete, and past the end there is none.
  EXPECT_EQ(cli_parse::cmdline::complete(cat, words, 0), Completion{});
  EXPECT_EQ(cli_parse::cmdline::complete(cat, words, 3), Completion{});
  EXPECT_EQ(cli_parse::cmdline::complete(cat, words, static_cast<std::size_t>(-1)), Completion{});
  EXPECT_EQ(cli_parse::cmdline::complete(cat, Words{}, 0), Completion{});
}

TEST(Complete, HelpTextsComeWithTheCandidates) {
  const Completion got =
      cli_parse::cmdline::complete(pkg::command(), Words{"pkg", "install", "--v"}, 2);
  ASSERT_EQ(got.candidates.size(), 1U);
  EXPECT_EQ(got.candidates[0], (cli_parse::cmdline::Candidate{"--verify", "Check signatures"}));
  const Completion sub = cli_parse::cmdline::complete(pkg::command(), Words{"pkg", "ex"}, 1);
  ASSERT_EQ(sub.candidates.size(), 1U);
  EXPECT_EQ(sub.candidates[0].help, "Run a program inside the package environment");
}

TEST(Complete, HostileWordsGetABoundedAnswer) {
  const std::string huge(1 << 20, 'x');
  EXPECT_EQ(cli_parse::cmdline::complete(pkg::command(), Words{"pkg", huge}, 1), Completion{});
  EXPECT_EQ(cli_parse::cmdline::complete(pkg::command(), Words{"pkg", "\xff\xfe"}, 1),
            Completion{});
  EXPECT_EQ(cli_parse::cmdline::complete(pkg::command(), Words{"pkg", "inst\xc0", ""}, 2),
            Completion{});
  // Many repeats of a repeatable option: it is still offered once.
  Words many = {"pkg", "install"};
  for (int i = 0; i < 50000; ++i) {
    many.push_back("-t");
    many.push_back("x");
  }
  many.push_back("--t");
  EXPECT_EQ(words_of(cli_parse::cmdline::complete(pkg::command(), many, many.size() - 1)),
            std::vector<std::string>{"--tag"});
}

// Every subcommand and option spelled out in an accepted command line is
// offered for its own first letters: completion walks the line as matching does.
TEST(Complete, OffersEachWordOfAcceptedLines) {
  const std::vector<Words> accepted = {
      {"pkg", "install", "foo", "1.0", "--jobs", "8", "--tag", "a", "--tag", "b", "--dry-run"},
      {"pkg", "add", "foo", "-f", "--output", "dir", "--verify", "false"},
      {"pkg", "exec", "--env", "A=1", "prog", "--", "-x"},
      {"pkg", "remote", "--verbose", "remove", "origin"},
      {"pkg", "remote", "rm", "origin"},
      {"pkg", "doctor", "--check"}};
  for (const Words& words : accepted) {
    ASSERT_TRUE(pkg::parse(words)) << pkg::joined(words);
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string_view word = words[i];
      const bool spelled = word.starts_with("--") ? word.size() > 2 : !word.empty();
      if (!spelled || words[i - 1] == "--" || word == "-x") continue;
      const bool names_something = word.starts_with("-") ||
                                   pkg::command().find_subcommand(word) != nullptr ||
                                   (i >= 2 && words[i - 1] == "remote");
      if (!names_something) continue;
      Words prefix(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(i));
      prefix.push_back(word.substr(0, word.starts_with("--") ? 3 : 1));
      const std::vector<std::string> offered =
          words_of(cli_parse::cmdline::complete(pkg::command(), prefix, i));
      EXPECT_NE(std::find(offered.begin(), offered.end(), word), offered.end())
          << word << " in " << pkg::joined(words);
    }
  }
}

TEST(RenderCompletion, IsTheAdaptorsLineFormat) {
  Completion words;
  words.candidates = {{"list", "List things"}, {"--all", ""}};
  EXPECT_EQ(cli_parse::cmdline::render_completion(words), "words\nlist\tList things\n--all\t\n");

  Completion paths;
  paths.paths = true;
  paths.path_prefix = "--output=";
  EXPECT_EQ(cli_parse::cmdline::render_completion(paths), "paths\t--output=\n");

  // One line per candidate: breaks in a help text read as spaces, and a word
  // that cannot be one line is left out.
  Completion odd;
  odd.candidates = {{"a\nb", "x"}, {"ok", "two\nlines\tand\rtabs"}};
  EXPECT_EQ(cli_parse::cmdline::render_completion(odd), "words\nok\ttwo lines and tabs\n");
  EXPECT_EQ(cli_parse::cmdline::render_completion(Completion{}), "words\n");
}

// ---- the shell adaptors ----------------------------------------------------

TEST(ShellAdaptor, NamedShells) {
  EXPECT_EQ(cli_parse::cmdline::shell_named("bash"), cli_parse::cmdline::Shell::Bash);
  EXPECT_EQ(cli_parse::cmdline::shell_named("zsh"), cli_parse::cmdline::Shell::Zsh);
  EXPECT_EQ(cli_parse::cmdline::shell_named("fish"), cli_parse::cmdline::Shell::Fish);
  EXPECT_EQ(cli_parse::cmdline::shell_named("Bash"), std::nullopt);
  EXPECT_EQ(cli_parse::cmdline::shell_named(""), std::nullopt);
  EXPECT_EQ(cli_parse::cmdline::shell_named("tcsh"), std::nullopt);
}

TEST(ShellAdaptor, AdaptorsRegisterTheProgramAndCallItBack) {
  const std::string bash =
      cli_parse::cmdline::shell_adaptor(cli_parse::cmdline::Shell::Bash, "pkg", "PKG_COMPLETE");
  EXPECT_TRUE(bash.starts_with("# bash completion for pkg, written by pkg itself")) << bash;
  EXPECT_TRUE(bash.ends_with("\ncomplete -F _pkg_complete pkg\n")) << bash;
  EXPECT_NE(bash.find("PKG_COMPLETE=bash PKG_COMPLETE_INDEX=$cword"), std::string::npos);

  const std::string zsh =
      cli_parse::cmdline::shell_adaptor(cli_parse::cmdline::Shell::Zsh, "pkg", "PKG_COMPLETE");
  EXPECT_TRUE(zsh.starts_with("#compdef pkg\n")) << zsh;
  EXPECT_NE(zsh.find("\n  compdef _pkg pkg\n"), std::string::npos) << zsh;
  EXPECT_NE(zsh.find("PKG_COMPLETE=zsh PKG_COMPLETE_INDEX=$((CURRENT - 1))"), std::string::npos);

  const std::string fish =
      cli_parse::cmdline::shell_adaptor(cli_parse::cmdline::Shell::Fish, "pkg", "PKG_COMPLETE");
  EXPECT_TRUE(fish.ends_with("\ncomplete -c pkg -f -a '(__pkg_complete)'\n")) << fish;
  EXPECT_NE(fish.find("PKG_COMPLETE=fish PKG_COMPLETE_INDEX="), std::string::npos);

  for (const std::string& script : {bash, zsh, fish}) {
    EXPECT_EQ(script.find("@PROGRAM@"), std::string::npos);
    EXPECT_EQ(script.find("@FUNCTION@"), std::string::npos);
    EXPECT_EQ(script.find("@SETTING@"), std::string::npos);
  }
}

TEST(ShellAdaptor, NamesThatWouldBreakAScriptAreMadeHarmless) {
  const std::string bash = cli_parse::cmdline::shell_adaptor(
      cli_parse::cmdline::Shell::Bash, "my tool;rm -rf $HOME", "X; echo pwned");
  EXPECT_NE(bash.find("\ncomplete -F _my_tool_rm__rf__HOME_complete my_tool_rm_-rf__HOME\n"),
            std::string::npos)
      << bash;
  EXPECT_NE(bash.find("X__echo_pwned=bash"), std::string::npos);
  EXPECT_EQ(bash.find(";rm"), std::string::npos);
  EXPECT_NE(cli_parse::cmdline::shell_adaptor(cli_parse::cmdline::Shell::Fish, "g++-12.x", "S")
                .find("complete -c g++-12.x "),
            std::string::npos);
  EXPECT_NE(cli_parse::cmdline::shell_adaptor(cli_parse::cmdline::Shell::Zsh, "", "S")
                .find("#compdef _\n"),
            std::string::npos);
}

}  // namespace
