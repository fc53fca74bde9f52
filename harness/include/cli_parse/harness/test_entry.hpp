#pragma once
// A test as a registry records it. Every type here is constexpr-constructible
// so that a registry is a `constexpr std::array<TestEntry, N>` built at compile
// time and never changed at run time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace cli_parse::harness {

enum class TestKind { Unit, Integration, DocExample, Unknown };

// Whether a test is expected to fail, and with what.
struct ShouldFail {
  enum Kind { No, Yes, YesWithMessage };
  Kind kind = No;
  // With YesWithMessage: a text the failure message must contain.
  std::string_view message;
};

// What a test function returns: success, or an error text that fails the test.
class TestResult {
 public:
  TestResult() = default;  // success
  static TestResult error(std::string text) {
    TestResult result;
    result.error_ = std::move(text);
    return result;
  }

  bool is_ok() const noexcept { return !error_.has_value(); }
  // The error text; empty for a success.
  const std::string& error_text() const noexcept {
    static const std::string none;
    return error_ ? *error_ : none;
  }

 private:
  std::optional<std::string> error_;
};

using TestFn = TestResult (*)();
// A row of a table test (harness/table.hpp): the row's own test, given the row.
using RowFn = TestResult (*)(const void* row);

struct TestEntry {
  std::string_view name;  // unique within a registry
  bool ignore = false;
  std::optional<std::string_view> ignore_message;
  std::string_view source_file;  // relative to the project root
  // Position of the test's name in its source, 1-based.
  std::uint32_t start_line = 0;
  std::uint32_t start_col = 0;
  std::uint32_t end_line = 0;
  std::uint32_t end_col = 0;
  ShouldFail should_fail{};
  bool compile_fail = false;  // a documentation example that must fail to build
  bool no_run = false;        // a documentation example that is built but not run
  TestKind kind = TestKind::Unknown;
  TestFn function = nullptr;
  // With row_function, the test is row_function(row), and function is unused.
  RowFn row_function = nullptr;
  const void* row = nullptr;
  // How the test is scheduled (marks of harness/cases.hpp, or set here).
  bool alone = false;    // runs with no other test running
  bool isolate = false;  // runs in a process of its own
  // Non-empty: the tests of one group run one after another, in start order,
  // while other tests run beside them.
  std::string_view serial_group{};
  // The test may run on a thread that ran other tests before it (declared
  // tests do); otherwise it has a fresh thread of its own.
  bool shared_thread = false;
};

template <std::size_t N>
using Registry = std::array<TestEntry, N>;

// The index of the first entry whose name is not above its predecessor's
// (string_view compares as unsigned bytes); 0 when every name is.
constexpr std::size_t first_out_of_order(std::span<const TestEntry> registry) {
  for (std::size_t i = 1; i < registry.size(); ++i) {
    if (!(registry[i - 1].name < registry[i].name)) return i;
  }
  return 0;
}

// True when the names stand in strictly ascending byte order (and so are
// unique): the order in which a registry must be written, for a static_assert.
constexpr bool is_sorted_by_name(std::span<const TestEntry> registry) {
  return first_out_of_order(registry) == 0;
}

}  // namespace cli_parse::harness
