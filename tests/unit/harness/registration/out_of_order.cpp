// Must not compile: the registry names two tests out of byte order, and the
// compiler's message names them.
#include "cli_parse/harness/test.hpp"

namespace {

HARNESS_TEST(parse_send) {
  return {};
}
HARNESS_TEST(parse_ring) {
  return {};
}

constexpr auto kRegistry =
    cli_parse::harness::registry_of(cli_parse::harness::TestKind::Integration, {parse_send, parse_ring});
static_assert(cli_parse::harness::names_in_order<kRegistry>());

}  // namespace
