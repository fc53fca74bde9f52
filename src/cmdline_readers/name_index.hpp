#pragma once
// Shared by the compatibility check and the rules of the facts it compares.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace cli_parse::cmdline::detail {

// The items of a list by a name of theirs, found in logarithmic time: a
// comparison meets lists of tens of thousands of choices, and looking each
// up in the other list from its start would take the square of that.
class NameIndex {
 public:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);

  template <class T, class Name>
  NameIndex(const std::vector<T>& items, Name name) {
    entries_.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) add(name(items[i]), i);
    seal();
  }
  NameIndex() = default;

  // Items are added in their order; seal() before the first lookup.
  void add(std::string_view name, std::size_t item) { entries_.emplace_back(name, item); }
  void seal() { std::sort(entries_.begin(), entries_.end()); }

  // The first item and the last item of `name` in the list; none when no item has it.
  std::size_t first(std::string_view name) const {
    const auto [from, to] = range(name);
    return from == to ? none : from->second;
  }
  std::size_t last(std::string_view name) const {
    const auto [from, to] = range(name);
    return from == to ? none : std::prev(to)->second;
  }
  bool has(std::string_view name) const { return first(name) != none; }

 private:
  using Entry = std::pair<std::string_view, std::size_t>;

  std::pair<std::vector<Entry>::const_iterator, std::vector<Entry>::const_iterator> range(
      std::string_view name) const {
    return std::equal_range(entries_.begin(), entries_.end(), Entry{name, 0},
                            [](const Entry& x, const Entry& y) { return x.first < y.first; });
  }

  std::vector<Entry> entries_;
};

}  // namespace cli_parse::cmdline::detail
