// Reading a level's values in any order: a program mostly reads them in the
// order it declared them, which the lookup favours, but every other order,
// a second read of one id and an id spelled in a string of its own must find
// the same values.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Arg;
using cli_parse::cmdline::ArgGroup;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ErrorKind;
using cli_parse::cmdline::Matches;
using cli_parse::cmdline::ValueType;
using pkg::Words;

constexpr std::string_view ids[] = {"alpha", "beta", "gamma", "delta"};

// Four numbered options, and a group of two of them declared in the other
// order.
Command numbered(bool grouped) {
  Command command("num");
  for (std::string_view id : ids) {
    std::move(command).arg(Arg(id).long_name(id).value_type(ValueType::U32));
  }
  if (grouped) std::move(command).group(ArgGroup("ends").args({"delta", "alpha"}).required());
  return command;
}

const Words all_given = {"num", "--alpha", "1", "--beta", "2", "--gamma", "3", "--delta", "4"};

// The value of ids[i] is i + 1.
std::uint32_t expected(std::string_view id) {
  for (std::uint32_t i = 0; i < std::size(ids); ++i) {
    if (ids[i] == id) return i + 1;
  }
  return 0;
}

TEST(ReadOrder, EveryOrderFindsEveryValueOnce) {
  const std::vector<std::vector<std::string_view>> orders = {
      {"alpha", "beta", "gamma", "delta"},
      {"delta", "gamma", "beta", "alpha"},
      {"beta", "delta", "alpha", "gamma"},
      {"gamma", "delta", "alpha", "beta"},
  };
  for (const std::vector<std::string_view>& order : orders) {
    for (const bool own_strings : {false, true}) {
      cli_parse::cmdline::Result<Matches> result =
          cli_parse::cmdline::parse(numbered(false), all_given);
      ASSERT_TRUE(result) << result.error().debug();
      Matches& matches = *result;
      std::string trace;
      for (std::string_view id : order) {
        // An id in a string of its own is no view the tree declared.
        const std::string copy(id);
        const std::string_view asked = own_strings ? std::string_view(copy) : id;
        trace += std::string(asked) + ' ';
        EXPECT_EQ(matches.take_one<std::uint32_t>(asked), expected(id)) << trace;
        EXPECT_EQ(matches.take_one<std::uint32_t>(asked), std::nullopt) << trace << "again";
      }
    }
  }
}

// The group's members are looked up out of their declared order as the
// words are checked: one given is enough, both conflict, none is missing.
TEST(ReadOrder, GroupMembersDeclaredInAnotherOrder) {
  struct Case {
    Words words;
    std::optional<ErrorKind> kind;
  };
  const Case cases[] = {
      {{"num", "--alpha", "1"}, std::nullopt},
      {{"num", "--delta", "4", "--beta", "2"}, std::nullopt},
      {{"num", "--delta", "4", "--alpha", "1"}, ErrorKind::ArgumentConflict},
      {{"num", "--alpha", "1", "--gamma", "3", "--delta", "4"}, ErrorKind::ArgumentConflict},
      {{"num", "--beta", "2", "--gamma", "3"}, ErrorKind::MissingRequiredArgument},
  };
  for (const Case& c : cases) {
    cli_parse::cmdline::Result<Matches> result = cli_parse::cmdline::parse(numbered(true), c.words);
    if (!c.kind) {
      EXPECT_TRUE(result) << pkg::joined(c.words) << ": " << result.error().debug();
      continue;
    }
    ASSERT_FALSE(result) << pkg::joined(c.words) << " was accepted";
    EXPECT_EQ(result.error().kind(), *c.kind) << pkg::joined(c.words);
  }
}

}  // namespace
