// Compiled terminfo entries written for tests.
#include "terminfo_builder.hpp"

#include <cstdint>

namespace harness_test {
namespace {

// Lays out a compiled terminfo entry in memory, low byte first whatever the host's byte order. The
// caller's strings go into a NUL-separated table, with a parallel list of offsets into it. The
// header, which carries the counts and sizes, comes first, then names, booleans, numbers, offsets
// and table. A value of -1 becomes FF FF, the mark for an absent string.
void put_short(std::string& out, int value) {
  const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
  out += static_cast<char>(bits & 0xFF);
  out += static_cast<char>(bits >> 8);
}

}  // namespace

std::string compiled_terminfo(std::string_view names,
                              const std::map<std::size_t, std::string>& strings,
                              bool wide_numbers) {
  // Indices may have gaps, so the count comes from the largest key: keys 0 and 5 give six offsets,
  // four of them -1.
  const std::size_t string_count = strings.empty() ? 0 : strings.rbegin()->first + 1;
  std::string table;
  std::string offsets;
  for (std::size_t i = 0; i < string_count; ++i) {
    const auto it = strings.find(i);
    if (it == strings.end()) {
      put_short(offsets, -1);
      continue;
    }
    put_short(offsets, static_cast<int>(table.size()));
    table += it->second;
    table += '\0';
  }

  constexpr int kBooleans = 3;
  constexpr int kNumbers = 3;
  std::string out;
  put_short(out, wide_numbers ? 01036 : 0432);
  put_short(out, static_cast<int>(names.size() + 1));
  put_short(out, kBooleans);
  put_short(out, kNumbers);
  put_short(out, static_cast<int>(string_count));
  put_short(out, static_cast<int>(table.size()));
  out += names;
  out += '\0';
  out.append(kBooleans, '\1');
  // Numbers start on an even offset, so an odd length gets one NUL.
  if (out.size() % 2 != 0) out += '\0';
  for (int i = 0; i < kNumbers; ++i) {
    put_short(out, 80 + i);
    // The zero is the high half of a 32-bit number, low half first.
    if (wide_numbers) put_short(out, 0);
  }
  out += offsets;
  out += table;
  return out;
}

}  // namespace harness_test
