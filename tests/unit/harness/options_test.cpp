// The harness's command line, settings and help text, and their tables held to the docs.
#include "options/command_line.hpp"
#include "options/help.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_parse/failure/assertion.hpp"

namespace cli_parse::harness {

// Runs parse_options on command lines paired with a made-up environment, and holds the help text
// and the README table to the same settings table. Accepted cases start from default RunOptions,
// apply the expected changes and compare the whole struct; rejected cases compare the exact
// message. fake_env stands in for the process environment, so a case sees just the variables it
// lists. The usage tests split the text into lines or collect setting names from it. The printing
// function is declared ahead of the tests in the namespace of RunOptions, where GoogleTest's
// argument-dependent lookup finds it for failed comparisons.
struct RunOptions;
void PrintTo(const RunOptions& options, std::ostream* os);

namespace {

using Env = std::map<std::string, std::string, std::less<>>;
using Args = std::vector<std::string>;

// The returned lookup owns the map, so it stays usable after the caller's Env is gone. The map's
// transparent comparison, std::less<>, lets find() take a string_view without building a string.
EnvLookup fake_env(Env env) {
  return [env = std::move(env)](std::string_view name) -> std::optional<std::string> {
    const auto it = env.find(name);
    // Unset and set-but-empty are different answers: HARNESS_NOCAPTURE set to "" turns capture
    // off, while leaving it out changes nothing.
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
}

// Half of what unstable options need. The other half is -Z unstable-options on the command line,
// which z() adds; either one alone is refused.
const Env kUnstableEnv = {{"HARNESS_UNSTABLE", "1"}};

// The fields, for reading a failed comparison.
std::string describe(const RunOptions& o) {
  std::ostringstream out;
  // Quotes each item, so that an empty filter or one with spaces can be seen in the message.
  auto list = [&](const std::vector<std::string>& items) {
    out << '[';
    for (const auto& item : items) out << '"' << item << "\" ";
    out << ']';
  };
  // Prints the warning and critical times as bare millisecond counts.
  auto threshold = [&](const TimeThreshold& t) {
    out << t.warn.count() << ',' << t.critical.count() << ' ';
  };
  // Enum fields are printed as their numbers and unset optional fields as "none", so a field set
  // to the text "none" looks the same as an unset one here. That affects the message alone,
  // because the comparison works on the structs.
  out << "filters=";
  list(o.filters);
  out << " skip=";
  list(o.skip);
  out << " exact=" << o.exact << " list=" << o.list << " help=" << o.help << " bench=" << o.bench
      << " run_ignored=" << static_cast<int>(o.run_ignored)
      << " test_threads=" << (o.test_threads ? std::to_string(*o.test_threads) : "none")
      << " capture=" << o.capture << " show_output=" << o.show_output
      << " color=" << static_cast<int>(o.color) << " format=" << static_cast<int>(o.format)
      << " logfile=" << o.logfile.value_or("none") << " fail_fast=" << o.fail_fast
      << " report_time=" << o.report_time << " ensure_time=" << o.ensure_time
      << " shuffle=" << o.shuffle
      << " shuffle_seed=" << (o.shuffle_seed ? std::to_string(*o.shuffle_seed) : "none")
      << " timeout=" << (o.timeout ? std::to_string(o.timeout->count()) : "none")
      << " repeat=" << o.repeat << " junit_path=" << o.junit_path.value_or("none")
      << " json_path=" << o.json_path.value_or("none") << " shard="
      << (o.shard ? std::to_string(o.shard->index) + "/" + std::to_string(o.shard->total) : "none")
      << " status_files=";
  list(o.shard_status_files);
  out << " times=";
  threshold(o.time_thresholds.unit);
  threshold(o.time_thresholds.integration);
  threshold(o.time_thresholds.doc);
  out << " backtrace=" << o.backtrace
      << " min_stack=" << (o.min_stack ? std::to_string(*o.min_stack) : "none")
      << " no_color=" << o.no_color << " force_color=" << o.force_color
      << " workflow_commands=" << o.workflow_commands
      << " term=" << o.terminal.term.value_or("none")
      << " terminfo=" << o.terminal.terminfo.value_or("none")
      << " terminfo_dirs=" << o.terminal.terminfo_dirs.value_or("none")
      << " home=" << o.terminal.home.value_or("none");
  return out.str();
}

// The names of the settings --help lists.
std::set<std::string> visible_settings() {
  std::set<std::string> names;
  for (const Setting& setting : environment_settings()) {
    // Settings whose help is kHidden are accepted but not documented, so they must not be expected
    // in the help text or the README.
    if (setting.help != kHidden) names.emplace(setting.name);
  }
  return names;
}

// Every name in `text` that is spelt like a setting: capitals, digits and
// underscores, with an underscore or among the few without one.
std::set<std::string> names_in(const std::string& text) {
  std::set<std::string> names;
  // Needs at least two characters and a capital letter or digit at the end. The word boundaries
  // keep it from picking capitals out of the middle of a longer word.
  const std::regex word(R"(\b[A-Z][A-Z0-9_]*[A-Z0-9]\b)");
  // The iterator refers to both the text and the regex, so the regex is a named local that lives
  // as long as the loop.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator();
       ++it) {
    const std::string name = it->str();
    // Placeholders such as PATH or SEED match the regex too. They have no underscore and are
    // dropped here, while TERM and TERMINFO are let through by name.
    if (name.find('_') != std::string::npos || name == "TERM" || name == "TERMINFO") {
      names.insert(name);
    }
  }
  return names;
}

// The quotes make an empty argument or a leading blank visible, as in '' or ' 4'.
std::string join(const Args& args) {
  std::string text;
  for (const auto& arg : args) text += "'" + arg + "' ";
  return text;
}

// ---- accepted command lines -------------------------------------------------

struct Accepted {
  // The words after the program name; parse_options is not given the name itself.
  Args args;
  // The complete environment of the case. A variable that is not listed counts as unset, whatever
  // the real process has.
  Env env;
  std::function<void(RunOptions&)> expect;  // applied to the defaults
};

// Shows the arguments alone. Without a printer GoogleTest would fall back to dumping the bytes of
// the struct.
void PrintTo(const Accepted& c, std::ostream* os) {
  *os << join(c.args);
}

// Used by two instantiations, one for command lines and one for environment settings, which share
// the test body below.
class AcceptedTest : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedTest, GivesTheExpectedOptions) {
  const Accepted& c = GetParam();
  const auto result = parse_options(c.args, fake_env(c.env));
  // The error's message is fetched only when the assertion fails, since GoogleTest evaluates the
  // streamed part just in that branch. On success std::get would throw, as the variant then holds
  // RunOptions.
  ASSERT_TRUE(std::holds_alternative<RunOptions>(result)) << std::get<OptionsError>(result).message;
  // Starting from the defaults means a case states just what changes, and an option that also
  // alters some other field makes the comparison fail.
  RunOptions expected;
  c.expect(expected);
  // Compared whole, so that no field escapes; described only when they differ.
  EXPECT_EQ(std::get<RunOptions>(result), expected);
}

// Puts the unlocking pair in front: {"--shuffle"} becomes -Z unstable-options --shuffle. The
// environment has to allow -Z as well, so accepted cases using this also set HARNESS_UNSTABLE to
// 1.
Args z(Args args) {
  args.insert(args.begin(), {"-Z", "unstable-options"});
  return args;
}

// An option's value may be the next word or follow the first '=', so "--logfile=a=b" gives "a=b".
// Numbers may have leading zeros: 007 is 7. An explicit --format wins over -q, which is why
// "--format pretty -q" leaves the defaults alone. Cases with an empty function check that an
// option is accepted and changes no field.
INSTANTIATE_TEST_SUITE_P(
    Options, AcceptedTest,
    testing::Values(
        Accepted{{}, {}, [](RunOptions&) {}},
        Accepted{{"--include-ignored"}, {}, [](RunOptions& o) { o.run_ignored = RunIgnored::Yes; }},
        Accepted{{"--ignored"}, {}, [](RunOptions& o) { o.run_ignored = RunIgnored::Only; }},
        Accepted{{"--test"}, {}, [](RunOptions&) {}},
        Accepted{{"--bench"}, {}, [](RunOptions& o) { o.bench = true; }},
        Accepted{{"--list"}, {}, [](RunOptions& o) { o.list = true; }},
        Accepted{z({"--fail-fast"}), kUnstableEnv, [](RunOptions& o) { o.fail_fast = true; }},
        Accepted{{"-h"}, {}, [](RunOptions& o) { o.help = true; }},
        Accepted{{"--help"}, {}, [](RunOptions& o) { o.help = true; }},
        // Help needs a well-formed command line, not good values.
        Accepted{
            {"--test-threads", "0", "--shuffle", "-h"}, {}, [](RunOptions& o) { o.help = true; }},
        Accepted{{"--logfile", "out.log"}, {}, [](RunOptions& o) { o.logfile = "out.log"; }},
        Accepted{{"--logfile=a=b"}, {}, [](RunOptions& o) { o.logfile = "a=b"; }},
        Accepted{{"--no-capture"}, {}, [](RunOptions& o) { o.capture = false; }},
        Accepted{{"--nocapture"}, {}, [](RunOptions& o) { o.capture = false; }},
        Accepted{{"--test-threads", "4"}, {}, [](RunOptions& o) { o.test_threads = 4; }},
        Accepted{{"--test-threads=007"}, {}, [](RunOptions& o) { o.test_threads = 7; }},
        Accepted{{"--skip", "a", "--skip=b", "--skip", "-c"},
                 {},
                 [](RunOptions& o) {
                   // A repeated --skip adds to the list in the order given, and "-c" is taken as
                   // its value although it looks like an option.
                   o.skip = {"a", "b", "-c"};
                 }},
        Accepted{{"--skip="}, {}, [](RunOptions& o) { o.skip = {""}; }},
        Accepted{{"-q"}, {}, [](RunOptions& o) { o.format = Format::Terse; }},
        Accepted{{"--quiet"}, {}, [](RunOptions& o) { o.format = Format::Terse; }},
        Accepted{{"--format", "pretty", "-q"}, {}, [](RunOptions&) {}},
        Accepted{{"--exact"}, {}, [](RunOptions& o) { o.exact = true; }},
        Accepted{{"--color", "auto"}, {}, [](RunOptions& o) { o.color = ColorMode::Auto; }},
        Accepted{{"--color", "always"}, {}, [](RunOptions& o) { o.color = ColorMode::Always; }},
        Accepted{{"--color=never"}, {}, [](RunOptions& o) { o.color = ColorMode::Never; }},
        Accepted{{"--format", "terse"}, {}, [](RunOptions& o) { o.format = Format::Terse; }},
        Accepted{{"--format=pretty"}, {}, [](RunOptions& o) { o.format = Format::Pretty; }},
        Accepted{z({"--format", "json"}), kUnstableEnv,
                 [](RunOptions& o) { o.format = Format::Json; }},
        Accepted{{"--format=junit", "-Zunstable-options"},
                 kUnstableEnv,
                 [](RunOptions& o) { o.format = Format::Junit; }},
        Accepted{{"--show-output"}, {}, [](RunOptions& o) { o.show_output = true; }},
        Accepted{{"-Z", "unstable-options"}, kUnstableEnv, [](RunOptions&) {}},
        Accepted{{"-Z=unstable-options"}, kUnstableEnv, [](RunOptions&) {}},
        Accepted{z({"--report-time"}), kUnstableEnv, [](RunOptions& o) { o.report_time = true; }},
        Accepted{z({"--ensure-time"}), kUnstableEnv, [](RunOptions& o) { o.ensure_time = true; }},
        Accepted{z({"--shuffle"}), kUnstableEnv, [](RunOptions& o) { o.shuffle = true; }},
        Accepted{z({"--shuffle-seed", "42"}), kUnstableEnv,
                 [](RunOptions& o) {
                   // Giving a seed turns shuffling on by itself, without --shuffle.
                   o.shuffle = true;
                   o.shuffle_seed = 42;
                 }},
        Accepted{z({"--shuffle-seed=18446744073709551615"}), kUnstableEnv,
                 [](RunOptions& o) {
                   o.shuffle = true;
                   // 2^64 - 1, the largest value 64 unsigned bits can hold. One more is among the
                   // rejected values below.
                   o.shuffle_seed = 18446744073709551615u;
                 }},
        Accepted{z({"--force-run-in-process", "--exclude-should-fail"}), kUnstableEnv,
                 [](RunOptions&) {}},
        // Filters: free words anywhere, and every word after the first "--".
        Accepted{{"parse", "--exact", "live"},
                 {},
                 [](RunOptions& o) {
                   // Words on both sides of an option are collected, so filters need not come
                   // last.
                   o.filters = {"parse", "live"};
                   o.exact = true;
                 }},
        Accepted{{"a", "--", "--list", "-h", "--"},
                 {},
                 [](RunOptions& o) {
                   // The first "--" is consumed and ends option reading. After it "-h" no longer
                   // asks for help, and the second "--" is a filter like any other word.
                   o.filters = {"a", "--list", "-h", "--"};
                 }},
        Accepted{{"-", ""},
                 {},
                 [](RunOptions& o) {
                   // A lone dash and an empty word are neither options nor errors; both are kept
                   // as filters.
                   o.filters = {"-", ""};
                 }},
        // An option's argument is the next word, whatever it looks like.
        Accepted{{"--logfile", "--list"}, {}, [](RunOptions& o) { o.logfile = "--list"; }},
        Accepted{{"--skip", "--"}, {}, [](RunOptions& o) { o.skip = {"--"}; }},
        Accepted{{"--no-capture", "--test-threads", "2", "--color", "never", "--show-output",
                  "--skip", "x", "--list", "--include-ignored", "f"},
                 {},
                 [](RunOptions& o) {
                   // Many options together: "x" belongs to --skip and "f" is the one free word
                   // left, which shows that values are not also taken for filters.
                   o.capture = false;
                   o.test_threads = 2;
                   o.color = ColorMode::Never;
                   o.show_output = true;
                   o.skip = {"x"};
                   o.list = true;
                   o.run_ignored = RunIgnored::Yes;
                   o.filters = {"f"};
                 }}));

// ---- environment settings ---------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Environment, AcceptedTest,
    testing::Values(
        Accepted{{}, {{"HARNESS_TEST_THREADS", "3"}}, [](RunOptions& o) { o.test_threads = 3; }},
        Accepted{{"--test-threads", "2"},
                 {{"HARNESS_TEST_THREADS", "9"}},
                 [](RunOptions& o) { o.test_threads = 2; }},
        // Not even looked at when the option is given.
        Accepted{{"--test-threads", "2"},
                 {{"HARNESS_TEST_THREADS", "bad"}},
                 [](RunOptions& o) { o.test_threads = 2; }},
        Accepted{{}, {{"HARNESS_NOCAPTURE", "1"}}, [](RunOptions& o) { o.capture = false; }},
        Accepted{{}, {{"HARNESS_NOCAPTURE", "yes"}}, [](RunOptions& o) { o.capture = false; }},
        Accepted{{}, {{"HARNESS_NOCAPTURE", ""}}, [](RunOptions& o) { o.capture = false; }},
        Accepted{{}, {{"HARNESS_NOCAPTURE", "0"}}, [](RunOptions&) {}},
        Accepted{
            {"--timeout", "5"}, {}, [](RunOptions& o) { o.timeout = std::chrono::seconds(5); }},
        // Seconds with up to three decimals.
        Accepted{{"--timeout", "0.2"},
                 {},
                 [](RunOptions& o) { o.timeout = std::chrono::milliseconds(200); }},
        Accepted{{"--timeout=1.25"},
                 {},
                 [](RunOptions& o) { o.timeout = std::chrono::milliseconds(1250); }},
        Accepted{{"--timeout=0.001"},
                 {},
                 [](RunOptions& o) { o.timeout = std::chrono::milliseconds(1); }},
        Accepted{{},
                 {{"HARNESS_TIMEOUT", "7"}},
                 [](RunOptions& o) { o.timeout = std::chrono::seconds(7); }},
        Accepted{{},
                 {{"HARNESS_TIMEOUT", "2.5"}},
                 [](RunOptions& o) { o.timeout = std::chrono::milliseconds(2500); }},
        // The option wins; the setting is not even read.
        Accepted{{"--timeout=5"},
                 {{"HARNESS_TIMEOUT", "x"}},
                 [](RunOptions& o) { o.timeout = std::chrono::seconds(5); }},
        Accepted{{"--repeat", "200"}, {}, [](RunOptions& o) { o.repeat = 200; }},
        // Settings read for the run beside the options, each by its rule.
        Accepted{{}, {{"HARNESS_BACKTRACE", ""}}, [](RunOptions& o) { o.backtrace = true; }},
        Accepted{{}, {{"HARNESS_BACKTRACE", "0"}}, [](RunOptions&) {}},
        Accepted{{}, {{"HARNESS_MIN_STACK", "65536"}}, [](RunOptions& o) { o.min_stack = 65536; }},
        Accepted{{}, {{"HARNESS_MIN_STACK", "big"}}, [](RunOptions&) {}},
        Accepted{{}, {{"NO_COLOR", "1"}}, [](RunOptions& o) { o.no_color = true; }},
        Accepted{{}, {{"NO_COLOR", ""}}, [](RunOptions&) {}},
        Accepted{{}, {{"FORCE_COLOR", "0"}, {"CLICOLOR_FORCE", ""}}, [](RunOptions&) {}},
        Accepted{{}, {{"CLICOLOR_FORCE", "1"}}, [](RunOptions& o) { o.force_color = true; }},
        Accepted{
            {}, {{"GITHUB_ACTIONS", "true"}}, [](RunOptions& o) { o.workflow_commands = true; }},
        Accepted{{}, {{"GITHUB_ACTIONS", "1"}}, [](RunOptions&) {}},
        Accepted{{},
                 {{"TERM", ""}, {"TERMINFO", ""}, {"TERMINFO_DIRS", ""}, {"HOME", "/h"}},
                 [](RunOptions& o) {
                   // Set-but-empty is treated differently by variable: TERM and TERMINFO_DIRS are
                   // stored as empty strings, while an empty TERMINFO is expected to leave its
                   // field at the default.
                   o.terminal.term = "";
                   o.terminal.terminfo_dirs = "";
                   o.terminal.home = "/h";
                 }},
        Accepted{{"--repeat", "1000000000"}, {}, [](RunOptions& o) { o.repeat = kMaxRepeat; }},
        // Bazel's test filter is one more filter.
        Accepted{{"parse_send"},
                 {{"TESTBRIDGE_TEST_ONLY", "parse_live"}},
                 [](RunOptions& o) {
                   // The filter from the environment is appended after the ones on the command
                   // line and does not replace them. Compared as a list, the order matters.
                   o.filters = {"parse_send", "parse_live"};
                 }},
        Accepted{{"--junit-path", "r.xml", "--json-path=e.json"},
                 {},
                 [](RunOptions& o) {
                   // The two report files are independent of each other and of --format, which
                   // stays at its default here.
                   o.junit_path = "r.xml";
                   o.json_path = "e.json";
                 }},
        // The option, else the harness's own setting, else Bazel's.
        Accepted{{"--junit-path=a.xml"},
                 {{"HARNESS_JUNIT_PATH", "b.xml"}, {"XML_OUTPUT_FILE", "c.xml"}},
                 [](RunOptions& o) { o.junit_path = "a.xml"; }},
        Accepted{{},
                 {{"HARNESS_JUNIT_PATH", "b.xml"}, {"XML_OUTPUT_FILE", "c.xml"}},
                 [](RunOptions& o) { o.junit_path = "b.xml"; }},
        Accepted{{}, {{"XML_OUTPUT_FILE", "c.xml"}}, [](RunOptions& o) { o.junit_path = "c.xml"; }},
        Accepted{
            {}, {{"HARNESS_JSON_PATH", "e.json"}}, [](RunOptions& o) { o.json_path = "e.json"; }},
        Accepted{{}, {{"HARNESS_SHUFFLE", "1"}}, [](RunOptions& o) { o.shuffle = true; }},
        Accepted{{}, {{"HARNESS_SHUFFLE", "0"}}, [](RunOptions&) {}},
        Accepted{{},
                 {{"HARNESS_SHUFFLE_SEED", "7"}},
                 [](RunOptions& o) {
                   // As with the option, a seed in the environment switches shuffling on. No -Z is
                   // needed this way, although --shuffle-seed does need it.
                   o.shuffle = true;
                   o.shuffle_seed = 7;
                 }},
        Accepted{z({"--shuffle-seed", "9"}),
                 {{"HARNESS_UNSTABLE", "1"}, {"HARNESS_SHUFFLE_SEED", "7"}},
                 [](RunOptions& o) {
                   // Both sources give a seed and the option's 9 beats the setting's 7.
                   o.shuffle = true;
                   o.shuffle_seed = 9;
                 }},
        Accepted{z({"--report-time"}),
                 {{"HARNESS_UNSTABLE", "1"},
                  {"HARNESS_TIME_UNIT", "10,20"},
                  {"HARNESS_TIME_INTEGRATION", "0,0"},
                  {"HARNESS_TIME_DOCTEST", "5,1000000"}},
                 [](RunOptions& o) {
                   // --report-time makes the three settings count. Each value is a warning time
                   // and a critical time in milliseconds, so "10,20" warns at 10 ms and is
                   // critical at 20 ms.
                   o.report_time = true;
                   o.time_thresholds.unit = {std::chrono::milliseconds(10),
                                             std::chrono::milliseconds(20)};
                   // Zero is allowed, and so are two equal times; a pair is refused when the
                   // warning time is the larger one.
                   o.time_thresholds.integration = {std::chrono::milliseconds(0),
                                                    std::chrono::milliseconds(0)};
                   // HARNESS_TIME_DOCTEST fills the thresholds for doc examples, whose field is
                   // called doc.
                   o.time_thresholds.doc = {std::chrono::milliseconds(5),
                                            std::chrono::milliseconds(1000000)};
                 }},
        Accepted{z({"--ensure-time"}),
                 {{"HARNESS_UNSTABLE", "1"}, {"HARNESS_TIME_INTEGRATION", "3,4"}},
                 [](RunOptions& o) {
                   // --ensure-time is enough to have the thresholds read, and it does not turn
                   // report_time on. The unit and doc thresholds were not set, so they must keep
                   // their defaults.
                   o.ensure_time = true;
                   o.time_thresholds.integration = {std::chrono::milliseconds(3),
                                                    std::chrono::milliseconds(4)};
                 }},
        // Thresholds are read only for --report-time or --ensure-time.
        Accepted{{}, {{"HARNESS_TIME_UNIT", "garbage"}}, [](RunOptions&) {}}));

