#pragma once
// A test's result as bytes, for a process that runs tests to hand its results
// to the process that reports them.

#include <optional>
#include <string>
#include <string_view>

#include "results/completed_test.hpp"

namespace cli_parse::harness {

// Everything of `result` but its entry, which the reader knows by the id
// (and but its output, unless `with_output`).
std::string encode_result(const CompletedTest& result, bool with_output = true);

// The result `bytes` encode, its entry `test`; nullopt when they are not what
// encode_result wrote. Source paths live as long as the process.
std::optional<CompletedTest> decode_result(std::string_view bytes, const TestEntry& test);

// Appends `value` to `out` as 8 bytes / reads them from the front of `in`.
void put_number(std::string& out, std::uint64_t value);
bool take_number(std::string_view& in, std::uint64_t& value);
// A length, then the bytes.
void put_text(std::string& out, std::string_view text);
bool take_text(std::string_view& in, std::string_view& text);

}  // namespace cli_parse::harness
