#pragma once
// The escapes that colour report words, and whether the console report is
// coloured at all. An empty Palette colours nothing.

#include <string>
#include <string_view>

#include "terminal/terminal_settings.hpp"

namespace cli_parse::harness {

struct RunOptions;

struct Palette {
  std::string green;
  std::string red;
  std::string yellow;
  std::string reset;

  // `text` between `colour` and the reset; unchanged without a reset.
  std::string paint(const std::string& colour, std::string_view text) const;
  bool operator==(const Palette&) const = default;
};

// Plain ANSI SGR escapes.
Palette ansi_palette();

// Whether the terminal named by $TERM shows colours: not when TERM is unset,
// empty or "dumb", nor when its description lacks a foreground colour
// (setaf); a terminal without a description is taken to understand ANSI.
bool terminal_has_colours(const TerminalSettings& terminal);

// Colours of the terminal named by $TERM through its terminfo entry (setaf and
// sgr0) when one is found and has them; ansi_palette() otherwise.
Palette terminal_palette(const TerminalSettings& terminal);

// The colours of the console report; empty for no colour. Only the pretty
// and terse formats are coloured. --color always and never decide alone;
// auto colours when CLICOLOR_FORCE or FORCE_COLOR force it, or when output
// is captured and standard output is a terminal with colours, never with
// NO_COLOR.
Palette console_palette(const RunOptions& options, bool stdout_is_terminal);

}  // namespace cli_parse::harness
