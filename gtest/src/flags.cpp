// GoogleTest's flags, its environment settings and its filter.
#include "flags.hpp"

#include <charconv>
#include <cstdlib>
#include <iostream>

#include "options/name_pattern.hpp"

namespace testing::internal {
namespace {

// Tries the colon-separated patterns from left to right and stops at the first match, so "A.*:B.*"
// tests "A.*" and then "B.*". Without a colon, substr takes all that is left, which makes that
// pattern the last one. An empty list still tests one empty pattern.
bool matches_any(std::string_view name, std::string_view patterns) {
  while (true) {
    const std::size_t colon = patterns.find(':');
    if (cli_parse::harness::pattern_matches(patterns.substr(0, colon), name)) return true;
    if (colon == std::string_view::npos) return false;
    patterns.remove_prefix(colon + 1);
  }
}

// Compares exactly, case included: "0", "false" and the empty text are off, while "False" or "no"
// count as on.
bool truthy(std::string_view value) {
  return !value.empty() && value != "0" && value != "false";
}

template <class T>
bool read_number(std::string_view value, T& out) {
  // The number must fill the whole value: "", "12x" and "+5" fail, as does one out of range. "12x"
  // still leaves 12 in `out`, so a caller must not use it after false.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), out);
  return error == std::errc() && end == value.data() + value.size();
}

// Applies flag `name` (without --gtest_) set to `value`; false when it is
// unknown or its value is wrong, after an error line.
bool apply(Flags& flags, std::string_view name, std::string_view value, bool has_value) {
  const auto bad = [&](const char* wants) {
    std::cerr << "error: --gtest_" << name << " takes " << wants << ", not '" << value << "'\n";
    return false;
  };
  const auto boolean = [&](bool& field) {
    // A bare --gtest_shuffle turns the field on, but --gtest_shuffle= has a value, the empty one,
    // and turns it off.
    field = !has_value || truthy(value);
    return true;
  };
  if (name == "filter") {
    flags.filter = std::string(value);
    return true;
  }
  if (name == "list_tests") return boolean(flags.list_tests);
  if (name == "also_run_disabled_tests") return boolean(flags.also_run_disabled_tests);
  if (name == "shuffle") return boolean(flags.shuffle);
  if (name == "fail_fast") return boolean(flags.fail_fast);
  if (name == "brief") return boolean(flags.brief);
  if (name == "parallel_tests") return boolean(flags.parallel_tests);
  if (name == "repeat") {
    if (!read_number(value, flags.repeat)) return bad("a whole number");
    return true;
  }
  if (name == "random_seed") {
    // Read into a local first, so that flags.random_seed is set only by a valid number.
    std::uint64_t seed = 0;
    if (!read_number(value, seed)) return bad("a whole number");
    flags.random_seed = seed;
    return true;
  }
  if (name == "output") {
    if (value.starts_with("xml")) {
      // "xml" and "xml:" leave the path empty and get the default name; "xml:out/" becomes
      // "out/test_detail.xml". The empty case must be settled first, as back() needs at least one
      // character.
      std::string path(value.size() > 4 && value[3] == ':' ? value.substr(4) : "");
      if (path.empty()) path = "test_detail.xml";
      if (path.back() == '/') path += "test_detail.xml";
      flags.xml_path = path;
      return true;
    }
    return bad("xml[:PATH] (the JSON report is the harness's --json-path)");
  }
  // Accepted as GoogleTest's defaults are: colour is the harness's own choice,
  // and a failure never breaks into a debugger.
  if (name == "color" || name == "print_time" || name == "break_on_failure" ||
      name == "catch_exceptions" || name == "throw_on_failure" || name == "print_utf8" ||
      name == "stack_trace_depth" || name == "death_test_style" ||
      name == "install_failure_signal_handler") {
    return true;
  }
  std::cerr << "error: unknown flag --gtest_" << name << "\n";
  return false;
}

}  // namespace

bool is_gtest_flag(std::string_view argument) {
  return argument.starts_with("--gtest_") || argument.starts_with("-gtest_") ||
         argument.starts_with("/gtest_");
}

// The first dash ends the patterns to include and starts those to exclude; later dashes belong to
// the excluded patterns. With "A.*-A.slow", A.fast passes and A.slow does not. With "-A.slow" the
// first part is empty, which includes every name but A.slow.
bool matches_filter(std::string_view name, std::string_view filter) {
  const std::size_t dash = filter.find('-');
  const std::string_view positive = filter.substr(0, dash);
  const bool included = positive.empty() ? true : matches_any(name, positive);
  if (!included) return false;
  if (dash == std::string_view::npos) return true;
  return !matches_any(name, filter.substr(dash + 1));
}

// The environment is applied before the arguments, so an argument overrides its variable, and a
// later argument an earlier one. The first bad setting ends the parse with nullopt, when `rest`
// may be untouched or partly filled. `rest` must not be the same vector as `arguments`, since it
// is cleared before they are read.
std::optional<Flags> parse_flags(const std::vector<std::string>& arguments,
                                 std::vector<std::string>& rest) {
  Flags flags;
  static constexpr const char* kSettings[] = {"filter",
                                              "list_tests",
                                              "output",
                                              "repeat",
                                              "shuffle",
                                              "random_seed",
                                              "also_run_disabled_tests",
                                              "fail_fast",
                                              "brief",
                                              "parallel_tests"};
  for (const char* setting : kSettings) {
    std::string variable = "GTEST_" + std::string(setting);
    // "random_seed" is looked up as GTEST_RANDOM_SEED. The cast to unsigned char matters because
    // toupper is undefined for other negative values than EOF.
    for (char& c : variable) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const char* value = std::getenv(variable.c_str())) {
      if (!apply(flags, setting, value, true)) return std::nullopt;
    }
  }
  rest.clear();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    // The program name at index 0 is kept whatever it looks like; harness_command_line takes it
    // from the front of `rest`.
    if (i == 0 || !is_gtest_flag(argument)) {
      rest.emplace_back(argument);
      continue;
    }
    // is_gtest_flag has made sure that "gtest_" is there, so this strips any of the three
    // prefixes.
    argument.remove_prefix(argument.find("gtest_") + 6);
    const std::size_t equals = argument.find('=');
    const bool has_value = equals != std::string_view::npos;
    if (!apply(flags, argument.substr(0, equals),
               has_value ? argument.substr(equals + 1) : std::string_view(), has_value)) {
      return std::nullopt;
    }
  }
  return flags;
}

