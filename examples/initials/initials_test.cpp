// Tests of a small function, run by cli_parse's harness; CMakeLists.txt makes
// each of them a CTest test too.
#include <cctype>
#include <string>
#include <string_view>

#include "harness/check.hpp"
#include "harness/run.hpp"
#include "harness/test.hpp"

// The code under test: "Ada Lovelace" -> "AL".
std::string initials(std::string_view name) {
  std::string out;
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (name[at] == ' ' || (at > 0 && name[at - 1] != ' ')) continue;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(name[at])));
  }
  return out;
}

HARNESS_TEST(empty_name) {
  harness::check(initials("").empty(), "initials(\"\").empty()");
  return {};
}

HARNESS_TEST(hyphenated_name) {  // not handled yet: ignored in the registry below
  harness::check_eq(initials("Jean-Paul Sartre"), "JPS");
  return {};
}

HARNESS_TEST(names) {
  struct Case {
    std::string_view name, expected;
  };
  for (const Case& c :
       {Case{"Ada Lovelace", "AL"}, Case{"grace hopper", "GH"}, Case{"  Alan   Turing ", "AT"}}) {
    harness::check_eq(initials(c.name), c.expected, c.name);
  }
  return {};
}

constexpr harness::TestEntry ignored(harness::TestEntry test, std::string_view reason) {
  test.ignore = true;
  test.ignore_message = reason;
  return test;
}

constexpr harness::TestEntry tests[] = {
    // in ascending byte order of the names
    empty_name,
    ignored(hyphenated_name, "not handled yet"),
    names,
};
constexpr auto registry = harness::registry_of(harness::TestKind::Unit, tests);
static_assert(harness::names_in_order<registry>());

int main(int argc, char** argv) {
  return harness::run_main(argc, argv, [] { harness::run(registry); });
}
