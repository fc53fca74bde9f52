#pragma once
// Table tests: a table of rows declared as one test per row, each listed,
// selected, run on its own thread and reported like any other declared test
// (harness/test.hpp, declared_tests()).
//
//   struct Case {
//     std::string_view name, expected;
//   };
//   constexpr Case kCases[] = {{"Ada Lovelace", "AL"}, {"grace hopper", "GH"}};
//
//   const cli_parse::harness::Declaration names =
//       cli_parse::harness::table("names", kCases, &Case::name, [](const Case& c) {
//         HARNESS_CHECK(initials(c.name) == c.expected);
//       });
//
// declares the tests `names/Ada Lovelace` and `names/grace hopper`.
//
// A row's test is named `<table>/<label>`. The label is what `label(row)`
// gives (a function or a member pointer giving a text), or without `label`
// the row's text::Debug notation (`sizes/64`, `words/"a b"`). Names stay
// printable and short:
//  - a character that is not printable (a control character, a line break, a
//    format or unassigned character) is written `\u{hex}`, a byte that is not
//    part of well-formed UTF-8 `\xHH`, and a space or combining mark that
//    begins the label, or a space that ends it, `\u{hex}` too; the table's
//    name is written the same way;
//  - a label of more than 40 characters (an escape counts as the characters
//    it is written with, and is never cut) keeps what fits in 40 and ends in
//    `...#<row>` (rows count from 1), so that cut labels stay apart;
//  - an empty label is `#<row>`.
// Two rows named alike are two tests of one name: declared_tests() stops
// the program naming both.
//
// The rows are copied; `body(row)` runs on the row's own thread, so that
// several rows run at once: it may return nothing or a harness::TestResult.
// Every row of a table reports the table's position: where `table` stands.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cli_parse/failure/location.hpp"
#include "cli_parse/harness/test.hpp"
#include "cli_parse/harness/test_entry.hpp"
#include "cli_parse/text/debug.hpp"

namespace cli_parse::harness {
namespace detail {

// What a declared table keeps for as long as the program runs. Its rows are
// declared by declare_table: row i (0-based) named from labels[i], run as
// run(rows[i]), at `where`, the position of the parenthesis after `table`.
struct TableRows {
  virtual ~TableRows() = default;
};
Declaration declare_table(std::unique_ptr<TableRows> table, std::string_view name,
                          const std::vector<std::string>& labels, RowFn run,
                          const std::vector<const void*>& rows, failure::Location where);

template <class Row, class Body>
class TableOf final : public TableRows {
 public:
  TableOf(std::vector<Row> rows, Body body) : rows_(std::move(rows)), body_(std::move(body)) {
    calls_.reserve(rows_.size());
    for (const Row& row : rows_) calls_.push_back(Call{this, &row});
  }

  // What each row's entry points at: its row and the table's body.
  std::vector<const void*> row_arguments() const {
    std::vector<const void*> out;
    out.reserve(calls_.size());
    for (const Call& call : calls_) out.push_back(&call);
    return out;
  }

  static TestResult run(const void* argument) {
    const Call& call = *static_cast<const Call*>(argument);
    if constexpr (std::is_void_v<std::invoke_result_t<const Body&, const Row&>>) {
      std::invoke(call.table->body_, *call.row);
      return {};
    } else {
      return std::invoke(call.table->body_, *call.row);
    }
  }

 private:
  struct Call {
    const TableOf* table;
    const Row* row;
  };
  std::vector<Row> rows_;
  Body body_;
  std::vector<Call> calls_;
};

template <class Body, class Row>
concept RowBody = std::invocable<const Body&, const Row&> &&
    (std::is_void_v<std::invoke_result_t<const Body&, const Row&>> ||
     std::convertible_to<std::invoke_result_t<const Body&, const Row&>, TestResult>);

template <class Label, class Row>
concept RowLabel = std::invocable<const Label&, const Row&> &&
    std::constructible_from<std::string, std::invoke_result_t<const Label&, const Row&>>;

}  // namespace detail

// table(name, rows, [label,] body): declares one test per row of `rows`, as
// the comment at the top of this file says.
struct Table {
  static constexpr std::string_view kName = "table";

  template <std::ranges::forward_range Rows, class Label, class Body,
            class Row = std::ranges::range_value_t<Rows>>
  requires detail::RowLabel<Label, Row> && detail::RowBody<Body, Row> Declaration
  operator()(std::string_view name, const Rows& rows, const Label& label, Body body,
             failure::Location where = failure::Location::current()) const {
    std::vector<std::string> labels;
    for (const auto& row : rows) labels.emplace_back(std::invoke(label, row));
    return declare(name, rows, labels, std::move(body), where);
  }

  template <std::ranges::forward_range Rows, class Body,
            class Row = std::ranges::range_value_t<Rows>>
  requires text::Debuggable<Row> && detail::RowBody<Body, Row> Declaration
  operator()(std::string_view name, const Rows& rows, Body body,
             failure::Location where = failure::Location::current()) const {
    std::vector<std::string> labels;
    for (const auto& row : rows) labels.push_back(text::debug(row));
    return declare(name, rows, labels, std::move(body), where);
  }

 private:
  template <class Rows, class Body, class Row = std::ranges::range_value_t<Rows>>
  static Declaration declare(std::string_view name, const Rows& rows,
                             const std::vector<std::string>& labels, Body body,
                             failure::Location where) {
    std::vector<Row> copies;
    for (const auto& row : rows) copies.push_back(row);
    auto table = std::make_unique<detail::TableOf<Row, Body>>(std::move(copies), std::move(body));
    const std::vector<const void*> arguments = table->row_arguments();
    return detail::declare_table(std::move(table), name, labels, &detail::TableOf<Row, Body>::run,
                                 arguments, where);
  }
};
inline constexpr Table table{};

}  // namespace cli_parse::harness
