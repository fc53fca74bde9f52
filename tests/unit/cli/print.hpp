/*
 * Gives GoogleTest readable text for command records and error kinds, taken from render() and
 * kind_name() instead of its fallback byte dump. The PrintTo overloads share a namespace with the
 * types they print, so argument-dependent lookup finds them from any test that includes this
 * header.
 */
#pragma once
// gtest printers: records show their rendering in failure messages.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cli/commands.hpp"
#include "cli_parse/cli/live_commands.hpp"
#include "cli_parse/cli/parse_error.hpp"
#include "cli_parse/cli/render.hpp"

namespace cli_parse::cli {

// The subcommands quib's help lists and completion offers, in order.
inline const std::vector<std::string> kVisibleSubcommands = {
    "setup",     "poll",      "send",           "ring",
    "list",      "whoami",    "stop",           "cleanup-session",
    "gsd-setup", "reboot",    "session-resume", "plugin-session-start",
    "live",      "new-alarm", "list-working",   "doctor",
    "help"};

inline void PrintTo(const Commands& value, std::ostream* os) {
  *os << render(value);
}
inline void PrintTo(const LiveCommands& value, std::ostream* os) {
  *os << render(value);
}
// Built by hand around the optional command: an empty one prints "Cli { command: None }".
inline void PrintTo(const Cli& value, std::ostream* os) {
  *os << "Cli { command: " << (value.command ? "Some(" + render(*value.command) + ")" : "None")
      << " }";
}

inline void PrintTo(ErrorKind kind, std::ostream* os) {
  *os << kind_name(kind);
}

}  // namespace cli_parse::cli
