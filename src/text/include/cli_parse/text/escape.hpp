#pragma once
// Debug escaping of text: the quoted, one-line form in which values appear in
// renderings and failure messages.

#include <string>
#include <string_view>

namespace cli_parse::text {

// True when `c` has the Unicode Grapheme_Extend property.
bool is_grapheme_extend(char32_t c) noexcept;

// True unless `c` is of general category Cc, Cf, Cs, Co, Cn, Zl, Zp, or Zs
// other than U+0020 SPACE. Values above U+10FFFF are not printable.
bool is_printable(char32_t c) noexcept;

// The Unicode version the character tables (the two above, and the columns
// of text/display_width.hpp) were generated from, e.g. "15.0.0".
std::string_view unicode_version() noexcept;

// Appends `s` to `out` between double quotes, escaping character by character:
// \0 \t \n \r \\ \", Grapheme_Extend and non-printable characters as \u{hex}
// (lowercase, no leading zeros), everything else (the single quote included)
// as itself. A byte that is not part of well-formed UTF-8 (overlong forms,
// encoded surrogates, values above U+10FFFF, truncated sequences, stray
// continuation bytes) is written as \xHH (uppercase hex), one escape per byte,
// so that no input is lost and no two inputs render alike.
void write_quoted(std::string& out, std::string_view s);

// The two escapes of that notation, for texts that escape by their own rules:
// \u{hex} for a character, \xHH for a byte outside well-formed UTF-8.
void write_code_point_escape(std::string& out, char32_t c);
void write_byte_escape(std::string& out, unsigned char byte);

// `write_quoted` into a new string.
std::string quoted(std::string_view s);

// True for what a terminal or a document acts on in place of showing it: the
// C0 controls U+0000..U+001F, DEL and the C1 controls U+0080..U+009F.
bool is_control(char32_t c) noexcept;

// True when `s` holds a character that is_control calls a control.
bool holds_control(std::string_view s) noexcept;

// Whether tab and line feed stand as themselves: in prose that may hold them,
// not in a word named on one line.
enum class Breaks { Escape, Keep };

// Appends `s` as a terminal or a document may show it: each control character
// (tab and line feed aside with Breaks::Keep) as \u{hex} and each byte outside
// well-formed UTF-8 as \xHH, the escapes of `write_quoted`; the rest as itself.
void write_visible(std::string& out, std::string_view s, Breaks breaks);

// `write_visible` into a new string.
std::string visible(std::string_view s, Breaks breaks);

// A word from outside (a value, an option name, a file name) as a message
// names it: itself when it is well-formed UTF-8 without a control character,
// else `quoted(word)`, so no escape can pass for text the user wrote.
std::string shown(std::string_view word);

}  // namespace cli_parse::text
