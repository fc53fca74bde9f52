// Further names of an option, shown or hidden: matched as the option, shown
// by every text that lists options when visible, checked for clashes, and
// recorded by the manifest.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/compat.hpp"
#include "cli_parse/cmdline_readers/complete.hpp"
#include "cli_parse/cmdline_readers/man.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"
#include "cli_parse/cmdline_readers/markdown.hpp"
#include "cli_parse/failure/assertion.hpp"

namespace {

using namespace cli_parse::cmdline;

// Each name is written with its dashes, which tells a long name from a short one. The flag after
// it makes the alias visible; left out, the tests below expect it hidden. The manifest test
// expects `--silent` first, so the order of the list matters.
constexpr ArgAlias quiet_names[] = {{"--silent", true}, {"-s"}, {"--hush"}};
// Differs from `quiet_names` in two ways: `--hush` is gone and `-s` is shown. Comparing the two
// lists in either direction thus gives exactly two changes.
constexpr ArgAlias quiet_shown[] = {{"--silent", true}, {"-s", true}};
// Clashes with the long name of the other option that `head` declares.
constexpr ArgAlias taken[] = {{"--lines", true}};
// Two malformed names: one lacks its dashes, the other contains the `=` that would separate a name
// from its value.
constexpr ArgAlias bad[] = {{"silent"}, {"--x=y"}};

// The arrays passed in have static storage, so a span of them stays valid for as long as any
// command built here.
Command head(std::span<const ArgAlias> names = quiet_names) {
  // `lines` gets an empty list of aliases, which has to count as none; the last check of
  // `ClashesAreDefects` covers that too.
  return Command("head")
      .arg(Arg("quiet")
               .long_name("quiet")
               .short_name('q')
               .action(Action::SetTrue)
               .help("Never print headers")
               .aliases(names))
      .arg(Arg("lines")
               .long_name("lines")
               .short_name('n')
               .value_type(ValueType::U32)
               .aliases(std::span<const ArgAlias>(quiet_names).first(0)));
}

// Puts the program name in front, so a test passes only the words after it.
Result<Matches> run(const Command& command, std::vector<std::string_view> words) {
  words.insert(words.begin(), "head");
  return parse(command, words);
}

TEST(ArgAliases, EveryNameMatchesTheOption) {
  // The last case puts the hidden `-s` in a cluster: `-sn 3` must read as `-s` and then `-n` with
  // the value 3.
  for (const std::vector<std::string_view>& words :
       {std::vector<std::string_view>{"--silent"}, {"-s"}, {"--hush"}, {"-sn", "3"}}) {
    Result<Matches> m = run(head(), words);
    ASSERT_TRUE(m) << m.error().debug();
    // Looked up by the option's id, whichever name was on the command line.
    EXPECT_EQ(m->take_one<bool>("quiet"), true) << words.front();
  }
  // Two names of one option are two occurrences of it.
  Result<Matches> twice = run(head(), {"-q", "--silent"});
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error().kind(), ErrorKind::ArgumentConflict);
}

TEST(ArgAliases, VisibleNamesShownHiddenOnesNot) {
  const Command command = head();
  const std::string help = render_help(command, "head", false, 0);
  EXPECT_NE(help.find("-q, --quiet, --silent  Never print headers"), std::string::npos) << help;
  const std::vector<std::string> texts = {help, render_man(command, ManPage{}),
                                          render_markdown(command, "test")};
  for (const std::string& text : texts) {
    EXPECT_NE(text.find("silent"), std::string::npos) << text;
    EXPECT_EQ(text.find("hush"), std::string::npos) << text;
    // The comma is needed: a bare `-s` would also be found inside `--silent`.
    EXPECT_EQ(text.find("-s,"), std::string::npos) << text;
  }
  std::vector<std::string> offered;
  const std::vector<std::string_view> words = {"head", "-"};
  for (const Candidate& c : complete(command, words, 1).candidates) offered.push_back(c.word);
  // An exact count also catches a name that is offered twice.
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "--silent"), 1);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "--hush"), 0);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "-s"), 0);
  const std::string shown = render_help(head(quiet_shown), "head", false, 0);
  // Aliases follow the option's own names in the order of their list, so here a long one precedes
  // a short one.
  EXPECT_NE(shown.find("-q, --quiet, --silent, -s"), std::string::npos) << shown;
}

TEST(ArgAliases, ClashesAreDefects) {
  // A clash is a mistake in the program's tree and not in the user's words, so `parse` throws
  // instead of returning an error.
  EXPECT_THROW((void)run(head(taken), {"--lines", "2"}), cli_parse::failure::AssertionFailure);
  const std::string defects = render_defects(find_defects(head(taken)));
  EXPECT_NE(defects.find("'--lines'"), std::string::npos) << defects;
  const std::string malformed = render_defects(find_defects(head(bad)));
  // Both names must be in the one report: the check goes on after the first defect.
  EXPECT_NE(malformed.find("'silent'"), std::string::npos) << malformed;
  EXPECT_NE(malformed.find("'--x=y'"), std::string::npos) << malformed;
  EXPECT_EQ(render_defects(find_defects(head())), "");
}

TEST(ArgAliases, RecordedAndCompared) {
  const std::string document = manifest_json(manifest_of(head()), "test");
  EXPECT_NE(document.find("\"aliases\": [{\"name\": \"--silent\", \"visible\": true}"),
            std::string::npos)
      << document;
  const Result<Manifest, std::string> back = read_manifest(document);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, manifest_of(head()));
  // `b` is the list before the change, `a` the list after it.
  const auto changes = [](std::span<const ArgAlias> b, std::span<const ArgAlias> a) {
    std::string out;
    for (const Change& c : compare_manifests(manifest_of(head(b)), manifest_of(head(a)))) {
      out += (c.impact == Impact::Breaking ? "breaking: " : "compatible: ") + c.what + "\n";
    }
    return out;
  };
  // Removing a name breaks command lines that use it, even a hidden one, while showing `-s` leaves
  // what matches unchanged.
  EXPECT_EQ(changes(quiet_names, quiet_shown),
            "breaking: flag '--quiet': alias '--hush' removed\n"
            "compatible: flag '--quiet': alias '-s' now shown\n");
  EXPECT_EQ(changes(quiet_shown, quiet_names),
            "compatible: flag '--quiet': alias '-s' now hidden\n"
            "compatible: flag '--quiet': new alias '--hush'\n");
}

}  // namespace
