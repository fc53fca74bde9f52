#pragma once
// What the reference texts (man page, Markdown) say about an argument besides
// its help: each fact a short sentence, in plain text for the caller to
// escape. Shared so that both references say the same.

#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/arg.hpp"
#include "cli_parse/cmdline/command.hpp"

namespace cli_parse::cmdline::detail {

// "Required.", "Default: 500.", "Read from the environment setting X when
// not given.", what the value is ("A number from 0 to 4294967295.", "A whole
// number from 1 to 64.", "One of: a (help), b.", "An existing file.", "A path.",
// "Either true or false.", ...), "Checked further by the program.", "The
// value may begin with '-'.", "Several values may be given in one word,
// separated by ','.", "Counts
// how often it is given.", "--no-x turns it off; the last one given wins.",
// "May be given more than once.", "May be given more than once; the last one
// given wins.", "Takes one or more values.", "Takes every remaining word,
// hyphens included.", "Global: accepted by every subcommand beneath too.",
// "Requires --key.", "Cannot be used with --amend.", in that order, as they
// apply; `command` holds the argument.
std::vector<std::string> arg_facts(const Arg& arg, const Command& command);

// The commands of the tree below `command`, depth first in declaration
// order, hidden ones (and everything below them) left out, each with its
// path from the root ("quib live start"). The tree must be resolved.
struct Documented {
  const Command* command;
  std::string path;
};
std::vector<Documented> documented_commands(const Command& root, const std::string& root_path);

// What a reference says a command does: its long about when set, else its about.
std::string_view description_of(const Command& command) noexcept;

}  // namespace cli_parse::cmdline::detail