// ---- rejected command lines -------------------------------------------------

struct Rejected {
  Args args;
  Env env;
  // The complete message, compared character by character, so rewording an error in the parser
  // means changing it here too.
  std::string message;
};

// Prints the command line in the same quoted form as for accepted cases. The environment is left
// out of it.
void PrintTo(const Rejected& c, std::ostream* os) {
  *os << join(c.args);
}

// Shared by several instantiations, each covering one group of errors: shape, values, unstable
// options and environment.
class RejectedTest : public testing::TestWithParam<Rejected> {};

TEST_P(RejectedTest, GivesTheExactMessage) {
  const Rejected& c = GetParam();
  const auto result = parse_options(c.args, fake_env(c.env));
  // If the line was accepted after all, the options it produced are printed. As in the accepted
  // test, std::get runs only on that failing path, where the variant does hold RunOptions.
  ASSERT_TRUE(std::holds_alternative<OptionsError>(result))
      << describe(std::get<RunOptions>(result));
  EXPECT_EQ(std::get<OptionsError>(result).message, c.message);
}

// Names are matched whole: no abbreviations ("--lis"), no bundled short options ("-hq") and no
// other letter case. Aliases count as one option, so --nocapture followed by --no-capture is a
// repetition, reported under the spelling that came second. An '=' with nothing after it still
// counts as an argument, so "--exact=" is refused. A missing value for --shuffle-seed is reported
// before the option's need for -Z.
INSTANTIATE_TEST_SUITE_P(
    Shape, RejectedTest,
    testing::Values(
        Rejected{{"--foo"}, {}, "Unrecognized option: '--foo'"},
        Rejected{{"--foo=bar"}, {}, "Unrecognized option: '--foo'"},
        Rejected{{"-x"}, {}, "Unrecognized option: '-x'"},
        Rejected{{"-hq"}, {}, "Unrecognized option: '-hq'"},
        Rejected{{"--LIST"}, {}, "Unrecognized option: '--LIST'"},
        Rejected{{"--lis"}, {}, "Unrecognized option: '--lis'"},
        Rejected{{"-h", "--foo"}, {}, "Unrecognized option: '--foo'"},
        // The shape of the whole line is checked before any value.
        Rejected{{"--test-threads", "0", "--foo"}, {}, "Unrecognized option: '--foo'"},
        Rejected{{"--logfile"}, {}, "Argument to option '--logfile' missing"},
        Rejected{{"--test-threads"}, {}, "Argument to option '--test-threads' missing"},
        Rejected{{"--skip", "a", "--skip"}, {}, "Argument to option '--skip' missing"},
        Rejected{{"--color"}, {}, "Argument to option '--color' missing"},
        Rejected{{"--format"}, {}, "Argument to option '--format' missing"},
        Rejected{{"-Z"}, kUnstableEnv, "Argument to option '-Z' missing"},
        Rejected{{"--shuffle-seed"}, {}, "Argument to option '--shuffle-seed' missing"},
        Rejected{{"--list", "--list"}, {}, "Option '--list' given more than once"},
        Rejected{{"--nocapture", "--no-capture"}, {}, "Option '--no-capture' given more than once"},
        Rejected{{"-h", "--help"}, {}, "Option '--help' given more than once"},
        Rejected{{"--quiet", "-q"}, {}, "Option '-q' given more than once"},
        Rejected{{"--test-threads", "1", "--test-threads=2"},
                 {},
                 "Option '--test-threads' given more than once"},
        Rejected{
            {"--color", "auto", "--color", "auto"}, {}, "Option '--color' given more than once"},
        Rejected{{"-Zunstable-options", "-Z", "unstable-options"},
                 kUnstableEnv,
                 "Option '-Z' given more than once"},
        Rejected{{"--list=x"}, {}, "Option '--list' does not take an argument"},
        Rejected{{"--exact="}, {}, "Option '--exact' does not take an argument"},
        Rejected{{"-h=1"}, {}, "Option '-h' does not take an argument"},
        Rejected{{"--nocapture=0"}, {}, "Option '--nocapture' does not take an argument"}));

