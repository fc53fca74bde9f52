#pragma once
// The escapes that colour report words. An empty Palette colours nothing.

#include <string>
#include <string_view>

#include "harness/options.hpp"

namespace harness {

struct Palette {
  std::string green;
  std::string red;
  std::string yellow;
  std::string reset;

  // `text` between `colour` and the reset; unchanged without a reset.
  std::string paint(const std::string& colour, std::string_view text) const;
};

// Plain ANSI SGR escapes.
Palette ansi_palette();

// Whether the terminal named by $TERM shows colours: not when TERM is unset,
// empty or "dumb", nor when its description lacks a foreground colour
// (setaf); a terminal without a description is taken to understand ANSI.
bool terminal_has_colours(const EnvLookup& env);

// Colours of the terminal named by $TERM through its terminfo entry (setaf and
// sgr0) when one is found and has them; ansi_palette() otherwise.
Palette terminal_palette(const EnvLookup& env);

}  // namespace harness
