// A help or version request against the checks of a whole command line: it
// wins over every check made once the words are read (groups, required
// arguments, the environment), wherever it stands; a word refused as it is
// read stops matching before any later request.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "case_names.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::ArgGroup;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ErrorKind;
using cli_parse::cmdline::Matches;
using cli_parse::cmdline::ValueType;
using pkg::Words;

Arg flag(std::string_view id, char short_name) {
  return Arg(id).long_name(id).short_name(short_name).action(Action::SetTrue);
}

// GNU uniq's options, -c refused beside -D as uniq does, and below it a
// subcommand to reach past the checks of its parent.
Command uniq() {
  return Command("uniq")
      .version("9.1")
      .group(ArgGroup("counted").args({"count", "all-repeated"}))
      .arg(flag("count", 'c'))
      .arg(flag("repeated", 'd'))
      .arg(flag("all-repeated", 'D'))
      .arg(flag("ignore-case", 'i'))
      .arg(Arg("skip-fields").long_name("skip-fields").short_name('f').value_type(ValueType::U64))
      .arg(Arg("level").long_name("level").env("UNIQ_LEVEL").value_type(ValueType::U32))
      .arg(Arg("input").value_name("INPUT"))
      .subcommand(Command("sub").arg(Arg("name").long_name("name").required()));
}

struct RequestCase {
  Words words;
  ErrorKind kind;
};

void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << pkg::joined(c.words);
}

class RequestTest : public testing::TestWithParam<RequestCase> {};

TEST_P(RequestTest, AnswersInOrderOfReading) {
  const RequestCase& c = GetParam();
  cli_parse::cmdline::ParseOptions options;
  options.environment = [](std::string_view name) -> std::optional<std::string> {
    return name == "UNIQ_LEVEL" ? std::optional<std::string>("high") : std::nullopt;
  };
  cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(uniq(), c.words, options);
  ASSERT_FALSE(result) << pkg::joined(c.words) << " was accepted";
  EXPECT_EQ(result.error().kind(), c.kind) << result.error().debug();
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RequestTest,
    testing::Values(
        // Checks made once the words are read give way.
        RequestCase{{"uniq", "-ciD", "--help"}, ErrorKind::DisplayHelp},
        RequestCase{{"uniq", "-c", "-D", "x", "-V"}, ErrorKind::DisplayVersion},
        RequestCase{{"uniq", "-c", "-D", "help"}, ErrorKind::DisplayHelp},
        RequestCase{{"uniq", "-cD", "sub", "-h"}, ErrorKind::DisplayHelp},
        RequestCase{{"uniq", "sub", "--help"}, ErrorKind::DisplayHelp},  // the setting refused
        // Without a request they stand.
        RequestCase{{"uniq", "-ciD"}, ErrorKind::ArgumentConflict},
        RequestCase{{"uniq", "--level", "1", "sub"}, ErrorKind::MissingRequiredArgument},
        RequestCase{{"uniq", "sub", "--name", "n"}, ErrorKind::ValueValidation},
        // A word refused as it is read ends matching where it stands.
        RequestCase{{"uniq", "--bogus", "--help"}, ErrorKind::UnknownArgument},
        RequestCase{{"uniq", "-c", "-D", "--bogus", "--help"}, ErrorKind::UnknownArgument},
        RequestCase{{"uniq", "-f", "x", "--help"}, ErrorKind::ValueValidation},
        RequestCase{{"uniq", "-c", "-c", "--help"}, ErrorKind::ArgumentConflict},
        RequestCase{{"uniq", "--help", "--bogus"}, ErrorKind::DisplayHelp}),
    case_names::printed);

// The group's error names the member given first, as before.
TEST(Requests, AConflictStillNamesTheEarlierMember) {
  cli_parse::cmdline::Result<Matches> result =
      cli_parse::cmdline::parse(uniq(), Words{"uniq", "-D", "-i", "--count", "-d"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().render(),
            "error: the argument '--count' cannot be used with '--all-repeated'\n\n"
            "Usage: uniq [OPTIONS] [INPUT] [COMMAND]\n\n"
            "For more information, try '--help'.\n");
}

}  // namespace
