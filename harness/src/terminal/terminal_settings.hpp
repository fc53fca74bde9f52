#pragma once
// What the environment says about the terminal the report goes to.

#include <optional>
#include <string>

namespace cli_parse::harness {

struct TerminalSettings {
  std::optional<std::string> term;           // TERM: its type
  std::optional<std::string> terminfo;       // TERMINFO: a folder of descriptions
  std::optional<std::string> terminfo_dirs;  // TERMINFO_DIRS: more, ':'-separated
  std::optional<std::string> home;           // HOME: for ~/.terminfo

  bool operator==(const TerminalSettings&) const = default;
};

}  // namespace cli_parse::harness
