// Relations between arguments: one requires another, or cannot be used with
// it; checked once the line is read, and stated by the readers of the tree.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/compat.hpp"
#include "cli_parse/cmdline_readers/complete.hpp"
#include "cli_parse/cmdline_readers/man.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"
#include "cli_parse/cmdline_readers/markdown.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ErrorKind;

// Declares trees whose arguments require or exclude one another, and checks that parsing,
// completion, the reference texts, the manifest, the compatibility report and the defect search
// all honour those relations. commit_tree() gives an argument at most one relation, while
// release_tree() gives some of them two and adds a cycle. Both are built anew on each call, so two
// calls can serve as the two sides of a comparison. plain() and outcome() reduce a parse to one
// string and offered() does so for completion, which lets the tests compare exact text.
Command commit_tree() {
  return Command("commit")
      .arg(Arg("amend").long_name("amend").action(Action::SetTrue))
      .arg(Arg("fixup").long_name("fixup").value_name("COMMIT").conflicts_with("amend"))
      .arg(Arg("key").long_name("key").value_name("KEY").env("COMMIT_KEY"))
      .arg(Arg("sign")
               .long_name("sign")
               .short_name('S')
               .action(Action::SetTrue)
               .requires_arg("key"));
}

// Parses with an environment made up here, so the real one of the machine plays no part. Success
// gives "ok", and a failure gives the rendered error.
std::string outcome(std::vector<std::string_view> words) {
  auto result = cli_parse::cmdline::parse(
      commit_tree(), std::span<const std::string_view>(words),
      cli_parse::cmdline::ParseOptions{
          .environment = [](std::string_view name) -> std::optional<std::string> {
            if (name == "COMMIT_KEY") return std::string("env-key");
            // An empty optional means the variable is not set, which is not the same as set to an
            // empty string.
            return std::nullopt;
          }});
  if (result) return "ok";
  return result.error().render();
}

// Unlike outcome(), this hands over no environment lookup, so `-S` alone lacks its key here and is
// accepted there. A help request also comes back as an error result. Its kind is tested before
// rendering, so that the tests can expect the word "help" instead of the whole help text.
std::string plain(std::vector<std::string_view> words) {
  auto result = cli_parse::cmdline::parse(commit_tree(), std::span<const std::string_view>(words));
  if (result) return "ok";
  if (result.error().kind() == ErrorKind::DisplayHelp) return "help";
  return result.error().render();
}

// The tail of each error from commit_tree(). It opens with the line breaks that end the message
// itself, so it is appended directly.
const std::string usage = "\n\nUsage: commit [OPTIONS]\n\nFor more information, try '--help'.\n";

// The conflict is declared on `fixup` only but holds whichever flag comes first. The message does
// not follow the order of the words: it names the argument that declares the relation first.
TEST(Relations, ConflictsAndRequirementsAreErrors) {
  EXPECT_EQ(plain({"commit", "--fixup", "c1", "--amend"}),
            "error: the argument '--fixup <COMMIT>' cannot be used with '--amend'" + usage);
  EXPECT_EQ(plain({"commit", "--amend", "--fixup=c1"}),
            "error: the argument '--fixup <COMMIT>' cannot be used with '--amend'" + usage);
  EXPECT_EQ(plain({"commit", "-S"}),
            "error: the following required arguments were not provided:\n  --key <KEY>" + usage);
  EXPECT_EQ(plain({"commit", "-S", "--key", "k"}), "ok");
  EXPECT_EQ(plain({"commit", "--fixup", "c1"}), "ok");
  // `key` is needed by `sign` but needs nothing itself, so it may be given alone or with other
  // options.
  EXPECT_EQ(plain({"commit", "--amend", "--key", "k"}), "ok");
  // The environment satisfies a requirement.
  EXPECT_EQ(outcome({"commit", "-S"}), "ok");
}

// Without --help both lines would fail on their relations. Help must still be reachable from a
// line that breaks them.
TEST(Relations, AHelpRequestWins) {
  EXPECT_EQ(plain({"commit", "--amend", "--fixup", "c1", "--help"}), "help");
  EXPECT_EQ(plain({"commit", "-S", "--help"}), "help");
}

// The words completion offers for the last of `words`, each followed by a space.
std::string offered(const Command& tree, std::vector<std::string_view> words) {
  std::string out;
  // The last word is the one being completed, so `words` must not be empty: size() - 1 would wrap
  // around to a huge index.
  for (const auto& c : cli_parse::cmdline::complete(tree, words, words.size() - 1).candidates) {
    out += c.word + " ";
  }
  return out;
}

