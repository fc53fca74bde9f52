// The parse tests of the quib grammar: each feeds a fixed argument vector to
// the parse entry and checks the record that comes back, field by field, in a
// fixed order. A failing check names itself by its position in this file; each
// test is defined with HARNESS_TEST and named once in the registry at the end.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cli/render.hpp"
#include "cli_parse/harness/check.hpp"
#include "cli_parse/harness/run.hpp"
#include "cli_parse/harness/test.hpp"

namespace {

using cli_parse::cli::Cli;
using cli_parse::cli::Commands;
using cli_parse::cli::LiveCommands;
using cli_parse::cli::render;
using cli_parse::harness::check;
using cli_parse::harness::check_eq;
using cli_parse::harness::check_msg;
using cli_parse::harness::fail_with;
using cli_parse::harness::none;
using cli_parse::harness::some;
using cli_parse::harness::unwrap;

// The live subcommand V inside `command`, or null when `command` is not
// `Live` or its live subcommand is another.
template <class V>
const V* live_command(const Commands& command) {
  // The outer lookup is tested first, so a top-level Stop gives null when LiveCommands::Stop is
  // asked for, and is not taken for the live one. Callers keep the command in a local for as long
  // as they use the pointer.
  const auto* live = command.get_if<Commands::Live>();
  return live != nullptr ? live->command.get_if<V>() : nullptr;
}

// Builds owned strings from literals, for comparing with a captured word list. The braces pick the
// range constructor of the vector, since a pointer to const char* does not convert to std::string;
// three literals give three elements.
std::vector<std::string> words(std::initializer_list<const char*> items) {
  return {items.begin(), items.end()};
}

// The mode is left off the command line, so this pins its default. The faulty entry in
// faulty_parse_args.cpp catches this very vector and answers with mode "wait", to make the last
// comparison fail. It compares whole vectors, so a change to the words here must be made there
// too, or that fault is no longer reached.
HARNESS_TEST(parse_setup) {
  // Two things must hold before a field is looked at: the parse succeeds, and the record holds a
  // subcommand. Each has its own unwrap, here and in the tests below.
  Cli cli = unwrap(Cli::parse_args({"quib", "setup", "testid"}));
  // The subcommand is moved out of the record, which is why cli is not const; cli.command is not
  // read again afterwards.
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* setup = command.get_if<Commands::Setup>()) {
    check_eq(setup->id, "testid");
    check_eq(setup->mode, "listen");
  } else {
    // Reached when another variant came back. The rendering is built only on this path, so a
    // passing test does not depend on render.
    fail_with("expected Setup, got " + render(command));
  }
  return {};
}

