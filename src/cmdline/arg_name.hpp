#pragma once
// How an argument is named in the texts the library produces: error
// messages and help.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/arg.hpp"
#include "cli_parse/cmdline/command.hpp"

namespace cli_parse::cmdline::detail {

enum class NameForm : std::uint8_t {
  Error,  // one name: "--timeout <TIMEOUT>", "-m <MESSAGE>", "--fix"
  Help,   // every name, long ones aligned: "-m, --message <MESSAGE>", "    --tag <TAG>...",
          // "    --color / --no-color"
};

// The argument as `form` names it, its values the same in both: one value
// name for each value an occurrence must have ("--pair <P> <P>"), further
// ones it may have in brackets ("--files <F> [<F>...]"), a lone optional one
// attached ("--color[=<WHEN>]"); "..." after exactly the arguments that may
// be given more than once ("--tag <TAG>...", "-v, --verbose..."). Positionals
// read the same in both forms: "<ID>", "[MODE]", "[MESSAGE]...".
std::string arg_name(const Arg& arg, NameForm form);

// "<NAME>": a value name as help and errors write it.
std::string angled(std::string_view value_name);

// The values part of an option's name above (" <P> <P>", " <F> [<F>...]",
// "[=<WHEN>]"; nothing for a flag), each value name as `written` writes it:
// the readers name options in their own markup by the same rule.
void append_values(std::string& out, const Arg& arg,
                   std::string (*written)(std::string_view value_name) = angled);

// How a relation (Arg::requires_arg, conflicts_with) names the arguments
// `ids` of `command`, in their order and separated by ", ": each "--key",
// "-k" or "<FILE>"; the id itself when there is none.
std::string relation_names(const Command& command, std::span<const std::string_view> ids);

// What each group of `command` asks of its members, one sentence a group in
// declaration order, members named as relations are: "Give exactly one of
// --get, --set, --list.", "Give at least one of --message, --fixup.", "Give
// at most one of --json, --csv.". Hidden members are left out; a group that
// only names its members (multiple, not required) says nothing, nor does one
// left with nothing to ask.
std::vector<std::string> group_rules(const Command& command);

}  // namespace cli_parse::cmdline::detail
