// Tries of a failing test, and the result it comes to.
#include "execution/retries.hpp"

#include <utility>

namespace cli_parse::harness {

bool Retries::try_again(CompletedTest& result) {
  const auto it = tried_.find(result.id);
  // Counts the failed tries kept so far. With retries_ at 2, the failures at 0 and 1 are queued
  // again; the third, at 2, is final and carries the two before it.
  const std::size_t tries = it == tried_.end() ? 0 : it->second.size();
  if (result.outcome == Outcome::Failed && tries < retries_) {
    queued_.push_back(result.id);
    tried_[result.id].push_back(std::move(result));
    return true;
  }
  if (it != tried_.end()) {
    result.failed_tries = std::move(it->second);
    tried_.erase(it);
  }
  return false;
}

std::optional<TestEntry> Retries::next(std::size_t& id) {
  if (queued_.empty()) return std::nullopt;
  id = queued_.front();
  queued_.pop_front();
  // The kept tries stay in the map, since try_again counts them when this run ends.
  return tried_.at(id).back().test;
}

std::vector<CompletedTest> Retries::give_up() {
  std::vector<CompletedTest> results;
  for (const std::size_t id : queued_) {
    // Present for each queued id, because try_again queues an id and stores its try together.
    std::vector<CompletedTest>& tries = tried_.at(id);
    CompletedTest last = std::move(tries.back());
    tries.pop_back();
    last.failed_tries = std::move(tries);
    tried_.erase(id);
    results.push_back(std::move(last));
  }
  queued_.clear();
  return results;
}

}  // namespace cli_parse::harness
