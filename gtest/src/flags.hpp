#pragma once
// GoogleTest's flags and their GTEST_* environment settings, read into what
// the front end selects itself and what it hands the harness.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing::internal {

struct Flags {
  std::string filter = "*";
  bool list_tests = false;
  std::optional<std::string> xml_path;  // --gtest_output=xml:PATH
  std::int64_t repeat = 1;              // below 0: as many rounds as the harness takes
  bool shuffle = false;
  std::optional<std::uint64_t> random_seed;  // 0: the harness picks one
  bool also_run_disabled_tests = false;
  bool fail_fast = false;
  bool brief = false;
  bool parallel_tests = false;  // every test beside every other, not one suite's in turn
};

// Whether `argument` is one of GoogleTest's flags (--gtest_*, -gtest_*).
bool is_gtest_flag(std::string_view argument);

// Reads the GTEST_* settings, then GoogleTest's flags among `arguments` (the
// program first); what is not one of them goes to `rest`, the program first.
// nullopt after an error line on standard error.
std::optional<Flags> parse_flags(const std::vector<std::string>& arguments,
                                 std::vector<std::string>& rest);

// Whether `name` matches GoogleTest's filter: patterns of `*` and `?`,
// joined by `:`, then after a `-` the patterns that exclude.
bool matches_filter(std::string_view name, std::string_view filter);

// The harness's command line for `flags`, after the program and before the
// arguments of `rest` (which the harness reads as its own).
std::vector<std::string> harness_command_line(const Flags& flags,
                                              const std::vector<std::string>& rest);

}  // namespace testing::internal
