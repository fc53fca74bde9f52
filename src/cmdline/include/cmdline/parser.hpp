#pragma once
// Matching an argument vector against a command tree.

#include <span>
#include <string>
#include <string_view>

#include "cmdline/command.hpp"
#include "cmdline/matches.hpp"
#include "cmdline/result.hpp"

namespace cmdline {

// Matches `args` against `command`. The first element is the program name: it
// is never matched, and its last path component becomes the command's display
// name unless one is set; deferred contents of `command` itself are applied
// to it. Never prints, exits or aborts; every problem, and
// every help or version request, comes back as the error. The command must
// outlive nothing that is returned: matches and errors own their data (texts
// given to the builder excepted, which are views).
Result<Matches> parse(Command& command, std::span<const std::string> args);
Result<Matches> parse(Command& command, std::span<const std::string_view> args);

}  // namespace cmdline
