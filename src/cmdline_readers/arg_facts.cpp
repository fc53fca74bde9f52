// What the man page and the Markdown reference say about an argument besides its help.
#include "arg_facts.hpp"

#include <string>

#include "arg_name.hpp"
#include "value.hpp"

namespace cli_parse::cmdline::detail {

// Turns the parsed declarations into text for the references. The fact builder tests one property
// after another and appends a sentence for each that applies, so the order of its tests is the
// order a reader sees. What concerns a value is told for arguments that take one, apart from the
// default of a negatable flag. The tree walk hands out pointers to commands with their paths, and
// a caller can then ask for each one's description and the facts of its arguments.
std::vector<std::string> arg_facts(const Arg& arg, const Command& command) {
  std::vector<std::string> facts;
  if (arg.is_required()) facts.emplace_back("Required.");
  if (arg.has_default() && (arg.takes_value() || arg.is_negatable())) {
    facts.push_back("Default: " + std::string(arg.default_value()) + ".");
  }
  if (arg.has_bare_value() && arg.takes_value()) {
    facts.push_back("Given bare: " + std::string(arg.bare_value()) + ".");
  }
  if (!arg.env().empty() && arg.takes_value()) {
    facts.push_back("Read from the environment setting " + std::string(arg.env()) +
                    " when not given.");
  }
  if (arg.takes_value()) {
    const NumberRange range = arg.range();
    // The leading space belongs to the bounds, so the sentences below join them directly: a closed
    // range of 1 to 64 gives " from 1 to 64", a lower end alone " at least 1". Without an end this
    // is no usable text, hence the is_bounded() tests below.
    const std::string bounds = (range.is_closed() ? " from " : " ") + range_text(range);
    switch (arg.value_type()) {
      case ValueType::U32:
      case ValueType::U64:
        // With no range set, the type's own limit is stated instead: 4294967295 for a U32.
        facts.push_back(range.is_bounded() ? "A whole number" + bounds + "."
                                           : "A number from 0 to " +
                                                 std::to_string(max_of(arg.value_type())) + ".");
        break;
      case ValueType::I32:
      case ValueType::I64:
        // The comma closes the clause before the bounds: "A whole number, which may be negative,
        // from -90 to 90."
        facts.push_back("A whole number, which may be negative" +
                        (range.is_bounded() ? "," + bounds : std::string()) + ".");
        break;
      case ValueType::F64:
        facts.push_back("A number, which may have a fraction" +
                        (range.is_bounded() ? "," + bounds : std::string()) + ".");
        break;
      case ValueType::Choice: {
        std::string words;
        for (const Choice& choice : arg.choices()) {
          if (!words.empty()) words += ", ";
          words += choice.word;
          if (!choice.help.empty()) words += " (" + std::string(choice.help) + ")";
        }
        facts.push_back("One of: " + words + ".");
        break;
      }
      case ValueType::Path:
        facts.emplace_back(arg.path_kind() == PathKind::File     ? "An existing file."
                           : arg.path_kind() == PathKind::Folder ? "An existing folder."
                                                                 : "A path.");
        break;
      case ValueType::Bool:
        facts.emplace_back("Either true or false.");
        break;
      case ValueType::Text:
        break;
    }
    if (arg.check().kind() != ValueCheck::Kind::None) {
      facts.emplace_back("Checked further by the program.");
    }
    if (arg.allows_hyphen_values()) facts.emplace_back("The value may begin with '-'.");
    if (arg.value_delimiter() != 0) {
      // The std::string comes first because adding a char to a bare literal would move a pointer
      // rather than append.
      facts.push_back(std::string("Several values may be given in one word, separated by '") +
                      arg.value_delimiter() + "'.");
    }
  }
  if (arg.action() == Action::Count) facts.emplace_back("Counts how often it is given.");
  if (arg.is_negatable()) {
    facts.push_back(negation_name(arg.long_name()) + " turns it off; the last one given wins.");
  }
  if (!arg.is_positional() && arg.takes_value() && arg.is_repeatable()) {
    facts.emplace_back("May be given more than once.");
  }
  // A negatable flag is left out because its sentence above already says that the last one wins.
  if (!arg.is_negatable() && arg.repeat() == Repeat::LastWins) {
    facts.emplace_back("May be given more than once; the last one given wins.");
  }
  if (arg.takes_value() && arg.values().max > 1) facts.emplace_back("Takes one or more values.");
  if (arg.is_trailing()) facts.emplace_back("Takes every remaining word, hyphens included.");
  if (arg.is_global() && !arg.is_positional()) {
    facts.emplace_back("Global: accepted by every subcommand beneath too.");
  }
  if (!arg.required_args().empty()) {
    facts.push_back("Requires " + detail::relation_names(command, arg.required_args()) + ".");
  }
  if (!arg.conflicting_args().empty()) {
    facts.push_back("Cannot be used with " +
                    detail::relation_names(command, arg.conflicting_args()) + ".");
  }
  return facts;
}

namespace {

// A command is pushed before the walk goes below it, which puts parents ahead of their children.
// The path is copied into the entry, not moved, since the recursion still extends it: "quib live"
// becomes "quib live start".
void collect(const Command& command, const std::string& path, std::vector<Documented>& out) {
  for (const Command& sub : command.subcommands()) {
    if (sub.is_hidden()) continue;
    std::string sub_path = path + ' ' + std::string(sub.name());
    out.push_back({&sub, sub_path});
    collect(sub, sub_path, out);
  }
}

}  // namespace

// The root itself is not in the result, and a root without visible subcommands gives an empty
// list. The entries point into the tree, so it must outlive them unchanged.
std::vector<Documented> documented_commands(const Command& root, const std::string& root_path) {
  std::vector<Documented> out;
  collect(root, root_path, out);
  return out;
}

// A long about that is set but empty counts as unset.
std::string_view description_of(const Command& command) noexcept {
  if (command.long_about() && !command.long_about()->empty()) return *command.long_about();
  return command.about();
}

}  // namespace cli_parse::cmdline::detail
