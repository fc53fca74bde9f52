// The examples' trees held to the parser's own check, the way README tells a
// program's tests to hold theirs.

#include <gtest/gtest.h>

#include "cmdline/cmdline.hpp"
#include "thumbs_cli.hpp"

// examples/todo/todo.cpp, a program of one file (todo_tree.cpp).
cmdline::Command todo_command();

namespace {

TEST(ExampleTrees, HaveNoDefects) {
  EXPECT_EQ(cmdline::render_defects(cmdline::find_defects(thumbs::command())), "");
  EXPECT_EQ(cmdline::render_defects(cmdline::find_defects(todo_command())), "");
}

}  // namespace
