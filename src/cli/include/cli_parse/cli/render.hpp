#pragma once
// The one-line rendering of parse results: "Whoami", "List { online: true }",
// "Live { command: Stop { id: None, all: true } }". Texts are quoted and
// escaped as text::write_quoted does; a path shows its bytes as written, a
// byte that is not valid UTF-8 as \xHH, so nothing is lost.

#include <string>

#include "cli_parse/cli/commands.hpp"
#include "cli_parse/cli/live_commands.hpp"

namespace cli_parse::cli {

// The rendering of `value` as a new string. Never fails.
std::string render(const Commands& value);
std::string render(const LiveCommands& value);

// Appends the rendering of `value` to `out`.
void render_to(std::string& out, const Commands& value);
void render_to(std::string& out, const LiveCommands& value);

}  // namespace cli_parse::cli