// Zero is refused however it is written: "000" and "0.000" give the same message as "0".
// 18446744073709551616 is 2^64, one past the largest 64-bit unsigned number. For --repeat the cap
// decides the message even for 2^63, which is reported as above 1000000000 and not as too large
// for its type. In the last case --color comes first on the line, yet --test-threads is the one
// reported.
INSTANTIATE_TEST_SUITE_P(
    Values, RejectedTest,
    testing::Values(
        Rejected{{"--test-threads", "0"}, {}, "argument for --test-threads must not be 0"},
        Rejected{{"--test-threads=000"}, {}, "argument for --test-threads must not be 0"},
        Rejected{{"--timeout", "0"}, {}, "argument for --timeout must not be 0"},
        Rejected{{"--timeout", "0.000"}, {}, "argument for --timeout must not be 0"},
        Rejected{{"--timeout", "99999999999"},
                 {},
                 "argument for --timeout must be a number > 0 (error: number too large to fit in "
                 "target type)"},
        Rejected{{"--timeout", "0.0001"},
                 {},
                 "argument for --timeout must be a number > 0 (error: more than 3 decimals)"},
        Rejected{{"--timeout", "1."},
                 {},
                 "argument for --timeout must be a number > 0 (error: invalid digit found in "
                 "string)"},
        Rejected{{"--timeout", ".5"},
                 {},
                 "argument for --timeout must be a number > 0 (error: invalid digit found in "
                 "string)"},
        Rejected{{"--timeout", "1.2.3"},
                 {},
                 "argument for --timeout must be a number > 0 (error: invalid digit found in "
                 "string)"},
        // A cap that keeps every count of tests over all rounds from wrapping.
        Rejected{
            {"--repeat", "1000000001"}, {}, "argument for --repeat must be at most 1000000000"},
        Rejected{{"--repeat", "9223372036854775808"},
                 {},
                 "argument for --repeat must be at most 1000000000"},
        Rejected{{"--repeat", "x"},
                 {},
                 "argument for --repeat must be a number > 0 (error: invalid digit found in "
                 "string)"},
        Rejected{{"--test-threads", "abc"},
                 {},
                 "argument for --test-threads must be a number > 0 (error: invalid digit found in "
                 "string)"},
        Rejected{{"--test-threads", "-1"},
                 {},
                 "argument for --test-threads must be a number > 0 (error: invalid digit found in "
                 "string)"},
        Rejected{{"--test-threads", " 4"},
                 {},
                 "argument for --test-threads must be a number > 0 (error: invalid digit found in "
                 "string)"},
        Rejected{{"--test-threads="},
                 {},
                 "argument for --test-threads must be a number > 0 (error: cannot parse integer "
                 "from empty string)"},
        Rejected{{"--test-threads", "18446744073709551616"},
                 {},
                 "argument for --test-threads must be a number > 0 (error: number too large to "
                 "fit in target type)"},
        Rejected{{"--color", "blue"},
                 {},
                 "argument for --color must be auto, always, or never (was blue)"},
        Rejected{{"--color", "ALWAYS"},
                 {},
                 "argument for --color must be auto, always, or never (was ALWAYS)"},
        Rejected{{"--color="}, {}, "argument for --color must be auto, always, or never (was )"},
        Rejected{{"--format", "xml"},
                 {},
                 "argument for --format must be pretty, terse, json or junit (was xml)"},
        Rejected{z({"--shuffle-seed", "x1"}), kUnstableEnv,
                 "argument for --shuffle-seed must be a number (error: invalid digit found in "
                 "string)"},
        Rejected{z({"--shuffle-seed="}), kUnstableEnv,
                 "argument for --shuffle-seed must be a number (error: cannot parse integer from "
                 "empty string)"},
        Rejected{z({"--shuffle-seed", "18446744073709551616"}), kUnstableEnv,
                 "argument for --shuffle-seed must be a number (error: number too large to fit in "
                 "target type)"},
        Rejected{{"--include-ignored", "--ignored"},
                 {},
                 "the options --include-ignored and --ignored are mutually exclusive"},
        Rejected{{"--ignored", "--include-ignored"},
                 {},
                 "the options --include-ignored and --ignored are mutually exclusive"},
        // Values are judged in the order the options are declared.
        Rejected{{"--color", "x", "--test-threads", "0"},
                 {},
                 "argument for --test-threads must not be 0"}));

