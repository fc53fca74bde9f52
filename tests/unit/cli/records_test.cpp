// The unions as values: ordinals, names, access and equality.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli_parse/cli/commands.hpp"
#include "cli_parse/cli/live_commands.hpp"
#include "print.hpp"

namespace {

using cli_parse::cli::Commands;
using cli_parse::cli::LiveCommands;

// One row: a value and the three answers expected of it. The views point at string literals, which
// outlive the parameter list.
struct OrdinalCase {
  Commands value;
  std::size_t ordinal;
  std::string_view name;
  std::string_view subcommand;
};

void PrintTo(const OrdinalCase& c, std::ostream* os) {
  *os << c.name;
}

class OrdinalTest : public testing::TestWithParam<OrdinalCase> {};

// Ordinals count from zero in declaration order, so inserting or moving a variant shifts every
// later row.
TEST_P(OrdinalTest, FollowsDeclarationOrder) {
  const OrdinalCase& c = GetParam();
  EXPECT_EQ(c.value.index(), c.ordinal);
  EXPECT_EQ(c.value.name(), c.name);
  EXPECT_EQ(c.value.subcommand_name(), c.subcommand);
}

// A sample that includes both ends, 0 and 27 of 28. Test names come from the name column, which
// must stay unique and free of hyphens; "_echo-commune" would not be a valid test name.
INSTANTIATE_TEST_SUITE_P(
    Commands, OrdinalTest,
    testing::Values(OrdinalCase{Commands::Setup{}, 0, "Setup", "setup"},
                    OrdinalCase{Commands::Stop{}, 6, "Stop", "stop"},
                    OrdinalCase{Commands::CleanupSession{}, 7, "CleanupSession", "cleanup-session"},
                    OrdinalCase{Commands::Signoff{}, 10, "Signoff", "signoff"},
                    OrdinalCase{Commands::Live{}, 15, "Live", "live"},
                    OrdinalCase{Commands::PsycheWrapper{}, 20, "PsycheWrapper", "_psyche-wrapper"},
                    OrdinalCase{Commands::EchoCommune{}, 27, "EchoCommune", "_echo-commune"}),
    [](const testing::TestParamInfo<OrdinalCase>& info) { return std::string(info.param.name); });

// The last ordinal and the count are checked together: 12 must be variant_count - 1, so adding a
// variant means updating both.
TEST(Records, LiveOrdinalsAndNames) {
  const LiveCommands first = LiveCommands::Start{};
  const LiveCommands stop = LiveCommands::Stop{};
  const LiveCommands last = LiveCommands::AmendSignoff{};
  EXPECT_EQ(first.index(), 0U);
  EXPECT_EQ(stop.index(), 1U);
  EXPECT_EQ(last.index(), 12U);
  EXPECT_EQ(LiveCommands::variant_count, 13U);
  EXPECT_EQ(Commands::variant_count, 28U);
  EXPECT_EQ(last.name(), "AmendSignoff");
  EXPECT_EQ(last.subcommand_name(), "amend-signoff");
  EXPECT_EQ(LiveCommands(LiveCommands::ListPsyches{}).subcommand_name(), "list-psyches");
}

TEST(Records, SameNameInBothUnionsIsADistinctVariant) {
  const Commands top = Commands::Stop{"a", true};
  EXPECT_TRUE(top.holds<Commands::Stop>());
  const Commands nested = Commands::Live{LiveCommands::Stop{"a", true}};
  // holds() looks at the outer variant only; the Stop inside Live is reached through the command
  // field.
  EXPECT_FALSE(nested.holds<Commands::Stop>());
  // ASSERT rather than EXPECT, because the next line dereferences this pointer.
  ASSERT_NE(nested.get_if<Commands::Live>(), nullptr);
  EXPECT_TRUE(nested.get_if<Commands::Live>()->command.holds<LiveCommands::Stop>());
  EXPECT_EQ(top.get_if<Commands::Live>(), nullptr);
}

TEST(Records, EqualityComparesVariantAndEveryField) {
  const Commands send = Commands::Send{"t", "f", std::nullopt, false};
  Commands copy = send;
  EXPECT_EQ(copy, send);
  // Writes through the pointer into the copy. Had the copy shared storage with send, the two would
  // still be equal below.
  copy.get_if<Commands::Send>()->deferred = true;
  EXPECT_NE(copy, send);
  // Same fields, different variant.
  EXPECT_NE(Commands(Commands::SpineWrapper{"a", "b"}), Commands(Commands::TouchWrapper{"a", "b"}));
  // Both sides are Live, so only comparing the nested unions can tell them apart.
  EXPECT_NE(Commands(Commands::Live{LiveCommands::List{}}),
            Commands(Commands::Live{LiveCommands::ListPsyches{}}));
}

TEST(Records, MovedValueKeepsItsFields) {
  Commands alarm = Commands::NewAlarm{"s", "t", std::nullopt, {"a", "b"}};
  // Only the target is checked; the moved-from alarm is not read again.
  const Commands moved = std::move(alarm);
  ASSERT_NE(moved.get_if<Commands::NewAlarm>(), nullptr);
  EXPECT_EQ(moved.get_if<Commands::NewAlarm>()->message, (std::vector<std::string>{"a", "b"}));
}

// One target passes through Send, NewAlarm and Live, so each assignment must drop the old
// variant's fields before or while taking the new ones.
TEST(Records, AssignmentReplacesVariantAndFields) {
  const Commands alarm = Commands::NewAlarm{"s", "t", std::nullopt, {"a", "b"}};
  const Commands live = Commands::Live{LiveCommands::Start{"x", 5}};
  Commands target = Commands::Send{"t", "f", std::nullopt, true};
  target = alarm;  // another variant
  EXPECT_EQ(target, alarm);
  target = live;  // a nested union
  EXPECT_EQ(target, live);
  // The target held a copy of alarm and was then overwritten; the source must still own its
  // message.
  EXPECT_EQ(alarm.get_if<Commands::NewAlarm>()->message, (std::vector<std::string>{"a", "b"}));

  Commands same = Commands::Live{LiveCommands::Stop{"y", false}};
  same = live;  // same variant, other fields
  EXPECT_EQ(same, live);
  // Assigning through a reference makes source and target one object. An assignment that destroyed
  // its old value before copying would lose the fields here.
  const Commands& self = same;
  same = self;
  EXPECT_EQ(same, live);

  // Moves from a copy, so alarm stays intact as the expected value.
  Commands source = alarm;
  target = std::move(source);
  EXPECT_EQ(target, alarm);
  LiveCommands nested = LiveCommands::Start{"x", std::nullopt};
  nested = LiveCommands::AmendSignoff{};
  EXPECT_TRUE(nested.holds<LiveCommands::AmendSignoff>());
}

}  // namespace
