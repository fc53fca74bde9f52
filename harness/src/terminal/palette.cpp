// The escapes that colour report words, and whether the console report is coloured.
#include "terminal/palette.hpp"

#include <array>

#include "options/options.hpp"
#include "terminal/terminfo.hpp"

namespace cli_parse::harness {
namespace {

// Decides whether report words are coloured and builds the escapes for them. console_palette()
// chooses from the format, the colour mode and the environment, then terminal_palette() expands
// the terminal's own strings. If one of those is missing or malformed, the whole ANSI set is used,
// so the two sources never mix.
constexpr int kRed = 1;
constexpr int kGreen = 2;
constexpr int kYellow = 3;

}  // namespace

std::string Palette::paint(const std::string& colour, std::string_view text) const {
  if (reset.empty()) return std::string(text);
  std::string out = colour;
  out += text;
  out += reset;
  return out;
}

Palette ansi_palette() {
  return Palette{"\x1b[32m", "\x1b[31m", "\x1b[33m", "\x1b[0m"};
}

bool terminal_has_colours(const TerminalSettings& terminal) {
  const std::optional<std::string>& term = terminal.term;
  if (!term || term->empty() || *term == "dumb") return false;
  const std::optional<TerminfoEntry> entry = load_terminfo(terminal);
  return !entry || entry->string(kSetAForeground).has_value();
}

Palette terminal_palette(const TerminalSettings& terminal) {
  const std::optional<TerminfoEntry> entry = load_terminfo(terminal);
  if (!entry) return ansi_palette();
  const std::optional<std::string> setaf = entry->string(kSetAForeground);
  const std::optional<std::string> sgr0 = entry->string(kExitAttributeMode);
  if (!setaf || !sgr0) return ansi_palette();
  const auto colour = [&setaf](int number) {
    // setaf takes the colour number as its first parameter: "\x1b[3%p1%dm" with 2 gives
    // "\x1b[32m".
    const std::array<int, 1> params{number};
    return expand_capability(*setaf, params);
  };
  std::optional<std::string> green = colour(kGreen);
  std::optional<std::string> red = colour(kRed);
  std::optional<std::string> yellow = colour(kYellow);
  // Expanded although it takes no parameters, since a $<..> delay in it must not be printed.
  const std::optional<std::string> reset = expand_capability(*sgr0, {});
  // An empty reset would make paint() drop the colours, so it counts as a failure too.
  if (!green || !red || !yellow || !reset || reset->empty()) return ansi_palette();
  return Palette{std::move(*green), std::move(*red), std::move(*yellow), *reset};
}

Palette console_palette(const RunOptions& options, bool stdout_is_terminal) {
  if (options.format != Format::Pretty && options.format != Format::Terse) return {};
  bool colour = options.color == ColorMode::Always;
  if (options.color == ColorMode::Auto) {
    // NO_COLOR outranks forcing, and forcing skips the terminal checks: force_color still colours
    // a report sent to a pipe.
    colour = !options.no_color && (options.force_color || (options.capture && stdout_is_terminal &&
                                                           terminal_has_colours(options.terminal)));
  }
  return colour ? terminal_palette(options.terminal) : Palette{};
}

}  // namespace cli_parse::harness
