// What vcs's tree says to people and programs, against reviewed golden files
// (golden_file.hpp: UPDATE_GOLDEN=1 rewrites a file that differs, and the
// test fails naming it): the help of every command as vcs answers --help,
// its man page, its Markdown reference and its manifest.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/man.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"
#include "cli_parse/cmdline_readers/markdown.hpp"
#include "golden_file.hpp"
#include "vcs_cli.hpp"

namespace {

constexpr std::string_view generated_by = "tests/unit/examples/vcs_golden_test.cpp";

void expect_golden(std::string_view name, const std::string& actual) {
  golden_file::expect_matches(std::filesystem::path(EXAMPLES_GOLDEN_DIR) / name, actual);
}

struct HelpCase {
  std::string_view golden;
  std::vector<std::string_view> words;  // up to --help
};

TEST(VcsGolden, HelpOfEveryCommand) {
  for (const HelpCase& c : std::vector<HelpCase>{
           {"vcs.help.txt", {"vcs", "--help"}},
           {"vcs_commit.help.txt", {"vcs", "commit", "--help"}},
           {"vcs_log.help.txt", {"vcs", "log", "--help"}},
           {"vcs_remote.help.txt", {"vcs", "remote", "--help"}},
           {"vcs_remote_add.help.txt", {"vcs", "remote", "add", "--help"}},
           {"vcs_remote_remove.help.txt", {"vcs", "remote", "rm", "--help"}},
           {"vcs_remote_list.help.txt", {"vcs", "remote", "list", "--help"}},
           {"vcs_push.help.txt", {"vcs", "push", "--help"}},
           {"vcs_cp.help.txt", {"vcs", "cp", "--help"}},
           {"vcs_config.help.txt", {"vcs", "config", "--help"}},
       }) {
    SCOPED_TRACE(c.golden);
    vcs::Options options;
    const cli_parse::cmdline::Command tree = vcs::command(options);
    auto result = cli_parse::cmdline::parse(tree, std::span<const std::string_view>(c.words));
    ASSERT_FALSE(result);
    ASSERT_EQ(result.error().kind(), cli_parse::cmdline::ErrorKind::DisplayHelp);
    expect_golden(c.golden, result.error().render());
  }
}

TEST(VcsGolden, ManPage) {
  vcs::Options options;
  cli_parse::cmdline::ManPage page;
  page.date = "2027-01-04";
  page.manual = "User Commands";
  page.exit_statuses = {{"0", "Success, and help or version requested."},
                        {"2", "A usage error, named on standard error."}};
  page.generated_by = generated_by;
  expect_golden("vcs.1", cli_parse::cmdline::render_man(vcs::command(options), page));
}

TEST(VcsGolden, MarkdownReference) {
  vcs::Options options;
  expect_golden("vcs.md", cli_parse::cmdline::render_markdown(vcs::command(options), generated_by));
}

TEST(VcsGolden, Manifest) {
  vcs::Options options;
  const cli_parse::cmdline::Manifest manifest =
      cli_parse::cmdline::manifest_of(vcs::command(options));
  const std::string json = cli_parse::cmdline::manifest_json(manifest, generated_by);
  expect_golden("vcs.grammar.json", json);
  // The document reads back as the tree it came from.
  const auto read = cli_parse::cmdline::read_manifest(json);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read.value(), manifest);
}

}  // namespace
