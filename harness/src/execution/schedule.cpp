#include "execution/schedule.hpp"

#include <functional>

namespace cli_parse::harness {

Schedule::Schedule(std::span<const TestEntry> tests) : tests_(tests) {}

std::optional<std::size_t> Schedule::take(std::size_t running) {
  if (alone_running_) return std::nullopt;
  while (true) {
    const bool from_freed = !freed_.empty() && (cursor_ == tests_.size() || freed_.top() < cursor_);
    if (!from_freed && cursor_ == tests_.size()) return std::nullopt;
    const std::size_t index = from_freed ? freed_.top() : cursor_;
    const TestEntry& test = tests_[index];
    // A test of a busy group waits for it; a freed test holds its group already.
    if (!from_freed && !test.serial_group.empty()) {
      Group& group = groups_[test.serial_group];
      if (group.busy) {
        group.waiting.push(index);
        ++cursor_;
        continue;
      }
      group.busy = true;
    }
    // An `alone` test is a barrier: nothing after it starts before it ends.
    if (test.alone && running > 0) {
      if (!from_freed && !test.serial_group.empty()) groups_[test.serial_group].busy = false;
      return std::nullopt;
    }
    if (from_freed) {
      freed_.pop();
    } else {
      ++cursor_;
    }
    alone_running_ = test.alone;
    return index;
  }
}

void Schedule::finished(std::size_t index) {
  const TestEntry& test = tests_[index];
  if (test.alone) alone_running_ = false;
  if (test.serial_group.empty()) return;
  Group& group = groups_[test.serial_group];
  if (group.waiting.empty()) {
    group.busy = false;
  } else {
    freed_.push(group.waiting.front());
    group.waiting.pop();
  }
}

}  // namespace cli_parse::harness
