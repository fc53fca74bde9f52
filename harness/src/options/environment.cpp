// The environment settings the harness reads: the one table and the reading it drives.
#include "options/environment.hpp"

#include <array>
#include <cstdlib>

#include "cli_parse/failure/assertion.hpp"
#include "options/options.hpp"
#include "options/values.hpp"

namespace cli_parse::harness {
namespace {

// A shard number of the setting `name`, at least `least`.
std::optional<OptionsError> read_shard_number(std::string_view name, const std::string& value,
                                              std::uint64_t least, std::uint64_t& out) {
  // A value that parses but lies below `least` has no parse error to quote, so the reason stays
  // empty: a total of 0 with `least` 1 is reported as not being "a number > 0".
  const auto why = text::read_decimal(value, out);
  if (why == text::DecimalError::None && out >= least) return std::nullopt;
  return bad_setting(name, least == 0 ? "a number" : "a number > 0", value,
                     why == text::DecimalError::None ? "" : decimal_reason(why));
}

// TEST_TOTAL_SHARDS with TEST_SHARD_INDEX (Bazel), else the GTEST_ pair: a
// pair is given together or not at all, and the first pair wins.
std::optional<OptionsError> apply_shard(const Setting& setting, const std::string& value,
                                        const EnvLookup& env, RunOptions& out) {
  // Each of the four shard rows comes here, and the first one set settles the whole pair. With
  // TEST_TOTAL_SHARDS=4 and TEST_SHARD_INDEX=1 the total's row fills `out.shard`; the index's row
  // and any GTEST_ rows then stop here, their values unchecked.
  if (out.shard) return std::nullopt;
  const std::string_view name = setting.name;
  const bool is_total = name.ends_with("TOTAL_SHARDS");
  // Cuts the name where its suffix starts, so that either half of a pair finds the other:
  // GTEST_SHARD_INDEX gives the prefix "GTEST_" and from it the partner GTEST_TOTAL_SHARDS.
  const std::string prefix(name.substr(0, name.find(is_total ? "TOTAL_SHARDS" : "SHARD_INDEX")));
  const std::string total_name = prefix + "TOTAL_SHARDS";
  const std::string index_name = prefix + "SHARD_INDEX";
  // The partner is read through its own row's rule, so an empty one counts as unset and ends in
  // the error below. As the TEST_ rows come first, half a TEST_ pair is an error even beside a
  // complete GTEST_ pair.
  const std::optional<std::string> partner = read_setting(env, is_total ? index_name : total_name);
  if (!partner) {
    return error((is_total ? index_name : total_name) + " must be set with " + std::string(name));
  }
  // Whichever row led here, the two texts are sorted into total and index, so that the checks and
  // their messages name the right variable.
  const std::string& total_text = is_total ? value : *partner;
  const std::string& index_text = is_total ? *partner : value;
  RunOptions::Shard shard;
  if (auto e = read_shard_number(total_name, total_text, 1, shard.total)) return e;
  if (auto e = read_shard_number(index_name, index_text, 0, shard.index)) return e;
  // The index counts from 0: a total of 4 allows 0 to 3. The total is at least 1 by now, so some
  // index can always pass.
  if (shard.index >= shard.total) {
    return error(index_name + " must be less than " + total_name + " (was " + index_text + " of " +
                 total_text + ")");
  }
  // Stored last, so a pair that fails a check leaves the options without a shard.
  out.shard = shard;
  return std::nullopt;
}

std::optional<OptionsError> apply_threshold(const Setting& setting, const std::string& value,
                                            const EnvLookup&, RunOptions& out) {
  // The thresholds matter only when run times are reported or enforced.
  if (!out.report_time && !out.ensure_time) return std::nullopt;
  auto read = read_threshold(value);
  if (const auto* why = std::get_if<std::string>(&read)) {
    return bad_setting(setting.name, "<warn_ms>,<critical_ms>", value, *why);
  }
  // One function serves the three time rows because each names its field by a member pointer. A
  // new row using it must set `threshold`, since going through a null member pointer is undefined.
  out.time_thresholds.*setting.threshold = std::get<TimeThreshold>(read);
  return std::nullopt;
}

// A report path from the environment when the command line gave none; the
// first row that is set wins.
template <std::optional<std::string> RunOptions::*Path>
std::optional<OptionsError> set_path(const Setting&, const std::string& value, const EnvLookup&,
                                     RunOptions& out) {
  if (!(out.*Path)) out.*Path = value;
  return std::nullopt;
}

// The text of the value is not looked at, as the row's rule has already decided that the setting
// is on. It assigns without asking what the command line gave: where an option sets the same
// field, it sets the same value, so nothing is overridden. HARNESS_NOCAPTURE passes false, as it
// turns `capture` off.
template <auto Field, auto Value = true>
std::optional<OptionsError> set_field(const Setting&, const std::string&, const EnvLookup&,
                                      RunOptions& out) {
  out.*Field = Value;
  return std::nullopt;
}

// Keeps the text unchecked. An unset variable leaves the field empty, whereas TERM set to an empty
// string is stored as such, because its rule lets empty text through.
template <std::optional<std::string> TerminalSettings::*Field>
std::optional<OptionsError> set_terminal(const Setting&, const std::string& value, const EnvLookup&,
                                         RunOptions& out) {
  out.terminal.*Field = value;
  return std::nullopt;
}

std::optional<OptionsError> add_status_file(const Setting&, const std::string& value,
                                            const EnvLookup&, RunOptions& out) {
  // Unlike the report paths, where the first row wins, both status file rows add to the list, so
  // each file named is kept.
  out.shard_status_files.push_back(value);
  return std::nullopt;
}

using Rule = SettingRule;

// The order of the rows matters twice. apply_environment goes through them from top to bottom, so
// among rows that fill the same field if it is still empty, the earlier wins, as
// HARNESS_JUNIT_PATH does over XML_OUTPUT_FILE. environment_help prints them in this order too,
// and a kSameRow row joins the row above it, so it must stay directly below its partner.
const std::array kSettings = {
    Setting{"HARNESS_TEST_THREADS", Rule::Text, "N",
            "tests run at the same time when --test-threads\nis absent (a positive integer)",
            [](const Setting&, const std::string& value, const EnvLookup&,
               RunOptions& out) -> std::optional<OptionsError> {
              // Asked before the value is parsed: with --test-threads given, even a malformed
              // setting goes unnoticed.
              if (out.test_threads) return std::nullopt;
              std::size_t count = 0;
              if (text::read_decimal(value, count) != text::DecimalError::None || count == 0) {
                // Raises instead of returning an OptionsError, unlike the other rows that reject a
                // value, so callers of parse_options must expect both.
                failure::fail("HARNESS_TEST_THREADS is `" + value +
                              "`, should be a positive integer.");
              }
              out.test_threads = count;
              return std::nullopt;
            }},
    Setting{"HARNESS_NOCAPTURE", Rule::AnyButZero, "1", "any value but 0 acts as --no-capture",
            set_field<&RunOptions::capture, false>},
    Setting{"HARNESS_ISOLATE", Rule::AnyButZero, "1", "any value but 0 acts as --isolate",
            set_field<&RunOptions::isolate>},
    Setting{"HARNESS_CAPTURE_LIMIT", Rule::Text, "BYTES",
            "captured output kept per test (default 4 MiB);\npast it the start and the end stay",
            [](const Setting& setting, const std::string& value, const EnvLookup&,
               RunOptions& out) -> std::optional<OptionsError> {
              // Zero is accepted here, unlike for the thread count and the timeout.
              std::size_t bytes = 0;
              if (const auto why = text::read_decimal(value, bytes);
                  why != text::DecimalError::None) {
                return bad_setting(setting.name, "a number of bytes", value, decimal_reason(why));
              }
              out.capture_limit = bytes;
              return std::nullopt;
            }},
    Setting{"HARNESS_TIMEOUT", Rule::Text, "SECONDS",
            "a time limit for every test when --timeout is\nabsent (seconds > 0, decimals allowed)",
            [](const Setting& setting, const std::string& value, const EnvLookup&,
               RunOptions& out) -> std::optional<OptionsError> {
              if (out.timeout) return std::nullopt;
              std::chrono::milliseconds limit{};
              const auto why = read_seconds(value, limit);
              // A limit can be read without complaint and still come to 0 ms; it is refused too,
              // and as there is no reason to quote then, an empty one is passed.
              if (why || limit.count() == 0) {
                return bad_setting(setting.name, "a number of seconds > 0", value,
                                   why.value_or(std::string_view()));
              }
              out.timeout = limit;
              return std::nullopt;
            }},
    Setting{"HARNESS_SHUFFLE", Rule::AnyButZero, "1", "any value but 0 acts as --shuffle",
            set_field<&RunOptions::shuffle>},
    Setting{"HARNESS_SHUFFLE_SEED", Rule::Text, "SEED",
            "shuffle with this seed (a number) when\n--shuffle-seed is absent",
            [](const Setting& setting, const std::string& value, const EnvLookup&,
               RunOptions& out) -> std::optional<OptionsError> {
              // The seed is optional, so 0 is a seed like any other and a --shuffle-seed of 0
              // still wins over the setting.
              if (out.shuffle_seed) return std::nullopt;
              std::uint64_t seed = 0;
              if (const auto why = text::read_decimal(value, seed);
                  why != text::DecimalError::None) {
                return bad_setting(setting.name, "a number", value, decimal_reason(why));
              }
              out.shuffle_seed = seed;
              // A seed alone is enough to shuffle; HARNESS_SHUFFLE need not be set as well.
              out.shuffle = true;
              return std::nullopt;
            }},
    Setting{"HARNESS_RETRIES", Rule::Text, "N", "as --retries when it is absent (0 to 100)",
            [](const Setting& setting, const std::string& value, const EnvLookup&,
               RunOptions& out) -> std::optional<OptionsError> {
              if (out.retries != 0) return std::nullopt;
              if (read_retries(value, out.retries)) return std::nullopt;
              return bad_setting(setting.name, "a number from 0 to 100", value, "");
            }},
    Setting{"HARNESS_FAIL_IF_NO_TESTS", Rule::AnyButZero, "1",
            "any value but 0 acts as --fail-if-no-tests", set_field<&RunOptions::fail_if_no_tests>},
    Setting{"HARNESS_TIME_UNIT", Rule::Text, "W,C",
            "warning and critical run time in ms of unit\ntests (default {default})",
            apply_threshold, &TimeThresholds::unit},
    Setting{"HARNESS_TIME_INTEGRATION", Rule::Text, "W,C",
            "the same for integration tests\n(default {default})", apply_threshold,
            &TimeThresholds::integration},
    Setting{"HARNESS_TIME_DOCTEST", Rule::Text, "W,C",
            "the same for documentation tests\n(default {default})\nThe times are used only "
            "with --report-time\nor --ensure-time.",
            apply_threshold, &TimeThresholds::doc},
    Setting{kUnstableSetting, Rule::Exactly, "1", "allows -Z unstable-options", nullptr},
    Setting{kBacktraceSetting, Rule::AnyButZero, "1",
            "any value but 0 prints a backtrace of the\nfailing check in its failure report",
            set_field<&RunOptions::backtrace>},
    Setting{"HARNESS_MIN_STACK", Rule::Text, "BYTES",
            "minimum stack size of the test threads (ignored\nwhen no thread can be given that "
            "size)",
            [](const Setting&, const std::string& value, const EnvLookup&,
               RunOptions& out) -> std::optional<OptionsError> {
              // Not a size (or larger than any): leave the default alone.
              std::size_t bytes = 0;
              if (text::read_decimal(value, bytes) == text::DecimalError::None) {
                out.min_stack = bytes;
              }
              return std::nullopt;
            }},
    Setting{"TERM", Rule::Text, "", "terminal type, for colour",
            set_terminal<&TerminalSettings::term>},
    Setting{"TERMINFO", Rule::NonEmpty, "", "where terminal descriptions are looked up",
            set_terminal<&TerminalSettings::terminfo>},
    Setting{"TERMINFO_DIRS", Rule::Text, "", kSameRow,
            set_terminal<&TerminalSettings::terminfo_dirs>},
    Setting{"HOME", Rule::NonEmpty, "", kHidden, set_terminal<&TerminalSettings::home>},
    Setting{"NO_COLOR", Rule::NonEmpty, "", "any non-empty value: no colour in auto mode",
            set_field<&RunOptions::no_color>},
    Setting{"CLICOLOR_FORCE", Rule::ForcedOn, "",
            "non-empty and not 0: colour in auto mode,\nalso without a terminal",
            set_field<&RunOptions::force_color>},
    Setting{"FORCE_COLOR", Rule::ForcedOn, "", kSameRow, set_field<&RunOptions::force_color>},
    Setting{"HARNESS_JUNIT_PATH", Rule::NonEmpty, "PATH", "as --junit-path when it is absent",
            set_path<&RunOptions::junit_path>},
    // Bazel names the file it collects as XML_OUTPUT_FILE.
    Setting{"XML_OUTPUT_FILE", Rule::NonEmpty, "PATH",
            "as --junit-path when both are absent (Bazel)", set_path<&RunOptions::junit_path>},
    Setting{"HARNESS_JSON_PATH", Rule::NonEmpty, "PATH", "as --json-path when it is absent",
            set_path<&RunOptions::json_path>},
    Setting{"TEST_TOTAL_SHARDS", Rule::NonEmpty, "", "run one shard of the selection (Bazel)",
            apply_shard},
    Setting{"TEST_SHARD_INDEX", Rule::NonEmpty, "", kSameRow, apply_shard},
    Setting{"GTEST_TOTAL_SHARDS", Rule::NonEmpty, "", "the same, when the two above are unset",
            apply_shard},
    Setting{"GTEST_SHARD_INDEX", Rule::NonEmpty, "", kSameRow, apply_shard},
    Setting{"TEST_SHARD_STATUS_FILE", Rule::NonEmpty, "", "created before the tests run",
            add_status_file},
    Setting{"GTEST_SHARD_STATUS_FILE", Rule::NonEmpty, "", kSameRow, add_status_file},
    Setting{"TEST_PREMATURE_EXIT_FILE", Rule::NonEmpty, "",
            "created when the run starts, removed when it\nends (Bazel)",
            set_path<&RunOptions::premature_exit_file>},
    Setting{"TESTBRIDGE_TEST_ONLY", Rule::NonEmpty, "FILTER",
            "one more name filter (Bazel's --test_filter)",
            [](const Setting&, const std::string& value, const EnvLookup&,
               RunOptions& out) -> std::optional<OptionsError> {
              // Adds to the command line's filters instead of replacing them. This relies on
              // interpret copying those into the options before it applies the environment; the
              // other way round, the copy would wipe this one out.
              out.filters.push_back(value);
              return std::nullopt;
            }},
    Setting{"GITHUB_ACTIONS", Rule::Exactly, "true",
            "each failure also prints a workflow command\n(::error file=...,line=...) for "
            "annotations",
            set_field<&RunOptions::workflow_commands>},
};

// Where --help's descriptions start, and the widest name that fits before them.
constexpr std::size_t kHelpColumn = 31;

}  // namespace

EnvLookup process_environment() {
  return [](std::string_view name) -> std::optional<std::string> {
    // std::getenv needs a null-terminated string, which a string_view does not promise, hence the
    // temporary copy of the name.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    // Copied at once, as the buffer belongs to the environment and a later change to it may
    // overwrite the text.
    return std::string(value);
  };
}

// The span views the table itself, which has static storage, so callers may keep it.
std::span<const Setting> environment_settings() {
  return kSettings;
}

// Turns the raw text into "set" or "unset" by the row's rule, so that an empty result means the
// setting has no effect, whether it is absent or switched off. Cases that return have dealt with
// empty text themselves; those that break share the check for it at the end.
std::optional<std::string> read_setting(const EnvLookup& env, const Setting& setting) {
  std::optional<std::string> text = env(setting.name);
  if (!text) return text;
  switch (setting.rule) {
    case SettingRule::Text:
      return text;
    case SettingRule::NonEmpty:
      break;
    case SettingRule::AnyButZero:
      // Just the exact text "0" switches it off: an empty value, "00" and "false" all count as on.
      if (*text == "0") return std::nullopt;
      return text;
    case SettingRule::ForcedOn:
      // Stricter than AnyButZero: "0" is off here and empty text is off below, while "1" or "yes"
      // is on.
      if (*text == "0") return std::nullopt;
      break;
    case SettingRule::Exactly:
      // The text to match is the one --help shows after the name, compared by case:
      // GITHUB_ACTIONS=True counts as unset.
      if (*text != setting.value) return std::nullopt;
      return text;
  }
  if (text->empty()) return std::nullopt;
  return text;
}

// For code that needs one setting outside the pass over the table, such as the check of -Z or a
// shard's partner, under the same rule as its row. A name without a row is a mistake in the
// calling code and raises a failure, instead of passing for an unset variable.
std::optional<std::string> read_setting(const EnvLookup& env, std::string_view name) {
  for (const Setting& setting : kSettings) {
    if (setting.name == name) return read_setting(env, setting);
  }
  failure::fail("no environment setting named " + std::string(name));
}

// To be called once the command line's options are in `out`, since many rows look at what is there
// already and give way to it. The first error ends the pass, with the changes of earlier rows left
// in `out`.
std::optional<OptionsError> apply_environment(const EnvLookup& env, RunOptions& out) {
  for (const Setting& setting : kSettings) {
    // The row of kUnstableSetting has no effect of its own: interpret reads it by name when -Z is
    // given. It is in the table for its rule and its help.
    if (setting.apply == nullptr) continue;
    if (const std::optional<std::string> value = read_setting(env, setting)) {
      if (auto e = setting.apply(setting, *value, env, out)) return e;
    }
  }
  return std::nullopt;
}

std::string environment_help() {
  // Freshly built, so the help shows the built-in times, whatever the environment sets.
  const TimeThresholds defaults;
  std::string text = "Environment:\n";
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    const Setting& setting = kSettings[i];
    if (setting.help == kHidden || setting.help == kSameRow) continue;
    std::string names(setting.name);
    // Takes in the names of the kSameRow rows directly below, up to the first row with a text of
    // its own: TERMINFO is printed as "TERMINFO, TERMINFO_DIRS".
    for (std::size_t j = i + 1; j < kSettings.size() && kSettings[j].help == kSameRow; ++j) {
      names += ", " + std::string(kSettings[j].name);
    }
    if (!setting.value.empty()) names += "=" + std::string(setting.value);
    std::string help(setting.help);
    // The 9 below is the length of "{default}". One placeholder per text is replaced, and a row
    // using it must set `threshold`, which says whose default to print.
    if (const std::size_t at = help.find("{default}"); at != std::string::npos) {
      const TimeThreshold& t = defaults.*setting.threshold;
      help.replace(at, 9,
                   std::to_string(t.warn.count()) + "," + std::to_string(t.critical.count()));
    }
    // With the two spaces before the names and at least one after, 28 characters still fit.
    // HARNESS_TIMEOUT=SECONDS has 23 and gets 6 spaces; "TEST_TOTAL_SHARDS, TEST_SHARD_INDEX" has
    // 35, so its description starts on the next line. The test also keeps the unsigned subtraction
    // from wrapping round.
    text += "  " + names;
    // A name too wide for its column stands on a line of its own.
    text += names.size() + 3 > kHelpColumn ? "\n" + std::string(kHelpColumn, ' ')
                                           : std::string(kHelpColumn - 2 - names.size(), ' ');
    // Each line break inside a description is followed by the indent, so that its further lines
    // start in the same column as the first.
    for (const char c : help) {
      text += c;
      if (c == '\n') text += std::string(kHelpColumn, ' ');
    }
    text += '\n';
  }
  return text;
}

}  // namespace cli_parse::harness
