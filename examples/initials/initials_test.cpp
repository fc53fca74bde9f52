// Tests of a small function, run by cli_parse's harness: one include, and the
// harness's ready main (cli_parse::harness_main). Each test declares itself;
// CMakeLists.txt makes each of them a CTest test too, each row of the table
// `names` as well.
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli_parse/harness.hpp"

// The code under test: "Ada Lovelace" -> "AL".
std::string initials(std::string_view name) {
  std::string out;
  for (std::size_t at = 0; at < name.size(); ++at) {
    const auto c = static_cast<unsigned char>(name[at]);
    if (std::isdigit(c)) throw std::invalid_argument("a name has no digits");
    if (c == ' ' || (at > 0 && name[at - 1] != ' ')) continue;
    out += static_cast<char>(std::toupper(c));
  }
  return out;
}

HARNESS_TEST(empty_name) {
  HARNESS_CHECK(initials("").empty());
  return {};
}

HARNESS_TEST(digits_rejected) {
  const auto error =
      cli_parse::harness::check_throws<std::invalid_argument>([] { initials("R2 D2"); });
  HARNESS_CHECK(std::string_view(error.what()) == "a name has no digits");
  return {};
}

HARNESS_TEST(hyphenated_name) {
  HARNESS_CHECK(initials("Jean-Paul Sartre") == "JPS");
  return {};
}
const cli_parse::harness::Declaration hyphenated_name_ignored =
    cli_parse::harness::ignored(hyphenated_name, "not handled yet");

// One test per row, named after the row's name: names/Ada Lovelace, ...
struct Case {
  std::string_view name, expected;
};
constexpr Case kNames[] = {
    {"Ada Lovelace", "AL"},
    {"grace hopper", "GH"},
    {"Alan Mathison  Turing", "AMT"},
};
const cli_parse::harness::Declaration names =
    cli_parse::harness::table("names", kNames, &Case::name,
                              [](const Case& c) { HARNESS_CHECK(initials(c.name) == c.expected); });
