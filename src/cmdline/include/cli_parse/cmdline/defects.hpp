#pragma once
// The tree's own check: what in a command tree would make the parser read a
// command line otherwise than its author meant, or could never be used,
// found without any command line. A program's test holds its tree to it:
//
//   EXPECT_EQ(cli_parse::cmdline::render_defects(cli_parse::cmdline::find_defects(my_tree())),
//             "");
//
// Found, per command: two arguments with one id, long name (a negation's
// --no-<name> included) or short name; a name that cannot be typed as a word
// of its own; an argument taking both spellings of the built-in help (or of
// --version) so that none is left; a group naming an argument the command
// does not declare; a default or a bare value that its argument refuses (by
// type, range, choices or the program's own check; whether a path exists is
// not asked), or a bare value on anything but an option whose value may be
// left out;
// a positional after a trailing capture or another list; a required
// positional after an optional one; a positional that takes no value; choices
// that are empty, listed twice or on another type; a range on a type that is
// no number, holding no number, or with an end a whole number type cannot
// compare exactly; a path check on a value that is no path; a check of the
// program's own of another kind than the value, or a conversion of its own on
// a value that is not text; a bound argument declaring another value type
// than its variable takes, a flag bound to anything but a bool, a count to
// anything but a whole number, or several values to a variable that holds
// one (anything but a std::vector); an environment setting on a
// flag or with a name that cannot be set; a negation on anything but a
// set-true flag with a long name; hyphen values on anything but an option
// whose value is not optional; a delimiter on a flag, on an argument that
// holds one value, or that is not a visible ASCII character (nor '-', '=');
// a heading on a positional; a number of
// values that is empty or upside down; two subcommands answering to one name,
// a subcommand or alias named like the built-in `help` or not typeable; a
// required subcommand where there is none; a command name, alias, argument
// id, long name or value name holding a line break or control character.

#include <span>
#include <string>
#include <vector>

#include "cli_parse/cmdline/command.hpp"

namespace cli_parse::cmdline {

struct Defect {
  std::string path;  // the command, as usage names it: "pkg remote add"
  std::string what;  // e.g. "two arguments have the id 'name'"

  friend bool operator==(const Defect&, const Defect&) = default;
};

// Every defect of the tree below `command` (deferred parts are applied), in
// the order of the tree; empty when there is none.
std::vector<Defect> find_defects(const Command& command);

// One line per defect: "pkg install: two arguments have the id 'name'";
// controls in the names shown as text::write_visible shows them.
std::string render_defects(std::span<const Defect> defects);

}  // namespace cli_parse::cmdline
