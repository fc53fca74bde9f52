#pragma once
// A modest reader of compiled terminfo entries: enough to colour a report
// through the terminal's own capability strings.
// Ours rather than libtinfo's: ncurses 6.4's tiparm dies of SIGFPE on INT_MIN / -1.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal_settings.hpp"

namespace cli_parse::harness {

// Indices of the standard string capabilities the report uses.
inline constexpr std::size_t kExitAttributeMode = 39;  // sgr0
inline constexpr std::size_t kSetAForeground = 359;    // setaf

// A compiled entry is a few KiB; a larger file is refused as if it were missing.
inline constexpr std::size_t kMaxTerminfoEntrySize = std::size_t{1} << 20;

// The widest field width or precision a capability's %d, %x, ... may ask for.
// A 32-bit number takes at most 11 characters; a wider field makes the string
// malformed instead of costing a formatting of any size a hostile entry names.
inline constexpr int kMaxConversionField = 64;

class TerminfoEntry {
 public:
  // Parses a compiled entry (legacy 16-bit or extended 32-bit number format);
  // nullopt when `bytes` is not one.
  static std::optional<TerminfoEntry> parse(std::string_view bytes);

  // The terminal's names, as the entry lists them.
  const std::string& names() const noexcept { return names_; }
  // A standard string capability; nullopt when absent or cancelled.
  std::optional<std::string> string(std::size_t index) const;
  // How many standard string capabilities the entry has room for.
  std::size_t string_count() const noexcept { return offsets_.size(); }

 private:
  std::string names_;
  std::string table_;         // the string table, each string ending in a NUL
  std::vector<int> offsets_;  // into table_ per capability; -1 when absent
};

// Where the entry for `term` lives: $TERMINFO, ~/.terminfo, $TERMINFO_DIRS
// (an empty element standing for the system folders), then the system folders,
// in both the letter and the hex directory layouts. nullopt when none has it.
std::optional<std::filesystem::path> find_terminfo(std::string_view term,
                                                   const TerminalSettings& terminal);

// The entry for $TERM, when the environment names one that can be found and read.
std::optional<TerminfoEntry> load_terminfo(const TerminalSettings& terminal);

// Expands a parameterised capability (%p, %d, %{n}, %'c', arithmetic,
// comparisons, %? %t %e %; and the others) with integer parameters; padding
// delays written $<..> are dropped. Arithmetic wraps modulo 2^32, and division
// or remainder by zero gives 0. nullopt when the string is malformed, which
// includes a field width or precision over kMaxConversionField.
std::optional<std::string> expand_capability(std::string_view capability,
                                             std::span<const int> params);

}  // namespace cli_parse::harness