// Both halves are tested apart: HARNESS_UNSTABLE=1 without -Z leaves --report-time refused, and -Z
// without the setting is refused itself. The setting must be exactly "1", as "0" and "yes" do not
// count. For --format it is the value that is unstable, so the message names '--format json' and
// not the option alone.
INSTANTIATE_TEST_SUITE_P(
    Unstable, RejectedTest,
    testing::Values(
        Rejected{
            {"--fail-fast"}, {}, "option '--fail-fast' is unstable and needs -Z unstable-options"},
        Rejected{{"--report-time"},
                 kUnstableEnv,
                 "option '--report-time' is unstable and needs -Z unstable-options"},
        Rejected{{"--ensure-time"},
                 {},
                 "option '--ensure-time' is unstable and needs -Z unstable-options"},
        Rejected{{"--shuffle"}, {}, "option '--shuffle' is unstable and needs -Z unstable-options"},
        Rejected{{"--shuffle-seed", "1"},
                 {},
                 "option '--shuffle-seed' is unstable and needs -Z unstable-options"},
        Rejected{{"--force-run-in-process"},
                 {},
                 "option '--force-run-in-process' is unstable and needs -Z unstable-options"},
        Rejected{{"--exclude-should-fail"},
                 {},
                 "option '--exclude-should-fail' is unstable and needs -Z unstable-options"},
        Rejected{{"--format", "json"},
                 {},
                 "option '--format json' is unstable and needs -Z unstable-options"},
        Rejected{{"--format=junit"},
                 {},
                 "option '--format junit' is unstable and needs -Z unstable-options"},
        Rejected{{"-Z", "unstable-options"},
                 {},
                 "the -Z flag is only accepted when HARNESS_UNSTABLE=1 enables unstable features"},
        Rejected{z({"--shuffle"}),
                 {{"HARNESS_UNSTABLE", "0"}},
                 "the -Z flag is only accepted when HARNESS_UNSTABLE=1 enables unstable features"},
        Rejected{z({}),
                 {{"HARNESS_UNSTABLE", "yes"}},
                 "the -Z flag is only accepted when HARNESS_UNSTABLE=1 enables unstable features"},
        Rejected{{"-Z", "unstable"},
                 kUnstableEnv,
                 "unrecognized -Z value 'unstable' (the only one is unstable-options)"},
        Rejected{{"-Zfoo"},
                 kUnstableEnv,
                 "unrecognized -Z value 'foo' (the only one is unstable-options)"},
        // -Z is judged first: it decides whether the unstable options are allowed.
        Rejected{{"--fail-fast", "-Z", "x"},
                 kUnstableEnv,
                 "unrecognized -Z value 'x' (the only one is unstable-options)"}));

