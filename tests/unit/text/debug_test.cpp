// The value notation of text::Debug for each kind of value.
#include "cli_parse/text/debug.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <forward_list>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <queue>
#include <set>
#include <stack>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace {

// Declares both a Debug specialisation and an operator<<, so the tests can tell which of the two
// debug() picks.
struct Point {
  int x;
  int y;
};

// A type known only by its operator<<, and one with both: the notation wins.
struct Money {
  long cents;
};
// Declared in the same namespace as Money, so argument-dependent lookup finds it from the header's
// templates, although the header was included before this declaration.
std::ostream& operator<<(std::ostream& out, const Money& m) {
  return out << m.cents / 100 << '.' << m.cents % 100 << " EUR";
}
// Its text appears in no expected string, so if debug() chose the stream over the specialisation,
// the Point cases would fail. With the specialisation chosen nothing calls it, hence maybe_unused,
// which keeps unused-function warnings away.
[[maybe_unused]] std::ostream& operator<<(std::ostream& out, const Point&) {
  return out << "not this";
}
struct Raw {
  std::string bytes;
};
// Writes the bytes as they are, so an escape seen in the result comes from debug() and not from
// here.
std::ostream& operator<<(std::ostream& out, const Raw& r) {
  return out << r.bytes;
}

// Without an operator<< its enumerators show as numbers. The explicit 7 differs from green's
// position, 1, so the expected "7" can only be the enumerator's value.
enum class Colour { red, green = 7 };
enum class Named { on };
std::ostream& operator<<(std::ostream& out, Named) {
  return out << "Named::on";
}

// Must stay without an operator<< and without a specialisation: the negated static_asserts below
// and the opaque shared_ptr row depend on that.
struct NoNotation {};

}  // namespace

// An explicit specialisation must be declared in a namespace that encloses the primary template,
// so the unnamed namespace is closed before it and reopened after. It must also come before the
// first use that would instantiate Debug<Point>, here the static_asserts below.
template <>
struct cli_parse::text::Debug<Point> {
  // Appends to the caller's string, so nested values build up one text. The fields go through
  // write_debug and follow its rules: Point{1, -2} adds "Point { x: ", "1", ", y: ", "-2" and "
  // }".
  static void write(std::string& out, const Point& p) {
    out += "Point { x: ";
    write_debug(out, p.x);
    out += ", y: ";
    write_debug(out, p.y);
    out += " }";
  }
};

