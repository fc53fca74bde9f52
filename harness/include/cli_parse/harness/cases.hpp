#pragma once
// Declared tests whose bodies return nothing and whose names are texts of
// their own: what they define is named by the harness, never by the test, so
// no test name can clash with a name of the code under test. Which to use:
//
//   HARNESS_CASE(Parse, factorial) { ... }         // the test `Parse.factorial`
//   HARNESS_CASE_NAMED("adds two numbers") { ... }  // a name of any text
//   HARNESS_FIXTURE_CASE(Server, answers) { ... }  // `Server.answers`, the body
//                                                  // a member of a Server
//   HARNESS_TYPED_CASE(Sizes, fit, int, long) {    // `Sizes.fit/int`, `Sizes.fit/long`
//     ... TypeParam ...
//   }
//
// Marks (test.hpp) follow the name: `HARNESS_CASE(Counter, adds, harness::alone)`
// runs the test with no other test running, `harness::isolate` in a process of
// its own, `harness::serial` one after another with the other tests of its
// suite so marked (`harness::serial_group("db")`: of that group). A suite's
// tests are all marked at once with `HARNESS_SUITE(Counter, harness::alone);`
// at namespace scope, in any file; typed tests take their marks so.
//
// HARNESS_TEST(name) stays for a registry written out: it defines the entry
// `name` to list there, and its body returns a harness::TestResult.
//
// A suite and a test's name are joined by `.`, as GoogleTest writes them:
// `/` already stands for what varies within one test (a table's row, a typed
// test's type), so `Sizes.fit/int` reads as the test `Sizes.fit` over `int`.
// A filter `Parse.` selects the suite, `--exact Parse.factorial` one test.
//
// A name is made printable as a table's row name is (harness/table.hpp). A
// test defined in a header is one test however many files include it (the
// same name at the same position is declared once). Each records its
// position: the line, and the column of its name in the spelling
// `HARNESS_CASE(Suite, name)`: write the call on one line, with one space
// after each comma, as clang-format writes it (a typed test's list of types
// given a name of its own keeps the line short).
//
// Fixtures: HARNESS_FIXTURE_CASE(Fixture, name) constructs a Fixture (its
// set-up), runs the body as a member of a type derived from it (so the
// body uses the fixture's public and protected members), and destroys it (its
// tear-down), each on the test's thread and under the harness's catch, also
// after the body failed. A check in the destructor fails the test like one in
// the body (after a failed body both are reported, the body's first); a
// destructor that checks is declared `noexcept(false)`, or holds a
// harness::RecordFailures (check.hpp), for a destructor is otherwise noexcept
// and an exception leaving it ends the process.
// A fixture with a static `set_up_suite()` has it called once, before the
// first of its tests that runs, whichever runs first and however many run at
// once: the others wait until it returns. When it fails, that test and every
// later test of the fixture fail with its failure. A static
// `tear_down_suite()` is called once the run's last test has ended, after
// the set-up, in the reverse order of the set-ups; its failure ends the run
// with status 101. The suite's tests may run at the same time: what they
// share must be safe to share.
//
// Typed tests: HARNESS_TYPED_CASE(Suite, name, Types...) declares one test
// per type, in the order given (the types listed, or one harness::Types<...>), named
// `Suite.name/<type>`: the type as failure messages write it (`int`, `std::vector<int,
// std::allocator<int> >`, cut as a row's label is), or a name of the user's with
// `harness::Named<std::string, "string">`. The body sees the type as
// `TypeParam`.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>
#include <typeinfo>

#include "cli_parse/failure/location.hpp"
#include "cli_parse/harness/context.hpp"
#include "cli_parse/harness/test.hpp"
#include "cli_parse/harness/test_entry.hpp"

