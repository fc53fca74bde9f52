// Must not compile: the registry names two tests out of byte order, and the
// compiler's message names them.
#include "harness/test.hpp"

namespace {

HARNESS_TEST(parse_send) {
  return {};
}
HARNESS_TEST(parse_ring) {
  return {};
}

constexpr auto kRegistry =
    harness::registry_of(harness::TestKind::Integration, {parse_send, parse_ring});
static_assert(harness::names_in_order<kRegistry>());

}  // namespace
