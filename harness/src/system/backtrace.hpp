#pragma once
// Symbolised backtraces for failure reports.

#include <span>
#include <string>

namespace cli_parse::harness {

// "stack backtrace:\n" then one line per return address, innermost first:
// "  <n>: <function>+0x<offset>" with the function's demangled name, read from
// the symbol tables of the executable or shared object holding the address;
// "  <n>: 0x<address> (<object>)" when no symbol covers it.
std::string format_backtrace(std::span<void* const> frames);

// The readable form of a mangled C++ name; `mangled` itself when it is not one.
std::string demangle(const char* mangled);

}  // namespace cli_parse::harness
