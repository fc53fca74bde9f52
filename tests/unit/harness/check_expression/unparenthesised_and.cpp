// Must not compile: `&&` in HARNESS_CHECK without parentheses would evaluate
// its right side even when the left decides, and the compiler's message says
// to parenthesise it.
#include "cli_parse/harness/check.hpp"

namespace {

[[maybe_unused]] void body(const int* value) {
  HARNESS_CHECK(value != nullptr && *value == 3);
}

}  // namespace
