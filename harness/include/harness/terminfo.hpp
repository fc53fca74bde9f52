#pragma once
// A modest reader of compiled terminfo entries: enough to colour a report
// through the terminal's own capability strings.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "harness/options.hpp"

namespace harness {

// Indices of the standard string capabilities the report uses.
inline constexpr std::size_t kExitAttributeMode = 39;  // sgr0
inline constexpr std::size_t kSetAForeground = 359;    // setaf

class TerminfoEntry {
 public:
  // Parses a compiled entry (legacy 16-bit or extended 32-bit number format);
  // nullopt when `bytes` is not one.
  static std::optional<TerminfoEntry> parse(std::string_view bytes);

  // The terminal's names, as the entry lists them.
  const std::string& names() const noexcept { return names_; }
  // A standard string capability; nullopt when absent or cancelled.
  std::optional<std::string> string(std::size_t index) const;

 private:
  std::string names_;
  std::vector<std::optional<std::string>> strings_;
};

// Where the entry for `term` lives: $TERMINFO, ~/.terminfo, $TERMINFO_DIRS
// (an empty element standing for the system folders), then the system folders,
// in both the letter and the hex directory layouts. nullopt when none has it.
std::optional<std::filesystem::path> find_terminfo(std::string_view term, const EnvLookup& env);

// The entry for $TERM, when the environment names one that can be found and read.
std::optional<TerminfoEntry> load_terminfo(const EnvLookup& env);

// Expands a parameterised capability (%p, %d, %{n}, %'c', arithmetic,
// comparisons, %? %t %e %; and the others) with integer parameters; padding
// delays written $<..> are dropped. nullopt when the string is malformed.
std::optional<std::string> expand_capability(std::string_view capability,
                                             std::span<const int> params);

}  // namespace harness
