#pragma once
// A source position captured at a call site. std::source_location is not
// usable with every supported compiler (clang 14 on libstdc++ 12 lacks the
// builtin it needs), so the position is taken from the compiler builtins.
//
// Contract: `Location::current()` used as a default argument records the
// position of the call. File names are those the compiler saw; the build maps
// the project root away, so they read as paths relative to the project root.

#include <cstdint>

#if !defined(__clang__)
#include <source_location>
#endif

namespace cli_parse::failure {

struct Location {
  const char* file = "";
  std::uint32_t line = 0;
  std::uint32_t column = 0;

#if defined(__clang__)
  static constexpr Location current(const char* file = __builtin_FILE(),
                                    std::uint32_t line = __builtin_LINE(),
                                    std::uint32_t column = __builtin_COLUMN()) noexcept {
    return Location{file, line, column};
  }
#else
  static constexpr Location current(
      std::source_location here = std::source_location::current()) noexcept {
    return Location{here.file_name(), here.line(), here.column()};
  }
#endif
};

}  // namespace cli_parse::failure
