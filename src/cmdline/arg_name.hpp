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

// The argument as `form` names it. Positionals read the same in both forms:
// "<ID>", "[MODE]", "[MESSAGE]...".
std::string arg_name(const Arg& arg, NameForm form);

}  // namespace cmdline::detail
