// The one-line rendering of every kind of record and field.
#include "cli_parse/cli/render.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "cli_parse/cli/commands.hpp"
#include "cli_parse/cli/live_commands.hpp"
#include "print.hpp"
#include "cli_parse/text/debug.hpp"

namespace {

using cli_parse::cli::Commands;
using cli_parse::cli::LiveCommands;
using std::nullopt;

// One row: a record and the exact text it must give. Value is a Commands, so a live subcommand has
// to be wrapped in Commands::Live, and its text then sits inside "Live { command: ... }". The rows
// are written out by hand, so a new variant is covered only once it gets a row of its own.
struct RenderCase {
  // Some inputs are split into adjacent literals on purpose. A \x escape takes every hex digit
  // that follows, so "\x1b" directly before "del" would swallow the d and e. The text with an
  // embedded NUL is built with an explicit length, 11 bytes; from the bare literal it would end at
  // the NUL, after 7.
  Commands value;
  std::string expected;
};

// Prints the expected text, which already spells out the whole record, so a failing row can be
// recognized without calling the renderer under test.
void PrintTo(const RenderCase& c, std::ostream* os) {
  *os << c.expected;
}

// Both parameter lists, EveryCommand and FieldValues, run through this one fixture, so a change to
// the test body applies to every row of each.
class RenderTest : public testing::TestWithParam<RenderCase> {};

// The rows fix the notation. A record without fields is its bare name, as in Whoami. Otherwise the
// fields follow in braces as "name: value", texts quoted and lists in brackets. An optional shows
// None or Some(...): Poll with no session id and a pulse interval of 30 ends in "session_id: None,
// pulse_interval: Some(30) }". An empty text or a zero still counts as present and gives Some("")
// or Some(0).
TEST_P(RenderTest, RendersOnOneLine) {
  const RenderCase& c = GetParam();
  EXPECT_EQ(cli_parse::cli::render(c.value), c.expected);
  // The value notation used by equality messages is the same text.
  EXPECT_EQ(cli_parse::text::debug(c.value), c.expected);
}

// Every variant of both unions, in declaration order.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, RenderTest,
    testing::Values(
        RenderCase{Commands::Setup{"id1", "listen"}, R"(Setup { id: "id1", mode: "listen" })"},
        RenderCase{Commands::Poll{"a", "m", false, true, false, 500, nullopt, 30},
                   R"(Poll { id: "a", mode: "m", setup: false, live: true, psyche: false, )"
                   R"(timeout: 500, session_id: None, pulse_interval: Some(30) })"},
        RenderCase{Commands::Send{"a", "b", nullopt, false},
                   R"(Send { target: "a", from: Some("b"), reply_to: None, deferred: false })"},
        RenderCase{Commands::Ring{"b", nullopt}, R"(Ring { target: "b", from: None })"},
        RenderCase{Commands::List{true}, "List { online: true }"},
        RenderCase{Commands::Whoami{}, "Whoami"},
        RenderCase{Commands::Stop{nullopt, true}, "Stop { id: None, all: true }"},
        RenderCase{Commands::CleanupSession{"s1"}, R"(CleanupSession { session_id: Some("s1") })"},
        RenderCase{Commands::GsdSetup{}, "GsdSetup"},
        RenderCase{Commands::Reboot{nullopt}, "Reboot { id: None }"},
        RenderCase{Commands::Signoff{"a", nullopt}, R"(Signoff { id: "a", has_psyche: None })"},
        RenderCase{Commands::Stash{"a", "has_psyche"},
                   R"(Stash { id: "a", has_psyche: Some("has_psyche") })"},
        RenderCase{Commands::Reply{"s", "me"}, R"(Reply { sender: "s", my_id: Some("me") })"},
        RenderCase{Commands::SessionResume{}, "SessionResume"},
        RenderCase{Commands::PluginSessionStart{}, "PluginSessionStart"},
        RenderCase{Commands::Live{LiveCommands::Start{"w", 600}},
                   R"(Live { command: Start { id: "w", period: Some(600) } })"},
        RenderCase{Commands::NewAlarm{"s", "t", nullopt, {"m1", "m2"}},
                   R"(NewAlarm { self_id: "s", time_spec: "t", message_file: None, )"
                   R"(message: ["m1", "m2"] })"},
        RenderCase{Commands::HookSubagentStart{}, "HookSubagentStart"},
        RenderCase{Commands::HookSubagentStop{}, "HookSubagentStop"},
        RenderCase{Commands::ListWorking{"me"}, R"(ListWorking { self_id: Some("me") })"},
        RenderCase{Commands::PsycheWrapper{"s", 600, 3, "n"},
                   R"(PsycheWrapper { self_id: "s", period: 600, gen: 3, session_name: "n" })"},
        RenderCase{Commands::SpineWrapper{"sp", "to"},
                   R"(SpineWrapper { spine_id: "sp", touch_id: "to" })"},
        RenderCase{Commands::TouchWrapper{"sp", "to"},
                   R"(TouchWrapper { spine_id: "sp", touch_id: "to" })"},
        RenderCase{Commands::HookCheck{}, "HookCheck"},
        RenderCase{Commands::HookIdle{}, "HookIdle"},
        RenderCase{Commands::HookPrompt{}, "HookPrompt"},
        RenderCase{Commands::Doctor{false}, "Doctor { fix: false }"},
        RenderCase{Commands::EchoCommune{"u", "s", "p"},
                   R"(EchoCommune { session_uuid: "u", self_id: "s", psyche_id: "p" })"},
        // The live group, nested in place.
        RenderCase{Commands::Live{LiveCommands::Start{"w", nullopt}},
                   R"(Live { command: Start { id: "w", period: None } })"},
        RenderCase{Commands::Live{LiveCommands::Stop{nullopt, true}},
                   "Live { command: Stop { id: None, all: true } }"},
        RenderCase{Commands::Live{LiveCommands::List{}}, "Live { command: List }"},
        RenderCase{Commands::Live{LiveCommands::Commune{"me"}},
                   R"(Live { command: Commune { self_id: Some("me") } })"},
        RenderCase{Commands::Live{LiveCommands::PulseWait{120}},
                   "Live { command: PulseWait { seconds: 120 } }"},
        RenderCase{Commands::Live{LiveCommands::ListPsyches{}}, "Live { command: ListPsyches }"},
        RenderCase{Commands::Live{LiveCommands::ContextSave{"me", {}}},
                   R"(Live { command: ContextSave { self_id: "me", summary: [] } })"},
        RenderCase{Commands::Live{LiveCommands::PsycheDownload{nullopt}},
                   "Live { command: PsycheDownload { self_id: None } }"},
        RenderCase{Commands::Live{LiveCommands::ClearPsyche{"me"}},
                   R"(Live { command: ClearPsyche { self_id: Some("me") } })"},
        RenderCase{Commands::Live{LiveCommands::Revive{"r", 0}},
                   R"(Live { command: Revive { id: "r", period: Some(0) } })"},
        RenderCase{Commands::Live{LiveCommands::BootSpine{"b"}},
                   R"(Live { command: BootSpine { id: "b" } })"},
        RenderCase{Commands::Live{LiveCommands::Signoff{"a", nullopt, nullopt}},
                   R"(Live { command: Signoff { id: "a", has_psyche: None, message: None } })"},
        RenderCase{Commands::Live{LiveCommands::AmendSignoff{"t", {"x"}}},
                   R"(Live { command: AmendSignoff { self_id: "t", message: ["x"] } })"}),
    case_names::printed);

