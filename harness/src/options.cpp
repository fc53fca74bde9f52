/*
 * Turns a test program's arguments and environment settings into a RunOptions, or into an
 * OptionsError that says what is wrong. The work has two steps: read_words sorts the words into a
 * Given by their shape alone, then interpret checks values, conflicts and the need for -Z.
 * Environment settings come through an EnvLookup, so a caller can supply something other than
 * process_environment. Apart from HARNESS_UNSTABLE they are read last, to fill in what the command
 * line left open. Helpers that return an optional OptionsError mean success by nullopt.
 */
#include "harness/options.hpp"

#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "failure/assertion.hpp"

namespace harness {
namespace {

// One entry per option, in the order the options are declared; aliases share
// an id, so giving both spellings counts as giving the option twice.
enum class Opt : std::size_t {
  IncludeIgnored,
  Ignored,
  Test,
  Bench,
  List,
  FailFast,
  Help,
  Logfile,
  NoCapture,
  TestThreads,
  Skip,
  Quiet,
  Exact,
  Color,
  Format,
  ShowOutput,
  Unstable,
  ReportTime,
  EnsureTime,
  Shuffle,
  ShuffleSeed,
  ForceRunInProcess,
  ExcludeShouldFail,
};
// Sizes the arrays in Given, which are indexed by enumerator. This relies on ExcludeShouldFail
// being the last entry and on the values running from 0 without gaps: an option added after it
// would index past the end.
constexpr std::size_t kOptionCount = static_cast<std::size_t>(Opt::ExcludeShouldFail) + 1;

// One way to write an option. Two spellings may lead to the same id, as -q and --quiet do;
// read_words uses that id as the index into Given.
struct Spelling {
  std::string_view text;
  Opt id;
  bool takes_value;
};

// An option is known only if its text is here. usage_text keeps rows of its own, so a new option
// needs an entry in both. The order does not matter to the lookup, since no text appears twice.
constexpr std::array kSpellings = {
    Spelling{"--include-ignored", Opt::IncludeIgnored, false},
    Spelling{"--ignored", Opt::Ignored, false},
    Spelling{"--test", Opt::Test, false},
    Spelling{"--bench", Opt::Bench, false},
    Spelling{"--list", Opt::List, false},
    Spelling{"--fail-fast", Opt::FailFast, false},
    Spelling{"-h", Opt::Help, false},
    Spelling{"--help", Opt::Help, false},
    Spelling{"--logfile", Opt::Logfile, true},
    Spelling{"--no-capture", Opt::NoCapture, false},
    Spelling{"--nocapture", Opt::NoCapture, false},
    Spelling{"--test-threads", Opt::TestThreads, true},
    Spelling{"--skip", Opt::Skip, true},
    Spelling{"-q", Opt::Quiet, false},
    Spelling{"--quiet", Opt::Quiet, false},
    Spelling{"--exact", Opt::Exact, false},
    Spelling{"--color", Opt::Color, true},
    Spelling{"--format", Opt::Format, true},
    Spelling{"--show-output", Opt::ShowOutput, false},
    Spelling{"-Z", Opt::Unstable, true},
    Spelling{"--report-time", Opt::ReportTime, false},
    Spelling{"--ensure-time", Opt::EnsureTime, false},
    Spelling{"--shuffle", Opt::Shuffle, false},
    Spelling{"--shuffle-seed", Opt::ShuffleSeed, true},
    Spelling{"--force-run-in-process", Opt::ForceRunInProcess, false},
    Spelling{"--exclude-should-fail", Opt::ExcludeShouldFail, false},
};

// Compares whole texts, so neither an abbreviation (--inc) nor bundled short flags (-qh) are
// found. The pointer refers to the static table and stays valid; null means the option is unknown.
const Spelling* find_spelling(std::string_view text) {
  for (const Spelling& spelling : kSpellings) {
    if (spelling.text == text) return &spelling;
  }
  return nullptr;
}

// The command line once its shape is known, before any value is looked at.
struct Given {
  // Set for --skip as well, although its values go to the list below.
  std::array<bool, kOptionCount> present{};
  std::array<std::string, kOptionCount> value{};  // for options taking one, except --skip
  std::vector<std::string> skip;
  // Words that are not options, in the order given, and what follows "--".
  std::vector<std::string> filters;