namespace cli_parse::harness {

// A text given as a template argument: the name of a typed test's type.
template <std::size_t N>
struct TypeLabel {
  char text[N]{};
  constexpr TypeLabel(const char (&label)[N]) noexcept {
    for (std::size_t i = 0; i < N; ++i) text[i] = label[i];
  }
};

// The types of a typed test, as one macro argument: `using Sizes =
// harness::Types<int, long>;`.
template <class... Listed>
struct Types {};

// The type T, named `Label` in a typed test's names.
template <class T, TypeLabel Label>
struct Named {
  using type = T;
};

namespace detail {

// The column `length` characters before `last`; 1 when the call spans
// lines and `last` is not on the line of its start.
constexpr std::uint32_t column_before(std::uint32_t last, std::size_t length) noexcept {
  return last > length ? last - static_cast<std::uint32_t>(length) : 1;
}

template <void (*Body)()>
TestResult run_body() {
  Body();
  return {};
}

template <class T>
struct TypeOf {
  using type = T;
  static constexpr std::string_view label{};
};
template <class T, TypeLabel Label>
struct TypeOf<Named<T, Label>> {
  using type = T;
  static constexpr std::string_view label{Label.text, sizeof(Label.text) - 1};
};

template <template <class> class Case, class... Listed>
struct TypedDeclaration {
  static Declaration declare(std::string_view name, failure::Location where, std::uint32_t length) {
    static_assert(sizeof...(Listed) > 0, "a typed test needs at least one type");
    const TypedCase cases[] = {
        TypedCase{&typeid(typename TypeOf<Listed>::type), TypeOf<Listed>::label,
                  &run_body<&Case<typename TypeOf<Listed>::type>::harness_body>}...};
    return DeclarationAccess::typed(name, cases, where, length);
  }
};
// A list of types given as one harness::Types<...>.
template <template <class> class Case, class... Listed>
struct TypedDeclaration<Case, Types<Listed...>> : TypedDeclaration<Case, Listed...> {};

// The suite set-up of one fixture type, shared by its tests; defined where
// suites are entered, so that a test file pays for no <mutex>.
struct SuiteState;
// A new one, for one fixture type; never destroyed, since a test left running
// at its time limit may still enter its suite while the process exits.
SuiteState& new_suite_state();

// Calls `set_up` (when given) the first time, and schedules `tear_down`
// (when given) for the run's end once `set_up` returned; rethrows what
// `set_up` threw, every time.
void enter_suite(SuiteState& suite, void (*set_up)(), void (*tear_down)());

template <class Fixture>
void enter_suite_of() {
  constexpr bool has_set_up = requires {
    Fixture::set_up_suite();
  };
  constexpr bool has_tear_down = requires {
    Fixture::tear_down_suite();
  };
  if constexpr (has_set_up || has_tear_down) {
    static SuiteState& suite = new_suite_state();
    void (*set_up)() = nullptr;
    void (*tear_down)() = nullptr;
    if constexpr (has_set_up) set_up = [] { Fixture::set_up_suite(); };
    if constexpr (has_tear_down) tear_down = [] { Fixture::tear_down_suite(); };
    enter_suite(suite, set_up, tear_down);
  }
}

// Set-up, body and tear-down of a fixture's test. After a failed body the
// tear-down's checks are recorded beside the body's failure, as they cannot
// end a test that has already ended.
template <class Case, class Fixture>
TestResult run_fixture() {
  enter_suite_of<Fixture>();
  std::exception_ptr failed;
  try {
    std::optional<RecordFailures> recording;  // outlives the fixture
    Case fixture;
    try {
      fixture.harness_body();
    } catch (...) {
      failed = std::current_exception();
      recording.emplace();
    }
  } catch (...) {
    if (!failed) failed = std::current_exception();
  }
  if (failed) std::rethrow_exception(failed);
  return {};
}

}  // namespace detail
}  // namespace cli_parse::harness

#define HARNESS_DETAIL_CAT2(a, b) a##b
#define HARNESS_DETAIL_CAT(a, b) HARNESS_DETAIL_CAT2(a, b)
#define HARNESS_DETAIL_ID(prefix) HARNESS_DETAIL_CAT(prefix, __COUNTER__)

// The column of a test's name, from the spelling of the call before it
// (`before`) and from it to the closing parenthesis (`from_name`): as for
// HARNESS_TEST, g++ gives the call's first column, clang its last.
#if defined(__clang__)
#define HARNESS_DETAIL_COLUMN(before, from_name)                                                \
  ::cli_parse::harness::detail::column_before(::cli_parse::failure::Location::current().column, \
                                              sizeof(from_name) - 1)
#else
#define HARNESS_DETAIL_COLUMN(before, from_name)                                \
  static_cast<std::uint32_t>(::cli_parse::failure::Location::current().column + \
                             (sizeof(before) - 1))
#endif

// The constant whose initialisation declares the test `id`.
#define HARNESS_DETAIL_DECLARATION(id) \
  [[maybe_unused]] static const ::cli_parse::harness::Declaration HARNESS_DETAIL_CAT(id, _declared)

#define HARNESS_DETAIL_WHERE(column) \
  ::cli_parse::failure::Location {   \
    __FILE__, __LINE__, column       \
  }

// The text of a call's marks as written after the name, for the column.
#define HARNESS_DETAIL_MARKS_TEXT(...) __VA_OPT__(", " #__VA_ARGS__)

