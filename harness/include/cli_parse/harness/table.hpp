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
// Rows are listed and run in the order written.
//
// Tables combine as a cross product, each combination a test of its own:
//
//   harness::table("grid", harness::cross(kSizes, kSigns),
//                  [](int size, int sign) { ... });
//
// declares `grid/2/-1`, `grid/2/1`, `grid/10/-1`, ... : a row of cross() is
// a std::tuple, labelled by its parts' notations joined by `/` (or by
// `label(row)`), and the body takes the tuple or its parts.

#include <array>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "cli_parse/failure/location.hpp"
#include "cli_parse/harness/test.hpp"
#include "cli_parse/harness/test_entry.hpp"
#include "cli_parse/text/debug.hpp"

namespace cli_parse::harness {
namespace detail {

// What tables take as rows: anything with begin and end (the standard's
// <ranges> and <functional> cost every test file more than tables need).
template <class Rows>
concept RowRange = requires(const Rows& rows) {
  std::begin(rows);
  std::end(rows);
};
template <class Rows>
using RowOf = std::remove_cvref_t<decltype(*std::begin(std::declval<const Rows&>()))>;

// label(row): a function, or a pointer to a member (data or function).
template <class Label, class Row>
decltype(auto) call_label(const Label& label, const Row& row) {
  if constexpr (std::is_member_pointer_v<Label>) {
    if constexpr (std::is_member_function_pointer_v<Label>) {
      return (row.*label)();
    } else {
      return row.*label;
    }
  } else {
    return label(row);
  }
}
template <class Label, class Row>
using LabelResult = decltype(call_label(std::declval<const Label&>(), std::declval<const Row&>()));

// What a declared table keeps for as long as the program runs. Its rows are
// declared by declare_table: row i (0-based) named from labels[i], run as
// run(rows[i]), at `where`, the position of the parenthesis after `table`.
struct TableRows {
  virtual ~TableRows() = default;
};
// It takes `table` over (a new one), and deletes it when the program ends.
Declaration declare_table(TableRows* table, std::string_view name,
                          const std::vector<std::string>& labels, RowFn run,
                          const std::vector<const void*>& rows, failure::Location where);

// A row of a cross product (harness::cross): a tuple of one row of each
// table, which a body may take whole or as its parts.
template <class Row>
struct IsTuple : std::false_type {};
template <class... Parts>
struct IsTuple<std::tuple<Parts...>> : std::true_type {};

template <class Body, class Row>
struct TakesParts : std::false_type {};
template <class Body, class... Parts>
struct TakesParts<Body, std::tuple<Parts...>>
    : std::bool_constant<std::invocable<const Body&, const Parts&...>> {};

// body(row), or body(parts...) for a body that takes a cross product's parts.
template <class Body, class Row>
decltype(auto) invoke_row(const Body& body, const Row& row) {
  if constexpr (std::invocable<const Body&, const Row&>) {
    return body(row);
  } else {
    return std::apply(body, row);
  }
}

template <class Body, class Row>
using RowResult = decltype(invoke_row(std::declval<const Body&>(), std::declval<const Row&>()));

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
    if constexpr (std::is_void_v<RowResult<Body, Row>>) {
      invoke_row(call.table->body_, *call.row);
      return {};
    } else {
      return invoke_row(call.table->body_, *call.row);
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
concept RowBody = (std::invocable<const Body&, const Row&> || TakesParts<Body, Row>::value) &&
                  (std::is_void_v<RowResult<Body, Row>> ||
                   std::convertible_to<RowResult<Body, Row>, TestResult>);

template <class Rows>
std::vector<RowOf<Rows>> copied_rows(const Rows& rows) {
  std::vector<RowOf<Rows>> copies;
  for (const auto& row : rows) copies.push_back(row);
  return copies;
}

// A cross product's row whose parts all have a value notation.
template <class Row>
struct DebuggableParts : std::false_type {};
template <class... Parts>
struct DebuggableParts<std::tuple<Parts...>>
    : std::bool_constant<(text::Debuggable<Parts> && ...)> {};

// The label of a row without a label function: a cross product's parts'
// notations joined by '/' (a tuple has a notation of its own, "(2, -1)", which
// would read as one part), else the row's value notation.
template <class Row>
std::string default_label(const Row& row) {
  if constexpr (DebuggableParts<Row>::value) {
    std::string label;
    std::apply(
        [&](const auto&... parts) {
          ((label += (label.empty() ? "" : "/") + text::debug(parts)), ...);
        },
        row);
    return label;
  } else {
    return text::debug(row);
  }
}

template <class Label, class Row>
concept RowLabel = requires(const Label& label, const Row& row) {
  call_label(label, row);
}
&&std::constructible_from<std::string, LabelResult<Label, Row>>;

}  // namespace detail

// table(name, rows, [label,] body): declares one test per row of `rows`, as
// the comment at the top of this file says.
struct Table {
  static constexpr std::string_view kName = "table";