  bool has(Opt id) const { return present[static_cast<std::size_t>(id)]; }
  // Gives an empty string for an option that was not given, so interpret asks has() first.
  const std::string& value_of(Opt id) const { return value[static_cast<std::size_t>(id)]; }
};

OptionsError error(std::string message) {
  return OptionsError{std::move(message)};
}

// Walks the words once, left to right, and fills given. It stops at the first word of wrong shape
// and may leave given half filled, which parse_options then drops. A bad value such as
// --test-threads=abc passes here and is refused in interpret.
std::optional<OptionsError> read_words(const std::vector<std::string>& args, Given& given) {
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // A lone "-" or an empty word is too short to be an option and becomes a filter.
    if (options_ended || word.size() < 2 || word[0] != '-') {
      given.filters.push_back(word);
      continue;
    }
    // The first "--" is dropped. A later one is a filter, because options_ended is tested before
    // this.
    if (word == "--") {
      options_ended = true;
      continue;
    }

    std::string_view name = word;
    std::optional<std::string> inline_value;
    // Handled before the search for '=', because the value of -Z may follow with no separator at
    // all.
    if (word[1] == 'Z') {
      // -Zvalue and -Z=value as well as -Z value.
      name = "-Z";
      std::string_view rest = std::string_view(word).substr(2);
      // Drops one '=' at most: -Z=unstable-options leaves "unstable-options", the same as
      // -Zunstable-options. A bare -Z has size 2, so inline_value stays unset and the next word is
      // taken as the value.
      if (!rest.empty() && rest.front() == '=') rest.remove_prefix(1);
      if (word.size() > 2) inline_value = std::string(rest);
    } else if (const std::size_t eq = word.find('='); eq != std::string::npos) {
      // Splits at the first '=', so --skip=a=b gives the name --skip and the value "a=b".
      name = std::string_view(word).substr(0, eq);
      inline_value = word.substr(eq + 1);
    }

    const Spelling* spelling = find_spelling(name);
    if (spelling == nullptr) {
      return error("Unrecognized option: '" + std::string(name) + "'");
    }
    // inline_value is set even when nothing follows the '=', so --quiet= is refused as well.
    if (!spelling->takes_value && inline_value) {
      return error("Option '" + std::string(name) + "' does not take an argument");
    }
    std::string value;
    if (spelling->takes_value) {
      if (inline_value) {
        value = std::move(*inline_value);
      } else if (i + 1 < args.size()) {
        // Takes the next word whatever it looks like and steps over it: in "--skip --exact", the
        // word --exact is the filter to skip, not an option.
        value = args[++i];
      } else {
        return error("Argument to option '" + std::string(name) + "' missing");
      }
    }

    const auto index = static_cast<std::size_t>(spelling->id);
    // --skip may be repeated, so its values collect in a list and it bypasses the check for
    // duplicates.
    if (spelling->id == Opt::Skip) {
      given.skip.push_back(std::move(value));
    } else if (given.present[index]) {
      // Aliases share an index, so "-q --quiet" ends here too, and the message names the second
      // spelling.
      return error("Option '" + std::string(name) + "' given more than once");
    } else {
      given.value[index] = std::move(value);
    }
    given.present[index] = true;
  }
  return std::nullopt;
}

// Parses an unsigned decimal number; on failure, says why.
template <typename Unsigned>
std::variant<Unsigned, std::string_view> parse_unsigned(std::string_view text) {
  if (text.empty()) return std::string_view("cannot parse integer from empty string");
  // from_chars would read the 12 of "12x" and stop there. Looking at the characters first refuses
  // such text, along with signs and spaces.
  for (const char c : text) {
    if (c < '0' || c > '9') return std::string_view("invalid digit found in string");
  }
  Unsigned number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // With only digits left, what can still go wrong is a value beyond the target type, such as
  // 18446744073709551616 for 64 bits.
  if (ec == std::errc::result_out_of_range || end != text.data() + text.size()) {
    return std::string_view("number too large to fit in target type");
  }
  return number;
}

// "<warn_ms>,<critical_ms>", the warning time not above the critical time.
std::variant<TimeThreshold, std::string> parse_threshold(std::string_view text) {
  // Splits at the first comma. A second one lands in the critical part and fails there as an
  // invalid digit, so "100,200,300" is refused.
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::string("no comma between the two times");
  // Milliseconds are counted in a signed type: keep the value within it.
  using Rep = std::chrono::milliseconds::rep;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<Rep>::max());
  // Parses one of the two times. On failure it returns nullopt and leaves the reason in why, led
  // by the name of the part at fault.
  auto part = [&](std::string_view digits, std::string_view what,
                  std::string& why) -> std::optional<std::chrono::milliseconds> {
    const auto parsed = parse_unsigned<std::uint64_t>(digits);
    if (const auto* reason = std::get_if<std::string_view>(&parsed)) {
      why = std::string(what) + ": " + std::string(*reason);
      return std::nullopt;
    }
    const std::uint64_t ms = std::get<std::uint64_t>(parsed);
    // parse_unsigned accepts the full unsigned 64-bit range. Without this check the cast below
    // could turn a large value into a negative duration.
    if (ms > kMax) {
      why = std::string(what) + ": number too large to fit in target type";
      return std::nullopt;
    }
    return std::chrono::milliseconds(static_cast<Rep>(ms));
  };
  std::string why;
  const auto warn = part(text.substr(0, comma), "warning time", why);
  if (!warn) return why;
  const auto critical = part(text.substr(comma + 1), "critical time", why);
  if (!critical) return why;
  // Equal times pass: "100,100" is accepted, "200,100" is not.
  if (*warn > *critical) return std::string("warning time exceeds critical time");
  return TimeThreshold{*warn, *critical};
}

