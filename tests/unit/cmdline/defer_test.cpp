// Deferred subcommand contents: a tree whose subcommands are filled in only
// when the parser (or help) enters them must answer every command line exactly
// as the same tree built eagerly.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::Matches;
using pkg::ids_of;
using pkg::Words;

// Every level of a tree as its help shows it, plus its argument ids, so that
// two trees compare equal only when they declare the same things.
void describe_tree(const Command& command, const std::string& path, std::string& out) {
  out += cli_parse::cmdline::render_help(command, path, true);
  for (std::string_view id : ids_of(command)) {
    out += id;
    out += ' ';
  }
  out += '\n';
  for (const Command& sub : command.subcommands())
    describe_tree(sub, path + ' ' + std::string(sub.name()), out);
}

// What a parse produced: the error's kind and text, or for each matched level
// the subcommand and how often and from where each argument got a value.
std::string describe(cli_parse::cmdline::Result<Matches> result, const Command& eager_root) {
  if (!result) {
    return "error " + std::to_string(static_cast<int>(result.error().kind())) + "\n" +
           result.error().render();
  }
  std::string out;
  Matches matches = std::move(result).value();
  const Command* node = &eager_root;
  while (true) {
    for (const Arg& arg : node->args()) {
      const std::optional<cli_parse::cmdline::ValueSource> source = matches.source(arg.id());
      out += std::string(arg.id()) + '=' + std::to_string(matches.value_count(arg.id())) + '/' +
             (source ? std::to_string(static_cast<int>(*source)) : "-") + ' ';
    }
    std::optional<cli_parse::cmdline::SubcommandMatch> sub = matches.take_subcommand();
    if (!sub) return out;
    out += "> " + std::string(sub->name) + ' ';
    node = node->find_subcommand(sub->name);
    if (node == nullptr) return out + "(unknown subcommand)";
    Matches next = std::move(*sub->matches);
    matches = std::move(next);
  }
}

TEST(Defer, KeepsOnlyTheShellUntilResolved) {
  const Command tree = pkg::command(/*deferred=*/true);
  const Command* install = tree.find_subcommand("inst");  // aliases live on the shell
  ASSERT_NE(install, nullptr);
  EXPECT_EQ(install->name(), "install");
  EXPECT_TRUE(install->is_deferred());
  EXPECT_TRUE(install->args().empty());
  EXPECT_EQ(install->about(), "Install a package");

  const Command resolved = install->resolved();
  EXPECT_FALSE(resolved.is_deferred());
  EXPECT_EQ(ids_of(resolved), ids_of(*pkg::command().find_subcommand("install")));
  EXPECT_TRUE(install->is_deferred()) << "resolved() leaves the tree as it was";

  // One step at a time: remote's own `add` stays deferred.
  const Command remote = tree.find_subcommand("remote")->resolved();
  ASSERT_NE(remote.find_subcommand("add"), nullptr);
  EXPECT_TRUE(remote.find_subcommand("add")->is_deferred());
  EXPECT_FALSE(remote.find_subcommand("remove")->is_deferred());
}

TEST(Defer, ResolvingEverythingGivesTheEagerTree) {
  std::string eager;
  std::string resolved;
  describe_tree(pkg::command(), "pkg", eager);
  describe_tree(pkg::command(true).resolve_all(), "pkg", resolved);
  EXPECT_EQ(resolved, eager);
}

TEST(Defer, HelpOfADeferredCommandShowsItsContents) {
  const Command eager = pkg::command();
  const Command deferred = pkg::command(true);
  EXPECT_EQ(cli_parse::cmdline::render_help(*deferred.find_subcommand("install"), "pkg install"),
            cli_parse::cmdline::render_help(*eager.find_subcommand("install"), "pkg install"));
  EXPECT_EQ(cli_parse::cmdline::render_usage(*deferred.find_subcommand("remote")),
            cli_parse::cmdline::render_usage(*eager.find_subcommand("remote")));
  EXPECT_EQ(cli_parse::cmdline::render_help(deferred), cli_parse::cmdline::render_help(eager));
}

Command add_name(Command c) {
  return std::move(c).arg(Arg("name").value_name("NAME").required());
}

TEST(Defer, ADeferredRootIsResolvedByTheParser) {
  const Command root = Command("solo").defer(add_name);
  const std::vector<std::string_view> words{"solo", "x"};
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(root, words);
  ASSERT_TRUE(result) << result.error().debug();
  EXPECT_EQ(result->take_one<std::string>("name"), "x");
  EXPECT_TRUE(root.is_deferred()) << "parsing leaves the tree as it was";
  EXPECT_TRUE(root.args().empty());
}

class DeferredParseTest : public testing::TestWithParam<Words> {};

TEST_P(DeferredParseTest, AnswersLikeTheEagerTree) {
  const Command eager = pkg::command();
  EXPECT_EQ(describe(pkg::parse(GetParam(), /*deferred=*/true), eager),
            describe(pkg::parse(GetParam()), eager));
}

// Successes, errors found inside a deferred level (values, missing arguments,
// suggestions, nested subcommands) and help reached through deferred levels.
INSTANTIATE_TEST_SUITE_P(
    Vectors, DeferredParseTest,
    testing::Values(Words{"pkg", "install", "foo", "-j", "8", "--tag", "a", "--tag", "b"},
                    Words{"pkg", "add", "foo", "--dry-run", "-fo", "out"}, Words{"pkg", "install"},
                    Words{"pkg", "install", "foo", "--jbos", "3"},
                    Words{"pkg", "install", "foo", "-j", "many"}, Words{"pkg", "install", "--help"},
                    Words{"pkg", "help", "install"}, Words{"pkg", "help", "remote", "add"},
                    Words{"pkg", "help", "remote", "nope"}, Words{"pkg", "help", "help"},
                    Words{"pkg", "remote"}, Words{"pkg", "remote", "ad"},
                    Words{"pkg", "remote", "-v", "add", "o", "u"},
                    Words{"pkg", "remote", "rm", "x"}, Words{"pkg", "remote", "add", "--help"},
                    Words{"pkg", "remote", "add", "o"}, Words{"pkg", "instal", "foo"},
                    Words{"pkg", "exec", "ls", "-l"}, Words{"pkg"}),
    case_names::printed);

}  // namespace
