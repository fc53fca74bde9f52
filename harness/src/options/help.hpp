#pragma once
// The rows of --help's "Options:" section, from the option table.

#include <string>

namespace harness {

std::string option_help();

}  // namespace harness
