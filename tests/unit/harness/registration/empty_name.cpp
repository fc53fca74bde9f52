// Must not compile: a test named by an empty text could be selected by no
// filter of its own.
#include "cli_parse/harness/cases.hpp"

namespace {

HARNESS_CASE_NAMED("") {}

}  // namespace
