#pragma once
// A toy package tool declared with the parser library, shared by its tests:
//
//   pkg [COMMAND]                      version 1.2.3, help when bare
//     install <NAME> [VERSION]         visible alias `add`, hidden alias `inst`
//       -j/--jobs <N> (u32, default 4), --size <BYTES> (u64),
//       --verify <BOOL> (default true), --dry-run, -f, -o/--output <PATH>,
//       -t/--tag <TAG> (repeatable)
//     exec <PROG> [ARGS]...            trailing list; -e/--env <VAR> (repeatable)
//     remote <COMMAND>                 help when bare; -v/--verbose
//       add <NAME> <URL>
//       remove <NAME>                  visible alias `rm`
//     doctor                           exactly one of --fix / --check
//     gc                               hidden
//
// With `deferred`, the contents of install, remote and remote add are
// deferred to the parser (Command::defer); the tree must behave the same.

#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"

namespace pkg {

using Words = std::vector<std::string_view>;

cli_parse::cmdline::Command command(bool deferred = false);

// Matches `words` (the program name first) against a fresh tree.
cli_parse::cmdline::Result<cli_parse::cmdline::Matches> parse(Words words, bool deferred = false);

// Matches `words` and detaches the subcommand they select. A parse error or
// a missing subcommand fails the running test and yields empty matches.
cli_parse::cmdline::Matches parse_sub(Words words);

// The ids of the command's arguments, in declaration order.
std::vector<std::string_view> ids_of(const cli_parse::cmdline::Command& command);

// "pkg install foo", for test parameter names and failure messages.
std::string joined(const Words& words);

}  // namespace pkg
