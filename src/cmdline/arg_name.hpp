#pragma once
// How an argument is named in the texts the library produces: error
// messages and help.

#include <cstdint>
#include <string>

#include "cmdline/arg.hpp"

namespace cmdline::detail {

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

}  // namespace cmdline::detail
