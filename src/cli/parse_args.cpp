// The parse entry on its own: every other part of the grammar is reachable
// without it, so a test build can link a stand-in in its place.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cli/parse_error.hpp"
#include "cli_parse/cmdline/command.hpp"
#include "cli_parse/cmdline/matches.hpp"
#include "cli_parse/cmdline/parser.hpp"
#include "cli_parse/cmdline/result.hpp"

namespace cli_parse::cli {
namespace {

template <class Word>
Result<Cli> parse_words(std::span<const Word> args) {
  cmdline::Result<cmdline::Matches> matches = [&] {
    cmdline::Command tree = Cli::command_tree();
    return cmdline::parse(tree, args);
  }();
  if (!matches) return ParseError(std::move(matches).error());
  return Cli::from_matches(matches.value());
}

}  // namespace

Result<Cli> Cli::parse_args(std::span<const std::string> args) {
  return parse_words(args);
}

Result<Cli> Cli::parse_args(std::span<const std::string_view> args) {
  return parse_words(args);
}

Result<Cli> Cli::parse_args(std::initializer_list<std::string_view> args) {
  return parse_words(std::span<const std::string_view>(args.begin(), args.size()));
}

}  // namespace cli_parse::cli
