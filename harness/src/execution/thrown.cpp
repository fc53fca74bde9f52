// The exception being handled, named as failure reports name it.
#include "execution/thrown.hpp"

#include <cxxabi.h>

#include <exception>
#include <typeinfo>

#include "system/backtrace.hpp"

namespace cli_parse::harness {

std::string Thrown::name() const {
  if (what) return "`" + type + "`";
  return "a non-standard exception" + (type.empty() ? std::string() : " of type `" + type + "`");
}

Thrown current_thrown() {
  try {
    // Rethrows the exception in flight so that the handlers below can sort it by type; with none
    // being handled, this would call std::terminate.
    throw;
  } catch (const std::exception& error) {
    return Thrown{demangle(typeid(error).name()), error.what()};
  } catch (...) {
    // The runtime gives null for a foreign exception, which leaves the type empty.
    const std::type_info* type = abi::__cxa_current_exception_type();
    return Thrown{type ? demangle(type->name()) : std::string(), std::nullopt};
  }
}

}  // namespace cli_parse::harness