// The conflict hides the other option in both directions, although only `fixup` declares it. The
// last check is the control: without `--amend` the same prefix `--f` does find `--fixup`, so the
// empty answer comes from the conflict and not from the prefix.
TEST(Relations, CompletionLeavesOutWhatConflicts) {
  const Command tree = commit_tree();
  EXPECT_EQ(offered(tree, {"commit", "--amend", "--f"}), "");
  EXPECT_EQ(offered(tree, {"commit", "--fixup", "c", "--am"}), "");
  EXPECT_EQ(offered(tree, {"commit", "--f"}), "--fixup ");
}

TEST(Relations, ReferencesStateThemInWords) {
  const std::string man = cli_parse::cmdline::render_man(commit_tree(), {});
  // Man page source writes a literal hyphen as a backslash and a hyphen, and the C++ string
  // doubles each backslash.
  EXPECT_NE(man.find("Cannot be used with \\-\\-amend."), std::string::npos) << man;
  EXPECT_NE(man.find("Requires \\-\\-key."), std::string::npos) << man;
  const std::string help = cli_parse::cmdline::render_help(commit_tree());
  EXPECT_NE(help.find("--fixup <COMMIT>  [conflicts with: --amend]"), std::string::npos) << help;
  // The spaces are part of the check, as the notes must line up. `--fixup <COMMIT>` is 16 wide
  // after the 4 columns left for a short name, and a gap of 2 puts its note at 22. `-S, --sign` is
  // 10 wide, so it needs 12 spaces.
  EXPECT_NE(help.find("-S, --sign            [requires: --key]"), std::string::npos) << help;
  const std::string md = cli_parse::cmdline::render_markdown(commit_tree(), "test");
  EXPECT_NE(md.find("Cannot be used with --amend."), std::string::npos) << md;
  EXPECT_NE(md.find("Requires --key."), std::string::npos) << md;
}

TEST(Relations, TheManifestHoldsThemAndTheCheckRulesOnThem) {
  using cli_parse::cmdline::manifest_of;
  const std::string json = cli_parse::cmdline::manifest_json(manifest_of(commit_tree()), "test");
  EXPECT_NE(json.find("\"manifest_version\": 3"), std::string::npos) << json;
  // A single relation is written as a plain string. Two or more become a list, as the test for
  // release_tree() shows.
  EXPECT_NE(json.find("\"requires\": \"key\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"conflicts_with\": \"amend\""), std::string::npos) << json;
  auto read = cli_parse::cmdline::read_manifest(json);
  ASSERT_TRUE(read) << read.error();
  // No change between the manifest read back and a fresh one means that the relations survive the
  // round trip.
  EXPECT_EQ(cli_parse::cmdline::compare_manifests(*read, manifest_of(commit_tree())).size(), 0U);

  // The same arguments as commit_tree() without the relations, so each reported change must come
  // from a relation.
  const Command bare =
      Command("commit")
          .arg(Arg("amend").long_name("amend").action(Action::SetTrue))
          .arg(Arg("fixup").long_name("fixup").value_name("COMMIT"))
          .arg(Arg("key").long_name("key").value_name("KEY").env("COMMIT_KEY"))
          .arg(Arg("sign").long_name("sign").short_name('S').action(Action::SetTrue));
  // Without relations the document stays in the oldest version that holds it.
  EXPECT_EQ(cli_parse::cmdline::manifest_json(manifest_of(bare), "test").find("requires"),
            std::string::npos);
  // A new relation breaks callers because lines that used to parse are now refused: `commit -S`
  // without a key passes under `bare` and can fail under the other tree. Dropping a relation only
  // accepts more, hence compatible in the other direction.
  EXPECT_EQ(cli_parse::cmdline::render_changes(cli_parse::cmdline::compare_manifests(
                manifest_of(bare), manifest_of(commit_tree()))),
            "breaking: commit: option '--fixup': now conflicts with 'amend'\n"
            "breaking: commit: flag '--sign': now requires 'key'\n");
  EXPECT_EQ(cli_parse::cmdline::render_changes(cli_parse::cmdline::compare_manifests(
                manifest_of(commit_tree()), manifest_of(bare))),
            "compatible: commit: option '--fixup': no longer conflicts with 'amend'\n"
            "compatible: commit: flag '--sign': no longer requires 'key'\n");
}

