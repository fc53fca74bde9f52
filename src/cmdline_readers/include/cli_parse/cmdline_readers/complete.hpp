#pragma once
// Completion: what may stand in the word under the cursor of a partial
// command line, read from the same tree, and by the same word rules
// (words.hpp), as matching. A shell adaptor (shell.hpp) passes the words and
// the cursor's index and shows the answer.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/command.hpp"

namespace cli_parse::cmdline {

// One word the shell may put in place of the word under the cursor.
struct Candidate {
  std::string word;
  std::string help;  // the subcommand's about or the option's help; may be empty

  friend bool operator==(const Candidate&, const Candidate&) = default;
};

struct Completion {
  // Words that begin with the word under the cursor, in declaration order.
  std::vector<Candidate> candidates;
  // The shell should offer file system paths as well: for a path value, and
  // for any word after "--" or inside a trailing list. The path follows
  // `path_prefix`, the part of the word that names the option
  // ("--output=", "-o"), empty for a word of its own.
  bool paths = false;
  std::string path_prefix;

  friend bool operator==(const Completion&, const Completion&) = default;
};

// What may stand in words[index]. words[0] is the program name; words after
// the index are ignored, and index == words.size() stands for a new, empty
// word. Offered:
//   - visible subcommands and visible aliases (and `help`) where a
//     subcommand may come, and after `help` the subcommands it can name;
//   - for a word that begins with '-', the options of the command reached
//     that are not given yet (repeatable ones and counts always; a
//     negatable flag's --no-<name> until that spelling is given) and that no
//     group or conflict rules out, long and short, with the built-in help and version;
//   - for the value of an option or positional: paths for a path value,
//     `true`/`false` for a boolean one, the choices (with their help) for a
//     Choice, nothing for text and numbers, also in the forms "--opt=value"
//     and "-ovalue";
//   - inside a positional list, its values and those of the positionals
//     that take its last words;
//   - paths only, after "--" or inside a trailing list.
// A command line that cannot match up to the cursor (an unknown option or
// subcommand, a surplus word) and an index of 0 or past the end get nothing.
// Never prints, exits or aborts; the work is linear in the words.
Completion complete(const Command& command, std::span<const std::string_view> words,
                    std::size_t index);

// The answer as the shell adaptors read it: a first line "words", or
// "paths<TAB><path prefix>" when paths are to be offered too, then one line
// "<word><TAB><help>" per candidate. Line breaks and tabs inside a help text
// read as spaces; a candidate whose word holds either is left out.
std::string render_completion(const Completion& completion);

}  // namespace cli_parse::cmdline
