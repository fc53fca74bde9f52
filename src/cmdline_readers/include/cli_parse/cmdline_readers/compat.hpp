#pragma once
// The compatibility check: what changed between two manifests of a tree
// (manifest.hpp), each change with its command path and whether command
// lines that worked before may now fail or mean something else (breaking) or
// not (compatible).
//
// Breaking: a removed or renamed command, alias, option or argument; a
// narrowed value type; a new required argument, or one now required; a
// changed default; a bare value added, changed or removed; a changed kind
// (an option turned positional or the reverse, or a flag that now takes a
// value); a narrowed number of values; an option's value made optional
// (never the next word) or no longer optional; a positional moved; an action that no longer
// repeats, or starts or stops counting; a trailing capture switched; a choice removed; a narrowed
// range; a path that now must exist (or be another kind); an own check of the program added; an
// environment setting removed or renamed; a negation removed; hyphen values no longer taken; a
// delimiter added, changed or removed; a requires or conflicts with relation added or changed; a
// subcommand now required; help now answering a bare command line;
// pass-through of unknown subcommands turned off; a global mark removed (an
// option made local); a removed --version; a group that now constrains more;
// an option's repeat now refused or read otherwise (the last value kept in
// place of every one, or the reverse).
// Compatible: a name renamed with the old one kept as an alias; a new
// subcommand, alias, optional argument, name, negation,
// choice or environment setting; a widened value type, number of values or
// range; an action that now repeats; an option that may now be repeated;
// hyphen values now taken; pass-through turned on; a global mark added; a
// path or own check dropped; a requires or conflicts with relation removed;
// help, about, heading, value name and footer texts; hidden marks of
// commands, options and aliases; the version.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cli_parse/cmdline_readers/manifest.hpp"

namespace cli_parse::cmdline {

enum class Impact : std::uint8_t { Breaking, Compatible };

struct Change {
  Impact impact = Impact::Compatible;
  std::string path;  // the command, e.g. "quib live start"
  std::string what;  // e.g. "alias 'ask' removed"

  friend bool operator==(const Change&, const Change&) = default;
};

// Every change from `before` to `after`: the breaking ones first, then the
// compatible ones, each in the order of the tree. Empty when the two agree.
std::vector<Change> compare_manifests(const Manifest& before, const Manifest& after);

// One line per change: "breaking: quib ring: alias 'ask' removed".
std::string render_changes(std::span<const Change> changes);

}  // namespace cli_parse::cmdline
