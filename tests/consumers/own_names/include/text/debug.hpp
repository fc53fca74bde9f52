#pragma once
// The project's own text/debug.hpp and namespace text, which the libraries'
// headers must leave alone.

#include <string>

namespace text {

struct Debug {
  std::string label;
};

inline std::string debug(int n) {
  return "own " + std::to_string(n);
}

}  // namespace text
