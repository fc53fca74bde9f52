/*
 * Runs a suite's set-up when the first test enters it and keeps its tear-down for the end of the
 * run. enter_suite holds the suite's mutex throughout, so tests entering at the same time wait for
 * the set-up and then share its outcome, a stored failure included. Tear-downs go into one
 * process-wide list, which tear_down_suites empties.
 */
#include "declaration/suites.hpp"

#include <exception>
#include <mutex>
#include <vector>

#include "cli_parse/harness/cases.hpp"

namespace cli_parse::harness {
namespace {

struct TearDowns {
  std::mutex mutex;
  std::vector<void (*)()> scheduled;
};

// Never destroyed: a test left running at its time limit may still enter a
// suite while the process exits.
TearDowns& tear_downs() {
  static auto* const scheduled = new TearDowns();
  return *scheduled;
}

}  // namespace

struct detail::SuiteState {
  std::mutex mutex;
  bool entered = false;
  std::exception_ptr failed;
};

detail::SuiteState& detail::new_suite_state() {
  return *new SuiteState();
}

void detail::enter_suite(SuiteState& suite, void (*set_up)(), void (*tear_down)()) {
  const std::lock_guard lock(suite.mutex);
  if (!suite.entered) {
    // Set before the set-up runs, so one that throws is not tried again; its tear-down is then not
    // scheduled either.
    suite.entered = true;
    try {
      if (set_up != nullptr) set_up();
      if (tear_down != nullptr) {
        TearDowns& all = tear_downs();
        const std::lock_guard scheduled(all.mutex);
        all.scheduled.push_back(tear_down);
      }
    } catch (...) {
      suite.failed = std::current_exception();
    }
  }
  if (suite.failed) std::rethrow_exception(suite.failed);
}

void tear_down_suites() {
  std::vector<void (*)()> scheduled;
  {
    TearDowns& all = tear_downs();
    const std::lock_guard lock(all.mutex);
    // Taken out under the lock but run without it, so a tear-down does not hold up a suite being
    // entered.
    scheduled.swap(all.scheduled);
  }
  std::exception_ptr failed;
  for (auto at = scheduled.rbegin(); at != scheduled.rend(); ++at) {
    try {
      (*at)();
    } catch (...) {
      if (!failed) failed = std::current_exception();
    }
  }
  if (failed) std::rethrow_exception(failed);
}

}  // namespace cli_parse::harness
