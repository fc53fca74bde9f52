// A choice's position read into an enum without a fixed underlying type, which
// holds only its enumerators' bits: refused when compiled.
#include "cli_parse/cmdline/matches.hpp"

enum Plain { first, second };

void read(cli_parse::cmdline::Matches& matches) {
  matches.take_one<Plain>("pick");
}