#define HARNESS_DETAIL_CASE(id, name, length, column, ...)                                        \
  static void id();                                                                               \
  HARNESS_DETAIL_DECLARATION(id) = ::cli_parse::harness::detail::DeclarationAccess::named(        \
      name, &::cli_parse::harness::detail::run_body<id>, HARNESS_DETAIL_WHERE(column), length, 0, \
      {__VA_ARGS__});                                                                             \
  static void id()

// HARNESS_CASE(Suite, name[, marks...]) { ... }: the test `Suite.name`.
#define HARNESS_CASE(Suite, name, ...)                                                     \
  HARNESS_DETAIL_CASE(HARNESS_DETAIL_ID(harness_case_), #Suite "." #name,                  \
                      static_cast<std::uint32_t>(sizeof(#name) - 1),                       \
                      HARNESS_DETAIL_COLUMN("HARNESS_CASE(" #Suite ", ",                   \
                                            #name HARNESS_DETAIL_MARKS_TEXT(__VA_ARGS__)), \
                      __VA_ARGS__)

// HARNESS_CASE_NAMED("text"[, marks...]) { ... }: the test named by the
// text, a non-empty string literal.
#define HARNESS_CASE_NAMED(text, ...)                                                             \
  static_assert(sizeof(text) > 1, "a test's name is a non-empty string literal");                 \
  HARNESS_DETAIL_CASE(                                                                            \
      HARNESS_DETAIL_ID(harness_case_), ::std::string_view(text, sizeof(text) - 1),               \
      static_cast<std::uint32_t>(sizeof(#text) - 1),                                              \
      HARNESS_DETAIL_COLUMN("HARNESS_CASE_NAMED(", #text HARNESS_DETAIL_MARKS_TEXT(__VA_ARGS__)), \
      __VA_ARGS__)

// HARNESS_SUITE(Suite, marks...);: marks every test of the suite, wherever
// it is declared.
#define HARNESS_SUITE(Suite, ...)                                 \
  HARNESS_DETAIL_DECLARATION(HARNESS_DETAIL_ID(harness_suite_)) = \
      ::cli_parse::harness::detail::DeclarationAccess::suite(#Suite, {__VA_ARGS__})

#define HARNESS_DETAIL_FIXTURE_CASE(id, Fixture, name, column, ...)                        \
  namespace {                                                                              \
  struct id final : Fixture {                                                              \
    void harness_body();                                                                   \
  };                                                                                       \
  }                                                                                        \
  HARNESS_DETAIL_DECLARATION(id) = ::cli_parse::harness::detail::DeclarationAccess::named( \
      #Fixture "." #name, &::cli_parse::harness::detail::run_fixture<id, Fixture>,         \
      HARNESS_DETAIL_WHERE(column), static_cast<std::uint32_t>(sizeof(#name) - 1), 0,      \
      {__VA_ARGS__});                                                                      \
  void id::harness_body()

// HARNESS_FIXTURE_CASE(Fixture, name[, marks...]) { ... }: the test
// `Fixture.name`, its body a member of a type derived from Fixture.
#define HARNESS_FIXTURE_CASE(Fixture, name, ...)                                                   \
  HARNESS_DETAIL_FIXTURE_CASE(HARNESS_DETAIL_ID(harness_fixture_case_), Fixture, name,             \
                              HARNESS_DETAIL_COLUMN("HARNESS_FIXTURE_CASE(" #Fixture ", ",         \
                                                    #name HARNESS_DETAIL_MARKS_TEXT(__VA_ARGS__)), \
                              __VA_ARGS__)

#define HARNESS_DETAIL_TYPED_CASE(id, Suite, name, column, ...)                 \
  namespace {                                                                   \
  template <class TypeParam>                                                    \
  struct id {                                                                   \
    static void harness_body();                                                 \
  };                                                                            \
  }                                                                             \
  HARNESS_DETAIL_DECLARATION(id) =                                              \
      ::cli_parse::harness::detail::TypedDeclaration<id, __VA_ARGS__>::declare( \
          #Suite "." #name, HARNESS_DETAIL_WHERE(column),                       \
          static_cast<std::uint32_t>(sizeof(#name) - 1));                       \
  template <class TypeParam>                                                    \
  void id<TypeParam>::harness_body()

// HARNESS_TYPED_CASE(Suite, name, Types...) { ... TypeParam ... }: the test
// `Suite.name/<type>` for each of the types.
#define HARNESS_TYPED_CASE(Suite, name, ...)                                             \
  HARNESS_DETAIL_TYPED_CASE(                                                             \
      HARNESS_DETAIL_ID(harness_typed_case_), Suite, name,                               \
      HARNESS_DETAIL_COLUMN("HARNESS_TYPED_CASE(" #Suite ", ", #name ", " #__VA_ARGS__), \
      __VA_ARGS__)
