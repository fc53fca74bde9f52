#pragma once
// --list: the selected tests, nothing run.

#include <span>

#include "delivery/report_stream.hpp"
#include "harness/test_entry.hpp"
#include "options/options.hpp"

namespace harness {

// pretty and junit: "<name>: test" per test, an empty line when there was
// any, then "<n> tests, 0 benchmarks" ("1 test"). terse: the name lines only.
// json: one {"type":"test","event":"discovered",...} object per test with its
// kind, ignore flag and source position, then
// {"type":"suite","event":"completed","tests":N,"benchmarks":0,"total":N,"ignored":K}.
void write_listing(ReportStream& out, std::span<const TestEntry> tests, Format format);

}  // namespace harness
