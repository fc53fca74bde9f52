// Must not compile: a typed test over an empty list of types would be no test
// at all.
#include "cli_parse/harness/cases.hpp"

namespace {

using None = cli_parse::harness::Types<>;

HARNESS_TYPED_CASE(Sizes, fit, None) {}

}  // namespace
