// Test selection: filters and patterns, --exact, --skip, ignored tests, filtered-out count.

#include "options/selection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs select_tests over one fixed registry of five entries and checks which names it keeps, the
// ignore flag each kept entry carries afterwards, and how many it reports as filtered out. Each
// row of the case table is copied into RunOptions by a single parameterized test, and a separate
// test covers bench mode. The registry is a shared constant, so the tests may run in any order.
// Expected lists are written out by hand against that registry, so a new entry there also means
// updating the rows whose filters let it through.
cli_parse::harness::TestResult passes() {
  return {};
}

// Being constexpr, it lets kRegistry be built at compile time from string literals, which live as
// long as the program.
constexpr cli_parse::harness::TestEntry entry(std::string_view name, bool ignore = false) {
  cli_parse::harness::TestEntry test;
  test.name = name;
  test.ignore = ignore;
  test.function = passes;
  return test;
}

// One name is the start of another, so "parse_live_stop" takes two entries as a substring but one
// with exact. Only parse_send is marked ignored, so it is the entry that shows what run_ignored
// does.
constexpr std::array kRegistry = {entry("parse_live_stop"), entry("parse_live_stop_all"),
                                  entry("parse_poll"), entry("parse_send", true),
                                  entry("reject_unknown")};

struct SelectionCase {
  // GoogleTest finds this by argument-dependent lookup and prints the case's name on failure
  // instead of its raw bytes.
  friend void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }
  // Also becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  std::string name;
  std::vector<std::string> filters;
  std::vector<std::string> skip;
  bool exact;
  cli_parse::harness::RunIgnored run_ignored;
  // In registry order, not filter order: the filters "send", "poll" still expect parse_poll before
  // parse_send.
  std::vector<std::string> selected;
  // Needs one value per selected name. It is the flag after selection, not the registry's:
  // parse_send expects true under No but false under Yes and Only, where it is to run.
  std::vector<bool> ignored;  // of the selected, in order
};

// Takes the plain name Selection in this namespace, so the harness's own type is written fully
// qualified below.
class Selection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(Selection, KeepsRegistryOrder) {
  const SelectionCase& c = GetParam();
  cli_parse::harness::RunOptions options;
  options.filters = c.filters;
  options.skip = c.skip;
  options.exact = c.exact;
  options.run_ignored = c.run_ignored;
  const cli_parse::harness::Selection selection =
      cli_parse::harness::select_tests(kRegistry, options);
  std::vector<std::string> names;
  std::vector<bool> ignored;
  for (const cli_parse::harness::TestEntry& test : selection.tests) {
    names.emplace_back(test.name);
    ignored.push_back(test.ignore);
  }
  // Vector equality compares length and order as well as contents.
  EXPECT_EQ(names, c.selected);
  EXPECT_EQ(ignored, c.ignored);
  // An ignored test that stays selected is not filtered out: "all" expects 5 - 5 = 0. With Only,
  // the four unmarked tests do count, 5 - 1 = 4.
  EXPECT_EQ(selection.filtered_out, kRegistry.size() - c.selected.size());
}

using cli_parse::harness::RunIgnored;
// A name is kept if at least one filter matches, or if there are none, and no skip matches. In
// filter_then_skip, "parse" takes four names, "all" drops parse_live_stop_all and "send" drops
// parse_send, leaving two.
INSTANTIATE_TEST_SUITE_P(
    Filters, Selection,
    ::testing::Values(
        SelectionCase{"all",
                      {},
                      {},
                      false,
                      RunIgnored::No,
                      {"parse_live_stop", "parse_live_stop_all", "parse_poll", "parse_send",
                       "reject_unknown"},
                      {false, false, false, true, false}},
        SelectionCase{"substring",
                      {"live_stop"},
                      {},
                      false,
                      RunIgnored::No,
                      {"parse_live_stop", "parse_live_stop_all"},
                      {false, false}},
        SelectionCase{
            "exact", {"parse_live_stop"}, {}, true, RunIgnored::No, {"parse_live_stop"}, {false}},
        SelectionCase{"exact_no_partial", {"parse_live"}, {}, true, RunIgnored::No, {}, {}},
        SelectionCase{"any_of_several",
                      {"poll", "reject"},
                      {},
                      false,
                      RunIgnored::No,
                      {"parse_poll", "reject_unknown"},
                      {false, false}},
        SelectionCase{"skip",
                      {},
                      {"parse_live"},
                      false,
                      RunIgnored::No,
                      {"parse_poll", "parse_send", "reject_unknown"},
                      {false, true, false}},
        SelectionCase{"skip_exact",
                      {},
                      {"parse_live_stop"},
                      true,
                      RunIgnored::No,
                      {"parse_live_stop_all", "parse_poll", "parse_send", "reject_unknown"},
                      {false, false, true, false}},
        SelectionCase{"filter_then_skip",
                      {"parse"},
                      {"all", "send"},
                      false,
                      RunIgnored::No,
                      {"parse_live_stop", "parse_poll"},
                      {false, false}},
        SelectionCase{"nothing_matches", {"zzz"}, {}, false, RunIgnored::No, {}, {}},
        // A filter with `*` or `?` is a pattern over the whole name, in
        // filters and skips alike; --exact reads every filter as a name.
        SelectionCase{"pattern_whole_name",
                      {"parse_*_stop", "*_p?ll"},
                      {},
                      false,
                      RunIgnored::No,
                      {"parse_live_stop", "parse_poll"},
                      {false, false}},
        SelectionCase{"pattern_beside_substring",
                      {"reject", "*stop*"},
                      {},
                      false,
                      RunIgnored::No,
                      {"parse_live_stop", "parse_live_stop_all", "reject_unknown"},
                      {false, false, false}},
        SelectionCase{"skip_pattern",
                      {"parse"},
                      {"*_stop*"},
                      false,
                      RunIgnored::No,
                      {"parse_poll", "parse_send"},
                      {false, true}},
        SelectionCase{"exact_takes_stars_literally", {"parse_*"}, {}, true, RunIgnored::No, {}, {}},
        SelectionCase{"only_ignored", {}, {}, false, RunIgnored::Only, {"parse_send"}, {false}},
        SelectionCase{"include_ignored",
                      {"send", "poll"},
                      {},
                      false,
                      RunIgnored::Yes,
                      {"parse_poll", "parse_send"},
                      {false, false}}),
    [](const auto& info) { return info.param.name; });

// No filter is set, so bench alone empties the selection, and all five entries must still show up
// in the filtered-out count.
TEST(Selection, BenchSelectsNothing) {
  cli_parse::harness::RunOptions options;
  options.bench = true;
  const cli_parse::harness::Selection selection =
      cli_parse::harness::select_tests(kRegistry, options);
  EXPECT_TRUE(selection.tests.empty());
  EXPECT_EQ(selection.filtered_out, kRegistry.size());
}

}  // namespace