// These messages name the variable and quote its value, because the user sees no such word on the
// command line. The pair of times is split at the first comma: "1,2,3" leaves "2,3" as the
// critical time, whose comma is an invalid digit. 9223372036854775808 is 2^63, one more than a
// signed 64-bit number can hold.
INSTANTIATE_TEST_SUITE_P(
    Environment, RejectedTest,
    testing::Values(
        Rejected{{},
                 {{"HARNESS_TIMEOUT", "0"}},
                 "HARNESS_TIMEOUT must be a number of seconds > 0 (was '0')"},
        Rejected{{},
                 {{"HARNESS_TIMEOUT", "1s"}},
                 "HARNESS_TIMEOUT must be a number of seconds > 0 (was '1s', error: invalid digit "
                 "found in string)"},
        Rejected{{},
                 {{"HARNESS_SHUFFLE_SEED", "abc"}},
                 "HARNESS_SHUFFLE_SEED must be a number (was 'abc', error: invalid digit found in "
                 "string)"},
        Rejected{z({"--report-time"}),
                 {{"HARNESS_UNSTABLE", "1"}, {"HARNESS_TIME_UNIT", "100"}},
                 "HARNESS_TIME_UNIT must be <warn_ms>,<critical_ms> (was '100', error: no comma "
                 "between the two times)"},
        Rejected{z({"--ensure-time"}),
                 {{"HARNESS_UNSTABLE", "1"}, {"HARNESS_TIME_INTEGRATION", "a,1"}},
                 "HARNESS_TIME_INTEGRATION must be <warn_ms>,<critical_ms> (was 'a,1', error: "
                 "warning time: invalid digit found in string)"},
        Rejected{z({"--report-time"}),
                 {{"HARNESS_UNSTABLE", "1"}, {"HARNESS_TIME_DOCTEST", "1,"}},
                 "HARNESS_TIME_DOCTEST must be <warn_ms>,<critical_ms> (was '1,', error: critical "
                 "time: cannot parse integer from empty string)"},
        Rejected{z({"--report-time"}),
                 {{"HARNESS_UNSTABLE", "1"}, {"HARNESS_TIME_UNIT", "1,2,3"}},
                 "HARNESS_TIME_UNIT must be <warn_ms>,<critical_ms> (was '1,2,3', error: critical "
                 "time: invalid digit found in string)"},
        Rejected{z({"--report-time"}),
                 {{"HARNESS_UNSTABLE", "1"}, {"HARNESS_TIME_UNIT", "1,9223372036854775808"}},
                 "HARNESS_TIME_UNIT must be <warn_ms>,<critical_ms> (was '1,9223372036854775808', "
                 "error: critical time: number too large to fit in target type)"},
        Rejected{z({"--report-time"}),
                 {{"HARNESS_UNSTABLE", "1"}, {"HARNESS_TIME_UNIT", "200,100"}},
                 "HARNESS_TIME_UNIT must be <warn_ms>,<critical_ms> (was '200,100', error: "
                 "warning time exceeds critical time)"}));