  template <detail::RowRange Rows, class Label, class Body, class Row = detail::RowOf<Rows>>
  requires detail::RowLabel<Label, Row> && detail::RowBody<Body, Row> Declaration
  operator()(std::string_view name, const Rows& rows, const Label& label, Body body,
             failure::Location where = failure::Location::current()) const {
    std::vector<std::string> labels;
    for (const auto& row : rows) labels.emplace_back(detail::call_label(label, row));
    return declare(name, rows, labels, std::move(body), where);
  }

  template <detail::RowRange Rows, class Body, class Row = detail::RowOf<Rows>>
  requires(text::Debuggable<Row> || detail::DebuggableParts<Row>::value) &&
      detail::RowBody<Body, Row> Declaration operator()(
          std::string_view name, const Rows& rows, Body body,
          failure::Location where = failure::Location::current()) const {
    std::vector<std::string> labels;
    for (const auto& row : rows) labels.push_back(detail::default_label(row));
    return declare(name, rows, labels, std::move(body), where);
  }

 private:
  template <class Rows, class Body, class Row = detail::RowOf<Rows>>
  static Declaration declare(std::string_view name, const Rows& rows,
                             const std::vector<std::string>& labels, Body body,
                             failure::Location where) {
    std::vector<Row> copies;
    for (const auto& row : rows) copies.push_back(row);
    auto* table = new detail::TableOf<Row, Body>(std::move(copies), std::move(body));
    const std::vector<const void*> arguments = table->row_arguments();
    return detail::declare_table(table, name, labels, &detail::TableOf<Row, Body>::run, arguments,
                                 where);
  }
};
inline constexpr Table table{};

// cross(rows...): every combination of one row of each of the tables, as a
// table's rows: std::tuple values, the first table's row changing slowest
// (cross({1, 2}, {"a", "b"}) gives (1, "a"), (1, "b"), (2, "a"), (2, "b")).
template <detail::RowRange... Rows>
requires(sizeof...(Rows) >
         0) std::vector<std::tuple<detail::RowOf<Rows>...>> cross(const Rows&... rows) {
  constexpr std::size_t kParts = sizeof...(Rows);
  const std::tuple<std::vector<detail::RowOf<Rows>>...> tables{detail::copied_rows(rows)...};
  const std::array<std::size_t, kParts> sizes = std::apply(
      [](const auto&... table) { return std::array<std::size_t, kParts>{table.size()...}; },
      tables);
  std::size_t total = 1;
  for (const std::size_t size : sizes) total *= size;
  std::vector<std::tuple<detail::RowOf<Rows>...>> out;
  out.reserve(total);
  for (std::size_t i = 0; i < total; ++i) {
    std::array<std::size_t, kParts> at{};
    for (std::size_t part = kParts, rest = i; part-- > 0; rest /= sizes[part]) {
      at[part] = rest % sizes[part];
    }
    [&]<std::size_t... Part>(std::index_sequence<Part...>) {
      out.emplace_back(std::get<Part>(tables)[at[Part]]...);
    }
    (std::index_sequence_for<Rows...>{});
  }
  return out;
}

}  // namespace cli_parse::harness
