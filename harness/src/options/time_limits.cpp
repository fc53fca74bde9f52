/*
 * Picks a kind's time limits as a reference into the caller's `thresholds`, which must outlive it;
 * Unknown gets the unit times.
 */
#include "harness/time_limits.hpp"

namespace harness {

const TimeThreshold& threshold_for(TestKind kind, const TimeThresholds& thresholds) noexcept {
  switch (kind) {
    case TestKind::Integration:
      return thresholds.integration;
    case TestKind::DocExample:
      return thresholds.doc;
    case TestKind::Unit:
    case TestKind::Unknown:
      break;
  }
  return thresholds.unit;
}

}  // namespace harness