// Building such a tree raises nothing. The mistake shows up when find_defects() goes over it.
// Neither option sets a value name, so the id stands in the angle brackets, as in `--a <a>`.
TEST(Relations, ARelationToNoArgumentIsADefect) {
  const Command tree = Command("t")
                           .arg(Arg("a").long_name("a").requires_arg("nope"))
                           .arg(Arg("b").long_name("b").conflicts_with("b"));
  EXPECT_EQ(cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(tree)),
            "t: '--a <a>': requires 'nope', which is no argument of this command\n"
            "t: '--b <b>': cannot be used with itself\n");
  // The control: relations between existing arguments are no defects.
  EXPECT_EQ(cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(commit_tree())),
            "");
}

// Several relations on one argument, and two arguments requiring each other.
Command release_tree() {
  // Repeated calls add relations and do not replace earlier ones. Their order is the order the
  // messages and readers list them in: tag before key for `sign`, sign before tag for `draft`.
  return Command("release")
      .arg(Arg("tag").long_name("tag").value_name("TAG"))
      .arg(Arg("key").long_name("key").value_name("KEY"))
      .arg(Arg("sign")
               .long_name("sign")
               .action(Action::SetTrue)
               .requires_arg("tag")
               .requires_arg("key"))
      .arg(Arg("draft")
               .long_name("draft")
               .action(Action::SetTrue)
               .conflicts_with("sign")
               .conflicts_with("tag"))
      .arg(Arg("ping").long_name("ping").action(Action::SetTrue).requires_arg("pong"))
      .arg(Arg("pong").long_name("pong").action(Action::SetTrue).requires_arg("ping"));
}

// Missing requirements are gathered into one error, while a conflict stops at the first in
// declared order: with `--draft`, `--sign` and `--tag` all given, only `--sign` is named. A
// requirement already met is left out of the list, so `--sign --tag v1` asks for the key alone.
TEST(Relations, SeveralOfEachAreAllChecked) {
  const std::string release_usage =
      "\n\nUsage: release [OPTIONS]\n\nFor more information, try '--help'.\n";
  // Ends without a line break, because each case adds its own indented lines and then the usage
  // tail.
  const std::string missing = "error: the following required arguments were not provided:";
  const struct {
    std::vector<std::string_view> words;
    std::string outcome;
  } cases[] = {
      {{"release", "--sign"}, missing + "\n  --tag <TAG>\n  --key <KEY>" + release_usage},
      {{"release", "--sign", "--tag", "v1"}, missing + "\n  --key <KEY>" + release_usage},
      {{"release", "--sign", "--tag", "v1", "--key", "k"}, "ok"},
      {{"release", "--draft", "--sign", "--tag", "v1", "--key", "k"},
       "error: the argument '--draft' cannot be used with '--sign'" + release_usage},
      {{"release", "--tag", "v1", "--draft"},
       "error: the argument '--draft' cannot be used with '--tag <TAG>'" + release_usage},
      {{"release", "--draft", "--key", "k"}, "ok"},
      // A cycle: each needs the other, and both given satisfy both.
      {{"release", "--ping"}, missing + "\n  --pong" + release_usage},
      {{"release", "--pong"}, missing + "\n  --ping" + release_usage},
      {{"release", "--ping", "--pong"}, "ok"},
  };
  for (const auto& c : cases) {
    auto result =
        cli_parse::cmdline::parse(release_tree(), std::span<const std::string_view>(c.words));
    // The second word labels a failure, so each case needs at least two words. The error is
    // rendered only when there is one.
    EXPECT_EQ(result ? std::string("ok") : result.error().render(), c.outcome) << c.words[1];
  }
}

