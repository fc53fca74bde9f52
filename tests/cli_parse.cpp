// The parse tests of the quib grammar: each feeds a fixed argument vector to
// the parse entry and checks the record that comes back, field by field, in a
// fixed order. A failing check names itself by its position in this file.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli.hpp"
#include "cli/render.hpp"
#include "harness/check.hpp"
#include "harness/run.hpp"
#include "harness/test_entry.hpp"

namespace {

using cli::Cli;
using cli::Commands;
using cli::LiveCommands;
using cli::render;
using harness::check;
using harness::check_eq;
using harness::check_msg;
using harness::fail_with;
using harness::none;
using harness::some;
using harness::TestResult;
using harness::unwrap;

// The live subcommand V inside `command`, or null when `command` is not
// `Live` or its live subcommand is another.
template <class V>
const V* live_command(const Commands& command) {
  const auto* live = command.get_if<Commands::Live>();
  return live != nullptr ? live->command.get_if<V>() : nullptr;
}

std::vector<std::string> words(std::initializer_list<const char*> items) {
  return {items.begin(), items.end()};
}

TestResult parse_setup() {
  Cli cli = unwrap(Cli::parse_args({"quib", "setup", "testid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* setup = command.get_if<Commands::Setup>()) {
    check_eq(setup->id, "testid");
    check_eq(setup->mode, "listen");
  } else {
    fail_with("expected Setup, got " + render(command));
  }
  return {};
}

TestResult parse_setup_with_mode() {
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

TestResult parse_poll_minimal() {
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

TestResult parse_poll_all_flags() {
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

TestResult parse_poll_session_id() {
  Cli cli = unwrap(Cli::parse_args({"quib", "poll", "myid", "--session-id", "abc-123-uuid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* poll = command.get_if<Commands::Poll>()) {
    check_eq(poll->id, "myid");
    check_eq(poll->session_id, some("abc-123-uuid"));
  } else {
    fail_with("expected Poll, got " + render(command));
  }
  return {};
}

TestResult parse_doctor() {
  Cli cli = unwrap(Cli::parse_args({"quib", "doctor"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* doctor = command.get_if<Commands::Doctor>()) {
    check(!doctor->fix, "!fix");
  } else {
    fail_with("expected Doctor, got " + render(command));
  }
  return {};
}

TestResult parse_doctor_fix() {
  Cli cli = unwrap(Cli::parse_args({"quib", "doctor", "--fix"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* doctor = command.get_if<Commands::Doctor>()) {
    check(doctor->fix, "fix");
  } else {
    fail_with("expected Doctor, got " + render(command));
  }
  return {};
}

TestResult parse_send() {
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

TestResult parse_send_without_from() {
  Cli cli = unwrap(Cli::parse_args({"quib", "send", "target"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* send = command.get_if<Commands::Send>()) {
    check_eq(send->target, "target");
    check_eq(send->from, none);
    check_eq(send->reply_to, none);
    check(!send->deferred, "!deferred");
  } else {
    fail_with("expected Send, got " + render(command));
  }
  return {};
}

TestResult parse_send_with_reply_to() {
  Cli cli = unwrap(Cli::parse_args({"quib", "send", "target", "--reply-to", "myid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* send = command.get_if<Commands::Send>()) {
    check_eq(send->target, "target");
    check_eq(send->from, none);
    check_eq(send->reply_to, some("myid"));
    check(!send->deferred, "!deferred");
  } else {
    fail_with("expected Send with --reply-to, got " + render(command));
  }
  return {};
}

TestResult parse_send_deferred() {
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

TestResult parse_deliver_alias() {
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

TestResult parse_ring() {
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

TestResult parse_ring_without_from() {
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

TestResult parse_ask_alias() {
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

TestResult parse_reply_deprecated() {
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

TestResult parse_list() {
  Cli cli = unwrap(Cli::parse_args({"quib", "list"}));
  const Commands command = unwrap(std::move(cli.command));
  const auto* list = command.get_if<Commands::List>();
  check(list != nullptr && !list->online,
        "matches!(cli.command.unwrap(), Commands::List { online: false })");
  return {};
}

TestResult parse_stop_id() {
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

TestResult parse_stop_all() {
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

TestResult parse_cleanup_session() {
  Cli cli = unwrap(Cli::parse_args({"quib", "cleanup-session"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* cleanup_session = command.get_if<Commands::CleanupSession>()) {
    check_eq(cleanup_session->session_id, none);
  } else {
    fail_with("expected CleanupSession, got " + render(command));
  }
  return {};
}

TestResult parse_cleanup_session_with_id() {
  Cli cli = unwrap(Cli::parse_args({"quib", "cleanup-session", "sess123"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* cleanup_session = command.get_if<Commands::CleanupSession>()) {
    check_eq(cleanup_session->session_id, some("sess123"));
  } else {
    fail_with("expected CleanupSession, got " + render(command));
  }
  return {};
}

TestResult parse_gsd_setup() {
  Cli cli = unwrap(Cli::parse_args({"quib", "gsd-setup"}));
  const Commands command = unwrap(std::move(cli.command));
  const auto* gsd_setup = command.get_if<Commands::GsdSetup>();
  check(gsd_setup != nullptr, "matches!(cli.command.unwrap(), Commands::GsdSetup)");
  return {};
}

TestResult parse_reboot() {
  Cli cli = unwrap(Cli::parse_args({"quib", "reboot", "myid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* reboot = command.get_if<Commands::Reboot>()) {
    check_eq(reboot->id, some("myid"));
  } else {
    fail_with("expected Reboot, got " + render(command));
  }
  return {};
}

TestResult parse_reboot_without_id() {
  Cli cli = unwrap(Cli::parse_args({"quib", "reboot"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* reboot = command.get_if<Commands::Reboot>()) {
    check_eq(reboot->id, none);
  } else {
    fail_with("expected Reboot, got " + render(command));
  }
  return {};
}

TestResult parse_stash() {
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

TestResult parse_stash_with_psyche() {
  Cli cli = unwrap(Cli::parse_args({"quib", "stash", "myid", "has_psyche"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* stash = command.get_if<Commands::Stash>()) {
    check_eq(stash->id, "myid");
    check_eq(stash->has_psyche, some("has_psyche"));
  } else {
    fail_with("expected Stash, got " + render(command));
  }
  return {};
}

TestResult parse_session_resume() {
  Cli cli = unwrap(Cli::parse_args({"quib", "session-resume"}));
  const Commands command = unwrap(std::move(cli.command));
  const auto* session_resume = command.get_if<Commands::SessionResume>();
  check(session_resume != nullptr, "matches!(cli.command.unwrap(), Commands::SessionResume)");
  return {};
}

TestResult parse_live_start() {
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

TestResult parse_live_start_period() {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "start", "waffle", "--period", "600"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* start = live_command<LiveCommands::Start>(command)) {
    check_eq(start->id, "waffle");
    check_eq(start->period, some<std::uint64_t>(600));
  } else {
    fail_with("expected Live Start, got " + render(command));
  }
  return {};
}

TestResult parse_live_stop() {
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

TestResult parse_live_stop_all() {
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

TestResult parse_live_list() {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "list"}));
  const Commands command = unwrap(std::move(cli.command));
  if (live_command<LiveCommands::List>(command) == nullptr) {
    // A unit variant: the variant is all there is to check.
    fail_with("expected Live List, got " + render(command));
  }
  return {};
}

TestResult parse_live_commune() {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "commune", "selfid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* commune = live_command<LiveCommands::Commune>(command)) {
    check_eq(commune->self_id, some("selfid"));
  } else {
    fail_with("expected Live Commune, got " + render(command));
  }
  return {};
}

TestResult parse_live_commune_no_id() {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "commune"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* commune = live_command<LiveCommands::Commune>(command)) {
    check_eq(commune->self_id, none);
  } else {
    fail_with("expected Live Commune, got " + render(command));
  }
  return {};
}

TestResult parse_live_amend_signoff() {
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

TestResult parse_live_pulse_wait() {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "pulse-wait", "120"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* pulse_wait = live_command<LiveCommands::PulseWait>(command)) {
    check_eq(pulse_wait->seconds, 120u);
  } else {
    fail_with("expected Live PulseWait, got " + render(command));
  }
  return {};
}

TestResult parse_live_list_psyches() {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "list-psyches"}));
  const Commands command = unwrap(std::move(cli.command));
  if (live_command<LiveCommands::ListPsyches>(command) == nullptr) {
    // A unit variant: the variant is all there is to check.
    fail_with("expected Live ListPsyches, got " + render(command));
  }
  return {};
}

TestResult parse_live_context_save() {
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

TestResult parse_live_psyche_download() {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "psyche-download", "selfid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* psyche_download = live_command<LiveCommands::PsycheDownload>(command)) {
    check_eq(psyche_download->self_id, some("selfid"));
  } else {
    fail_with("expected Live PsycheDownload, got " + render(command));
  }
  return {};
}

TestResult parse_live_clear_psyche() {
  Cli cli = unwrap(Cli::parse_args({"quib", "live", "clear-psyche", "selfid"}));
  const Commands command = unwrap(std::move(cli.command));
  if (const auto* clear_psyche = live_command<LiveCommands::ClearPsyche>(command)) {
    check_eq(clear_psyche->self_id, some("selfid"));
  } else {
    fail_with("expected Live ClearPsyche, got " + render(command));
  }
  return {};
}

TestResult parse_live_revive() {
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

TestResult parse_live_revive_period() {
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

TestResult reject_unknown_subcommand() {
  const auto result = Cli::parse_args({"quib", "foobar"});
  check_msg(!result.has_value(), "unknown subcommand 'foobar' should fail to parse");
  return {};
}

constexpr std::string_view source_file = "tests/cli_parse.cpp";

// One registry row: the test named `name` at `line`, its name starting at
// column 12 (after "TestResult ").
constexpr harness::TestEntry entry(std::string_view name, std::uint32_t line,
                                   harness::TestFn function) {
  harness::TestEntry e;
  e.name = name;
  e.source_file = source_file;
  e.start_line = line;
  e.start_col = 12;
  e.end_line = line;
  e.end_col = static_cast<std::uint32_t>(12 + name.size());
  e.kind = harness::TestKind::Integration;
  e.function = function;
  return e;
}

// In ascending byte order of the names: the order of listing and running.
constexpr harness::Registry<43> registry = {

    entry("parse_ask_alias", 231, parse_ask_alias),
    entry("parse_cleanup_session", 288, parse_cleanup_session),
    entry("parse_cleanup_session_with_id", 299, parse_cleanup_session_with_id),
    entry("parse_deliver_alias", 193, parse_deliver_alias),
    entry("parse_doctor", 115, parse_doctor),
    entry("parse_doctor_fix", 126, parse_doctor_fix),
    entry("parse_gsd_setup", 310, parse_gsd_setup),
    entry("parse_list", 255, parse_list),
    entry("parse_live_amend_signoff", 452, parse_live_amend_signoff),
    entry("parse_live_clear_psyche", 509, parse_live_clear_psyche),
    entry("parse_live_commune", 430, parse_live_commune),
    entry("parse_live_commune_no_id", 441, parse_live_commune_no_id),
    entry("parse_live_context_save", 486, parse_live_context_save),
    entry("parse_live_list", 420, parse_live_list),
    entry("parse_live_list_psyches", 476, parse_live_list_psyches),
    entry("parse_live_psyche_download", 498, parse_live_psyche_download),
    entry("parse_live_pulse_wait", 465, parse_live_pulse_wait),
    entry("parse_live_revive", 520, parse_live_revive),
    entry("parse_live_revive_period", 532, parse_live_revive_period),
    entry("parse_live_start", 372, parse_live_start),
    entry("parse_live_start_period", 384, parse_live_start_period),
    entry("parse_live_stop", 396, parse_live_stop),
    entry("parse_live_stop_all", 408, parse_live_stop_all),
    entry("parse_poll_all_flags", 86, parse_poll_all_flags),
    entry("parse_poll_minimal", 70, parse_poll_minimal),
    entry("parse_poll_session_id", 103, parse_poll_session_id),
    entry("parse_reboot", 318, parse_reboot),
    entry("parse_reboot_without_id", 329, parse_reboot_without_id),
    entry("parse_reply_deprecated", 243, parse_reply_deprecated),
    entry("parse_ring", 207, parse_ring),
    entry("parse_ring_without_from", 219, parse_ring_without_from),
    entry("parse_send", 137, parse_send),
    entry("parse_send_deferred", 179, parse_send_deferred),
    entry("parse_send_with_reply_to", 165, parse_send_with_reply_to),
    entry("parse_send_without_from", 151, parse_send_without_from),
    entry("parse_session_resume", 364, parse_session_resume),
    entry("parse_setup", 46, parse_setup),
    entry("parse_setup_with_mode", 58, parse_setup_with_mode),
    entry("parse_stash", 340, parse_stash),
    entry("parse_stash_with_psyche", 352, parse_stash_with_psyche),
    entry("parse_stop_all", 276, parse_stop_all),
    entry("parse_stop_id", 264, parse_stop_id),
    entry("reject_unknown_subcommand", 544, reject_unknown_subcommand),
};
static_assert(harness::is_sorted_by_name(registry), "the registry must be in name order");

}  // namespace

int main(int argc, char** argv) {
  return harness::run_main(argc, argv, [] { harness::run(registry); });
}
