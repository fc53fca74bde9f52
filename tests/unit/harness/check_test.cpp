// The checks: each failure's message and the position it reports, which must
// be where the check's name starts in the source (for check_throws<E>, its
// opening parenthesis).

#include "cli_parse/harness/check.hpp"
#include "cli_parse/harness/context.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "cli_parse/failure/assertion.hpp"

namespace {

// A value known by its operator<< alone.
struct Celsius {
  int degrees;
  bool operator==(const Celsius&) const = default;
};
// It stands in the same namespace as Celsius so that argument-dependent lookup finds it from
// inside the harness's templates.
std::ostream& operator<<(std::ostream& out, const Celsius& c) {
  return out << c.degrees << " \u00b0C";
}

// A Result-like type, as the grammar's parse entry returns.
struct ParseError {
  std::string text;
};

}  // namespace

// A specialisation must be declared in a namespace that encloses its template, so the anonymous
// namespace is closed before this and opened again after it. It also has to come before the first
// use that would instantiate Debug for ParseError, which is the unwrap of an error further down.
template <>
struct cli_parse::text::Debug<ParseError> {
  static void write(std::string& out, const ParseError& e) {
    out += "ParseError { text: ";
    cli_parse::text::write_quoted(out, e.text);
    out += " }";
  }
};

namespace {

// Only ok and err can build one, since the constructor is private, so a value is present exactly
// when the result came from ok. has_value, value and error are the members the unwrap cases lean
// on; the type shares no base with the harness, which therefore has to recognise it by its shape.
template <class T>
class Result {
 public:
  static Result ok(T value) { return Result(std::move(value), {}); }
  static Result err(ParseError error) { return Result(std::nullopt, std::move(error)); }
  bool has_value() const { return value_.has_value(); }
  // It can be called on an rvalue only and moves the value out, so a result gives its value once.
  // It does not look whether there is one: has_value must be asked first, because dereferencing an
  // empty optional is undefined.
  T value() && { return std::move(*value_); }
  const ParseError& error() const { return error_; }

