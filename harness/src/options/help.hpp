#pragma once
// The text of --help: the option rows and the environment rows come from
// their tables; the prose between them explains what a run does.

#include <string>
#include <string_view>

namespace cli_parse::harness {

// The text printed for -h/--help; its first line is
// "Usage: <program_path> [OPTIONS] [FILTERS...]".
std::string usage_text(std::string_view program_path);

}  // namespace cli_parse::harness
