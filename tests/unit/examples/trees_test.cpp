// The examples' trees held to the parser's own check, the way README tells a
// program's tests to hold theirs.

#include <gtest/gtest.h>

#include "cli_parse/cmdline/cmdline.hpp"
#include "thumbs_cli.hpp"
#include "vcs_cli.hpp"

// examples/todo/todo.cpp, a program of one file (todo_tree.cpp).
cli_parse::cmdline::Command todo_command();

namespace {

TEST(ExampleTrees, HaveNoDefects) {
  thumbs::Options options;
  EXPECT_EQ(cli_parse::cmdline::render_defects(
                cli_parse::cmdline::find_defects(thumbs::command(options))),
            "");
  EXPECT_EQ(cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(todo_command())),
            "");
  vcs::Options vcs_options;
  EXPECT_EQ(cli_parse::cmdline::render_defects(
                cli_parse::cmdline::find_defects(vcs::command(vcs_options))),
            "");
}

}  // namespace