 private:
  Result(std::optional<T> value, ParseError error)
      : value_(std::move(value)), error_(std::move(error)) {}
  std::optional<T> value_;
  ParseError error_;
};

std::vector<std::string> source_lines() {
  std::ifstream in(HARNESS_TEST_SOURCE_DIR "/check_test.cpp");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One failing check and what it must report. The expected line and column are not written down:
// they are looked up in the source through check_name, so cases can be moved or reindented freely.
// The check's name and its opening parenthesis must, however, stay together on one line.
struct FailureCase {
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  std::string check_name;  // the check whose name the reported column points at
  // The check has to be written inside the lambda, in this file, because the position it reports
  // is the place of that call.
  std::function<void()> body;
  std::string message;
  bool at_parenthesis = false;  // the column is that of the '(' after check_name
};

class CheckFailure : public ::testing::TestWithParam<FailureCase> {};

// Runs the body, catches the failure and compares its text. Then it reads the line the failure
// names from this very file and looks there for the check's name, which ties the reported position
// to the real source.
TEST_P(CheckFailure, ReportsMessageAndPositionOfTheCheck) {
  const FailureCase& c = GetParam();
  try {
    c.body();
    // FAIL records a failure and returns from the test, so a body that does not throw cannot pass
    // unnoticed.
    FAIL() << "the check did not fail";
  } catch (const cli_parse::failure::AssertionFailure& failure) {
    EXPECT_EQ(failure.message(), c.message);
    EXPECT_EQ(std::string(failure.where().file), "tests/unit/harness/check_test.cpp");
    // Static, so the file is read once for all the cases and not again for each.
    static const std::vector<std::string> lines = source_lines();
    ASSERT_GE(failure.where().line, 1u);
    ASSERT_LE(failure.where().line, lines.size());
    const std::string& line = lines[failure.where().line - 1];
    // The added "(" makes the search pass over the quoted names in a FailureCase: in `"check",
    // "check", [] { check(1 > 2` only the last one is followed by a parenthesis. For
    // cli_parse::harness::check( it finds the final name, so that is the column expected, not the
    // start of the qualification.
    const std::size_t at = line.find(c.check_name + "(");
    ASSERT_NE(at, std::string::npos) << line;
    // find counts from 0 and columns from 1. A check_eq after 18 spaces is found at 18 and must
    // report column 19. For check_throws<std::out_of_range> the 31 characters of the name are
    // added, which gives the column of the parenthesis.
    EXPECT_EQ(failure.where().column, at + 1 + (c.at_parenthesis ? c.check_name.size() : 0))
        << line;
  }
}

using cli_parse::harness::check;
using cli_parse::harness::check_defect;
using cli_parse::harness::check_eq;
using cli_parse::harness::check_msg;
using cli_parse::harness::check_near;
using cli_parse::harness::check_throws;
using cli_parse::harness::check_ulp_eq;
using cli_parse::harness::expect;
using cli_parse::harness::expect_eq;
using cli_parse::harness::expect_msg;
using cli_parse::harness::expect_near;
using cli_parse::harness::fail_with;
using cli_parse::harness::none;
using cli_parse::harness::some;
using cli_parse::harness::unwrap;

// Outside the instantiation macro: positions inside a macro's arguments are
// reported as the macro's own.
const std::vector<FailureCase> kFailureCases = {
    FailureCase{"check", "check", [] { check(1 > 2, "1 > 2"); }, "assertion failed: 1 > 2"},
    FailureCase{"check_qualified", "check", [] { cli_parse::harness::check(false, "flag"); },
                "assertion failed: flag"},
    FailureCase{"check_msg", "check_msg",
                [] { check_msg(false, "unknown subcommand 'foobar' should fail to parse"); },
                "unknown subcommand 'foobar' should fail to parse"},
    FailureCase{"check_eq_integers", "check_eq", [] { check_eq(2 + 2, 5); },
                "assertion `left == right` failed\n  left: 4\n right: 5"},
    FailureCase{"check_eq_message", "check_eq", [] { check_eq(1, 2, "counts differ"); },
                "assertion `left == right` failed: counts differ\n  left: 1\n right: 2"},
    FailureCase{"check_eq_texts", "check_eq", [] { check_eq(std::string("say \"hi\""), "bye"); },
                "assertion `left == right` failed\n  left: \"say \\\"hi\\\"\"\n right: \"bye\""},
    FailureCase{"check_eq_some", "check_eq",
                [] { check_eq(std::optional<std::string>("alice"), some("bob")); },
                "assertion `left == right` failed\n  left: Some(\"alice\")\n"
                " right: Some(\"bob\")"},
    FailureCase{"check_eq_none", "check_eq",
                [] { check_eq(std::optional<std::string>("x"), none); },
                "assertion `left == right` failed\n  left: Some(\"x\")\n right: None"},
    FailureCase{"check_eq_lists", "check_eq",
                [] {
                  check_eq(std::vector<int>{1, 2}, std::vector<int>{1});
                },
                "assertion `left == right` failed\n  left: [1, 2]\n right: [1]"},
    // Long texts and sequences: where they first differ, a caret under it.
    FailureCase{"check_eq_long_texts", "check_eq",
                [] {
                  // The texts part at index 40, 'd' against 'c'. The excerpt runs from 16 before
                  // that to 16 from it on, indexes 24 to 55, and has an ellipsis at both ends
                  // because the texts go on both ways. The caret stands after 26 columns: 8 for
                  // the label, 2 for the ellipsis and the quote, 16 for the text.
                  check_eq(
                      std::string("The quick brown fox jumps over the lazy dog; the cat sleeps"),
                      "The quick brown fox jumps over the lazy cat; the cat sleeps");
                },
                "assertion `left == right` failed\n"
                "  left: \"The quick brown fox jumps over the lazy dog; the cat sleeps\"\n"
                " right: \"The quick brown fox jumps over the lazy cat; the cat sleeps\"\n"
                " first difference at index 40:\n"
                "  left: \u2026\"s over the lazy dog; the cat sle\"\u2026\n"
                " right: \u2026\"s over the lazy cat; the cat sle\"\u2026\n"
                "                          ^"},
    FailureCase{
        "check_eq_long_texts_characters", "check_eq",
        [] {
          check_eq(std::string_view(
                       "na\u00efve caf\u00e9 \u65e5\u672c\tcr\u00e8me br\u00fbl\u00e9e and more"),
                   std::string(
                       "na\u00efve caf\u00e9 \u65e5\u672c\tcr\u00e9me br\u00fbl\u00e9e and more"));
        },
        "assertion `left == right` failed\n"
        "  left: \"na\u00efve caf\u00e9 \u65e5\u672c\\tcr\u00e8me br\u00fbl\u00e9e and more\"\n"
        " right: \"na\u00efve caf\u00e9 \u65e5\u672c\\tcr\u00e9me br\u00fbl\u00e9e and more\"\n"
        " first difference at index 22:\n"
        "  left: \u2026\" caf\u00e9 \u65e5\u672c\\tcr\u00e8me br\u00fbl\u00e9e an\"\u2026\n"
        " right: \u2026\" caf\u00e9 \u65e5\u672c\\tcr\u00e9me br\u00fbl\u00e9e an\"\u2026\n"
        "                        ^"},
    FailureCase{"check_eq_long_text_and_its_start", "check_eq",
                [] {
                  // When one text is the start of the other, they differ where the shorter ends,
                  // here at 20. The excerpts begin 16 earlier, at '4', and have no closing
                  // ellipsis, since 20 + 16 = 36 is just the length of the longer text.
                  check_eq(std::string("0123456789abcdefghijklmnopqrstuvwxyz"),
                           "0123456789abcdefghij");
                },
                "assertion `left == right` failed\n"
                "  left: \"0123456789abcdefghijklmnopqrstuvwxyz\"\n"
                " right: \"0123456789abcdefghij\"\n"
                " first difference at index 20:\n"
                "  left: \u2026\"456789abcdefghijklmnopqrstuvwxyz\"\n"
                " right: \u2026\"456789abcdefghij\"\n"
                "                          ^"},
    FailureCase{"harness_check_long_texts", "HARNESS_CHECK",
                [] {
                  const std::string got = "--color=auto --jobs=4 --timeout=30 --verbose";
                  // The same excerpt must come from the macro, whose first line also carries the
                  // expression as it was written. The difference is at 20: 12 characters of
                  // --color=auto, a space, and 7 of --jobs=.
                  HARNESS_CHECK(got == "--color=auto --jobs=8 --timeout=30 --verbose");
                },
                "assertion `left == right` failed: got == \"--color=auto --jobs=8 --timeout=30 "
                "--verbose\"\n"
                "  left: \"--color=auto --jobs=4 --timeout=30 --verbose\"\n"
                " right: \"--color=auto --jobs=8 --timeout=30 --verbose\"\n"
                " first difference at index 20:\n"
                "  left: \u2026\"lor=auto --jobs=4 --timeout=30 -\"\u2026\n"
                " right: \u2026\"lor=auto --jobs=8 --timeout=30 -\"\u2026\n"
                "                          ^"},
    FailureCase{
        "check_eq_lines", "check_eq",
        [] {
          // Texts of several lines are compared line by line instead of by an index and a caret.
          // Two equal lines are kept around each change: three and four before the first, six and
          // seven after it, eight and nine before the added ten. That leaves only one and two to
          // be folded into the ellipsis.
          check_eq(std::string("one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\n"),
                   std::string("one\ntwo\nthree\nfour\nFIVE\nsix\nseven\neight\nnine\nten\n"));
        },
        "assertion `left == right` failed\n"
        "  left: \"one\\ntwo\\nthree\\nfour\\nfive\\nsix\\nseven\\neight\\nnine\\n\"\n"
        " right: \"one\\ntwo\\nthree\\nfour\\nFIVE\\nsix\\nseven\\neight\\nnine\\nten\\n\"\n"
        " lines: - left, + right\n"
        "   \u2026\n"
        "   three\n"
        "   four\n"
        " - five\n"
        " + FIVE\n"
        "   six\n"
        "   seven\n"
        "   eight\n"
        "   nine\n"
        " + ten"},
    FailureCase{"check_eq_long_sequences", "check_eq",
                [] {
                  // For sequences the index counts elements. Three elements are shown on either
                  // side of number 6, and the caret stands under the first character of the
                  // differing element, so 6 and 60 line up.
                  check_eq(std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                           std::vector<int>{0, 1, 2, 3, 4, 5, 60, 7, 8, 9, 10, 11});
                },
                "assertion `left == right` failed\n"
                "  left: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]\n"
                " right: [0, 1, 2, 3, 4, 5, 60, 7, 8, 9, 10, 11]\n"
                " first difference at index 6:\n"
                "  left: [\u2026, 3, 4, 5, 6, 7, 8, 9, \u2026]\n"
                " right: [\u2026, 3, 4, 5, 60, 7, 8, 9, \u2026]\n"
                "                     ^"},
    FailureCase{"harness_check_sequence_and_its_start", "HARNESS_CHECK",
                [] {
                  const std::vector<std::string> got = {"a", "b", "c", "d", "e"};
                  // The commas inside the braces split the macro's arguments, as only parentheses
                  // protect a comma from the preprocessor. The expected text shows that the pieces
                  // are joined again into one expression. The shorter sequence ends at index 5, so
                  // the caret points just past its last element.
                  HARNESS_CHECK(got == std::vector<std::string>{"a", "b", "c", "d", "e", "f"});
                },
                "assertion `left == right` failed: got == std::vector<std::string>{\"a\", \"b\", "
                "\"c\", \"d\", \"e\", \"f\"}\n"
                "  left: [\"a\", \"b\", \"c\", \"d\", \"e\"]\n"
                " right: [\"a\", \"b\", \"c\", \"d\", \"e\", \"f\"]\n"
                " first difference at index 5:\n"
                "  left: [\u2026, \"c\", \"d\", \"e\"]\n"
                " right: [\u2026, \"c\", \"d\", \"e\", \"f\"]\n"
                "                           ^"},
    FailureCase{"check_eq_bools", "check_eq", [] { check_eq(true, false, "flag"); },
                "assertion `left == right` failed: flag\n  left: true\n right: false"},
    FailureCase{"unwrap_none", "unwrap",
                [] {
                  const std::optional<int> nothing;
                  // unwrap throws before the addition is reached. The optional is a const lvalue
                  // here, so unwrap must also accept one it cannot move from.
                  const int value = unwrap(nothing) + 1;
                  (void)value;
                },
                "called `Option::unwrap()` on a `None` value"},
    FailureCase{"unwrap_err", "unwrap",
                [] { (void)unwrap(Result<int>::err({"unexpected argument '--x'"})); },
                "called `Result::unwrap()` on an `Err` value: "
                "ParseError { text: \"unexpected argument '--x'\" }"},
    FailureCase{"fail_with", "fail_with",
                [] { fail_with("expected Poll, got Setup { mode: None }"); },
                "expected Poll, got Setup { mode: None }"},
    // HARNESS_CHECK: each comparison shows both operands; anything else its text.
    FailureCase{"harness_check_equal", "HARNESS_CHECK",
                [] {
                  HARNESS_CHECK(std::vector<int>{1, 2}.size() == 3);
                },
                "assertion `left == right` failed: std::vector<int>{1, 2}.size() == 3\n"
                "  left: 2\n right: 3"},
    FailureCase{"harness_check_not_equal", "HARNESS_CHECK",
                [] {
                  const std::string word = "say \"hi\"";
                  // For a failed != the two operands are equal, and both are still shown. The
                  // first line repeats the source spelling of the literal, with its backslashes,
                  // while the lines below show the values in quoted form.
                  HARNESS_CHECK(word != "say \"hi\"");
                },
                "assertion `left != right` failed: word != \"say \\\"hi\\\"\"\n"
                "  left: \"say \\\"hi\\\"\"\n right: \"say \\\"hi\\\"\""},
    FailureCase{"harness_check_less", "HARNESS_CHECK",
                [] {
                  // The operands are compared by value: 2 < -1 is false. Under the usual
                  // conversion -1 would become the largest size_t and the check would pass.
                  HARNESS_CHECK(std::vector<int>{1, 2}.size() < -1);
                },
                "assertion `left < right` failed: std::vector<int>{1, 2}.size() < -1\n"
                "  left: 2\n right: -1"},
    FailureCase{"harness_check_less_equal", "HARNESS_CHECK",
                [] { HARNESS_CHECK(0.1 + 0.2 <= 0.3); },
                "assertion `left <= right` failed: 0.1 + 0.2 <= 0.3\n"
                "  left: 0.30000000000000004\n right: 0.3"},
    FailureCase{"harness_check_greater", "HARNESS_CHECK",
                [] {
                  const std::optional<int> none;
                  // The local none hides the harness's own none, so this is an ordinary optional.
                  // An empty optional orders before any value, which makes the comparison false.
                  HARNESS_CHECK(none > 0);
                },
                "assertion `left > right` failed: none > 0\n  left: None\n right: 0"},
    FailureCase{"harness_check_greater_equal", "HARNESS_CHECK",
                [] { HARNESS_CHECK(std::string("abc") >= "abd"); },
                "assertion `left >= right` failed: std::string(\"abc\") >= \"abd\"\n"
                "  left: \"abc\"\n right: \"abd\""},
    FailureCase{"harness_check_unary", "HARNESS_CHECK",
                [] { HARNESS_CHECK(std::string("x").empty()); },
                "assertion failed: std::string(\"x\").empty()"},
    FailureCase{"harness_check_parenthesised", "HARNESS_CHECK",
                [] {
                  const bool ready = true;
                  // The inner parentheses turn the whole condition into a single bool before the
                  // check sees it. No operands are left to show, so the message has only the text.
                  HARNESS_CHECK((ready && 1 > 2));
                },
                "assertion failed: (ready && 1 > 2)"},
    // Over several lines: the position is still where HARNESS_CHECK starts,
    // and the text is the expression's tokens, a space between.
    FailureCase{"harness_check_lines", "HARNESS_CHECK",
                [] {
                  // Comments are replaced by a space before macros are expanded, and turning the
                  // argument into a string shrinks each run of white space, line breaks included,
                  // to one space. That is why the message has the expression on one line without
                  // the comment.
                  HARNESS_CHECK(std::string("first") ==
                                /* a comment */ "second");
                },
                "assertion `left == right` failed: std::string(\"first\") == \"second\"\n"
                "  left: \"first\"\n right: \"second\""},
    FailureCase{"harness_check_operands_without_notation", "HARNESS_CHECK",
                [] {
                  const char* missing = nullptr;
                  // A null const char* must be recognised before it is treated as text, since
                  // there is nothing to read behind it.
                  HARNESS_CHECK(missing != nullptr);
                },
                "assertion `left != right` failed: missing != nullptr\n"
                "  left: nullptr\n right: nullptr"},
    FailureCase{"harness_check_characters", "HARNESS_CHECK",
                [] { HARNESS_CHECK(std::string("a\n")[1] == 'n'); },
                "assertion `left == right` failed: std::string(\"a\\n\")[1] == 'n'\n"
                "  left: '\\n'\n right: 'n'"},
    FailureCase{"harness_check_enumerators", "HARNESS_CHECK",
                [] { HARNESS_CHECK(std::errc::io_error == std::errc::timed_out); },
                "assertion `left == right` failed: std::errc::io_error == std::errc::timed_out\n"
                "  left: 5\n right: 110"},
    FailureCase{"harness_check_bytes", "HARNESS_CHECK",
                [] {
                  const unsigned char byte = 'A';
                  // An unsigned char may be meant as a character or as a number, so both are
                  // shown: 'A' with 65, and 200 as the escape \xC8, because 200 is 0xC8 and no
                  // ASCII character.
                  HARNESS_CHECK(byte == std::uint8_t{200});
                },
                "assertion `left == right` failed: byte == std::uint8_t{200}\n"
                "  left: 'A' (65)\n right: '\\xC8' (200)"},
    FailureCase{"harness_check_wide_characters", "HARNESS_CHECK",
                [] { HARNESS_CHECK(U'\u00e9' == U'e'); },
                "assertion `left == right` failed: U'\\u00e9' == U'e'\n"
                "  left: '\u00e9'\n right: 'e'"},
    FailureCase{"check_eq_containers", "check_eq",
                [] {
                  // The notation is built up from the parts: the map writes its key and its value,
                  // the value is a pair that writes an int and a char. Only the innermost char
                  // differs, and it must still be visible.
                  check_eq(std::map<std::string, std::pair<int, char>>{{"a", {1, 'x'}}},
                           std::map<std::string, std::pair<int, char>>{{"a", {1, 'y'}}});
                },
                "assertion `left == right` failed\n  left: {\"a\": (1, 'x')}\n"
                " right: {\"a\": (1, 'y')}"},
    FailureCase{"check_eq_streamed", "check_eq", [] { check_eq(Celsius{21}, Celsius{-4}); },
                "assertion `left == right` failed\n  left: 21 \u00b0C\n right: -4 \u00b0C"},
    FailureCase{"harness_check_no_notation", "HARNESS_CHECK",
                [] { HARNESS_CHECK(std::monostate() != std::monostate()); },
                "assertion `left != right` failed: std::monostate() != std::monostate()\n"
                "  left: {?}\n right: {?}"},
    FailureCase{"check_near", "check_near", [] { check_near(0.1 + 0.2, 0.3, 1e-18); },
                "assertion `|left - right| <= limit` failed\n  left: 0.30000000000000004\n"
                " right: 0.3\n  diff: 5.551115123125783e-17\n"
                " limit: 1e-18 (absolute 1e-18, relative 0.0)"},
    FailureCase{"check_near_relative", "check_near", [] { check_near(110, 100.0, 1.0, 0.05); },
                "assertion `|left - right| <= limit` failed\n  left: 110\n right: 100.0\n"
                "  diff: 10.0\n limit: 5.5 (absolute 1.0, relative 0.05)"},
    FailureCase{"check_near_infinity", "check_near",
                [] { check_near(std::numeric_limits<double>::infinity(), 1.0, 0.0, 1.0); },
                "assertion `|left - right| <= limit` failed\n  left: inf\n right: 1.0\n"
                "  diff: inf\n limit: inf (absolute 0.0, relative 1.0)"},
    FailureCase{"check_near_nan", "check_near",
                [] { check_near(std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0); },
                "assertion `|left - right| <= limit` failed\n  left: NaN\n right: 1.0\n"
                "  diff: NaN\n limit: 1.0 (absolute 1.0, relative 0.0)"},
    FailureCase{"check_near_negative_tolerance", "check_near", [] { check_near(1, 1, -0.5); },
                "check_near needs tolerances of zero or more: absolute -0.5, relative 0.0"},
    FailureCase{"check_ulp_eq", "check_ulp_eq", [] { check_ulp_eq(0.1 + 0.2 + 2.3e-16, 0.3); },
                "assertion `left == right` (within 4 ULP) failed\n  left: 0.30000000000000027\n"
                " right: 0.3\n  ulps: 5"},
    FailureCase{"check_ulp_eq_floats", "check_ulp_eq", [] { check_ulp_eq(1.0f, 1.00001f); },
                "assertion `left == right` (within 4 ULP) failed\n  left: 1.0\n"
                " right: 1.00001\n  ulps: 84"},
    FailureCase{"check_ulp_eq_across_zero", "check_ulp_eq",
                [] {
                  // The distance is counted through zero. The left value is one step above it and
                  // the right one four steps below, which makes 5, one more than is allowed. The
                  // passing test further down uses -3 and lands on 4.
                  check_ulp_eq(std::numeric_limits<double>::denorm_min(),
                               -4 * std::numeric_limits<double>::denorm_min());
                },
                "assertion `left == right` (within 4 ULP) failed\n  left: 5e-324\n"
                " right: -2e-323\n  ulps: 5"},
    FailureCase{"check_ulp_eq_nan", "check_ulp_eq",
                [] {
                  const double nan = std::numeric_limits<double>::quiet_NaN();
                  // Even the same NaN on both sides fails, as NaN is equal to nothing, and the
                  // distance is shown as NaN rather than as 0.
                  check_ulp_eq(nan, nan);
                },
                "assertion `left == right` (within 4 ULP) failed\n  left: NaN\n right: NaN\n"
                "  ulps: NaN"},
    FailureCase{"check_ulp_eq_infinity", "check_ulp_eq",
                [] {
                  // The largest finite float is one step from infinity when counted by bit
                  // patterns, well within 4. An infinity must nevertheless equal only itself, so
                  // this fails with a distance of 1.
                  check_ulp_eq(std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::infinity());
                },
                "assertion `left == right` (within 4 ULP) failed\n  left: 3.4028235e+38\n"
                " right: inf\n  ulps: 1"},
    FailureCase{"check_throws_nothing", "check_throws<std::out_of_range>",
                [] { (void)check_throws<std::out_of_range>([] {}); },
                "expected an exception of type `std::out_of_range`, but nothing was thrown", true},
    FailureCase{"check_throws_another", "check_throws<std::out_of_range>",
                [] {
                  (void)check_throws<std::out_of_range>(
                      [] { throw std::invalid_argument("not a number"); });
                },
                "expected an exception of type `std::out_of_range`, but "
                "`std::invalid_argument` was thrown: not a number",
                true},
    FailureCase{"check_throws_non_standard", "check_throws<std::exception>",
                [] { (void)check_throws<std::exception>([] { throw 42; }); },
                "expected an exception of type `std::exception`, but a non-standard exception "
                "of type `int` was thrown",
                true},
    FailureCase{"check_defect_nothing", "check_defect", [] { (void)check_defect([] {}); },
                "expected a defect (cli_parse::failure::AssertionFailure), but nothing was thrown"},
    FailureCase{
        "check_defect_another", "check_defect",
        [] { (void)check_defect([] { throw std::runtime_error("disk full"); }); },
        "expected a defect (cli_parse::failure::AssertionFailure), but `std::runtime_error` was "
        "thrown: disk full"},
    FailureCase{"check_defect_message", "check_defect",
                [] {
                  (void)check_defect([] { cli_parse::failure::fail("index 3 out of range"); },
                                     "negative");
                },
                "the defect's message does not contain the expected text\n"
                "      message: `index 3 out of range`,\nexpected text: `negative`"},
    // A message after any check's own text, on its first line.
    FailureCase{"check_with_message", "check", [] { check(1 > 2, "1 > 2", "why"); },
                "assertion failed: 1 > 2: why"},
    FailureCase{
        "harness_check_with_message", "HARNESS_CHECK",
        [] {
          const int count = 4;
          // The text after the comma is the message and not a part of the expression. It goes at
          // the end of the first line, ahead of the operands.
          HARNESS_CHECK(count < 3, "the queue overflows");
        },
        "assertion `left < right` failed: count < 3: the queue overflows\n  left: 4\n right: 3"},
    FailureCase{"harness_check_plain_with_message", "HARNESS_CHECK",
                [] { HARNESS_CHECK(std::is_same_v<int, long>, "int, long"); },
                "assertion failed: std::is_same_v<int, long>: int, long"},
    FailureCase{
        "harness_check_message_with_commas", "HARNESS_CHECK",
        [] { HARNESS_CHECK(std::max(1, 2) == 3, "max(1, 2), \"quoted, too\""); },
        "assertion `left == right` failed: std::max(1, 2) == 3: max(1, 2), \"quoted, too\"\n"
        "  left: 2\n right: 3"},
    FailureCase{"check_near_with_message", "check_near",
                [] { check_near(1.5, 1.0, 0.25, 0.0, "why"); },
                "assertion `|left - right| <= limit` failed: why\n  left: 1.5\n right: 1.0\n"
                "  diff: 0.5\n limit: 0.25 (absolute 0.25, relative 0.0)"},
    FailureCase{"unwrap_none_with_message", "unwrap",
                [] { (void)unwrap(std::optional<int>(), "no port"); },
                "called `Option::unwrap()` on a `None` value: no port"},
    FailureCase{
        "unwrap_err_with_message", "unwrap",
        [] { (void)unwrap(Result<int>::err({"bad"}), "the port"); },
        "called `Result::unwrap()` on an `Err` value: the port: ParseError { text: \"bad\" }"},
    FailureCase{
        "check_throws_with_message", "check_throws<std::out_of_range>",
        [] { (void)check_throws<std::out_of_range>([] {}, "index 7"); },
        "expected an exception of type `std::out_of_range`, but nothing was thrown: index 7", true},
    // The scoped context ends a failure's message, outermost first.
    FailureCase{"context", "check_eq",
                [] {
                  const int row = 7;
                  // Both context entries belong to this scope and are gone once the exception has
                  // left the lambda. The message compared in the test must therefore have taken
                  // them in while the check was failing.
                  HARNESS_CONTEXT("table of rows");
                  HARNESS_CAPTURE(row);
                  check_eq(row, 8);
                },
                "assertion `left == right` failed\n  left: 7\n right: 8\ncontext: table of rows\n"
                "context: row = 7"},
    // Outside a test a non-fatal check has no test to go on with: it throws
    // as the fatal one does, at its own name.
    FailureCase{"expect_outside_a_test", "expect", [] { expect(false, "false"); },
                "assertion failed: false"},
    FailureCase{"expect_msg_outside_a_test", "expect_msg", [] { expect_msg(false, "no"); }, "no"},
    FailureCase{"expect_eq_outside_a_test", "expect_eq", [] { expect_eq(1, 2, "why"); },
                "assertion `left == right` failed: why\n  left: 1\n right: 2"},
    FailureCase{"expect_near_outside_a_test", "expect_near", [] { expect_near(1.0, 2.0, 0.5); },
                "assertion `|left - right| <= limit` failed\n  left: 1.0\n right: 2.0\n"
                "  diff: 1.0\n limit: 0.5 (absolute 0.5, relative 0.0)"},
    FailureCase{"harness_expect_outside_a_test", "HARNESS_EXPECT", [] { HARNESS_EXPECT(1 == 2); },
                "assertion `left == right` failed: 1 == 2\n  left: 1\n right: 2"}};

// GoogleTest needs these names to be unique and made of letters, digits and underscores only, so
// every new case's name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Checks, CheckFailure, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return info.param.name; });

TEST(CheckPass, PassingChecksDoNotThrow) {
  EXPECT_NO_THROW(check(true, "true"));
  EXPECT_NO_THROW(check_msg(true, "never shown"));
  EXPECT_NO_THROW(check_eq(std::string("from"), "from"));
  EXPECT_NO_THROW(check_eq(std::optional<std::string>("from"), some("from")));
  EXPECT_NO_THROW(check_eq(std::optional<std::string>(), none));
  // Signed and unsigned operands compare by value, without a sign-compare trap.
  EXPECT_NO_THROW(check_eq(std::vector<int>{1, 2, 3}.size(), 3));
  // Converted to size_t, -1 would be the largest value and still differ from 0, so what this adds
  // is that a mixed pair that really differs fails as well.
  EXPECT_THROW(check_eq(std::size_t{0}, -1), cli_parse::failure::AssertionFailure);
  // Converted to unsigned, -1 would be 4294967295.
  EXPECT_THROW(check_eq(-1, 4294967295u), cli_parse::failure::AssertionFailure);
  EXPECT_THROW(HARNESS_CHECK(-1 == 4294967295u), cli_parse::failure::AssertionFailure);
  // The counterpart for !=: by value the two differ, while an unsigned comparison would call them
  // equal and fail the check.
  EXPECT_NO_THROW(HARNESS_CHECK(-1 != 4294967295u));
}

TEST(CheckPass, HarnessCheckPassesWhenTheExpressionHolds) {
  const std::vector<int> numbers{1, 2, 3};
  EXPECT_NO_THROW(HARNESS_CHECK(numbers.size() == 3));
  EXPECT_NO_THROW(HARNESS_CHECK(numbers.size() != 4));
  EXPECT_NO_THROW(HARNESS_CHECK(numbers.size() > -1));  // by value, not after a sign conversion
  // + binds more tightly than <=, so the whole sum is the left operand: 1 + 1 <= 2. The equal case
  // also shows that <= is not taken for <.
  EXPECT_NO_THROW(HARNESS_CHECK(numbers.front() + 1 <= numbers[1]));
  EXPECT_NO_THROW(HARNESS_CHECK(std::string("b") >= "a"));
  EXPECT_NO_THROW(HARNESS_CHECK(std::optional<int>() < 0));
  EXPECT_NO_THROW(HARNESS_CHECK(!numbers.empty()));
  // An optional converts to bool only explicitly, so a check on a single operand has to test it as
  // an if would.
  EXPECT_NO_THROW(HARNESS_CHECK(std::optional<int>(1)));
  // NaN compares false every way: <= is its own operator, not !(>).
  EXPECT_THROW(HARNESS_CHECK(std::numeric_limits<double>::quiet_NaN() <= 1.0),
               cli_parse::failure::AssertionFailure);
}

// Each lambda counts its own calls, so a check that evaluated an operand a second time to print it
// would be noticed. The calls go 1 == 11, which fails, 2 < 12, which passes, and 3 > 5, which
// fails. That makes three calls on the left and two on the right.
TEST(CheckPass, HarnessCheckEvaluatesEachOperandOnce) {
  int left_calls = 0;
  int right_calls = 0;
  const auto left = [&] { return ++left_calls; };
  const auto right = [&] { return ++right_calls + 10; };
  EXPECT_THROW(HARNESS_CHECK(left() == right()), cli_parse::failure::AssertionFailure);
  EXPECT_NO_THROW(HARNESS_CHECK(left() < right()));
  EXPECT_THROW(HARNESS_CHECK(left() > 5), cli_parse::failure::AssertionFailure);
  EXPECT_EQ(left_calls, 3);
  EXPECT_EQ(right_calls, 2);
}

TEST(CheckPass, CloseValuesPass) {
  EXPECT_NO_THROW(check_near(0.1 + 0.2, 0.3, 1e-15));
  // The difference is 1 and the limit about 1e9 * 1e-6 = 1000, so it passes although the absolute
  // tolerance is 0.
  EXPECT_NO_THROW(check_near(1e9 + 1, 1e9, 0.0, 1e-6));  // relative to the larger value
  EXPECT_NO_THROW(check_near(2.0f, 2, 0.0));
  // Infinity minus infinity is NaN, which is within no limit. Equal values must therefore pass
  // without their difference being asked.
  EXPECT_NO_THROW(check_near(std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::infinity(), 0.0));
  EXPECT_THROW(check_near(1.0, 1.5, 0.4), cli_parse::failure::AssertionFailure);
}

// Within 4 ULP, counted through zero; an infinity equals itself.
TEST(CheckPass, ValuesWithinFourUlpAreEqual) {
  // These checks stand without EXPECT_NO_THROW: one that fails throws out of the test, which
  // GoogleTest reports as a failure. The sum here is one step above 0.3.
  check_ulp_eq(0.1 + 0.2, 0.3);
  check_ulp_eq(0.1f + 0.2f, 0.3f);
  // The two zeros have different bit patterns but are equal values, so there must be no distance
  // between them.
  check_ulp_eq(0.0, -0.0);
  check_ulp_eq(std::numeric_limits<double>::denorm_min(),
               -3 * std::numeric_limits<double>::denorm_min());
  // Above 1.0 doubles lie about 2.2e-16 apart. Two nextafter steps and two more from the addition
  // make 4, the largest distance that passes.
  check_ulp_eq(std::nextafter(std::nextafter(1.0, 2.0), 2.0) + 2 * 2.2e-16, 1.0);
  check_ulp_eq(-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity());
}

TEST(CheckPass, ExpectedExceptionsAreGivenBack) {
  // check_throws hands back the exception as a value, so it can be examined after the handler has
  // ended. Its text comes from the standard library, and the test counts on it naming the index 3.
  const std::out_of_range error =
      check_throws<std::out_of_range>([] { (void)std::vector<int>().at(3); });
  EXPECT_NE(std::string(error.what()).find('3'), std::string::npos);
  // A base class catches the exceptions derived from it.
  const std::logic_error base =
      check_throws<std::logic_error>([] { throw std::invalid_argument("x"); });
  // Only the logic_error part of the invalid_argument is kept in base, but that part holds the
  // text, so what() still gives "x".
  EXPECT_STREQ(base.what(), "x");
  // The second argument has to be found somewhere within the defect's message; it need not be the
  // whole of it.
  const cli_parse::failure::AssertionFailure defect =
      check_defect([] { cli_parse::failure::fail("index 3 out of range"); }, "out of range");
  EXPECT_EQ(defect.message(), "index 3 out of range");
}

// A check that fails inside the body must not be taken for the exception being waited for, nor be
// reported as one of the wrong type. It has to come out with its own message, or a broken body
// could count as a success.
TEST(CheckPass, AFailedCheckInsideCheckThrowsFailsAsItself) {
  try {
    (void)check_throws<std::exception>([] { check_msg(false, "inner check"); });
    FAIL() << "nothing escaped check_throws";
  } catch (const cli_parse::failure::AssertionFailure& failure) {
    EXPECT_EQ(failure.message(), "inner check");
  }
}

TEST(CheckPass, UnwrapReturnsTheValue) {
  EXPECT_EQ(unwrap(std::optional<int>(7)), 7);
  // A unique_ptr cannot be copied, so this compiles only if unwrap moves the value out of an
  // optional it is given as an rvalue.
  std::optional<std::unique_ptr<int>> owned(std::make_unique<int>(3));
  EXPECT_EQ(*unwrap(std::move(owned)), 3);
  EXPECT_EQ(unwrap(Result<std::string>::ok("parsed")), "parsed");
}

TEST(CheckPass, SomeMakesOwnedTexts) {
  // A literal becomes a std::string, so some("x") owns its text and compares by content. An
  // optional of const char* would compare addresses.
  static_assert(std::is_same_v<decltype(some("x")), std::optional<std::string>>);
  static_assert(std::is_same_v<decltype(some(3)), std::optional<int>>);
  EXPECT_EQ(some("x"), std::optional<std::string>("x"));
}

// A pointer without a notation of its own shows as its address, written as
// the C++ streams write one.
TEST(CheckOperands, APointerShowsItsAddress) {
  int value = 0;
  const int* pointer = &value;
  std::ostringstream expected;
  // How an address is printed is up to the implementation, so the expected text is made with a
  // stream at run time and not written out.
  expected << static_cast<const void*>(pointer);
  EXPECT_EQ(cli_parse::harness::detail::operand_text(pointer), expected.str());
  EXPECT_EQ(cli_parse::harness::detail::operand_text(static_cast<const int*>(nullptr)), "nullptr");
}

// Two pointers compare as addresses, so each shows its address, and the text
// it points to: two equal texts at two addresses are then seen to differ.
std::string address(const void* pointer) {
  // Taking const void* matters: a const char* sent to a stream would print the text it points to
  // instead of its address.
  std::ostringstream text;
  text << pointer;
  return text.str();
}

// Gives the message of the failing check, or a fixed sentence if nothing was thrown. That sentence
// matches none of the expected texts, so a check that wrongly passes shows up in the comparison.
// Other exceptions are let through to GoogleTest.
std::string failure_of(const std::function<void()>& body) {
  try {
    body();
  } catch (const cli_parse::failure::AssertionFailure& failure) {
    return failure.message();
  }
  return "the check did not fail";
}

// Two named arrays are distinct objects and so have distinct addresses. Two equal string literals
// may share their storage, and the checks below would then find the pointers equal.
constexpr char kFirst[] = "abc";
constexpr char kSecond[] = "abc";

TEST(CheckOperands, ComparedPointersShowTheirAddressesAndTexts) {
  const char* first = kFirst;
  // The operand lines are the same for the macro and for check_eq; only the first line differs.
  // This part therefore begins with the newline that ends that first line.
  const std::string shown = "\n  left: " + address(kFirst) +
                            " pointing to \"abc\"\n right: " + address(kSecond) +
                            " pointing to \"abc\"";
  EXPECT_EQ(failure_of([&] { HARNESS_CHECK(first == kSecond); }),
            "assertion `left == right` failed: first == kSecond" + shown);
  EXPECT_EQ(failure_of([&] { check_eq(first, kSecond); }),
            "assertion `left == right` failed" + shown);
  // A writable array gives a char* to set against a const char*. Pointers that differ only in
  // const must still be compared and shown as addresses with their text.
  char second[] = "abc";
  char* mutable_second = second;
  EXPECT_EQ(failure_of([&] { check_eq(first, mutable_second); }),
            "assertion `left == right` failed\n  left: " + address(kFirst) +
                " pointing to \"abc\"\n right: " + address(second) + " pointing to \"abc\"");
  // Both operands are the same address, so != fails, and equal addresses on the two lines tell the
  // reader why.
  EXPECT_EQ(failure_of([&] { HARNESS_CHECK(first != kFirst); }),
            "assertion `left != right` failed: first != kFirst\n  left: " + address(kFirst) +
                " pointing to \"abc\"\n right: " + address(kFirst) + " pointing to \"abc\"");
}

TEST(CheckOperands, ComparedPointersOfOtherKinds) {
  // A null pointer is shown as such, never read.
  const char* missing = nullptr;
  EXPECT_EQ(failure_of([&] { check_eq(missing, kFirst); }),
            "assertion `left == right` failed\n  left: nullptr\n right: " + address(kFirst) +
                " pointing to \"abc\"");
  const char* present = kFirst;
  EXPECT_EQ(failure_of([&] { HARNESS_CHECK(present == nullptr); }),
            "assertion `left == right` failed: present == nullptr\n  left: " + address(kFirst) +
                " pointing to \"abc\"\n right: nullptr");
  // UTF-8 text shows as text; wide text by its address alone.
  static constexpr char8_t kUtf8[] = u8"caf\u00e9";
  // A second array with the same text gives a second address, as with kFirst and kSecond above.
  static constexpr char8_t kOtherUtf8[] = u8"caf\u00e9";
  const char8_t* utf8 = kUtf8;
  EXPECT_EQ(failure_of([&] { check_eq(utf8, kOtherUtf8); }),
            "assertion `left == right` failed\n  left: " + address(kUtf8) +
                " pointing to \"caf\u00e9\"\n right: " + address(kOtherUtf8) +
                " pointing to \"caf\u00e9\"");
  static constexpr wchar_t kWide[] = L"abc";
  // Pointing one element further into the same array is enough to get two different addresses
  // without a second text.
  const wchar_t* wide = kWide + 1;
  EXPECT_EQ(
      failure_of([&] { check_eq(wide, kWide); }),
      "assertion `left == right` failed\n  left: " + address(wide) + "\n right: " + address(kWide));
  // A text compared with a std::string compares as text, and shows as text.
  EXPECT_EQ(failure_of([&] { check_eq(std::string("abd"), kFirst); }),
            "assertion `left == right` failed\n  left: \"abd\"\n right: \"abc\"");
}

}  // namespace
