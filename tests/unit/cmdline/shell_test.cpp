// The shell adaptors as texts: the program's name, function and settings
// filled in, and names that would break a script made harmless. What they do
// in the shells themselves is tested with bash, zsh and fish (tests/frontend).

#include <gtest/gtest.h>

#include <string>

#include "cmdline/shell.hpp"

namespace {

using cmdline::Shell;

TEST(Shell, NamedShells) {
  EXPECT_EQ(cmdline::shell_named("bash"), Shell::Bash);
  EXPECT_EQ(cmdline::shell_named("zsh"), Shell::Zsh);
  EXPECT_EQ(cmdline::shell_named("fish"), Shell::Fish);
  // Names match whole and in lower case; anything else, the empty name included, gives nullopt and
  // no fallback shell.
  EXPECT_EQ(cmdline::shell_named("Bash"), std::nullopt);
  EXPECT_EQ(cmdline::shell_named(""), std::nullopt);
  EXPECT_EQ(cmdline::shell_named("tcsh"), std::nullopt);
}

TEST(Shell, AdaptorsRegisterTheProgramAndCallItBack) {
  const std::string bash = cmdline::shell_adaptor(Shell::Bash, "pkg", "PKG_COMPLETE");
  EXPECT_TRUE(bash.starts_with("# bash completion for pkg, written by pkg itself")) << bash;
  EXPECT_TRUE(bash.ends_with("\ncomplete -F _pkg_complete pkg\n")) << bash;
  EXPECT_NE(bash.find("PKG_COMPLETE=bash PKG_COMPLETE_INDEX=$cword"), std::string::npos);

  const std::string zsh = cmdline::shell_adaptor(Shell::Zsh, "pkg", "PKG_COMPLETE");
  // zsh reads the #compdef tag from the first line of a completion file, so nothing may come
  // before it.
  EXPECT_TRUE(zsh.starts_with("#compdef pkg\n")) << zsh;
  EXPECT_NE(zsh.find("\n  compdef _pkg pkg\n"), std::string::npos) << zsh;
  // CURRENT counts from 1 with the program as the first word; minus one makes the index
  // zero-based, so 2 becomes 1 for the first argument.
  EXPECT_NE(zsh.find("PKG_COMPLETE=zsh PKG_COMPLETE_INDEX=$((CURRENT - 1))"), std::string::npos);

  const std::string fish = cmdline::shell_adaptor(Shell::Fish, "pkg", "PKG_COMPLETE");
  EXPECT_TRUE(fish.ends_with("\ncomplete -c pkg -f -a '(__pkg_complete)'\n")) << fish;
  EXPECT_NE(fish.find("PKG_COMPLETE=fish PKG_COMPLETE_INDEX="), std::string::npos);

  // A placeholder left unfilled would reach the shell as literal text.
  for (const std::string& script : {bash, zsh, fish}) {
    EXPECT_EQ(script.find("@PROGRAM@"), std::string::npos);
    EXPECT_EQ(script.find("@FUNCTION@"), std::string::npos);
    EXPECT_EQ(script.find("@SETTING@"), std::string::npos);
  }
}

TEST(Shell, NamesThatWouldBreakAScriptAreMadeHarmless) {
  const std::string bash =
      cmdline::shell_adaptor(Shell::Bash, "my tool;rm -rf $HOME", "X; echo pwned");
  // Each replaced character becomes one underscore. The program name keeps its `-`, the function
  // name does not: " -rf" turns into "_-rf" in the one and "__rf" in the other, while " $HOME" is
  // "__HOME" in both.
  EXPECT_NE(bash.find("\ncomplete -F _my_tool_rm__rf__HOME_complete my_tool_rm_-rf__HOME\n"),
            std::string::npos)
      << bash;
  EXPECT_NE(bash.find("X__echo_pwned=bash"), std::string::npos);
  EXPECT_EQ(bash.find(";rm"), std::string::npos);
  // `+`, `-` and `.` survive in a program name, since real programs use them.
  EXPECT_NE(cmdline::shell_adaptor(Shell::Fish, "g++-12.x", "S").find("complete -c g++-12.x "),
            std::string::npos);
  // An empty name becomes a single underscore, so that the tag still has a word to name.
  EXPECT_NE(cmdline::shell_adaptor(Shell::Zsh, "", "S").find("#compdef _\n"), std::string::npos);
}

}  // namespace
