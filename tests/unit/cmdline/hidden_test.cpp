// A hidden option: matched as any other, shown by none of the texts that
// list options, and recorded by the manifest.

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

namespace {

using namespace cli_parse::cmdline;

// The two trees differ in nothing but the hide setting, so a comparison of their manifests can
// report that one change and no other. The "out" option stays visible in both and serves as the
// control.
Command tool(bool hidden) {
  return Command("tool")
      .arg(Arg("trace")
               .long_name("trace-wire")
               .short_name('T')
               .action(Action::SetTrue)
               .help("Dump every frame")
               .hide(hidden))
      .arg(Arg("out").long_name("out").value_name("FILE").help("Where to write"));
}

TEST(Hidden, MatchedLikeAnyOther) {
  const std::vector<std::string_view> words = {"tool", "--trace-wire", "x"};
  // The span stops after two words, so "x" is not parsed; the tool has no positional to take it.
  Result<Matches> m = parse(tool(true), std::span(words.data(), 2));
  ASSERT_TRUE(m) << m.error().debug();
  EXPECT_EQ(m->value_count("trace"), 1u);
}

TEST(Hidden, ShownNowhere) {
  const Command command = tool(true);
  const ManPage page{};
  const std::vector<std::string> texts = {
      render_help(command, "tool", false, 0), render_help(command, "tool", true, 0),
      render_man(command, page), render_markdown(command, "test")};
  for (const std::string& text : texts) {
    EXPECT_EQ(text.find("trace-wire"), std::string::npos) << text;
    EXPECT_EQ(text.find("Dump every frame"), std::string::npos) << text;
    // The visible option must appear, or an empty text would pass the two checks above.
    EXPECT_NE(text.find("out"), std::string::npos) << text;
  }
  // Completes the word at index 1, a lone dash, which asks for options. Whole words are counted,
  // so "--out" must be offered exactly once.
  const std::vector<std::string_view> words = {"tool", "-"};
  std::vector<std::string> offered;
  for (const Candidate& c : complete(command, words, 1).candidates) offered.push_back(c.word);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "--trace-wire"), 0);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "--out"), 1);
}

TEST(Hidden, RecordedAndCompatible) {
  const std::string document = manifest_json(manifest_of(tool(true)), "test");
  EXPECT_NE(document.find("\"hidden\": true"), std::string::npos) << document;
  // The visible tree must not carry the entry, which shows that the match above comes from hide.
  EXPECT_EQ(manifest_json(manifest_of(tool(false)), "test").find("\"hidden\": true"),
            std::string::npos);
  // Reads the document back and compares it with a fresh manifest, so a field lost in writing or
  // reading would show.
  const Result<Manifest, std::string> back = read_manifest(document);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, manifest_of(tool(true)));
  // The older manifest goes first. Hiding counts as compatible: lines that use the option still
  // parse, as the first test shows.
  const std::vector<Change> changes =
      compare_manifests(manifest_of(tool(false)), manifest_of(tool(true)));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes.front().impact, Impact::Compatible);
  EXPECT_NE(changes.front().what.find("now hidden"), std::string::npos) << changes.front().what;
}

}  // namespace
