#pragma once
// Run-time thresholds by kind of test.

#include "harness/options.hpp"
#include "harness/test_entry.hpp"

namespace harness {

// The warning and critical times that apply to a test of `kind`: unit tests
// and tests of unknown kind share the unit thresholds.
const TimeThreshold& threshold_for(TestKind kind, const TimeThresholds& thresholds) noexcept;

}  // namespace harness
