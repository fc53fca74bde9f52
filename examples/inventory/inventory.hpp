// A stock of items: how many of each are held, what is added and taken out,
// and what falls short of an order.
#pragma once

#include <concepts>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace inventory {

// An item an order wants more of than the stock holds.
struct Shortage {
  std::string item;
  long long missing = 0;

  friend bool operator==(const Shortage&, const Shortage&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Shortage& s) {
    return out << s.missing << " x " << s.item;
  }
};

// Counts of items, kept in a Count type of the user's choosing.
template <std::integral Count>
class Stock {
 public:
  // Adds `count` of `item`; a count below one is refused (std::invalid_argument).
  void add(const std::string& item, Count count) {
    if (count < 1) throw std::invalid_argument("add at least one of " + item);
    items_[item] += count;
  }

  // Takes `count` of `item` out; more than the stock holds is refused
  // (std::out_of_range) and leaves the stock as it was.
  void remove(const std::string& item, Count count) {
    if (count < 1) throw std::invalid_argument("remove at least one of " + item);
    const auto held = items_.find(item);
    if (held == items_.end() || held->second < count) {
      throw std::out_of_range("not enough of " + item);
    }
    held->second -= count;
    if (held->second == 0) items_.erase(held);
  }

  // How many of `item` the stock holds (0 for one it never held).
  Count count(const std::string& item) const {
    const auto held = items_.find(item);
    return held == items_.end() ? 0 : held->second;
  }

  // Every item held, by name; none with a count of 0.
  const std::map<std::string, Count>& items() const { return items_; }

  // What `order` wants beyond what is held, by item name.
  std::vector<Shortage> shortages(const std::map<std::string, Count>& order) const {
    std::vector<Shortage> out;
    for (const auto& [item, wanted] : order) {
      const Count held = count(item);
      if (wanted > held) {
        out.push_back({item, static_cast<long long>(wanted) - static_cast<long long>(held)});
      }
    }
    return out;
  }

 private:
  std::map<std::string, Count> items_;
};

using Inventory = Stock<int>;

}  // namespace inventory
