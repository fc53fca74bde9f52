// The parse entry's error: the contract's kinds and their numbering, the debug
// text with its fixed fields, and the parser's error passed on unchanged.

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cli/parse_error.hpp"
#include "cli_parse/cmdline/command.hpp"
#include "cli_parse/cmdline/error.hpp"
#include "cli_parse/cmdline/matches.hpp"
#include "cli_parse/cmdline/parser.hpp"
#include "cli_parse/text/debug.hpp"
#include "print.hpp"

namespace {

using cli_parse::cli::Cli;
using cli_parse::cli::ErrorKind;
using cli_parse::cli::ParseError;

// The names stand in numeric order, so a kind's place in the list is its value: InvalidValue is 0,
// DisplayHelp is 12 and Format is 16. Inserting a kind in the middle shifts those after it and
// fails here.
TEST(ParseErrorKinds, AreTheContractsSeventeenInOrder) {
  const std::vector<std::string_view> names{
      "InvalidValue",
      "UnknownArgument",
      "InvalidSubcommand",
      "NoEquals",
      "ValueValidation",
      "TooManyValues",
      "TooFewValues",
      "WrongNumberOfValues",
      "ArgumentConflict",
      "MissingRequiredArgument",
      "MissingSubcommand",
      "InvalidUtf8",
      "DisplayHelp",
      "DisplayHelpOnMissingArgumentOrSubcommand",
      "DisplayVersion",
      "Io",
      "Format",
  };
  // Checked first, so that a kind added without a name in this list stops the test at once.
  ASSERT_EQ(cli_parse::cli::error_kind_count, names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(cli_parse::cli::kind_name(static_cast<ErrorKind>(i)), names[i]) << i;
  }
  // 17 is the first number past the last kind; a value outside the enum must give a name rather
  // than fail.
  EXPECT_EQ(cli_parse::cli::kind_name(static_cast<ErrorKind>(names.size())), "Unknown");
}

TEST(ParseErrorKinds, EachParserKindIsTheOneOfTheSameName) {
  // Has no upper bound of its own: it ends when the parser's kind_name() answers "Unknown" for a
  // number past its last kind. The break comes after the checks, so that first unknown number is
  // also tested and must map to a kind that is called "Unknown" here too.
  for (std::size_t i = 0;; ++i) {
    const auto kind = static_cast<cli_parse::cmdline::ErrorKind>(i);
    const std::string_view name = cli_parse::cmdline::kind_name(kind);
    EXPECT_EQ(cli_parse::cli::kind_name(cli_parse::cli::error_kind(kind)), name) << i;
    EXPECT_EQ(ParseError(cli_parse::cmdline::Error(kind)).kind(), cli_parse::cli::error_kind(kind));
    if (name == "Unknown") break;
  }
}

TEST(ParseErrorDebug, ShowsTheContractsFixedFields) {
  const cli_parse::cli::Result<Cli> result = Cli::parse_args({"quib", "foobar"});
  ASSERT_FALSE(result.has_value());
  // Pins the text as a whole, so a renamed, added or reordered field fails. Keys and values are
  // parallel lists: InvalidSubcommand belongs to "foobar" and Usage to the styled text. The
  // message is None here because the details are held in the context.
  EXPECT_EQ(result.error().debug(),
            "Error { kind: InvalidSubcommand, context: Context { keys: [InvalidSubcommand, "
            "Usage], values: [String(\"foobar\"), Styled(\"Usage: quib [COMMAND]\")] }, message: "
            "None, source: None, help_flag: Some(\"--help\"), styles: Styles { bold_headers: "
            "true, underline_literals: false }, color_when: Auto, color_help_when: Auto, "
            "backtrace: None }");
  // The library's general debug() must give the same text as the member function.
  EXPECT_EQ(cli_parse::text::debug(result.error()), result.error().debug());
}

TEST(ParseErrorDebug, OfAnExtractionErrorShowsItsMessage) {
  // An error made from a bare message has no command line behind it, so its context is empty and
  // its help flag is None, the reverse of the case above.
  const ParseError error(
      cli_parse::cmdline::Error::raw(cli_parse::cmdline::ErrorKind::MissingSubcommand, "none"));
  EXPECT_EQ(error.debug(),
            "Error { kind: MissingSubcommand, context: Context { keys: [], values: [] }, "
            "message: Some(\"none\"), source: None, help_flag: None, styles: Styles { "
            "bold_headers: true, underline_literals: false }, color_when: Auto, "
            "color_help_when: Auto, backtrace: None }");
}

// Everything but the kind and the debug text is the parser's error as it is.
TEST(ParseError, PassesTheParsersErrorOn) {
  // Each line is one that both entries refuse, chosen to reach different outcomes: help, version,
  // a misspelling, a missing argument, a bad number and a surplus word. An accepted line would
  // stop the test at the asserts below.
  const std::vector<std::vector<std::string_view>> lines{
      {"quib"},          {"quib", "--help"},         {"quib", "-V"},
      {"quib", "doctr"}, {"quib", "send"},           {"quib", "poll", "x", "--timeout", "abc"},
      {"quib", "live"},  {"quib", "whoami", "extra"}};
  for (const std::vector<std::string_view>& line : lines) {
    const std::span<const std::string_view> words(line);
    const cli_parse::cli::Result<Cli> entry = Cli::parse_args(words);
    // Runs the parser directly on the same words and a fresh tree, as the reference for what the
    // parse entry returned.
    const cli_parse::cmdline::Result<cli_parse::cmdline::Matches> parser =
        cli_parse::cmdline::parse(Cli::command_tree(), words);
    // Both results must be refusals before error() is read from them.
    ASSERT_FALSE(entry.has_value()) << line.back();
    ASSERT_FALSE(parser.has_value()) << line.back();
    const ParseError& error = entry.error();
    const cli_parse::cmdline::Error& cause = parser.error();
    // The two layers have separate enums, so the parser's kind is converted before the comparison;
    // the other properties are compared directly.
    EXPECT_EQ(error.kind(), cli_parse::cli::error_kind(cause.kind())) << line.back();
    EXPECT_EQ(error.context(), cause.context()) << line.back();
    EXPECT_EQ(error.message(), cause.message()) << line.back();
    EXPECT_EQ(error.help_flag(), cause.help_flag()) << line.back();
    EXPECT_EQ(error.render(), cause.render()) << line.back();
    EXPECT_EQ(error.is_display(), cause.is_display()) << line.back();
    EXPECT_EQ(error.exit_code(), cause.exit_code()) << line.back();
  }
}

}  // namespace