// Field values at the edges of their types, and escaping inside texts.
INSTANTIATE_TEST_SUITE_P(
    FieldValues, RenderTest,
    testing::Values(
        RenderCase{Commands::Poll{"", "", true, true, true, 0, "", 0},
                   R"(Poll { id: "", mode: "", setup: true, live: true, psyche: true, )"
                   R"(timeout: 0, session_id: Some(""), pulse_interval: Some(0) })"},
        RenderCase{Commands::PsycheWrapper{"s", std::numeric_limits<std::uint64_t>::max(),
                                           std::numeric_limits<std::uint32_t>::max(), "n"},
                   R"(PsycheWrapper { self_id: "s", period: 18446744073709551615, )"
                   R"(gen: 4294967295, session_name: "n" })"},
        RenderCase{Commands::Setup{"say \"hi\"", "back\\slash"},
                   R"(Setup { id: "say \"hi\"", mode: "back\\slash" })"},
        RenderCase{Commands::Setup{"\\n", "line\nbreak"},
                   R"(Setup { id: "\\n", mode: "line\nbreak" })"},
        RenderCase{Commands::Setup{"it's", std::string("tab\tnul\0cr\r", 11)},
                   R"(Setup { id: "it's", mode: "tab\tnul\0cr\r" })"},
        RenderCase{Commands::Setup{"esc\x1b"
                                   "del\x7f",
                                   "\xc2\x85"},
                   R"(Setup { id: "esc\u{1b}del\u{7f}", mode: "\u{85}" })"},
        // Precomposed é stays; e + U+0301 escapes the combining mark.
        RenderCase{Commands::Ring{"caf\xc3\xa9", "cafe\xcc\x81"},
                   "Ring { target: \"caf\xc3\xa9\", from: Some(\"cafe\\u{301}\") }"},
        // Non-ASCII letters and emoji are printable; private use and
        // unassigned code points are not.
        RenderCase{Commands::Ring{"\xce\xbb\xd0\x96\xe6\xbc\xa2\xf0\x9f\x98\x80",
                                  "\xee\x80\x80\xf3\xb0\x80\x80\xcd\xb8"},
                   "Ring { target: \"\xce\xbb\xd0\x96\xe6\xbc\xa2\xf0\x9f\x98\x80\", "
                   "from: Some(\"\\u{e000}\\u{f0000}\\u{378}\") }"},
        RenderCase{Commands::NewAlarm{"s",
                                      "t",
                                      std::filesystem::path("dir/b\xc3\xb6"
                                                            "dy \"1\".txt"),
                                      {""}},
                   "NewAlarm { self_id: \"s\", time_spec: \"t\", "
                   "message_file: Some(\"dir/b\xc3\xb6"
                   "dy \\\"1\\\".txt\"), message: [\"\"] }"},
        // A path holds any bytes: invalid UTF-8 shows as \x escapes, losing nothing.
        RenderCase{Commands::NewAlarm{"s", "t", std::filesystem::path("a\xff\xfe"), {}},
                   R"(NewAlarm { self_id: "s", time_spec: "t", message_file: Some("a\xFF\xFE"), )"
                   R"(message: [] })"}),
    case_names::printed);

