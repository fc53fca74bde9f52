// The value notation of text::Debug for each kind of value.
#include "cli_parse/text/debug.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Point {
  int x;
  int y;
};

}  // namespace

template <>
struct cli_parse::text::Debug<Point> {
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
static_assert(cli_parse::text::Debuggable<std::vector<std::optional<Point>>>);
// Character types have no notation, so they fail to compile rather than print numbers.
static_assert(!cli_parse::text::Debuggable<char>);
static_assert(!cli_parse::text::Debuggable<char32_t>);
static_assert(!cli_parse::text::Debuggable<std::optional<char>>);

TEST(Debug, Integers) {
  EXPECT_EQ(cli_parse::text::debug(0), "0");
  EXPECT_EQ(cli_parse::text::debug(-42), "-42");
  EXPECT_EQ(cli_parse::text::debug(std::int8_t{-5}), "-5");
  EXPECT_EQ(cli_parse::text::debug(static_cast<unsigned char>(200)), "200");
  EXPECT_EQ(cli_parse::text::debug(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(cli_parse::text::debug(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(cli_parse::text::debug(std::size_t{7}), "7");
}

TEST(Debug, FloatsReadBackAsTheSameValue) {
  EXPECT_EQ(cli_parse::text::debug(0.1), "0.1");
  EXPECT_EQ(cli_parse::text::debug(0.1f), "0.1");  // the float's own shortest form, not the double's
  EXPECT_EQ(cli_parse::text::debug(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(cli_parse::text::debug(1.0), "1.0");
  EXPECT_EQ(cli_parse::text::debug(-0.0), "-0.0");
  EXPECT_EQ(cli_parse::text::debug(1e-10), "1e-10");
  EXPECT_EQ(cli_parse::text::debug(2.5L), "2.5");
  EXPECT_EQ(cli_parse::text::debug(std::numeric_limits<double>::max()), "1.7976931348623157e+308");
  EXPECT_EQ(cli_parse::text::debug(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(cli_parse::text::debug(std::numeric_limits<double>::quiet_NaN()), "NaN");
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
  char* mutable_pointer = buffer;
  EXPECT_EQ(cli_parse::text::debug(mutable_pointer), R"("mutable")");
  EXPECT_EQ(cli_parse::text::debug("lit\n"), R"("lit\n")");
  EXPECT_EQ(cli_parse::text::debug(""), R"("")");
}

TEST(Debug, Optionals) {
  EXPECT_EQ(cli_parse::text::debug(std::optional<int>()), "None");
  EXPECT_EQ(cli_parse::text::debug(std::optional<int>(3)), "Some(3)");
  EXPECT_EQ(cli_parse::text::debug(std::optional<std::string>("v")), R"(Some("v"))");
  EXPECT_EQ(cli_parse::text::debug(std::optional<std::optional<bool>>(std::optional<bool>())), "Some(None)");
}

TEST(Debug, Vectors) {
  EXPECT_EQ(cli_parse::text::debug(std::vector<int>()), "[]");
  EXPECT_EQ(cli_parse::text::debug(std::vector<int>{1}), "[1]");
  EXPECT_EQ(cli_parse::text::debug(std::vector<int>{1, -2, 3}), "[1, -2, 3]");
  EXPECT_EQ(cli_parse::text::debug(std::vector<std::string>{"a", "b c", ""}), R"(["a", "b c", ""])");
  EXPECT_EQ(cli_parse::text::debug(std::vector<std::vector<int>>{{}, {1, 2}}), "[[], [1, 2]]");
  EXPECT_EQ(cli_parse::text::debug(std::vector<std::optional<std::string>>{std::nullopt, "x"}),
            R"([None, Some("x")])");
}

TEST(Debug, PathsRenderTheirBytes) {
  EXPECT_EQ(cli_parse::text::debug(std::filesystem::path("dir/file name.txt")), R"("dir/file name.txt")");
  EXPECT_EQ(cli_parse::text::debug(std::filesystem::path("a\xff/b")), R"("a\xFF/b")");
  EXPECT_EQ(cli_parse::text::debug(std::filesystem::path()), R"("")");
}

TEST(Debug, UserSpecialisationComposes) {
  EXPECT_EQ(cli_parse::text::debug(Point{1, -2}), "Point { x: 1, y: -2 }");
  EXPECT_EQ(cli_parse::text::debug(std::vector<std::optional<Point>>{Point{0, 0}, std::nullopt}),
            "[Some(Point { x: 0, y: 0 }), None]");
}

TEST(Debug, WriteDebugAppends) {
  std::string out = "got ";
  cli_parse::text::write_debug(out, std::vector<bool>{true, false});
  out += " and ";
  cli_parse::text::write_debug(out, std::optional<std::string>());
  EXPECT_EQ(out, "got [true, false] and None");
}

}  // namespace
