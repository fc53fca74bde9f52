// The built-in help and version members, and where a command has them.
#include "cli_parse/cmdline/builtin.hpp"

namespace cli_parse::cmdline::builtin {

namespace {

// `arg` with only the spellings that `command` leaves free; none when it
// leaves neither.
void add_if_free(std::vector<Arg>& out, const Command& command, const Arg& arg) {
  const std::string_view long_name =
      command.find_long(arg.long_name()) == nullptr ? arg.long_name() : std::string_view{};
  const char short_name = command.find_short(arg.short_name()) == nullptr ? arg.short_name() : 0;
  if (long_name.empty() && short_name == 0) return;
  out.push_back(Arg(arg).long_name(long_name).short_name(short_name));
}

}  // namespace

std::vector<Arg> options(const Command& command) {
  std::vector<Arg> out;
  add_if_free(out, command, help_arg());
  if (command.has_version()) add_if_free(out, command, version_arg());
  return out;
}

}  // namespace cli_parse::cmdline::builtin