// The word given differs from the default on purpose of the check: "listen" would compare equal
// even if the parser ignored the fourth word.
HARNESS_TEST(parse_setup_with_mode) {
  Cli cli = unwrap(Cli::parse_args({"quib", "setup", "testid", "wait"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* setup = command.get_if<Commands::Setup>()) {
    check_eq(setup->id, "testid");
    check_eq(setup->mode, "wait");
  } else {
    fail_with("expected Setup, got " + render(command));
  }
  return {};
}

// With only the id given, all the other values checked are defaults. The faulty entry answers with
// timeout 50 and the rest right, so the id, mode and flag checks pass and the timeout comparison
// alone has to catch it.
HARNESS_TEST(parse_poll_minimal) {
  Cli cli = unwrap(Cli::parse_args({"quib", "poll", "myid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* poll = command.get_if<Commands::Poll>()) {
    check_eq(poll->id, "myid");
    check_eq(poll->mode, "listen");
    check(!poll->setup, "!setup");
    check(!poll->live, "!live");
    check(!poll->psyche, "!psyche");
    check_eq(poll->timeout, 500u);
  } else {
    fail_with("expected Poll, got " + render(command));
  }
  return {};
}

// Both positionals come first, then the three flags, none of which takes a value. The timeout is
// not on the command line and must still be 500, whatever flags are set.
HARNESS_TEST(parse_poll_all_flags) {
  Cli cli =
      unwrap(Cli::parse_args({"quib", "poll", "myid", "listen", "--setup", "--live", "--psyche"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* poll = command.get_if<Commands::Poll>()) {
    check_eq(poll->id, "myid");
    check_eq(poll->mode, "listen");
    check(poll->setup, "setup");
    check(poll->live, "live");
    check(poll->psyche, "psyche");
    check_eq(poll->timeout, 500u);
  } else {
    fail_with("expected Poll, got " + render(command));
  }
  return {};
}

HARNESS_TEST(parse_poll_session_id) {
  Cli cli = unwrap(Cli::parse_args({"quib", "poll", "myid", "--session-id", "abc-123-uuid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* poll = command.get_if<Commands::Poll>()) {
    check_eq(poll->id, "myid");
    // The whole text has to match, not just its start: the faulty entry answers "abc-123" for this
    // vector, which a prefix comparison would let through.
    check_eq(poll->session_id, some("abc-123-uuid"));
  } else {
    fail_with("expected Poll, got " + render(command));
  }
  return {};
}

// Without the flag, fix must be false. The faulty entry returns the right variant with fix set, so
// finding Doctor is not enough to pass.
HARNESS_TEST(parse_doctor) {
  Cli cli = unwrap(Cli::parse_args({"quib", "doctor"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* doctor = command.get_if<Commands::Doctor>()) {
    check(!doctor->fix, "!fix");
  } else {
    fail_with("expected Doctor, got " + render(command));
  }
  return {};
}

// The counterpart of parse_doctor: the same subcommand with the flag present, so a parser that
// left fix at one constant value would fail one of the two.
HARNESS_TEST(parse_doctor_fix) {
  Cli cli = unwrap(Cli::parse_args({"quib", "doctor", "--fix"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* doctor = command.get_if<Commands::Doctor>()) {
    check(doctor->fix, "fix");
  } else {
    fail_with("expected Doctor, got " + render(command));
  }
  return {};
}

// Two bare words fill target and from in that order. The faulty entry keeps the target but drops
// from, which the comparison with some("from") must notice.
HARNESS_TEST(parse_send) {
  Cli cli = unwrap(Cli::parse_args({"quib", "send", "target", "from"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* send = command.get_if<Commands::Send>()) {
    check_eq(send->target, "target");
    check_eq(send->from, some("from"));
    check_eq(send->reply_to, none);
    check(!send->deferred, "!deferred");
  } else {
    fail_with("expected Send, got " + render(command));
  }
  return {};
}

HARNESS_TEST(parse_send_without_from) {
  Cli cli = unwrap(Cli::parse_args({"quib", "send", "target"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* send = command.get_if<Commands::Send>()) {
    check_eq(send->target, "target");
    // An omitted sender is an absent value, distinct from an empty string, so the comparison is
    // with none.
    check_eq(send->from, none);
    check_eq(send->reply_to, none);
    check(!send->deferred, "!deferred");
  } else {
    fail_with("expected Send, got " + render(command));
  }
  return {};
}

HARNESS_TEST(parse_send_with_reply_to) {
  Cli cli = unwrap(Cli::parse_args({"quib", "send", "target", "--reply-to", "myid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* send = command.get_if<Commands::Send>()) {
    check_eq(send->target, "target");
    // The word after --reply-to belongs to that option. Were it also taken as the second
    // positional, from would hold "myid" and this check would fail.
    check_eq(send->from, none);
    check_eq(send->reply_to, some("myid"));
    check(!send->deferred, "!deferred");
  } else {
    fail_with("expected Send with --reply-to, got " + render(command));
  }
  return {};
}

// The flag stands after both positionals. The faulty entry answers with target, from and reply_to
// right but deferred false, so only the last check can tell the difference.
HARNESS_TEST(parse_send_deferred) {
  Cli cli = unwrap(Cli::parse_args({"quib", "send", "target", "from", "--deferred"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* send = command.get_if<Commands::Send>()) {
    check_eq(send->target, "target");
    check_eq(send->from, some("from"));
    check_eq(send->reply_to, none);
    check(send->deferred, "deferred");
  } else {
    fail_with("expected Send with --deferred, got " + render(command));
  }
  return {};
}

// The word "deliver" has no variant of its own here: it must yield Send, with the same field
// values that parse_send expects for the same two operands.
HARNESS_TEST(parse_deliver_alias) {
  Cli cli = unwrap(Cli::parse_args({"quib", "deliver", "target", "from"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* send = command.get_if<Commands::Send>()) {
    check_eq(send->target, "target");
    check_eq(send->from, some("from"));
    check_eq(send->reply_to, none);
    check(!send->deferred, "!deferred");
  } else {
    fail_with("expected Send (via deliver alias), got " + render(command));
  }
  return {};
}

// For this vector the faulty entry returns Send with the same target and from. The operands alone
// would not show the mistake; the variant lookup does, and the failure message then renders the
// Send.
HARNESS_TEST(parse_ring) {
  Cli cli = unwrap(Cli::parse_args({"quib", "ring", "target", "from"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* ring = command.get_if<Commands::Ring>()) {
    check_eq(ring->target, "target");
    check_eq(ring->from, some("from"));
  } else {
    fail_with("expected Ring, got " + render(command));
  }
  return {};
}

// The sender is optional for ring as it is for send, and leaving it off must not make the parse
// fail or fill in a value.
HARNESS_TEST(parse_ring_without_from) {
  Cli cli = unwrap(Cli::parse_args({"quib", "ring", "target"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* ring = command.get_if<Commands::Ring>()) {
    check_eq(ring->target, "target");
    check_eq(ring->from, none);
  } else {
    fail_with("expected Ring, got " + render(command));
  }
  return {};
}

// The alias must lead to Ring, with the operands parse_ring expects. The faulty entry returns the
// error of an unknown subcommand instead, so there the first unwrap fails and no variant is ever
// looked up.
HARNESS_TEST(parse_ask_alias) {
  Cli cli = unwrap(Cli::parse_args({"quib", "ask", "target", "from"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* ring = command.get_if<Commands::Ring>()) {
    check_eq(ring->target, "target");
    check_eq(ring->from, some("from"));
  } else {
    fail_with("expected Ring (via ask alias), got " + render(command));
  }
  return {};
}

// The old subcommand still has to parse into its own Reply variant. The first word is the sender
// and the second the optional my_id, hence the comparison with some.
HARNESS_TEST(parse_reply_deprecated) {
  Cli cli = unwrap(Cli::parse_args({"quib", "reply", "sender", "myid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* reply = command.get_if<Commands::Reply>()) {
    check_eq(reply->sender, "sender");
    check_eq(reply->my_id, some("myid"));
  } else {
    fail_with("expected Reply (deprecated), got " + render(command));
  }
  return {};
}

HARNESS_TEST(parse_list) {
  Cli cli = unwrap(Cli::parse_args({"quib", "list"}));
  const Commands command = unwrap(std::move(cli.command));
  const auto* list = command.get_if<Commands::List>();
  // One check covers both the variant and the flag; the null test comes first so that online is
  // read only from a real List. The faulty entry sets online to true, which fails here without any
  // rendering.
  check(list != nullptr && !list->online,
        "matches!(cli.command.unwrap(), Commands::List { online: false })");
  return {};
}

// A bare word after stop is the id, and giving one must leave all false.
HARNESS_TEST(parse_stop_id) {
  Cli cli = unwrap(Cli::parse_args({"quib", "stop", "myid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* stop = command.get_if<Commands::Stop>()) {
    check_eq(stop->id, some("myid"));
    check(!stop->all, "!all");
  } else {
    fail_with("expected Stop, got " + render(command));
  }
  return {};
}

// The mirror of parse_stop_id: all is set and there is no id. The faulty entry puts "--all" into
// the id as if it were a positional, so the first comparison catches it before the flag is
// checked.
HARNESS_TEST(parse_stop_all) {
  Cli cli = unwrap(Cli::parse_args({"quib", "stop", "--all"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* stop = command.get_if<Commands::Stop>()) {
    check_eq(stop->id, none);
    check(stop->all, "all");
  } else {
    fail_with("expected Stop, got " + render(command));
  }
  return {};
}

// The session id may be left off, and must then come back absent, so that a caller can tell this
// from an id that was given.
HARNESS_TEST(parse_cleanup_session) {
  Cli cli = unwrap(Cli::parse_args({"quib", "cleanup-session"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* cleanup_session = command.get_if<Commands::CleanupSession>()) {
    check_eq(cleanup_session->session_id, none);
  } else {
    fail_with("expected CleanupSession, got " + render(command));
  }
  return {};
}

// With an operand, the same variant carries it unchanged as text.
HARNESS_TEST(parse_cleanup_session_with_id) {
  Cli cli = unwrap(Cli::parse_args({"quib", "cleanup-session", "sess123"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* cleanup_session = command.get_if<Commands::CleanupSession>()) {
    check_eq(cleanup_session->session_id, some("sess123"));
  } else {
    fail_with("expected CleanupSession, got " + render(command));
  }
  return {};
}

HARNESS_TEST(parse_gsd_setup) {
  Cli cli = unwrap(Cli::parse_args({"quib", "gsd-setup"}));
  const Commands command = unwrap(std::move(cli.command));
  const auto* gsd_setup = command.get_if<Commands::GsdSetup>();
  // No field is compared, so the variant is the entire result. The faulty entry answers Whoami,
  // for which the lookup gives null.
  check(gsd_setup != nullptr, "matches!(cli.command.unwrap(), Commands::GsdSetup)");
  return {};
}

// The id is compared with some because the operand is optional, as the next test shows.
HARNESS_TEST(parse_reboot) {
  Cli cli = unwrap(Cli::parse_args({"quib", "reboot", "myid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* reboot = command.get_if<Commands::Reboot>()) {
    check_eq(reboot->id, some("myid"));
  } else {
    fail_with("expected Reboot, got " + render(command));
  }
  return {};
}

// The faulty entry returns a record without a subcommand for this vector. The parse then counts as
// a success, and it is the second unwrap, on cli.command, that has to fail.
HARNESS_TEST(parse_reboot_without_id) {
  Cli cli = unwrap(Cli::parse_args({"quib", "reboot"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* reboot = command.get_if<Commands::Reboot>()) {
    check_eq(reboot->id, none);
  } else {
    fail_with("expected Reboot, got " + render(command));
  }
  return {};
}

// The id is compared as plain text, while the second operand is optional and must be absent here.
HARNESS_TEST(parse_stash) {
  Cli cli = unwrap(Cli::parse_args({"quib", "stash", "myid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* stash = command.get_if<Commands::Stash>()) {
    check_eq(stash->id, "myid");
    check_eq(stash->has_psyche, none);
  } else {
    fail_with("expected Stash, got " + render(command));
  }
  return {};
}

HARNESS_TEST(parse_stash_with_psyche) {
  Cli cli = unwrap(Cli::parse_args({"quib", "stash", "myid", "has_psyche"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* stash = command.get_if<Commands::Stash>()) {
    check_eq(stash->id, "myid");
    // The field holds the word itself as optional text, not a boolean, so it is compared with the
    // very word passed on the command line.
    check_eq(stash->has_psyche, some("has_psyche"));
  } else {
    fail_with("expected Stash, got " + render(command));
  }
  return {};
}

HARNESS_TEST(parse_session_resume) {
  Cli cli = unwrap(Cli::parse_args({"quib", "session-resume"}));
  const Commands command = unwrap(std::move(cli.command));
  const auto* session_resume = command.get_if<Commands::SessionResume>();
  // As with gsd-setup, only the variant is checked. PluginSessionStart, which the faulty entry
  // returns, must not pass for it.
  check(session_resume != nullptr, "matches!(cli.command.unwrap(), Commands::SessionResume)");
  return {};
}

// The nested subcommand is looked up through live_command. The period must be absent when not
// given; the faulty entry fills in 0, which is a present value and so differs from none.
HARNESS_TEST(parse_live_start) {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "start", "waffle"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* start = live_command<LiveCommands::Start>(command)) {
    check_eq(start->id, "waffle");
    check_eq(start->period, none);
  } else {
    fail_with("expected Live Start, got " + render(command));
  }
  return {};
}

HARNESS_TEST(parse_live_start_period) {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "start", "waffle", "--period", "600"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* start = live_command<LiveCommands::Start>(command)) {
    check_eq(start->id, "waffle");
    // The type is spelled out because the literal alone would make this an optional int; the text
    // "600" has to arrive as a number.
    check_eq(start->period, some<std::uint64_t>(600));
  } else {
    fail_with("expected Live Start, got " + render(command));
  }
  return {};
}

// The faulty entry answers with the top-level Stop holding the same id. live_command finds no Live
// in it and gives null, so the two stop commands cannot be mistaken for each other.
HARNESS_TEST(parse_live_stop) {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "stop", "myid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* stop = live_command<LiveCommands::Stop>(command)) {
    check_eq(stop->id, some("myid"));
    check(!stop->all, "!all");
  } else {
    fail_with("expected Live Stop, got " + render(command));
  }
  return {};
}

// The flag replaces the id, as in parse_stop_all, but one level down in the Live variant.
HARNESS_TEST(parse_live_stop_all) {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "stop", "--all"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* stop = live_command<LiveCommands::Stop>(command)) {
    check_eq(stop->id, none);
    check(stop->all, "all");
  } else {
    fail_with("expected Live Stop, got " + render(command));
  }
  return {};
}

// The faulty entry answers with ListPsyches, also a Live subcommand, so the outer lookup succeeds
// and the inner one must give null.
HARNESS_TEST(parse_live_list) {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "list"}));
  const Commands command = unwrap(std::move(cli.command));
  if (live_command<LiveCommands::List>(command) == nullptr) {
    // A unit variant: the variant is all there is to check.
    fail_with("expected Live List, got " + render(command));
  }
  return {};
}

// The id is optional here, hence some; the test below leaves it off.
HARNESS_TEST(parse_live_commune) {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "commune", "selfid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* commune = live_command<LiveCommands::Commune>(command)) {
    check_eq(commune->self_id, some("selfid"));
  } else {
    fail_with("expected Live Commune, got " + render(command));
  }
  return {};
}

// Nothing follows the subcommand, so self_id must be absent and the parse must still succeed.
HARNESS_TEST(parse_live_commune_no_id) {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "commune"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* commune = live_command<LiveCommands::Commune>(command)) {
    check_eq(commune->self_id, none);
  } else {
    fail_with("expected Live Commune, got " + render(command));
  }
  return {};
}

// The first operand is the required id and the rest are gathered into a list: "tolvi" goes to
// self_id, then three words to message, in the order typed. The faulty entry keeps only "extra",
// so the list comparison has to cover length as well as content.
HARNESS_TEST(parse_live_amend_signoff) {
  Cli cli =
      unwrap(Cli::parse_args({"quib", "live", "amend-signoff", "tolvi", "extra", "work", "done"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* amend_signoff = live_command<LiveCommands::AmendSignoff>(command)) {
    check_eq(amend_signoff->self_id, "tolvi");
    check_eq(amend_signoff->message, words({"extra", "work", "done"}));
  } else {
    fail_with("expected Live AmendSignoff, got " + render(command));
  }
  return {};
}

HARNESS_TEST(parse_live_pulse_wait) {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "pulse-wait", "120"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* pulse_wait = live_command<LiveCommands::PulseWait>(command)) {
    // The operand is typed as text and must come back as the number 120, so the comparison is with
    // an integer.
    check_eq(pulse_wait->seconds, 120u);
  } else {
    fail_with("expected Live PulseWait, got " + render(command));
  }
  return {};
}

// Paired with parse_live_list: the two names share a beginning, and the longer one must reach its
// own variant.
HARNESS_TEST(parse_live_list_psyches) {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "list-psyches"}));
  const Commands command = unwrap(std::move(cli.command));
  if (live_command<LiveCommands::ListPsyches>(command) == nullptr) {
    // A unit variant: the variant is all there is to check.
    fail_with("expected Live ListPsyches, got " + render(command));
  }
  return {};
}

// Splits its operands as amend-signoff does: one word for the id, then the remaining two kept as
// separate list elements, not joined into one string.
HARNESS_TEST(parse_live_context_save) {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "context-save", "selfid", "summary", "text"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* context_save = live_command<LiveCommands::ContextSave>(command)) {
    check_eq(context_save->self_id, "selfid");
    check_eq(context_save->summary, words({"summary", "text"}));
  } else {
    fail_with("expected Live ContextSave, got " + render(command));
  }
  return {};
}

// The operand lands in an optional field, so a plain text value would not be the expected form.
HARNESS_TEST(parse_live_psyche_download) {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "psyche-download", "selfid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* psyche_download = live_command<LiveCommands::PsycheDownload>(command)) {
    check_eq(psyche_download->self_id, some("selfid"));
  } else {
    fail_with("expected Live PsycheDownload, got " + render(command));
  }
  return {};
}

// Like psyche-download, this takes the id as an optional operand and must report it as present.
HARNESS_TEST(parse_live_clear_psyche) {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "clear-psyche", "selfid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* clear_psyche = live_command<LiveCommands::ClearPsyche>(command)) {
    check_eq(clear_psyche->self_id, some("selfid"));
  } else {
    fail_with("expected Live ClearPsyche, got " + render(command));
  }
  return {};
}

// The id is plain text, and a period that was not asked for stays absent, as with live start.
HARNESS_TEST(parse_live_revive) {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "revive", "myid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* revive = live_command<LiveCommands::Revive>(command)) {
    check_eq(revive->id, "myid");
    check_eq(revive->period, none);
  } else {
    fail_with("expected Live Revive, got " + render(command));
  }
  return {};
}

// The faulty entry finds the right id but loses the period, so the second comparison is the one
// that fails there.
HARNESS_TEST(parse_live_revive_period) {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "revive", "myid", "--period", "300"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* revive = live_command<LiveCommands::Revive>(command)) {
    check_eq(revive->id, "myid");
    check_eq(revive->period, some<std::uint64_t>(300));
  } else {
    fail_with("expected Live Revive, got " + render(command));
  }
  return {};
}

// Here failure is the expected outcome, so the result is kept whole and asked whether it holds a
// value, where unwrap would need a success. The faulty entry accepts the word as Whoami, which
// makes this check fail.
HARNESS_TEST(reject_unknown_subcommand) {
  const auto result = Cli::parse_args({"quib", "foobar"});
  check_msg(!result.has_value(), "unknown subcommand 'foobar' should fail to parse");
  return {};
}

// In ascending byte order of the names: the order of listing and running.
constexpr cli_parse::harness::TestEntry tests[] = {
    parse_ask_alias,
    parse_cleanup_session,
    parse_cleanup_session_with_id,
    parse_deliver_alias,
    parse_doctor,
    parse_doctor_fix,
    parse_gsd_setup,
    parse_list,
    parse_live_amend_signoff,
    parse_live_clear_psyche,
    parse_live_commune,
    parse_live_commune_no_id,
    parse_live_context_save,
    parse_live_list,
    parse_live_list_psyches,
    parse_live_psyche_download,
    parse_live_pulse_wait,
    parse_live_revive,
    parse_live_revive_period,
    parse_live_start,
    parse_live_start_period,
    parse_live_stop,
    parse_live_stop_all,
    parse_poll_all_flags,
    parse_poll_minimal,
    parse_poll_session_id,
    parse_reboot,
    parse_reboot_without_id,
    parse_reply_deprecated,
    parse_ring,
    parse_ring_without_from,
    parse_send,
    parse_send_deferred,
    parse_send_with_reply_to,
    parse_send_without_from,
    parse_session_resume,
    parse_setup,
    parse_setup_with_mode,
    parse_stash,
    parse_stash_with_psyche,
    parse_stop_all,
    parse_stop_id,
    reject_unknown_subcommand,
};
constexpr auto registry = cli_parse::harness::registry_of(cli_parse::harness::TestKind::Integration, tests);
static_assert(cli_parse::harness::names_in_order<registry>());

}  // namespace

int main(int argc, char** argv) {
  return cli_parse::harness::run_main(argc, argv, [] { cli_parse::harness::run(registry); });
}
