#pragma once
// Shell adaptors: small fixed scripts that make bash, zsh or fish complete a
// program by calling the program itself back. The program prints its own
// adaptor, so the script and the binary never drift apart.
//
// The protocol: the adaptor runs the command word as typed, with the rest of
// the words as its arguments and two environment settings, `<SETTING>` set to
// the shell's name and `<SETTING>_INDEX` to the index of the word under the
// cursor (0 being the program). The program answers with
// render_completion(complete(tree, arguments, index)) on standard output
// (complete.hpp), and the adaptor turns that into the shell's matches,
// delegating paths to the shell's own file completion.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cli_parse::cmdline {

enum class Shell : std::uint8_t { Bash, Zsh, Fish };

// "bash", "zsh" or "fish"; nullopt for any other name.
std::optional<Shell> shell_named(std::string_view name) noexcept;

// The adaptor script for `program`, whose completion setting is `setting`
// (such as "QUIB_COMPLETE"). Characters other than letters, digits, '_' and,
// in the program name, '-', '.' and '+' read as '_', so the script stays
// well formed for any name.
std::string shell_adaptor(Shell shell, std::string_view program, std::string_view setting);

}  // namespace cli_parse::cmdline
