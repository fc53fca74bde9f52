#include "arg_facts.hpp"

#include <string>

#include "value.hpp"

namespace cmdline::detail {

std::vector<std::string> arg_facts(const Arg& arg) {
  std::vector<std::string> facts;
  if (arg.is_required()) facts.emplace_back("Required.");
  if (arg.has_default() && arg.takes_value()) {
    facts.push_back("Default: " + std::string(arg.default_value()) + ".");
  }
  if (arg.takes_value()) {
    switch (arg.value_type()) {
      case ValueType::U32:
      case ValueType::U64:
        facts.push_back("A number from 0 to " + std::to_string(max_of(arg.value_type())) + ".");
        break;
      case ValueType::Path:
        facts.emplace_back("A path.");
        break;
      case ValueType::Bool:
        facts.emplace_back("Either true or false.");
        break;
      case ValueType::Text:
        break;
    }
  }
  if (!arg.is_positional() && arg.action() == Action::Append) {
    facts.emplace_back("May be given more than once.");
  }
  if (arg.takes_value() && arg.values().max > 1) facts.emplace_back("Takes one or more values.");
  if (arg.is_trailing()) facts.emplace_back("Takes every remaining word, hyphens included.");
  return facts;
}

namespace {

void collect(const Command& command, const std::string& path, std::vector<Documented>& out) {
  for (const Command& sub : command.subcommands()) {
    if (sub.is_hidden()) continue;
    std::string sub_path = path + ' ' + std::string(sub.name());
    out.push_back({&sub, sub_path});
    collect(sub, sub_path, out);
  }
}

}  // namespace

std::vector<Documented> documented_commands(const Command& root, const std::string& root_path) {
  std::vector<Documented> out;
  collect(root, root_path, out);
  return out;
}

std::string_view description_of(const Command& command) noexcept {
  if (command.long_about() && !command.long_about()->empty()) return *command.long_about();
  return command.about();
}

}  // namespace cmdline::detail
