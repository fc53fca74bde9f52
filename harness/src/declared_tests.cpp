// The tests a program declares (HARNESS_TEST, tables), gathered as it starts.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/harness/check.hpp"
#include "cli_parse/harness/table.hpp"
#include "cli_parse/harness/test.hpp"
#include "declaration/row_name.hpp"

namespace cli_parse::harness {
namespace {

struct Declared {
  const TestEntry* entry;  // HARNESS_TEST's own constant, or one of DeclaredTests::entries
  std::size_t row = 0;     // 1-based row of a table; 0 for a test of its own
};

// Kept for as long as the process lives (never destroyed): a test left
// running at its time limit may still read its row while the process exits.
struct DeclaredTests {
  std::vector<Declared> tests;
  std::deque<TestEntry> entries;  // those that are no constant of their own
  std::deque<std::string> texts;  // names and files the entries point into
  std::vector<std::unique_ptr<detail::TableRows>> tables;
  // HARNESS_SUITE's marks, for every test of the suite.
  std::vector<std::pair<std::string_view, Mark>> suite_marks;
};

DeclaredTests& declared() {
  static auto* const tests = new DeclaredTests();
  return *tests;
}

bool same_test(const TestEntry& a, const TestEntry& b) {
  return a.name == b.name && a.source_file == b.source_file && a.start_line == b.start_line &&
         a.start_col == b.start_col;
}

std::string position(const Declared& test) {
  std::string text = std::string(test.entry->source_file) + ":" +
                     std::to_string(test.entry->start_line) + ":" +
                     std::to_string(test.entry->start_col);
  if (test.row != 0) text += " (row " + std::to_string(test.row) + ")";
  return text;
}

// Positions in source order, whatever order the files' declarations ran in.
bool before(const Declared& a, const Declared& b) {
  return std::tie(a.entry->source_file, a.entry->start_line, a.entry->start_col, a.row) <
         std::tie(b.entry->source_file, b.entry->start_line, b.entry->start_col, b.row);
}

[[noreturn]] void fail_duplicate(const Declared& one, const Declared& other) {
  const Declared& first = before(other, one) ? other : one;
  const Declared& second = before(other, one) ? one : other;
  DeclaredTests& tests = declared();
  // The failure's position outlives it, as a literal's would.
  const std::string& file = tests.texts.emplace_back(second.entry->source_file);
  failure::fail("two tests are named `" + std::string(second.entry->name) +
                    "`: " + position(first) + " and " + position(second),
                failure::Location{file.c_str(), second.entry->start_line, second.entry->start_col});
}

// Declares the test `name`, already printable, as DeclarationAccess::named says.
void declare_entry(std::string name, TestFn function, failure::Location where, std::uint32_t length,
                   std::size_t row, std::initializer_list<Mark> marks = {}) {
  DeclaredTests& tests = declared();
  TestEntry& entry = tests.entries.emplace_back();
  entry.name = tests.texts.emplace_back(std::move(name));
  entry.source_file = where.file;
  entry.start_line = where.line;
  entry.start_col = where.column;
  entry.end_line = where.line;
  entry.end_col = where.column + length;
  entry.function = function;
  for (const Mark& mark : marks) mark.apply(entry);
  tests.tests.push_back(Declared{&entry, row});
}

}  // namespace

// A test declared again (marked) is found in declared_tests(), where it
// stands next to its first declaration: looking here would make declaring
// n tests cost n * n.
Declaration::Declaration(const TestEntry& entry) {
  DeclaredTests& tests = declared();
  tests.tests.push_back(Declared{&tests.entries.emplace_back(entry), 0});
}

Declaration detail::DeclarationAccess::kept(const TestEntry& entry) {
  declared().tests.push_back(Declared{&entry, 0});
  return Declaration();
}

Declaration detail::DeclarationAccess::named(std::string_view name, TestFn function,
                                             failure::Location where, std::uint32_t length,
                                             std::size_t row, std::initializer_list<Mark> marks) {
  declare_entry(printable_name(name), function, where, length, row, marks);
  return Declaration();
}

Declaration detail::DeclarationAccess::suite(std::string_view suite,
                                             std::initializer_list<Mark> marks) {
  for (const Mark& mark : marks) declared().suite_marks.emplace_back(suite, mark);
  return Declaration();
}

Declaration detail::DeclarationAccess::typed(std::string_view name,
                                             std::span<const TypedCase> cases,
                                             failure::Location where, std::uint32_t length) {
  const std::string prefix = printable_name(name) + "/";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string label =
        cases[i].label.empty() ? detail::type_name(*cases[i].type) : std::string(cases[i].label);
    declare_entry(prefix + row_label(label, i + 1), cases[i].function, where, length, i + 1);
  }
  return Declaration();
}

Declaration detail::DeclarationAccess::made() {
  return Declaration();
}

Declaration detail::declare_table(TableRows* taken, std::string_view name,
                                  const std::vector<std::string>& labels, RowFn run,
                                  const std::vector<const void*>& rows, failure::Location where) {
  std::unique_ptr<TableRows> table(taken);
  DeclaredTests& tests = declared();
  constexpr std::string_view kName = Table::kName;
  if (where.column > kName.size()) where.column -= static_cast<std::uint32_t>(kName.size());
  const std::string table_name = printable_name(name);
  for (std::size_t i = 0; i < labels.size() && i < rows.size(); ++i) {
    const std::string& row_name =
        tests.texts.emplace_back(table_name + "/" + row_label(labels[i], i + 1));
    TestEntry& entry = tests.entries.emplace_back();
    entry.name = row_name;
    entry.source_file = where.file;
    entry.start_line = where.line;
    entry.start_col = where.column;
    entry.end_line = where.line;
    entry.end_col = where.column + static_cast<std::uint32_t>(kName.size());
    entry.row_function = run;
    entry.row = rows[i];
    tests.tests.push_back(Declared{&entry, i + 1});
  }
  tests.tables.push_back(std::move(table));
  return DeclarationAccess::made();
}

std::vector<TestEntry> declared_tests(TestKind kind) {
  std::vector<const Declared*> order;
  for (const Declared& test : declared().tests) order.push_back(&test);
  // By name first, to find two tests of one name: a test declared again with
  // a mark, or by each file that includes its header, is one test.
  std::stable_sort(order.begin(), order.end(), [](const Declared* a, const Declared* b) {
    return a->entry->name < b->entry->name;
  });
  std::vector<const Declared*> kept;
  kept.reserve(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Declared& test = *order[i];
    if (i > 0 && order[i - 1]->entry->name == test.entry->name) {
      const Declared& earlier = *order[i - 1];
      if (earlier.row != test.row || !same_test(*earlier.entry, *test.entry)) {
        fail_duplicate(earlier, test);
      }
      kept.pop_back();  // the same test declared again: the later declaration stands
    }
    kept.push_back(&test);
  }
  // Then in source order: a table's rows, a typed test's types as written.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Declared* a, const Declared* b) { return before(*a, *b); });
  std::vector<TestEntry> entries;
  entries.reserve(kept.size());
  const auto& suite_marks = declared().suite_marks;
  for (const Declared* test : kept) {
    TestEntry& entry = entries.emplace_back(*test->entry);
    entry.kind = kind;
    entry.shared_thread = true;
    for (const auto& [suite, mark] : suite_marks) {
      if (suite_of(entry.name) == suite) mark.apply(entry);
    }
  }
  return entries;
}

}  // namespace cli_parse::harness
