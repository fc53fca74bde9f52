// Workflow commands for GitHub Actions: placed at the failing check, and
// escaped so that a message cannot end the command or add properties.

#include "reports/workflow_command.hpp"

#include <gtest/gtest.h>

namespace {

TEST(WorkflowCommand, EscapesByTheCommandRules) {
  EXPECT_EQ(cli_parse::harness::escape_workflow_data("100% a:b,c\r\nd"), "100%25 a:b,c%0D%0Ad");
  EXPECT_EQ(cli_parse::harness::escape_workflow_property("100% a:b,c\r\nd"),
            "100%25 a%3Ab%2Cc%0D%0Ad");
}

// A failure message's bytes are repaired as in the rest of the report: no
// ill-formed UTF-8, no NUL or escape byte reaches the log raw.
TEST(WorkflowCommand, RepairsTextLikeTheReport) {
  using namespace std::string_literals;
  const std::string message = "bad \xff\xfe byte, nul \0, esc \x1b[31m, tab \t, \xc3\xa9"s;
  const std::string repaired = "bad \uFFFD\uFFFD byte, nul \\u{0}, esc \\u{1b}[31m, tab \t, \u00e9";
  EXPECT_EQ(cli_parse::harness::escape_workflow_data(message), repaired);
  EXPECT_EQ(cli_parse::harness::escape_workflow_property("t\xff\0"s), "t\uFFFD\\u{0}");
}

TEST(WorkflowCommand, PlacesAnErrorAtEachFailureInOrder) {
  cli_parse::harness::CompletedTest failure;
  failure.test.name = "parse_send_deferred";
  failure.failures = {
      {"", "assertion `left == right` failed\n  left: 1\n right: 2", "tests/cli_parse.cpp", 186, 5},
      {"", "assertion failed: done", "tests/other.cpp", 9, 3}};
  EXPECT_EQ(cli_parse::harness::workflow_error(failure),
            "::error file=tests/cli_parse.cpp,line=186,col=5,title=parse_send_deferred::"
            "assertion `left == right` failed%0A  left: 1%0A right: 2\n"
            "::error file=tests/other.cpp,line=9,col=3,title=parse_send_deferred::"
            "assertion failed: done\n");
}

}  // namespace
