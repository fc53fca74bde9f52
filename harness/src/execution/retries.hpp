#pragma once
// Tries of a failing test (--retries): which tests run again, and the result
// each comes to once it is done, with the tries that failed before.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "cli_parse/harness/test_entry.hpp"
#include "results/completed_test.hpp"

namespace cli_parse::harness {

class Retries {
 public:
  // Each failing test runs up to `retries` more times.
  explicit Retries(std::uint64_t retries) : retries_(retries) {}

  // Takes a try's result. A failure with tries left is kept, and its test
  // queued to run again: true, and the result is no longer the caller's.
  // Else false, and a test tried before gets its failed tries, in order.
  bool try_again(CompletedTest& result);

  // A test queued to run again, with the id of its first try; nullopt when
  // none is.
  std::optional<TestEntry> next(std::size_t& id);

  // The tests queued and not run again, when the run stops: each fails with
  // its last try, the earlier ones before it.
  std::vector<CompletedTest> give_up();

 private:
  std::uint64_t retries_;
  // The failed tries of each test tried again, by id, until it is done.
  std::map<std::size_t, std::vector<CompletedTest>> tried_;
  std::deque<std::size_t> queued_;  // ids, in the order they failed
};

}  // namespace cli_parse::harness
