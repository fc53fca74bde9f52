#pragma once
// A man(7) page for a whole command tree: NAME, SYNOPSIS, DESCRIPTION,
// OPTIONS, one subsection per visible subcommand under COMMANDS (usage,
// arguments, options, defaults, visible aliases, nested subcommands), EXIT
// STATUS and VERSION. Hidden subcommands and hidden aliases are left out, as
// in help.

#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/command.hpp"

namespace cli_parse::cmdline {

// What the tree does not know about the page.
struct ManPage {
  std::string_view section = "1";
  std::string_view date;    // shown in the footer, e.g. "2026-11-01"
  std::string_view manual;  // the header's middle, e.g. "User Commands"
  // The program's exit statuses and what each means, for EXIT STATUS.
  struct Status {
    std::string_view code;
    std::string_view meaning;
  };
  std::vector<Status> exit_statuses;
  // Names the generator in the page's opening comment.
  std::string_view generated_by;
};

// The page of `command` (deferred parts are applied), named by its display
// name. Every text from the tree and the page is escaped (roff_escape); in
// a text that stands on one line (the title line, a subsection's heading, a
// list item's tag, a name, the opening comment) a line break reads as a space.
std::string render_man(const Command& command, const ManPage& page);

// `text` as roff shows it literally, in running text or in a quoted macro
// argument: '-', '\', both quotes, '`', '^' and '~' as named characters (so
// a leading '\'' cannot start a request), other characters outside ASCII as
// \[uXXXX], control characters (C0, DEL and C1) but the line break as spaces,
// and a '.' at the start of a line behind the zero-width \&.
std::string roff_escape(std::string_view text);

}  // namespace cli_parse::cmdline
