#pragma once
// Writing a test: define it with HARNESS_TEST. A program then runs either a
// registry written by hand, each test named once in byte order of the names:
//
//   HARNESS_TEST(parse_setup) {
//     cli_parse::harness::check_eq(...);
//     return {};
//   }
//
//   constexpr cli_parse::harness::TestEntry tests[] = {
//       parse_setup,  // in ascending byte order of the names
//   };
//   constexpr auto registry =
//       cli_parse::harness::registry_of(cli_parse::harness::TestKind::Integration, tests);
//   static_assert(cli_parse::harness::names_in_order<registry>());
//   ... cli_parse::harness::run(registry) ...
//
// or the tests its files declare, gathered as it starts, nothing written twice:
//
//   ... cli_parse::harness::run(cli_parse::harness::declared_tests()) ...
//
// A declared test is best written with harness/cases.hpp (HARNESS_CASE and
// its kin): its body returns nothing and its name clashes with no name of
// the program.
//
// HARNESS_TEST(name) defines the test function, a constexpr TestEntry
// `name` holding its name, its source file (the path the build records,
// relative to the project root), and the line and columns of `name` in the
// HARNESS_TEST line, and declares that entry. Write it as
// `HARNESS_TEST(name)`, without spaces inside the parentheses: the column is
// worked out from that spelling.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "cli_parse/failure/location.hpp"
#include "cli_parse/harness/test_entry.hpp"