// A bad thread count in the environment is a broken setup, not a bad command
// line: it stops the run as an assertion failure quoting the value.
class BadThreadSettingTest : public testing::TestWithParam<std::string> {};

// Expects an exception where the other error tests expect an OptionsError value, so the result of
// parse_options is not looked at.
TEST_P(BadThreadSettingTest, FailsQuotingTheValue) {
  const std::string value = GetParam();
  try {
    parse_options({"filter"}, fake_env({{"HARNESS_TEST_THREADS", value}}));
    // Reached only when nothing was thrown. FAIL records the failure and returns from the test, so
    // the handler below does not run for it.
    FAIL() << "no failure for HARNESS_TEST_THREADS=" << value;
  } catch (const cli_parse::failure::AssertionFailure& failure) {
    // The value is quoted unchanged, so for an empty setting the message has two backquotes with
    // nothing between them.
    EXPECT_EQ(failure.message(),
              "HARNESS_TEST_THREADS is `" + value + "`, should be a positive integer.");
  }
}

// The empty string is among the bad values: a variable that is set to nothing is an error here and
// not the same as one left unset. The last value has 23 digits and is beyond 64 bits.
INSTANTIATE_TEST_SUITE_P(Environment, BadThreadSettingTest,
                         testing::Values("0", "", "abc", "-2", "1.5", "99999999999999999999999"));

