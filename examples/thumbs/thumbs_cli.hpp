#pragma once
// The command line of thumbs, a thumbnail maker: its tree, and the lines it
// prints for what a command line gave it. Apart from main so that tests
// (and benchmarks) reach the very tree the program parses with.

#include <string>

#include "cli_parse/cmdline/cmdline.hpp"

namespace thumbs {

// Usage: thumbs [OPTIONS] <INPUT>...
cli_parse::cmdline::Command command();

// One line "id=value" per argument, in declaration order: a number in its
// shortest form, `scale=none` when there is no scale, `overwrite=true` or
// `false`, and one `exclude=` and `input=` line per value.
std::string report(cli_parse::cmdline::Matches& matches);

}  // namespace thumbs
