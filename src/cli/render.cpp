// The one-line rendering of parse results.
#include "cli_parse/cli/render.hpp"

#include <string>

#include "cli_parse/cli/record.hpp"

namespace cli_parse::cli {

// Renders the record a union holds by visiting it and letting write_record walk its field table,
// so a live List, which has no fields, gives just "List"; the string-returning and Debug forms all
// go through render_to.
void render_to(std::string& out, const LiveCommands& value) {
  value.visit([&out](const auto& record) { write_record(out, record); });
}

void render_to(std::string& out, const Commands& value) {
  value.visit([&out](const auto& record) { write_record(out, record); });
}

// Starts from an empty string because render_to only appends and never clears `out`.
std::string render(const LiveCommands& value) {
  std::string out;
  render_to(out, value);
  return out;
}

std::string render(const Commands& value) {
  std::string out;
  render_to(out, value);
  return out;
}

}  // namespace cli_parse::cli

// Appends in place, so a union nested as a field lands inside the text of the record around it.
void cli_parse::text::Debug<cli_parse::cli::LiveCommands>::write(std::string& out, const cli_parse::cli::LiveCommands& value) {
  cli::render_to(out, value);
}

void cli_parse::text::Debug<cli_parse::cli::Commands>::write(std::string& out, const cli_parse::cli::Commands& value) {
  cli::render_to(out, value);
}
