#pragma once
// The exception being handled, as failure reports name it.

#include <optional>
#include <string>

namespace cli_parse::harness {

struct Thrown {
  std::string type;                 // its dynamic type's readable name; empty when unknown
  std::optional<std::string> what;  // a standard exception's what()

  // "`std::runtime_error`" for a standard exception; "a non-standard exception
  // of type `int`" for anything else ("a non-standard exception" without a type).
  std::string name() const;
};

// The exception being handled; to be called inside a catch handler.
Thrown current_thrown();

}  // namespace cli_parse::harness