// ---- usage text -------------------------------------------------------------

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline keeps empty lines as empty strings, which the tests below use to find where a section
  // ends. A newline at the very end of the text does not add one more empty line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(UsageText, StartsWithTheUsageLineAndTheOptionsHeading) {
  // The program name must show up in the usage line as passed, with its directories.
  const auto lines = lines_of(usage_text("/opt/bin/cli_parse"));
  // An ASSERT, because the lines below index up to 2 and must not run on a shorter text.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Usage: /opt/bin/cli_parse [OPTIONS] [FILTERS...]");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Options:");
}

TEST(UsageText, ListsEveryOptionOnceWithADescription) {
  const auto lines = lines_of(usage_text("p"));
  // The order counts: entry i is compared with line i of the options section. An option added to
  // the program has to be added here at the same place, and options with a value include its
  // placeholder.
  const std::vector<std::string> options = {"--include-ignored",
                                            "--ignored",
                                            "--test",
                                            "--bench",
                                            "--list",
                                            "--fail-fast",
                                            "--help",
                                            "--logfile PATH",
                                            "--no-capture",
                                            "--test-threads N",
                                            "--skip FILTER",
                                            "--quiet",
                                            "--exact",
                                            "--fail-if-no-tests",
                                            "--color WHEN",
                                            "--format FORMAT",
                                            "--show-output",
                                            "--timeout SECONDS",
                                            "--isolate",
                                            "--repeat N",
                                            "--retries N",
                                            "--junit-path PATH",
                                            "--json-path PATH",
                                            "-Z unstable-options",
                                            "--report-time",
                                            "--ensure-time",
                                            "--shuffle",
                                            "--shuffle-seed SEED",
                                            "--force-run-in-process",
                                            "--exclude-should-fail"};
  // The options section runs from "Options:" to the first empty line.
  std::vector<std::string> section;
  for (std::size_t i = 3; i < lines.size() && !lines[i].empty(); ++i) section.push_back(lines[i]);
  // Each option takes exactly one line, so the counts must agree. Stopping here also keeps
  // section[i] in range in the loop that follows.
  ASSERT_EQ(section.size(), options.size());
  for (std::size_t i = 0; i < options.size(); ++i) {
    SCOPED_TRACE(section[i]);
    const std::size_t at = section[i].find(options[i]);
    // Stops this test at the first missing option, because the substr call after it needs a real
    // position.
    ASSERT_NE(at, std::string::npos) << options[i];
    // The option's own word ends there, and a description follows.
    const std::string rest = section[i].substr(at + options[i].size());
    ASSERT_FALSE(rest.empty());
    // Tells an option from a longer one that starts the same way: on a line for "--shuffle-seed",
    // the text after "--shuffle" would begin with a dash and not a blank.
    EXPECT_EQ(rest.front(), ' ');
    // Blanks alone are not enough; some other character has to follow as the description.
    EXPECT_NE(rest.find_first_not_of(' '), std::string::npos);
  }
  // Indexes 6 and 11 are the places of --help and --quiet in the list above. They have to be
  // adjusted when an option is inserted before them.
  EXPECT_NE(section[6].find("-h, --help"), std::string::npos);
  EXPECT_NE(section[11].find("-q, --quiet"), std::string::npos);
}