// Overwrites threshold only once the whole text has parsed. An unset variable also counts as
// success and leaves the default in place.
std::optional<OptionsError> read_threshold(const EnvLookup& env, std::string_view name,
                                           TimeThreshold& threshold) {
  const std::optional<std::string> text = env(name);
  if (!text) return std::nullopt;
  auto parsed = parse_threshold(*text);
  if (const auto* why = std::get_if<std::string>(&parsed)) {
    return error(std::string(name) + " must be <warn_ms>,<critical_ms> (was '" + *text +
                 "', error: " + *why + ")");
  }
  threshold = std::get<TimeThreshold>(parsed);
  return std::nullopt;
}

// Must run after interpret has set out from the command line, because it fills in only what is
// still open there. HARNESS_TEST_THREADS and HARNESS_SHUFFLE_SEED are not even read when their
// options were given, so a malformed value does not matter then.
std::optional<OptionsError> apply_environment(const EnvLookup& env, const Given& given,
                                              RunOptions& out) {
  if (!out.test_threads) {
    if (const auto text = env("HARNESS_TEST_THREADS")) {
      const auto parsed = parse_unsigned<std::size_t>(*text);
      const auto* count = std::get_if<std::size_t>(&parsed);
      // count is null when the text did not parse. This case goes to failure::fail, while the
      // other errors in this function are returned as an OptionsError.
      if (count == nullptr || *count == 0) {
        failure::fail("HARNESS_TEST_THREADS is `" + *text + "`, should be a positive integer.");
      }
      out.test_threads = *count;
    }
  }
  if (out.capture) {
    // Can only turn capture off; the value 0 leaves it as the command line had it.
    if (const auto text = env("HARNESS_NOCAPTURE"); text && *text != "0") out.capture = false;
  }
  if (!out.shuffle) {
    // Works without -Z, since the gate in interpret looks only at options that were given as
    // words.
    if (const auto text = env("HARNESS_SHUFFLE"); text && *text != "0") out.shuffle = true;
  }
  // A seed found here turns shuffling on by itself, even with HARNESS_SHUFFLE=0. It also serves a
  // plain --shuffle, but yields to --shuffle-seed.
  if (!given.has(Opt::ShuffleSeed)) {
    if (const auto text = env("HARNESS_SHUFFLE_SEED")) {
      const auto parsed = parse_unsigned<std::uint64_t>(*text);
      if (const auto* reason = std::get_if<std::string_view>(&parsed)) {
        return error("HARNESS_SHUFFLE_SEED must be a number (was '" + *text +
                     "', error: " + std::string(*reason) + ")");
      }
      out.shuffle_seed = std::get<std::uint64_t>(parsed);
      out.shuffle = true;
    }
  }
  // The thresholds matter only when run times are reported or enforced.
  if (out.report_time || out.ensure_time) {
    // The first malformed threshold ends the parse, and those after it are not read.
    if (auto e = read_threshold(env, "HARNESS_TIME_UNIT", out.time_thresholds.unit)) return e;
    if (auto e = read_threshold(env, "HARNESS_TIME_INTEGRATION", out.time_thresholds.integration)) {
      return e;
    }
    if (auto e = read_threshold(env, "HARNESS_TIME_DOCTEST", out.time_thresholds.doc)) return e;
  }
  return std::nullopt;
}

