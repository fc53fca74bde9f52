#pragma once
// Help, usage and version texts of a command, laid out as:
//
//   <about>
//
//   Usage: <usage>
//
//   Commands:
//     <name>  <about>          (visible subcommands, then `help`)
//
//   Arguments:
//     <ID>    <help> [default: x]
//
//   Options:
//     -m, --message <MESSAGE>  <help>
//         --timeout <TIMEOUT>  <help> [default: 500] [env: NAME] [range: 1 to 9]
//     -c, --color <COLOR>      <help> [possible values: auto, always, never]
//     -h, --help               Print help
//
//   <Heading>:                 (options listed under a heading of their own)
//     ...
//
// Each section's descriptions are aligned two spaces past its longest entry.
// Every text ends with a line break. A deferred command (Command::defer) is
// shown with its contents applied. With a width (0: none), lines are broken at
// spaces to fit it (cmdline/wrap.hpp): descriptions hang under their column,
// or start on the line below when fewer than 20 columns are left beside the
// names; the usage hangs under its own start. Lines that fit stay as they are.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/command.hpp"

namespace cli_parse::cmdline {

// `path` is the display name of the command (e.g. "quib live"); empty means
// the command's own display name.
std::string render_help(const Command& command, std::string_view path = {}, bool long_form = false,
                        std::size_t width = 0);
// The usage line without the "Usage: " label or a line break,
// e.g. "quib poll [OPTIONS] <ID> [MODE]".
std::string render_usage(const Command& command, std::string_view path = {});
// "<display name> <version>\n".
std::string render_version(const Command& command, std::string_view path = {});

// What help lists of a command, for the readers of a tree to list the same
// (the built-in members are those of cmdline/builtin.hpp):
// its options in sections: "Options" (its own without a heading, then the
// built-in ones), then one per heading (Arg::help_heading) in the order the
// headings first appear;
struct OptionSection {
  std::string_view heading;
  std::vector<Arg> options;
};
std::vector<OptionSection> option_sections(const Command& command);
// the same options in one list, in help's order;
std::vector<Arg> listed_options(const Command& command);
// its visible aliases, each marked up by `mark`, joined with ", " (empty when
// it has none).
std::string listed_aliases(const Command& command, std::string (*mark)(std::string_view));

}  // namespace cli_parse::cmdline