TEST(UsageText, LeavesOutTheHiddenAlias) {
  // The parser accepts --nocapture as another spelling of --no-capture, as the accepted cases
  // show, but the help text must not mention it.
  EXPECT_EQ(usage_text("p").find("--nocapture"), std::string::npos);
}

TEST(UsageText, ExplainsTheTopicsAndNamesEverySetting) {
  const std::string text = usage_text("p");
  // The newlines on both sides make sure that a heading stands alone on its line and is not just a
  // word in the prose. EXPECT lets one run report more than one missing heading.
  for (const char* heading :
       {"\nFilters:\n", "\nParallelism:\n", "\nOrdering:\n", "\nOutput capture:\n", "\nFormats:\n",
        "\nColour:\n", "\nCrashes and hangs:\n", "\nRepeating:\n", "\nExit status:\n",
        "\nEnvironment:\n"}) {
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
  }
  // Takes the text from the Environment heading to the end, so settings mentioned in earlier
  // topics cannot make up for one missing from this section.
  const std::string environment = text.substr(text.find("\nEnvironment:\n"));
  // Compared as sets, so it fails both for a visible setting that is not listed and for a listed
  // name that is not in the table. A name repeated within the section does no harm.
  EXPECT_EQ(names_in(environment), visible_settings());
  // The prose names no setting the table does not have.
  for (const std::string& name : names_in(text)) {
    // A one-way check for the whole text: a name that appears must exist, but a topic need not
    // mention all of them.
    EXPECT_TRUE(visible_settings().contains(name)) << name;
  }
  // The documented default thresholds are the real defaults.
  const TimeThresholds defaults;
  // Builds "(default warn,critical)" from the unit thresholds of a default TimeThresholds, so the
  // test fails if the documented numbers and the real ones part ways.
  EXPECT_NE(environment.find("(default " + std::to_string(defaults.unit.warn.count()) + "," +
                             std::to_string(defaults.unit.critical.count()) + ")"),
            std::string::npos);
}

// The harness README's table of settings lists exactly the table's.
TEST(EnvironmentSettings, AreTheReadmeTable) {
  // HARNESS_README has to be defined by the build as a string literal with the path of the README.
  // It is also streamed into the message, so a wrong path can be seen at once.
  std::ifstream in(HARNESS_README);
  ASSERT_TRUE(in) << HARNESS_README;
  std::string table;
  bool in_table = false;
  for (std::string line; std::getline(in, line);) {
    // The header row must match exactly. If it is reworded no row is collected, and the comparison
    // at the end then sees an empty set of names.
    if (line == "| setting | effect |") in_table = true;
    // A table ends at the first line that does not start with a bar, so later tables in the README
    // are not read.
    if (in_table && !line.starts_with('|')) break;
    // The first column of each row.
    if (in_table) table += line.substr(0, line.find('|', 1)) + "\n";
  }
  // Holds in both directions: a visible setting without a row fails, and so does a row for a
  // setting that is hidden or gone.
  EXPECT_EQ(names_in(table), visible_settings());
}

TEST(UsageText, FitsAnEightyColumnTerminal) {
  for (const auto& line : lines_of(usage_text("p"))) {
    // size() counts bytes, so a character outside ASCII uses up more than one of the 80.
    EXPECT_LE(line.size(), 80u) << line;
  }
}

// ---- the process environment ------------------------------------------------

TEST(ProcessEnvironment, ReadsSetAndUnsetVariables) {
  const char* name = "HARNESS_OPTIONS_TEST_PROBE";
  // The 1 overwrites a value that may already be there, so the result does not depend on the shell
  // that started the test.
  ASSERT_EQ(::setenv(name, "a value", 1), 0);
  // One lookup object serves both checks. It is made while the variable is set and must still
  // notice that it was removed, so it may not answer from a copy taken at this point.
  const EnvLookup env = process_environment();
  EXPECT_EQ(env(name), std::optional<std::string>("a value"));
  // Is a step of the test and also its cleanup, as the variable would otherwise stay set for tests
  // run later in this process.
  ASSERT_EQ(::unsetenv(name), 0);
  EXPECT_EQ(env(name), std::nullopt);
}

}  // namespace
// Defined outside the unnamed namespace, to be the same function that was declared at the top.
// Inside it this would be a separate overload with internal linkage, and the declared one would
// have no definition.
void PrintTo(const RunOptions& options, std::ostream* os) {
  *os << describe(options);
}

}  // namespace cli_parse::harness
