// A test's result, and the failures the harness itself gives one.
#include "results/completed_test.hpp"

#include <utility>

namespace cli_parse::harness {

// Replaces whatever failures a result held with a single one made from the note, and tells a pass
// after failed tries from a plain pass. The position comes from `result.test`, which must be
// filled in first; captured output and earlier tries stay as they are.
void fail_with_note(CompletedTest& result, std::string note) {
  result.outcome = Outcome::Failed;
  result.harness_note = std::move(note);
  result.failure_report = result.harness_note;
  result.failure_message = result.harness_note;
  result.failure_file = result.test.source_file;
  result.failure_line = result.test.start_line;
  result.failure_column = result.test.start_col;
  result.errored = false;
  result.failures = {TestFailure{result.harness_note, result.harness_note, result.failure_file,
                                 result.failure_line, result.failure_column, false}};
}

bool is_flaky(const CompletedTest& result) noexcept {
  return result.outcome == Outcome::Ok && !result.failed_tries.empty();
}

}  // namespace cli_parse::harness
