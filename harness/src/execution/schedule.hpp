#pragma once
// Which test of a round may start next: in round order, but a test marked
// `alone` waits until no other test runs and holds every other test back
// while it runs, and the tests of one serial group run one after another.

#include <cstddef>
#include <optional>
#include <queue>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cli_parse/harness/test_entry.hpp"

namespace cli_parse::harness {

class Schedule {
 public:
  // `tests` (the round, in start order) outlive the schedule.
  explicit Schedule(std::span<const TestEntry> tests);

  // The index of the next test to start, taken, while `running` tests run;
  // nullopt when none may start now (every test is taken, or the next is
  // held back by a running one).
  std::optional<std::size_t> take(std::size_t running);

  // The test `index` (taken before) has ended.
  void finished(std::size_t index);

 private:
  struct Group {
    bool busy = false;                // a test of the group runs, or is next to start
    std::queue<std::size_t> waiting;  // its later tests, in round order
  };

  std::span<const TestEntry> tests_;
  std::size_t cursor_ = 0;  // the first test neither taken nor waiting for its group
  // Tests whose group came free, first in round order: they go before the cursor's.
  std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> freed_;
  std::unordered_map<std::string_view, Group> groups_;
  bool alone_running_ = false;
};

}  // namespace cli_parse::harness
