// A choice's position read into an enum without a fixed underlying type, which
// holds only its enumerators' bits: refused when compiled.
#include "cmdline/matches.hpp"

enum Plain { first, second };

void read(cmdline::Matches& matches) {
  matches.take_one<Plain>("pick");
}
