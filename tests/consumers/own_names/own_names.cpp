// Names of the project's own beside the libraries': its own text/debug.hpp,
// and namespaces text, failure, cmdline, cli and harness of its own; the
// harness's ready main runs the test.
#include "text/debug.hpp"

#include <string>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/harness.hpp"

namespace failure {
int count = 0;
}
namespace cmdline {
int parse = 1;
}
namespace cli {
int app = 2;
}
namespace harness {
int run = 3;
}

HARNESS_TEST(own_names_stand_beside_the_libraries) {
  const text::Debug mine{"mine"};
  cli_parse::harness::check_eq(mine.label, std::string("mine"));
  cli_parse::harness::check_eq(text::debug(7), std::string("own 7"));
  cli_parse::harness::check_eq(failure::count + cmdline::parse + cli::app + harness::run, 6);
  const cli_parse::cmdline::Command tool =
      cli_parse::cmdline::Command("tool").arg(cli_parse::cmdline::Arg("name").required());
  const std::vector<std::string_view> words{"tool", "x"};
  auto matches = cli_parse::cmdline::parse(tool, words);
  HARNESS_CHECK(matches.has_value());
  cli_parse::harness::check_eq(matches->take_one<std::string>("name"),
                               std::optional<std::string>("x"));
  return {};
}
