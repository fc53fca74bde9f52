// A subcommand's aliases, however many: the first few are kept in place and
// more move elsewhere, and neither order nor visibility may change on the way.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"

namespace {

using cli_parse::cmdline::Command;

constexpr std::array<std::string_view, 4> alias_names = {"add", "inst", "i", "get"};

// `count` aliases on "install", every other one listed in help.
Command tree(std::size_t count) {
  Command install("install");
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 2 == 0) {
      std::move(install).visible_alias(alias_names[i]);
    } else {
      std::move(install).alias(alias_names[i]);
    }
  }
  return Command("pkg").subcommand(std::move(install)).subcommand(Command("remove").alias("rm"));
}

TEST(CommandAliases, KeepOrderAndVisibilityAcrossCopiesAndParses) {
  for (std::size_t count = 1; count <= alias_names.size(); ++count) {
    SCOPED_TRACE(count);
    const Command root = tree(count);
    const Command copy = root;  // NOLINT(performance-unnecessary-copy-initialization)
    for (const Command* in : {&root, &copy}) {
      const Command* install = in->find_subcommand("install");
      ASSERT_NE(install, nullptr);
      ASSERT_EQ(install->aliases().size(), count);
      for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(install->aliases()[i].name, alias_names[i]);
        EXPECT_EQ(install->aliases()[i].visible, i % 2 == 0);
        EXPECT_EQ(in->find_subcommand(alias_names[i]), install);
      }
      EXPECT_EQ(in->find_subcommand("rm"), &in->subcommands()[1]);
    }
    const std::vector<std::string> words = {"pkg", std::string(alias_names[count - 1])};
    auto matches = cli_parse::cmdline::parse(root, words);
    ASSERT_TRUE(matches.has_value());
    EXPECT_EQ(matches.value().subcommand_name(), "install");
  }
}

}  // namespace
