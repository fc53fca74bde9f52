#pragma once
// The argument vectors the grammar's speed is measured on, shared by the
// benchmark and the instruction-count driver so both measure the same thing.

#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct ParseVector {
  std::string_view name;
  std::vector<std::string> words;
};

inline std::vector<ParseVector> parse_vectors() {
  return {{"send", {"quib", "send", "target", "from", "--deferred"}},
          {"poll", {"quib", "poll", "myid", "listen", "--setup", "--live", "--psyche"}},
          {"live", {"quib", "live", "amend-signoff", "tolvi", "extra", "work", "done"}},
          {"foobar", {"quib", "foobar"}}};
}

}  // namespace bench