namespace cli_parse::harness::detail {

template <std::size_t N>
constexpr TestEntry test_entry(std::string_view name, TestFn function, std::string_view file,
                               std::uint32_t line, std::uint32_t column) {
  TestEntry entry;
  entry.name = name;
  entry.source_file = file;
  entry.start_line = line;
  entry.start_col = column;
  entry.end_line = line;
  entry.end_col = column + static_cast<std::uint32_t>(N);
  entry.function = function;
  return entry;
}

// A position taken inside a macro expansion is that of the invocation, not the
// argument: g++ its first character, clang its closing parenthesis. Either way
// the argument's column follows from the spelling `HARNESS_TEST(name)`.
#if defined(__clang__)
#define HARNESS_DETAIL_NAME_COLUMN(name) \
  (::cli_parse::failure::Location::current().column - (sizeof(#name) - 1))
#else
#define HARNESS_DETAIL_NAME_COLUMN(name) \
  (::cli_parse::failure::Location::current().column + (sizeof("HARNESS_TEST(") - 1))
#endif

// Each compiler names the two tests of a pair out of order as texts in one
// of two ways: g++ in a template's arguments, clang in a call's.

// A test's name as a template argument, which g++ shows as text ({"parse_send"}).
template <std::size_t N>
struct NameText {
  char text[N + 1]{};
  constexpr NameText(std::string_view name) noexcept {
    for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
  }
};

template <class T>
inline constexpr bool always_false = false;

// Instantiated only for a pair out of order: g++'s message shows the two
// names in the instantiation of this template.
template <NameText Earlier, NameText Later>
struct RegistryNamesOutOfOrder {
  static_assert(always_false<decltype(Earlier)>,
                "registry names must stand in ascending byte order: the two names in this "
                "instantiation are out of order");
  static constexpr bool value = false;
};

// Fails constant evaluation for a pair out of order: clang's message shows
// the call with both names (&"parse_send"[0]).
constexpr bool registry_names_in_ascending_byte_order(std::string_view earlier,
                                                      std::string_view later) {
  if (earlier < later) return true;
  throw "registry names must stand in ascending byte order";
}

}  // namespace cli_parse::harness::detail

#define HARNESS_TEST(name)                                                                \
  ::cli_parse::harness::TestResult name##_test_body();                                    \
  constexpr ::cli_parse::harness::TestEntry name =                                        \
      ::cli_parse::harness::detail::test_entry<sizeof(#name) - 1>(                        \
          #name, name##_test_body, __FILE__, __LINE__, HARNESS_DETAIL_NAME_COLUMN(name)); \
  [[maybe_unused]] const ::cli_parse::harness::Declaration name##_declaration =           \
      ::cli_parse::harness::detail::DeclarationAccess::kept(name);                        \
  ::cli_parse::harness::TestResult name##_test_body()

namespace cli_parse::harness {

// The suite of a test named `Suite.name`: the text before the first `.`, or
// the whole name when it has none.
constexpr std::string_view suite_of(std::string_view name) noexcept {
  return name.substr(0, name.find('.'));
}

// How a test is scheduled. On a declared test, after its name
// (`HARNESS_CASE(Suite, name, harness::alone)`) or for every test of a suite
// (`HARNESS_SUITE(Suite, harness::alone);`, harness/cases.hpp); on a
// registry's entry as a call (`harness::alone(parse_live)`).
struct Mark {
  enum Kind : unsigned char { Alone, Isolate, Serial };
  Kind kind;
  // Serial: the group's name; empty: the test's suite.
  std::string_view group{};

  constexpr void apply(TestEntry& entry) const noexcept {
    switch (kind) {
      case Alone:
        entry.alone = true;
        break;
      case Isolate:
        entry.isolate = true;
        break;
      case Serial:
        entry.serial_group = group.empty() ? suite_of(entry.name) : group;
        break;
    }
  }
  // `entry` with this mark.
  constexpr TestEntry operator()(TestEntry entry) const noexcept {
    apply(entry);
    return entry;
  }
};

// Starts once no other test runs, and no test starts until it has ended;
// tests before and after it still run in parallel.
inline constexpr Mark alone{Mark::Alone};
// Runs in a process of its own.
inline constexpr Mark isolate{Mark::Isolate};
// The tests of its suite so marked run one after another, in start order,
// never two at once, while other tests run beside them.
inline constexpr Mark serial{Mark::Serial};
// As `serial`, in the group `name` (a literal, or a text that outlives the run).
constexpr Mark serial_group(std::string_view name) noexcept {
  return Mark{Mark::Serial, name};
}

class Declaration;
namespace detail {
// One type of a typed test (harness/cases.hpp): named `label`, or when that
// is empty as failure messages name `type`.
struct TypedCase {
  const std::type_info* type;
  std::string_view label;
  TestFn function;
};
struct DeclarationAccess {
  // Declares `entry`, a constant with static storage (HARNESS_TEST's), by its
  // address.
  static Declaration kept(const TestEntry& entry);
  // The declaration of entries declared already: a table's rows
  // (harness/table.hpp, which a test file without tables does not include).
  static Declaration made();
  // Declares the test `name` (made printable, as a table's is) run as
  // `function`, its name `length` characters long at `where`; `row` (1-based)
  // orders the tests of one position, as a table's rows.
  static Declaration named(std::string_view name, TestFn function, failure::Location where,
                           std::uint32_t length, std::size_t row = 0,
                           std::initializer_list<Mark> marks = {});
  // Marks every test of `suite` (declared anywhere in the program).
  static Declaration suite(std::string_view suite, std::initializer_list<Mark> marks);
  // Declares the test `name`/<type> for each of `cases`, in their order, all at
  // `where` as `named` does.
  static Declaration typed(std::string_view name, std::span<const TypedCase> cases,
                           failure::Location where, std::uint32_t length);
};
}  // namespace detail

// `entry` marked ignored: listed, and run only with --ignored or
// --include-ignored; the reports give the reason when there is one.
constexpr TestEntry ignored(TestEntry entry) noexcept {
  entry.ignore = true;
  entry.ignore_message.reset();
  return entry;
}
constexpr TestEntry ignored(TestEntry entry, std::string_view reason) noexcept {
  entry.ignore = true;
  entry.ignore_message = reason;
  return entry;
}

// `entry` expected to fail: it passes by failing and fails by passing
// ("test did not fail as expected"); with a message, its failure message
// must also contain that text.
constexpr TestEntry should_fail(TestEntry entry) noexcept {
  entry.should_fail = {ShouldFail::Yes, {}};
  return entry;
}
constexpr TestEntry should_fail(TestEntry entry, std::string_view message) noexcept {
  entry.should_fail = {ShouldFail::YesWithMessage, message};
  return entry;
}

// A constant of this type at namespace scope declares tests as the program
// starts: HARNESS_TEST declares each test so, and a table each row
// (harness/table.hpp). Declaring an entry again, with the same name and
// source position, replaces the first declaration: so a HARNESS_TEST test is
// marked where it stands:
//
//   HARNESS_TEST(hyphenated_name) { ... }
//   const cli_parse::harness::Declaration hyphenated =
//       cli_parse::harness::ignored(hyphenated_name, "not yet");
//
// The entry's texts must outlive the program's run (literals do).
class Declaration {
 public:
  Declaration(const TestEntry& entry);  // implicit, as in the example above

 private:
  friend struct detail::DeclarationAccess;
  Declaration() = default;
};

// The declared tests in source order, every one of the given kind: by file
// (its path as recorded, in byte order), then by position in the file, a
// table's rows and a typed test's types in the order written. Two tests of one name stop the
// program here: failure::AssertionFailure "two tests are named `<name>`:
// <file>:<line>:<column> and <file>:<line>:<column>" (a table's row adds
// " (row <n>)" to its position), the two in source order, raised at the
// later. Call it from main, once every declaration has run, and not while
// tests run.
std::vector<TestEntry> declared_tests(TestKind kind = TestKind::Unit);

// The entries as a registry, every one of the given kind.
template <std::size_t N>
constexpr Registry<N> registry_of(TestKind kind, const TestEntry (&entries)[N]) {
  Registry<N> registry{};
  for (std::size_t i = 0; i < N; ++i) {
    registry[i] = entries[i];
    registry[i].kind = kind;
  }
  return registry;
}

// True when the names of `Entries` (a registry with static storage) stand in
// strictly ascending byte order; otherwise compilation stops with a message
// that names the first pair out of order.
template <const auto& Entries>
constexpr bool names_in_order() {
  constexpr std::size_t i = first_out_of_order(Entries);
  if constexpr (i == 0) {
    return true;
  } else {
    constexpr std::string_view earlier = Entries[i - 1].name;
    constexpr std::string_view later = Entries[i].name;
#if defined(__clang__)
    return detail::registry_names_in_ascending_byte_order(earlier, later);
#else
    return detail::RegistryNamesOutOfOrder<detail::NameText<earlier.size()>(earlier),
                                           detail::NameText<later.size()>(later)>::value;
#endif
  }
}

}  // namespace cli_parse::harness