// Each reader joins the names with a comma in the order they were declared, and the man page
// escapes the hyphens of every name in the list.
TEST(Relations, SeveralAreStatedByEveryReader) {
  const std::string help = cli_parse::cmdline::render_help(release_tree());
  EXPECT_NE(help.find("[requires: --tag, --key]"), std::string::npos) << help;
  EXPECT_NE(help.find("[conflicts with: --sign, --tag]"), std::string::npos) << help;
  const std::string man = cli_parse::cmdline::render_man(release_tree(), {});
  EXPECT_NE(man.find("Requires \\-\\-tag, \\-\\-key."), std::string::npos) << man;
  EXPECT_NE(man.find("Cannot be used with \\-\\-sign, \\-\\-tag."), std::string::npos) << man;
  const std::string md = cli_parse::cmdline::render_markdown(release_tree(), "test");
  EXPECT_NE(md.find("Requires --tag, --key."), std::string::npos) << md;
  EXPECT_NE(md.find("Cannot be used with --sign, --tag."), std::string::npos) << md;

  const Command tree = release_tree();
  EXPECT_EQ(offered(tree, {"release", "--draft", "--s"}), "");
  EXPECT_EQ(offered(tree, {"release", "--draft", "--t"}), "");
  // Only `draft` declares this conflict, yet a given `--tag` or `--sign` hides it as well. The
  // last line shows that `--d` does find `--draft` when nothing conflicts.
  EXPECT_EQ(offered(tree, {"release", "--tag", "v1", "--d"}), "");
  EXPECT_EQ(offered(tree, {"release", "--sign", "--d"}), "");
  EXPECT_EQ(offered(tree, {"release", "--key", "k", "--d"}), "--draft ");
}

TEST(Relations, TheManifestListsSeveralAndTheCheckRulesOnEach) {
  using cli_parse::cmdline::manifest_of;
  const std::string json = cli_parse::cmdline::manifest_json(manifest_of(release_tree()), "test");
  // Two ids make a list, while `ping`, with a single one, keeps the plain string in the same
  // document.
  EXPECT_NE(json.find("\"requires\": [\"tag\", \"key\"]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"conflicts_with\": [\"sign\", \"tag\"]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"requires\": \"pong\""), std::string::npos) << json;
  auto read = cli_parse::cmdline::read_manifest(json);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, manifest_of(release_tree()));

  // One relation less on `sign` and one less on `draft`, with the cycle left as it is. The reports
  // must name just the missing id and stay silent about the relations that both trees share.
  const Command fewer =
      Command("release")
          .arg(Arg("tag").long_name("tag").value_name("TAG"))
          .arg(Arg("key").long_name("key").value_name("KEY"))
          .arg(Arg("sign").long_name("sign").action(Action::SetTrue).requires_arg("tag"))
          .arg(Arg("draft").long_name("draft").action(Action::SetTrue).conflicts_with("tag"))
          .arg(Arg("ping").long_name("ping").action(Action::SetTrue).requires_arg("pong"))
          .arg(Arg("pong").long_name("pong").action(Action::SetTrue).requires_arg("ping"));
  EXPECT_EQ(cli_parse::cmdline::render_changes(cli_parse::cmdline::compare_manifests(
                manifest_of(fewer), manifest_of(release_tree()))),
            "breaking: release: flag '--sign': now requires 'key'\n"
            "breaking: release: flag '--draft': now conflicts with 'sign'\n");
  EXPECT_EQ(cli_parse::cmdline::render_changes(cli_parse::cmdline::compare_manifests(
                manifest_of(release_tree()), manifest_of(fewer))),
            "compatible: release: flag '--sign': no longer requires 'key'\n"
            "compatible: release: flag '--draft': no longer conflicts with 'sign'\n");

  // A list must hold names only.
  std::string wrong = json;
  // The 14 characters are the text of the whole list, which is swapped for one holding a number.
  // The spaces after it are ignored in JSON. If the list were not found, the position would be
  // npos and replace() would throw std::out_of_range.
  wrong.replace(wrong.find("[\"tag\", \"key\"]"), 14, "[\"tag\", 7]   ");
  auto refused = cli_parse::cmdline::read_manifest(wrong);
  ASSERT_FALSE(refused);
  // The message must name the key whose value is wrong, not just say that reading failed.
  EXPECT_NE(refused.error().find("\"requires\""), std::string::npos) << refused.error();
}

// Each relation is checked on its own: the valid `a` beside an unknown id neither hides the defect
// nor is reported with it. That `b` both requires `a` and excludes it is not reported either.
TEST(Relations, EachUnknownIdAmongSeveralIsADefect) {
  const Command tree = Command("t")
                           .arg(Arg("a").long_name("a"))
                           .arg(Arg("b")
                                    .long_name("b")
                                    .requires_arg("a")
                                    .requires_arg("nope")
                                    .conflicts_with("gone")
                                    .conflicts_with("a"));
  EXPECT_EQ(cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(tree)),
            "t: '--b <b>': requires 'nope', which is no argument of this command\n"
            "t: '--b <b>': cannot be used with 'gone', which is no argument of this command\n");
  // The cycle of `ping` and `pong` counts as valid, since giving both satisfies both.
  EXPECT_EQ(cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(release_tree())),
            "");
}

}  // namespace