// Checks the values and combinations in given and copies them into a fresh RunOptions. The first
// failure is returned, so the order of the checks decides which message a command line with
// several mistakes gets.
std::variant<RunOptions, OptionsError> interpret(const Given& given, const EnvLookup& env) {
  RunOptions out;
  // Returns before the other checks, so "--help --test-threads=0" still asks for help. Mistakes in
  // the shape of the words were already refused by read_words.
  if (given.has(Opt::Help)) {
    out.help = true;
    return out;
  }

  // -Z decides whether the unstable options below are allowed, so it is
  // checked before them.
  bool unstable = false;
  if (given.has(Opt::Unstable)) {
    // One comparison covers two cases: an unset variable and one with another value both differ
    // from an optional holding "1".
    if (env("HARNESS_UNSTABLE") != std::optional<std::string>("1")) {
      return error(
          "the -Z flag is only accepted when HARNESS_UNSTABLE=1 enables unstable features");
    }
    if (given.value_of(Opt::Unstable) != "unstable-options") {
      return error("unrecognized -Z value '" + given.value_of(Opt::Unstable) +
                   "' (the only one is unstable-options)");
    }
    unstable = true;
  }
  // Gives an error when the option was given without -Z unstable-options; one that was not given
  // passes. The second argument is only the wording for the message.
  auto gate = [&](Opt id, std::string_view what) -> std::optional<OptionsError> {
    if (!given.has(id) || unstable) return std::nullopt;
    return error("option '" + std::string(what) + "' is unstable and needs -Z unstable-options");
  };

  // Both options set run_ignored, to different values, so the pair is refused instead of letting
  // the later assignment win.
  if (given.has(Opt::IncludeIgnored) && given.has(Opt::Ignored)) {
    return error("the options --include-ignored and --ignored are mutually exclusive");
  }
  if (given.has(Opt::IncludeIgnored)) out.run_ignored = RunIgnored::Yes;
  if (given.has(Opt::Ignored)) out.run_ignored = RunIgnored::Only;
  out.bench = given.has(Opt::Bench);
  out.list = given.has(Opt::List);
  if (auto e = gate(Opt::FailFast, "--fail-fast")) return *e;
  out.fail_fast = given.has(Opt::FailFast);
  if (given.has(Opt::Logfile)) out.logfile = given.value_of(Opt::Logfile);
  out.capture = !given.has(Opt::NoCapture);

  if (given.has(Opt::TestThreads)) {
    const auto parsed = parse_unsigned<std::size_t>(given.value_of(Opt::TestThreads));
    if (const auto* reason = std::get_if<std::string_view>(&parsed)) {
      return error(
          "argument for --test-threads must be a number > 0 (error: " + std::string(*reason) + ")");
    }
    // parse_unsigned accepts 0 as a number, so it needs a check of its own: with no thread
    // allowed, no test could start.
    if (std::get<std::size_t>(parsed) == 0) {
      return error("argument for --test-threads must not be 0");
    }
    out.test_threads = std::get<std::size_t>(parsed);
  }

  out.skip = given.skip;
  // Must stay ahead of the --format block, which overwrites it: "-q --format pretty" gives pretty.
  if (given.has(Opt::Quiet)) out.format = Format::Terse;
  out.exact = given.has(Opt::Exact);

  if (given.has(Opt::Color)) {
    const std::string& color = given.value_of(Opt::Color);
    if (color == "auto") {
      out.color = ColorMode::Auto;
    } else if (color == "always") {
      out.color = ColorMode::Always;
    } else if (color == "never") {
      out.color = ColorMode::Never;
    } else {
      return error("argument for --color must be auto, always, or never (was " + color + ")");
    }
  }

  // An explicit --format wins over -q.
  if (given.has(Opt::Format)) {
    const std::string& format = given.value_of(Opt::Format);
    if (format == "pretty") {
      out.format = Format::Pretty;
    } else if (format == "terse") {
      out.format = Format::Terse;
    } else if (format == "json" || format == "junit") {
      // pretty and terse need no -Z, so the gate can be applied only once the value is known.
      if (auto e = gate(Opt::Format, "--format " + format)) return *e;
      out.format = format == "json" ? Format::Json : Format::Junit;
    } else {
      return error("argument for --format must be pretty, terse, json or junit (was " + format +
                   ")");
    }
  }
  out.show_output = given.has(Opt::ShowOutput);

  if (auto e = gate(Opt::ReportTime, "--report-time")) return *e;
  out.report_time = given.has(Opt::ReportTime);
  if (auto e = gate(Opt::EnsureTime, "--ensure-time")) return *e;
  out.ensure_time = given.has(Opt::EnsureTime);
  if (auto e = gate(Opt::Shuffle, "--shuffle")) return *e;
  out.shuffle = given.has(Opt::Shuffle);
  if (auto e = gate(Opt::ShuffleSeed, "--shuffle-seed")) return *e;
  if (given.has(Opt::ShuffleSeed)) {
    const auto parsed = parse_unsigned<std::uint64_t>(given.value_of(Opt::ShuffleSeed));
    if (const auto* reason = std::get_if<std::string_view>(&parsed)) {
      return error("argument for --shuffle-seed must be a number (error: " + std::string(*reason) +
                   ")");
    }
    out.shuffle_seed = std::get<std::uint64_t>(parsed);
    // A seed implies shuffling, so --shuffle-seed 7 needs no --shuffle beside it.
    out.shuffle = true;
  }
  // Accepted for compatibility of command lines; this harness has no use for them.
  if (auto e = gate(Opt::ForceRunInProcess, "--force-run-in-process")) return *e;
  if (auto e = gate(Opt::ExcludeShouldFail, "--exclude-should-fail")) return *e;

  out.filters = given.filters;
  // Comes last because it looks at test_threads, capture, shuffle and the time flags as the
  // command line left them.
  if (auto e = apply_environment(env, given, out)) return *e;
  return out;
}

}  // namespace

