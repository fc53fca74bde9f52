#pragma once
// Matching an argument vector against a command tree.

#include <span>
#include <string>
#include <string_view>

#include "cmdline/command.hpp"
#include "cmdline/matches.hpp"
#include "cmdline/result.hpp"

namespace cmdline {

// Matches `args` against `command`, which it leaves as it is. The first
// element is the program name: it is never matched, and its last path
// component names the command in usage and version texts unless a display
// name is set; deferred contents of `command` itself are applied to a copy.
// Never prints, exits or aborts; every problem, and every help or version
// request, comes back as the error. Matches and errors own their data (texts
// given to the builder excepted, which are views), so the command need not
// outlive them.
Result<Matches> parse(const Command& command, std::span<const std::string> args);
Result<Matches> parse(const Command& command, std::span<const std::string_view> args);

}  // namespace cmdline
