#pragma once
// The harness's command line: one table of options drives parsing, the
// unstable gate and the rows of --help. Parsing never prints; the caller
// reports errors.

#include <string>
#include <variant>
#include <vector>

#include "options/environment.hpp"
#include "options/options.hpp"

namespace cli_parse::harness {

// Parses the harness's arguments (`args` excludes the program path), then
// applies the environment settings over them. Pure: never prints or exits. An
// environment setting for the number of test threads that is not a positive
// integer is a defect of the caller's setup and raises
// failure::AssertionFailure quoting the value.
std::variant<RunOptions, OptionsError> parse_options(const std::vector<std::string>& args,
                                                     const EnvLookup& env);

// The rows of --help's "Options:" section, from the option table.
std::string option_help();

}  // namespace cli_parse::harness