// The lookup for the real environment. It holds no state and asks the process anew at each call.
EnvLookup process_environment() {
  return [](std::string_view name) -> std::optional<std::string> {
    // getenv needs a terminated string, which a string_view does not promise, hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    // Copied, so that a later change to the environment cannot reach the result. A variable set to
    // nothing gives an empty string, not nullopt.
    return std::string(value);
  };
}

// args must leave out the program's own path, which read_words would otherwise take for a filter.
// given lives only for this call; interpret copies what it needs.
std::variant<RunOptions, OptionsError> parse_options(const std::vector<std::string>& args,
                                                     const EnvLookup& env) {
  Given given;
  if (auto e = read_words(args, given)) return *e;
  return interpret(given, env);
}

// Joins the option rows, fixed text and the default time thresholds. The rows are kept by hand,
// apart from the table the parser uses.
std::string usage_text(std::string_view program_path) {
  struct Row {
    std::string_view left;
    std::string_view text;
  };
  // The hidden spelling --nocapture is left out on purpose.
  static constexpr std::array kRows = {
      Row{"    --include-ignored", "Run ignored tests as well"},
      Row{"    --ignored", "Run only the ignored tests"},
      Row{"    --test", "Run tests, not benchmarks (the default)"},
      Row{"    --bench", "Run benchmarks instead (this program has none)"},
      Row{"    --list", "List the selected tests; run nothing"},
      Row{"    --fail-fast", "Start no test after the first failure (unstable)"},
      Row{"-h, --help", "Print this help; run nothing"},
      Row{"    --logfile PATH", "Also log the results to PATH (deprecated)"},
      Row{"    --no-capture", "Let tests print directly; capture nothing"},
      Row{"    --test-threads N", "Run up to N tests at the same time (N > 0)"},
      Row{"    --skip FILTER", "Skip tests whose names contain FILTER; repeatable"},
      Row{"-q, --quiet", "One character per test (--format terse)"},
      Row{"    --exact", "Filters must equal the whole test name"},
      Row{"    --color WHEN", "Colour: auto, always or never (default auto)"},
      Row{"    --format FORMAT", "pretty, terse, json or junit (default pretty)"},
      Row{"    --show-output", "Also show the output of passed tests"},
      Row{"-Z unstable-options", "Allow unstable options (needs HARNESS_UNSTABLE=1)"},
      Row{"    --report-time", "Show each test's run time (unstable)"},
      Row{"    --ensure-time", "Fail a test over its critical time (unstable)"},
      Row{"    --shuffle", "Run the tests in a random order (unstable)"},
      Row{"    --shuffle-seed SEED", "Random order from SEED, a number (unstable)"},
      Row{"    --force-run-in-process", "Accepted and ignored (unstable)"},
      Row{"    --exclude-should-fail", "Accepted and ignored (unstable)"},
  };
  // The column, counted from 0, at which the descriptions start.
  constexpr std::size_t kColumn = 30;

  std::string text = "Usage: ";
  text += program_path;
  text += " [OPTIONS] [FILTERS...]\n\nOptions:\n";
  for (const Row& row : kRows) {
    text += "  ";
    text += row.left;
    // The indent takes 2 columns, so "-h, --help" with its 10 characters gets 30 - 10 - 2 = 18
    // spaces. A left part too long for the column gets one space; comparing first keeps the
    // unsigned subtraction from wrapping.
    text.append(row.left.size() + 2 < kColumn ? kColumn - row.left.size() - 2 : 1, ' ');
    text += row.text;
    text += '\n';
  }

  // Read from the type itself, so the help follows when a default changes.
  const TimeThresholds defaults;
  // Writes a threshold in the same form that parse_threshold reads.
  auto pair = [](const TimeThreshold& t) {
    return std::to_string(t.warn.count()) + "," + std::to_string(t.critical.count());
  };

  // The raw text opens with a line break, which leaves an empty line after the option rows.
  text += R"(
Options take their argument as the next word or joined with '=' (--skip=FILTER);
-Z also as -Zunstable-options. Unstable options, and the json and junit formats,
need -Z unstable-options.

Filters:
  Every argument that is not an option is a filter. Without filters every test
  is selected; with filters, the tests whose names contain at least one of them.
  Then tests whose names contain a --skip filter are left out. With --exact a
  filter or skip filter must equal the whole name instead. Every word after
  "--" is a filter, even one that starts with '-'.

Parallelism:
  Each test runs on a thread of its own, named after the test. The number of
  tests run at the same time is --test-threads, else HARNESS_TEST_THREADS, else
  the number of hardware threads available, else 1.

Ordering:
  Tests start in the order of the program's registry. With one thread
  (--test-threads 1) each "test <name> ... " line is written before its test
  starts, so results come in registry order; with more threads they come as
  tests finish. --shuffle starts the tests in a random order instead and prints
  the seed, so that --shuffle-seed SEED repeats that order.

Output capture:
  Whatever a test writes to standard output or standard error is captured and
  shown only if the test fails (with --show-output, for passed tests too).
  --no-capture lets tests print directly, interleaved with the report.

Formats:
  pretty  one line per test, the failures with their output, and a summary
  terse   one character per test, then the failures and the summary
  json    one JSON object per line, for tools (unstable)
  junit   a JUnit XML document, for CI servers (unstable)

Colour:
  auto colours the report when output is captured and standard output is a
  terminal; always and never force colour on or off. Colours come from the
  terminal description for TERM when one is found, ANSI escapes otherwise.

Exit status:
  0    no selected test failed (also after --list and --help)
  101  a test failed, or the command line or environment was wrong

Environment:
  HARNESS_TEST_THREADS=N       tests run at the same time when --test-threads
                               is absent (a positive integer)
  HARNESS_NOCAPTURE=1          any value but 0 acts as --no-capture
  HARNESS_SHUFFLE=1            any value but 0 acts as --shuffle
  HARNESS_SHUFFLE_SEED=SEED    shuffle with this seed (a number) when
                               --shuffle-seed is absent
)";
  // Built piece by piece because the defaults are filled in at run time. The spaces must match the
  // columns of the raw text before and after.
  text += "  HARNESS_TIME_UNIT=W,C        warning and critical run time in ms of unit\n";
  text += "                               tests (default " + pair(defaults.unit) + ")\n";
  text += "  HARNESS_TIME_INTEGRATION=W,C the same for integration tests\n";
  text += "                               (default " + pair(defaults.integration) + ")\n";
  text += "  HARNESS_TIME_DOCTEST=W,C     the same for documentation tests\n";
  text += "                               (default " + pair(defaults.doc) + ")\n";
  // Starts right after the parenthesis, since a line break there would put an empty line into the
  // list.
  text += R"(                               The times are used only with --report-time
                               or --ensure-time.
  HARNESS_UNSTABLE=1           allows -Z unstable-options
  HARNESS_BACKTRACE=1          any value but 0 prints a backtrace of the
                               failing check in its failure report
  HARNESS_MIN_STACK=BYTES      minimum stack size of the test threads
  TERM                         terminal type, for colour
  TERMINFO, TERMINFO_DIRS      where terminal descriptions are looked up
)";
  return text;
}

}  // namespace harness
