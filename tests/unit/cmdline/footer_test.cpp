// A command's footer: after the options in help, the last paragraph of the
// command in the man page and the reference, and a fact of the manifest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/compat.hpp"
#include "cli_parse/cmdline_readers/man.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"
#include "cli_parse/cmdline_readers/markdown.hpp"

namespace {

using namespace cli_parse::cmdline;

// The searched texts for the man page and the reference spell this sentence out again, so a change
// here has to be made there too.
constexpr std::string_view footer = "Exit status is 0 when every file was read.";

// The root and `more` carry the same footer, so the readers meet it at two levels. An empty text
// stands for a command without a footer.
Command cat(std::string_view text) {
  return Command("cat")
      .arg(Arg("number").long_name("number").action(Action::SetTrue))
      .subcommand(Command("more").footer(text))
      .footer(text);
}

TEST(Footer, ClosesTheHelp) {
  for (const bool long_form : {false, true}) {
    const std::string help = render_help(cat(footer), "cat", long_form, 0);
    // The help option is the last one listed, so this tail requires one blank line after it, then
    // the footer, and nothing more.
    const std::string tail = "  -h, --help    Print help\n\n" + std::string(footer) + "\n";
    ASSERT_GE(help.size(), tail.size());
    EXPECT_EQ(help.substr(help.size() - tail.size()), tail) << help;
  }
  // Asking for help beneath the root also ends on the error side, and the text rendered there
  // closes with the footer of `more`.
  Result<Matches> asked = parse(cat(footer), std::vector<std::string_view>{"cat", "more", "-h"});
  ASSERT_FALSE(asked);
  EXPECT_TRUE(asked.error().render().ends_with(std::string(footer) + "\n"));
  EXPECT_EQ(render_help(cat(""), "cat", false, 0).find("Exit status"), std::string::npos);
}

TEST(Footer, InTheReferences) {
  const std::string man = render_man(cat(footer), ManPage{});
  // The match runs on into the COMMANDS heading, which places the root's footer ahead of its
  // subcommands.
  EXPECT_NE(man.find(".PP\nExit status is 0 when every file was read.\n.SH COMMANDS"),
            std::string::npos)
      << man;
  const std::string markdown = render_markdown(cat(footer), "test");
  EXPECT_NE(markdown.find("|\n\nExit status is 0 when every file was read.\n\n## cat more"),
            std::string::npos)
      << markdown;
  // The section of `more` comes last, so its footer ends the whole document.
  EXPECT_TRUE(markdown.ends_with(std::string(footer) + "\n")) << markdown;
}

TEST(Footer, RecordedAndCompatible) {
  const std::string document = manifest_json(manifest_of(cat(footer)), "test");
  EXPECT_NE(document.find("\"footer\": \"Exit status"), std::string::npos) << document;
  // An empty footer leaves the key out instead of writing an empty string.
  EXPECT_EQ(manifest_json(manifest_of(cat("")), "test").find("footer"), std::string::npos);
  const Result<Manifest, std::string> back = read_manifest(document);
  ASSERT_TRUE(back) << back.error();
  // Reading the JSON back must give an equal manifest, so the footers survive the round trip.
  EXPECT_EQ(*back, manifest_of(cat(footer)));
  const std::vector<Change> changes =
      compare_manifests(manifest_of(cat(footer)), manifest_of(cat("Other text.")));
  // Checked with an assertion because front() on an empty vector is undefined.
  ASSERT_EQ(changes.size(), 2u);  // the root's and `more`'s
  EXPECT_EQ(changes.front().impact, Impact::Compatible);
  EXPECT_EQ(changes.front().what, "footer changed");
}

}  // namespace