// Both unions have a Signoff, but only the live one carries a message field. Mixing up the two
// would show as a missing or an extra "message: None".
TEST(Render, TopLevelAndLiveSignoffHaveTheirOwnFields) {
  EXPECT_EQ(cli_parse::cli::render(Commands::Signoff{"a", nullopt}),
            R"(Signoff { id: "a", has_psyche: None })");
  // Here the live record is rendered directly, not through Commands::Live, so the text starts at
  // its own name with no "Live { command: " around it.
  EXPECT_EQ(cli_parse::cli::render(LiveCommands::Signoff{"a", nullopt, nullopt}),
            R"(Signoff { id: "a", has_psyche: None, message: None })");
}

// render_to adds to the string it is given and keeps what is there. A caller can therefore build a
// longer message in one buffer, but must clear it before reusing it for a separate text.
TEST(Render, RenderToAppends) {
  std::string out = "got ";
  cli_parse::cli::render_to(out, Commands::Whoami{});
  cli_parse::cli::render_to(out, LiveCommands::ListPsyches{});
  // No separator is put between two renderings, so spaces or commas are the caller's job: "got "
  // plus "Whoami" plus "ListPsyches" run together.
  EXPECT_EQ(out, "got WhoamiListPsyches");
}

// debug() also takes a single variant's struct that is not wrapped in its union, and an optional
// around a union.
TEST(Render, SingleVariantRecordsRenderOnTheirOwn) {
  EXPECT_EQ(cli_parse::text::debug(Commands::List{false}), "List { online: false }");
  // The same name gives different text by type: the top-level List has an online field and prints
  // braces, while the live List has none and prints only its name.
  EXPECT_EQ(cli_parse::text::debug(LiveCommands::List{}), "List");
  // The optional adds its own Some(...) around the union's text, while the union adds nothing: the
  // result is Some(HookIdle), with no mention of Commands.
  EXPECT_EQ(cli_parse::text::debug(std::optional<Commands>(Commands::HookIdle{})), "Some(HookIdle)");
}

}  // namespace