namespace {

static_assert(cli_parse::text::Debuggable<Point>);
// The answer for a container depends on its element, here through two layers: vector, then
// optional, then Point.
static_assert(cli_parse::text::Debuggable<std::vector<std::optional<Point>>>);
static_assert(cli_parse::text::Debuggable<std::optional<char>>);
// A type without a notation, an operator<< or a shape has none, nor has what holds it.
static_assert(!cli_parse::text::Debuggable<NoNotation>);
static_assert(!cli_parse::text::Debuggable<std::vector<NoNotation>>);
static_assert(!cli_parse::text::Debuggable<std::pair<int, NoNotation>>);
static_assert(!cli_parse::text::Debuggable<std::variant<int, NoNotation>>);
// A standard stream would print this pointer as an address, so being streamable is not enough for
// a raw pointer. Character pointers are the exception and show as text.
static_assert(!cli_parse::text::Debuggable<const int*>);

TEST(Debug, Integers) {
  EXPECT_EQ(cli_parse::text::debug(0), "0");
  EXPECT_EQ(cli_parse::text::debug(-42), "-42");
  // Streams treat int8_t and unsigned char as characters; here both must come out as numbers. 200
  // also checks the signedness, since the same byte read as signed would be -56.
  EXPECT_EQ(cli_parse::text::debug(std::int8_t{-5}), "-5");
  EXPECT_EQ(cli_parse::text::debug(static_cast<unsigned char>(200)), "200");
  // The smallest int64_t has no positive counterpart in its type, so a writer that simply negated
  // it would overflow.
  EXPECT_EQ(cli_parse::text::debug(std::numeric_limits<std::int64_t>::min()),
            "-9223372036854775808");
  EXPECT_EQ(cli_parse::text::debug(std::numeric_limits<std::uint64_t>::max()),
            "18446744073709551615");
  EXPECT_EQ(cli_parse::text::debug(std::size_t{7}), "7");
}

TEST(Debug, FloatsReadBackAsTheSameValue) {
  EXPECT_EQ(cli_parse::text::debug(0.1), "0.1");
  EXPECT_EQ(cli_parse::text::debug(0.1f),
            "0.1");  // the float's own shortest form, not the double's
  // This sum is not the double nearest to 0.3, so a shorter text would read back as a different
  // value.
  EXPECT_EQ(cli_parse::text::debug(0.1 + 0.2), "0.30000000000000004");
  // A whole number keeps ".0", which tells a floating-point value from an integer.
  EXPECT_EQ(cli_parse::text::debug(1.0), "1.0");
  EXPECT_EQ(cli_parse::text::debug(-0.0), "-0.0");
  EXPECT_EQ(cli_parse::text::debug(1e-10), "1e-10");
  // 2.5 is exact in binary, so the expected text does not depend on how wide long double is on the
  // platform.
  EXPECT_EQ(cli_parse::text::debug(2.5L), "2.5");
  EXPECT_EQ(cli_parse::text::debug(std::numeric_limits<double>::max()), "1.7976931348623157e+308");
  EXPECT_EQ(cli_parse::text::debug(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(cli_parse::text::debug(std::numeric_limits<double>::quiet_NaN()), "NaN");
  // The sign of a NaN is dropped, whereas that of zero and infinity is kept.
  EXPECT_EQ(cli_parse::text::debug(-std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(cli_parse::text::debug(std::vector<double>{1.5, 2}), "[1.5, 2.0]");
}

TEST(Debug, Bools) {
  EXPECT_EQ(cli_parse::text::debug(true), "true");
  EXPECT_EQ(cli_parse::text::debug(false), "false");
}

TEST(Debug, TextsAreQuoted) {
  EXPECT_EQ(cli_parse::text::debug(std::string("a\"b")), R"("a\"b")");
  EXPECT_EQ(cli_parse::text::debug(std::string_view("tab\there")), R"("tab\there")");
  const char* pointer = "x\\y";
  EXPECT_EQ(cli_parse::text::debug(pointer), R"("x\\y")");
  char buffer[] = "mutable";
  // A char* deduces a different template argument from a const char*, so it needs a case of its
  // own.
  char* mutable_pointer = buffer;
  EXPECT_EQ(cli_parse::text::debug(mutable_pointer), R"("mutable")");
  // A literal arrives as an array with its terminating null, here five chars for four characters;
  // the null must not show.
  EXPECT_EQ(cli_parse::text::debug("lit\n"), R"("lit\n")");
  EXPECT_EQ(cli_parse::text::debug(""), R"("")");
}

TEST(Debug, Optionals) {
  EXPECT_EQ(cli_parse::text::debug(std::optional<int>()), "None");
  EXPECT_EQ(cli_parse::text::debug(std::optional<int>(3)), "Some(3)");
  EXPECT_EQ(cli_parse::text::debug(std::optional<std::string>("v")), R"(Some("v"))");
  // The outer optional holds a value, which is itself an empty optional. The result must differ
  // from the plain "None" of an empty outer one.
  EXPECT_EQ(cli_parse::text::debug(std::optional<std::optional<bool>>(std::optional<bool>())),
            "Some(None)");
}

TEST(Debug, Vectors) {
  EXPECT_EQ(cli_parse::text::debug(std::vector<int>()), "[]");
  EXPECT_EQ(cli_parse::text::debug(std::vector<int>{1}), "[1]");
  EXPECT_EQ(cli_parse::text::debug(std::vector<int>{1, -2, 3}), "[1, -2, 3]");
  EXPECT_EQ(cli_parse::text::debug(std::vector<std::string>{"a", "b c", ""}),
            R"(["a", "b c", ""])");
  EXPECT_EQ(cli_parse::text::debug(std::vector<std::vector<int>>{{}, {1, 2}}), "[[], [1, 2]]");
  EXPECT_EQ(cli_parse::text::debug(std::vector<std::optional<std::string>>{std::nullopt, "x"}),
            R"([None, Some("x")])");
}

// Iterating a path yields paths again, so handling it as a range would never reach an end. It is
// written as one quoted text instead, with a byte that is not UTF-8 as \xHH.
TEST(Debug, PathsRenderTheirBytes) {
  EXPECT_EQ(cli_parse::text::debug(std::filesystem::path("dir/file name.txt")),
            R"("dir/file name.txt")");
  EXPECT_EQ(cli_parse::text::debug(std::filesystem::path("a\xff/b")), R"("a\xFF/b")");
  EXPECT_EQ(cli_parse::text::debug(std::filesystem::path()), R"("")");
}

// Characters of every width are quoted characters, never numbers.
TEST(Debug, Characters) {
  EXPECT_EQ(cli_parse::text::debug('a'), "'a'");
  EXPECT_EQ(cli_parse::text::debug('\n'), R"('\n')");
  // Within single quotes the quote character itself stays unescaped.
  EXPECT_EQ(cli_parse::text::debug('\''), "'''");
  // As a char, 0xE9 is one byte that is not complete UTF-8, hence \xE9. The char16_t below holds
  // the code point U+00E9 and shows as the letter.
  EXPECT_EQ(cli_parse::text::debug(static_cast<char>(0xE9)), R"('\xE9')");
  EXPECT_EQ(cli_parse::text::debug(u8'x'), "'x'");
  EXPECT_EQ(cli_parse::text::debug(L'w'), "'w'");
  EXPECT_EQ(cli_parse::text::debug(u'\u00e9'), "'\u00e9'");
  EXPECT_EQ(cli_parse::text::debug(U'\U0001F600'), "'\U0001F600'");
  // A combining mark would attach itself to the opening quote, so it is escaped.
  EXPECT_EQ(cli_parse::text::debug(U'\u0301'), R"('\u{301}')");
  // A lone surrogate, and below it the value just past the last code point 0x10FFFF: neither has a
  // valid UTF-8 encoding, so both appear as hex numbers.
  EXPECT_EQ(cli_parse::text::debug(static_cast<char16_t>(0xD800)), R"('\u{d800}')");
  EXPECT_EQ(cli_parse::text::debug(static_cast<char32_t>(0x110000)), R"('\u{110000}')");
  EXPECT_EQ(cli_parse::text::debug(std::optional<char>('z')), "Some('z')");
}

// What operator<< writes, for a type without a notation; controls escaped.
TEST(Debug, StreamedWhereNoNotationIsGiven) {
  EXPECT_EQ(cli_parse::text::debug(Money{1250}), "12.50 EUR");
  EXPECT_EQ(cli_parse::text::debug(std::vector<Money>{{100}, {5}}), "[1.0 EUR, 0.5 EUR]");
  EXPECT_EQ(cli_parse::text::debug(Raw{"two\nlines\x1b[31m"}), "two\nlines\\u{1b}[31m");
  EXPECT_EQ(cli_parse::text::debug(Point{1, 2}), "Point { x: 1, y: 2 }");
}

TEST(Debug, EnumeratorsByNumberOrTheirName) {
  EXPECT_EQ(cli_parse::text::debug(Colour::green), "7");
  EXPECT_EQ(cli_parse::text::debug(std::vector<Colour>{Colour::red}), "[0]");
  EXPECT_EQ(cli_parse::text::debug(Named::on), "Named::on");
}

struct ShapeCase {
  std::string name;
  std::string shown;
  std::string expected;
};

// Each standard container, adaptor, tuple-like, variant and smart pointer by
// its shape, without a specialisation of its own.
TEST(Debug, StandardTypesByShape) {
  std::stack<int> stack;
  stack.push(1);
  stack.push(2);
  std::queue<std::string> queue;
  queue.push("a");
  queue.push("b");
  // The default comparison puts the largest value on top, and both 1s must appear.
  std::priority_queue<int> heap;
  for (const int i : {3, 1, 4, 1, 5}) heap.push(i);
  const auto shared = std::make_shared<std::string>("held");
  const std::weak_ptr<std::string> weak = shared;
  // Never had an owner, so there is nothing to lock and it shows like a null pointer.
  const std::weak_ptr<int> expired;
  // The aliasing constructor shares ownership with `shared` but points to the string under another
  // type. The pointer must never be dereferenced; only its address is printed, which is why the
  // row expects held_at alone.
  const std::shared_ptr<NoNotation> opaque(shared, reinterpret_cast<NoNotation*>(shared.get()));
  const int c_array[] = {4, 5};
  // The address changes from run to run, so the expected text is built from the live pointer.
  std::string held_at;
  cli_parse::text::write_address(held_at, shared.get());
  using cli_parse::text::debug;
  // The unordered containers hold a single element because their iteration order is unspecified.
  // The map is filled with "b" first to show that key order decides, while equal multimap keys
  // keep their insertion order.
  const std::vector<ShapeCase> cases = {
      {"map", debug(std::map<std::string, int>{{"b", 2}, {"a", 1}}), R"({"a": 1, "b": 2})"},
      {"multimap", debug(std::multimap<int, char>{{1, 'x'}, {1, 'y'}}), "{1: 'x', 1: 'y'}"},
      {"unordered_map", debug(std::unordered_map<int, bool>{{3, true}}), "{3: true}"},
      {"set", debug(std::set<int>{3, 1, 2}), "{1, 2, 3}"},
      {"unordered_set", debug(std::unordered_set<std::string>{"one"}), R"({"one"})"},
      {"array", debug(std::array<int, 3>{1, 2, 3}), "[1, 2, 3]"},
      {"empty array", debug(std::array<int, 0>{}), "[]"},
      {"C array", debug(c_array), "[4, 5]"},
      {"deque", debug(std::deque<double>{0.5, 2}), "[0.5, 2.0]"},
      {"list", debug(std::list<std::string>{"x"}), R"(["x"])"},
      {"forward_list", debug(std::forward_list<int>{7, 8}), "[7, 8]"},
      {"stack, bottom first", debug(stack), "[1, 2]"},
      {"queue, front first", debug(queue), R"(["a", "b"])"},
      {"priority_queue, top first", debug(heap), "[5, 4, 3, 1, 1]"},
      {"pair", debug(std::pair<int, std::string>{1, "one"}), R"((1, "one"))"},
      {"tuple", debug(std::tuple<int, char, bool>{1, 'c', false}), "(1, 'c', false)"},
      {"empty tuple", debug(std::tuple<>{}), "()"},
      {"variant", debug(std::variant<int, std::string>("v")), R"("v")"},
      {"nested", debug(std::map<int, std::vector<std::optional<int>>>{{1, {2, std::nullopt}}}),
       "{1: [Some(2), None]}"},
      {"unique_ptr, null", debug(std::unique_ptr<int>()), "nullptr"},
      {"shared_ptr", debug(shared), held_at + R"( pointing to "held")"},
      {"shared_ptr to a value without notation", debug(opaque), held_at},
      {"weak_ptr", debug(weak), held_at + R"( pointing to "held")"},
      {"weak_ptr, expired", debug(expired), "nullptr"},
  };
  for (const ShapeCase& c : cases) EXPECT_EQ(c.shown, c.expected) << c.name;
}

TEST(Debug, UserSpecialisationComposes) {
  EXPECT_EQ(cli_parse::text::debug(Point{1, -2}), "Point { x: 1, y: -2 }");
  EXPECT_EQ(cli_parse::text::debug(std::vector<std::optional<Point>>{Point{0, 0}, std::nullopt}),
            "[Some(Point { x: 0, y: 0 }), None]");
}

TEST(Debug, WriteDebugAppends) {
  std::string out = "got ";
  // The elements of vector<bool> are proxy objects rather than bools, and must still read as true
  // and false.
  cli_parse::text::write_debug(out, std::vector<bool>{true, false});
  out += " and ";
  cli_parse::text::write_debug(out, std::optional<std::string>());
  EXPECT_EQ(out, "got [true, false] and None");
}

}  // namespace
