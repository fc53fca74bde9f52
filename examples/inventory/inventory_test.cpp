// Tests of a stock of items (inventory.hpp) on cli_parse's harness, one include
// and its ready main, in each of its forms: suites of cases, a fixture whose
// opening stock is built once for its suite, a typed test, non-fatal checks in
// a scoped context, a table of every item with every count, a test that skips
// itself, and checks on values of standard containers and of a type of the
// stock's own (inventory::Shortage, printed by its operator<<).
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cli_parse/harness.hpp"
#include "inventory.hpp"

namespace {

namespace harness = cli_parse::harness;
using inventory::Inventory;
using inventory::Shortage;

HARNESS_CASE(Inventory, starts_empty) {
  const Inventory stock;
  HARNESS_CHECK(stock.items().empty());
  HARNESS_CHECK(stock.count("bolt") == 0);
}

HARNESS_CASE(Inventory, adds_and_removes) {
  Inventory stock;
  stock.add("bolt", 5);
  stock.add("nut", 2);
  stock.add("bolt", 1);
  stock.remove("bolt", 3);
  const std::map<std::string, int> expected = {{"bolt", 3}, {"nut", 2}};
  HARNESS_CHECK(stock.items() == expected);
  // What is all taken out is no longer listed.
  stock.remove("nut", 2);
  harness::check_eq(stock.items(), std::map<std::string, int>{{"bolt", 3}});
}

HARNESS_CASE(Inventory, refuses_to_remove_more_than_it_holds) {
  Inventory stock;
  stock.add("bolt", 2);
  const auto error = harness::check_throws<std::out_of_range>([&] { stock.remove("bolt", 3); });
  HARNESS_CHECK(std::string_view(error.what()) == "not enough of bolt");
  harness::check_throws<std::out_of_range>([&] { stock.remove("washer", 1); });
  HARNESS_CHECK(stock.count("bolt") == 2, "a refused removal takes nothing");
}

HARNESS_CASE(Inventory, refuses_counts_below_one) {
  Inventory stock;
  for (const int count : {0, -1}) {
    HARNESS_CAPTURE(count);
    harness::check_throws<std::invalid_argument>([&] { stock.add("bolt", count); });
    harness::check_throws<std::invalid_argument>([&] { stock.remove("bolt", count); });
  }
  HARNESS_CHECK(stock.items().empty());
}

// Filling a warehouse takes long enough to be left to the runs that ask for it.
HARNESS_CASE(Inventory, holds_a_million_items) {
  if (std::getenv("INVENTORY_LONG_TESTS") == nullptr) {
    HARNESS_SKIP("set INVENTORY_LONG_TESTS to run the long tests");
  }
  Inventory stock;
  for (int i = 0; i < 1'000'000; ++i) stock.add("item " + std::to_string(i % 1000), 1);
  HARNESS_CHECK(stock.items().size() == 1000u);
  HARNESS_CHECK(stock.count("item 999") == 1000);
}

// A warehouse's opening stock, built once for the suite: each test works on a
// copy of its own, and leaves no item listed with nothing held.
struct Warehouse {
  static inline Inventory opening;
  static void set_up_suite() {
    for (int shelf = 1; shelf <= 20; ++shelf) opening.add("bolt " + std::to_string(shelf), shelf);
    opening.add("nut", 500);
  }

  ~Warehouse() {
    const harness::RecordFailures recording;
    for (const auto& [item, count] : stock.items()) {
      HARNESS_CONTEXT("item " + item);
      HARNESS_CHECK(count > 0, "an item is listed with nothing held");
    }
  }

  Inventory stock = opening;
};

HARNESS_FIXTURE_CASE(Warehouse, opens_with_every_shelf) {
  HARNESS_CHECK(stock.items().size() == 21u);
  // Every shelf is checked, and each one that is off reported with its name.
  for (int shelf = 1; shelf <= 20; ++shelf) {
    HARNESS_CONTEXT("shelf " + std::to_string(shelf));
    HARNESS_EXPECT(stock.count("bolt " + std::to_string(shelf)) == shelf);
  }
  harness::expect_eq(stock.count("nut"), 500);
}

HARNESS_FIXTURE_CASE(Warehouse, finds_what_an_order_lacks) {
  stock.remove("nut", 495);
  const std::map<std::string, int> order = {{"bolt 2", 2}, {"bolt 3", 7}, {"nut", 10}, {"cog", 1}};
  const std::vector<Shortage> expected = {{"bolt 3", 4}, {"cog", 1}, {"nut", 5}};
  HARNESS_CHECK(stock.shortages(order) == expected);
}

HARNESS_FIXTURE_CASE(Warehouse, sells_out_a_shelf) {
  stock.remove("bolt 1", 1);
  HARNESS_EXPECT(stock.count("bolt 1") == 0);
  HARNESS_EXPECT(stock.items().size() == 20u);
}

// The stock keeps any width of count the user chooses.
HARNESS_TYPED_CASE(Counts, add_up_in_any_width, int, long long, unsigned) {
  inventory::Stock<TypeParam> stock;
  stock.add("bolt", 2);
  stock.add("bolt", 3);
  HARNESS_CHECK(stock.count("bolt") == TypeParam{5});
  stock.remove("bolt", 5);
  HARNESS_CHECK(stock.items().empty());
}

// Every item with every count, each combination a test of its own
// (add_and_take_out/bolt/7, ...).
constexpr std::string_view kItems[] = {"bolt", "nut", "washer"};
constexpr int kCounts[] = {1, 7, 1000};
const harness::Declaration add_and_take_out = harness::table(
    "add_and_take_out", harness::cross(kItems, kCounts),
    [](const std::tuple<std::string_view, int>& row) {
      return std::string(std::get<0>(row)) + "/" + std::to_string(std::get<1>(row));
    },
    [](std::string_view item, int count) {
      Inventory stock;
      stock.add(std::string(item), count);
      HARNESS_CHECK(stock.count(std::string(item)) == count);
      stock.remove(std::string(item), count);
      HARNESS_CHECK(stock.items().empty());
    });

}  // namespace