// Puts the translated flags between the program name and the remaining arguments. The filter,
// list_tests, also_run_disabled_tests, parallel_tests and xml_path get no argument here and are
// carried by `flags` alone.
std::vector<std::string> harness_command_line(const Flags& flags,
                                              const std::vector<std::string>& rest) {
  std::vector<std::string> out{rest.empty() ? std::string("test") : rest.front()};
  const bool unstable = flags.shuffle || flags.fail_fast;
  if (unstable) out.insert(out.end(), {"-Z", "unstable-options"});
  if (flags.shuffle) {
    out.emplace_back("--shuffle");
    // A seed of 0 is treated like no seed: --shuffle goes out without --shuffle-seed.
    if (flags.random_seed && *flags.random_seed != 0) {
      out.insert(out.end(), {"--shuffle-seed", std::to_string(*flags.random_seed)});
    }
  }
  if (flags.fail_fast) out.emplace_back("--fail-fast");
  // GoogleTest repeats forever below 0; the harness's most rounds stand for it.
  if (flags.repeat != 1) {
    out.insert(out.end(), {"--repeat", flags.repeat < 0 ? std::string("1000000000")
                                                        : std::to_string(flags.repeat)});
  }
  if (flags.brief) out.insert(out.end(), {"--format", "terse"});
  // The program name is already in `out`, so copying starts after it; an empty `rest` has no first
  // element to step over.
  out.insert(out.end(), rest.begin() + (rest.empty() ? 0 : 1), rest.end());
  return out;
}

}  // namespace testing::internal
