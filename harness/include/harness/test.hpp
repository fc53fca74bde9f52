#pragma once
// Writing a test: define it with HARNESS_TEST, then name it once in the
// registry. The compiler records where the test's name stands; no position
// is typed by hand.
//
//   HARNESS_TEST(parse_setup) {
//     harness::check_eq(...);
//     return {};
//   }
//
//   constexpr harness::TestEntry tests[] = {
//       parse_setup,  // in ascending byte order of the names
//   };
//   constexpr auto registry = harness::registry_of(harness::TestKind::Integration, tests);
//   static_assert(harness::names_in_order<registry>());
//
// HARNESS_TEST(name) defines the test function and a constexpr TestEntry
// `name` holding its name, its source file (the path the build records,
// relative to the project root), and the line and columns of `name` in the
// HARNESS_TEST line. Write it as `HARNESS_TEST(name)`, without spaces inside
// the parentheses: the column is worked out from that spelling.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "failure/location.hpp"
#include "harness/test_entry.hpp"

namespace harness::detail {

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
  (::failure::Location::current().column - (sizeof(#name) - 1))
#else
#define HARNESS_DETAIL_NAME_COLUMN(name) \
  (::failure::Location::current().column + (sizeof("HARNESS_TEST(") - 1))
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

}  // namespace harness::detail

#define HARNESS_TEST(name)                                                                \
  ::harness::TestResult name##_test_body();                                               \
  constexpr ::harness::TestEntry name = ::harness::detail::test_entry<sizeof(#name) - 1>( \
      #name, name##_test_body, __FILE__, __LINE__, HARNESS_DETAIL_NAME_COLUMN(name));     \
  ::harness::TestResult name##_test_body()

namespace harness {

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

}  // namespace harness
