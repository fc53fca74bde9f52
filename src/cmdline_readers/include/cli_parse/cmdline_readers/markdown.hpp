#pragma once
// A Markdown reference for a whole command tree: the program's description,
// usage and options, then one section per visible subcommand with its usage,
// argument and option tables (help, required marks, defaults, value types),
// visible aliases and nested subcommands. Hidden subcommands and hidden
// aliases are left out, as in help and the man page.

#include <string>
#include <string_view>

#include "cli_parse/cmdline/command.hpp"

namespace cli_parse::cmdline {

// The reference of `command` (deferred parts are applied). `generated_by`
// names the generator in the document's opening comment.
std::string render_markdown(const Command& command, std::string_view generated_by);

// `text` shown literally in Markdown running text or a table cell: the
// characters that mark up ('\\', '`', '*', '_', '[', ']', '<', '>', '|', '#',
// '~') behind a backslash, line breaks as spaces, other controls and bytes
// outside UTF-8 as text::write_visible shows them.
std::string markdown_escape(std::string_view text);

}  // namespace cli_parse::cmdline
