#pragma once
// The suite set-ups and tear-downs of fixtures (harness/cases.hpp): a set-up
// runs before the first of its tests, its tear-down when the run has ended.

namespace cli_parse::harness {

// Runs the tear-downs that set-ups scheduled, the last scheduled first, and
// forgets them; once all ran, rethrows the first failure among them.
void tear_down_suites();

}  // namespace cli_parse::harness
