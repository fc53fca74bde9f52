/*
 * Turns the command line and the environment into one RunOptions, or into the first error met. The
 * work goes in two passes: read_words sorts the words into a Given by shape alone, then interpret
 * checks the -Z gate, lets each given option's table row write its effect, and finally lets the
 * environment fill in what the command line left open. The option table drives the parsing, the
 * gate and the option rows of --help, and its order matters, since later rows may overwrite what
 * earlier ones set. The environment is reached through a lookup function, so a caller can supply
 * settings other than the process's own.
 */
#include "harness/options.hpp"

#include <array>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "failure/assertion.hpp"
#include "text/decimal.hpp"

namespace harness {
namespace {

// One entry per option, in the order the options are declared; aliases share
// an id, so giving both spellings counts as giving the option twice.
enum class Opt : std::size_t {
  // The numeric values, from 0 without gaps, index the arrays in Given and must match the row
  // positions in kOptions. A new option therefore goes in at the same place in both.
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
  Timeout,
  Repeat,
  JunitPath,
  JsonPath,
  Unstable,
  ReportTime,
  EnsureTime,
  Shuffle,
  ShuffleSeed,
  ForceRunInProcess,
  // Given::kCount is computed from this last entry. An option added after it, with its row, fails
  // the static_assert until kCount names the new last one.
  ExcludeShouldFail,
};

struct Given;

// An option's effect on the run: reads its value, if any, into `out`.
using Apply = std::optional<OptionsError> (*)(const Given& given, RunOptions& out);

// One row per option, in declaration order. Parsing, the unstable gate and
// the rows of --help all read this table, so help cannot drift from what is
// accepted.
struct OptionSpec {
  // Equals the row's index in kOptions, which in_declaration_order checks.
  Opt id;
  std::string_view short_name;    // "-h"; empty when there is none
  std::string_view long_name;     // "--help"; empty when there is none
  // Not only help text: a non-empty name is what makes read_words demand a value for the option,
  // and an empty one makes it refuse "--name=value".
  std::string_view value_name;    // "PATH"; empty for a flag
  // Gates the option as a whole. A stable option with some unstable values, as --format has,
  // checks those in its own apply function.
  bool unstable;                  // needs -Z unstable-options
  std::string_view help;          // its --help row ("(unstable)" is added)
  std::string_view hidden_alias;  // a spelling --help does not show
  // Called by interpret only for options that were given, and without a null check, so a row with
  // no effect of its own uses `nothing`.
  Apply apply;
};

// The command line once its shape is known, before any value is looked at.
struct Given {
  // One slot for each Opt value, 27 with ExcludeShouldFail at 26.
  static constexpr std::size_t kCount = static_cast<std::size_t>(Opt::ExcludeShouldFail) + 1;
  // Set for every option that was given, --skip included; this is how interpret finds the rows to
  // apply.
  std::array<bool, kCount> present{};
  // A slot stays empty for a flag and for an option not given, so an empty text here does not tell
  // whether the option was present; ask has() for that.
  std::array<std::string, kCount> value{};  // for options taking one, except --skip
  std::vector<std::string> skip;
  std::vector<std::string> filters;

  bool has(Opt id) const { return present[static_cast<std::size_t>(id)]; }
  const std::string& value_of(Opt id) const { return value[static_cast<std::size_t>(id)]; }
};

OptionsError error(std::string message) {
  return OptionsError{std::move(message)};
}

// How a number that cannot be read is described in the messages.
std::string_view decimal_reason(text::DecimalError why) {
  // None shares the answer of TooLarge, so a caller has to rule out None before asking for a
  // reason; otherwise a number that was read correctly would be described as too large.
  switch (why) {
    case text::DecimalError::Empty:
      return "cannot parse integer from empty string";
    case text::DecimalError::InvalidDigit:
      return "invalid digit found in string";
    case text::DecimalError::TooLarge:
    case text::DecimalError::None:
      break;
  }
  return "number too large to fit in target type";
}

// The conflict is tested only in this function. Its row is applied whenever --include-ignored is
// given, whatever the order of the words, so the row of --ignored needs no matching test.
std::optional<OptionsError> apply_include_ignored(const Given& given, RunOptions& out) {
  if (given.has(Opt::Ignored)) {
    return error("the options --include-ignored and --ignored are mutually exclusive");
  }
  out.run_ignored = RunIgnored::Yes;
  return std::nullopt;
}

// A count from 1 to `max` for `option` (its message names it), from `text`.
std::optional<OptionsError> read_positive(std::string_view option, const std::string& text,
                                          std::uint64_t& out, std::uint64_t max = UINT64_MAX) {
  // Zero is a readable number, so it passes this check and gets a message of its own below. `out`
  // is the caller's variable and should be used only when nullopt comes back.
  if (const auto why = text::read_decimal(text, out, max); why != text::DecimalError::None) {
    return error("argument for " + std::string(option) +
                 " must be a number > 0 (error: " + std::string(decimal_reason(why)) + ")");
  }
  if (out == 0) return error("argument for " + std::string(option) + " must not be 0");
  return std::nullopt;
}

// An environment setting `name` whose text is not what it must be: "<name>
// must be <expected> (was '<text>'[, error: <why>])".
OptionsError bad_setting(std::string_view name, std::string_view expected, std::string_view text,
                         std::string_view why) {
  std::string message =
      std::string(name) + " must be " + std::string(expected) + " (was '" + std::string(text) + "'";
  // With no reason the message stops after the text. A HARNESS_TIMEOUT of "0" gives
  // "HARNESS_TIMEOUT must be a number of seconds > 0 (was '0')", since the number was read and
  // only its value is refused.
  if (!why.empty()) message += ", error: " + std::string(why);
  return error(message + ")");
}
OptionsError bad_setting(std::string_view name, std::string_view expected, std::string_view text,
                         text::DecimalError why) {
  // None arrives here when the text was a number but out of the allowed range, such as a shard
  // total of 0. It becomes an empty reason, because decimal_reason would call it too large.
  return bad_setting(name, expected, text,
                     why == text::DecimalError::None ? std::string_view() : decimal_reason(why));
}

std::optional<OptionsError> apply_test_threads(const Given& given, RunOptions& out) {
  std::uint64_t count = 0;
  // The limit is the largest size_t, so the cast below cannot cut the count short on a platform
  // where size_t is narrower than 64 bits.
  if (auto e = read_positive("--test-threads", given.value_of(Opt::TestThreads), count,
                             std::numeric_limits<std::size_t>::max())) {
    return e;
  }
  out.test_threads = static_cast<std::size_t>(count);
  return std::nullopt;
}

// About 31 years: a deadline this far ahead stays within the clock's range.
constexpr std::uint64_t kMaxTimeoutSeconds = 1'000'000'000;

// A time limit: "5", "0.2", "1.25" seconds (at most three decimals), read
// into `out`; why not, in the words of the other numbers' messages.
std::optional<std::string_view> read_seconds(std::string_view text,
                                             std::chrono::milliseconds& out) {
  // Works on the two sides of the point apart, in integers, so no rounding occurs. "1.25" gives
  // whole 1 and fraction "25", which is padded to 250, and so 1250 ms. Without a point, substr(0,
  // npos) takes the whole text and the thousandths stay 0. The reasons returned are views of
  // string literals, so they stay valid after the call.
  const std::size_t point = text.find('.');
  std::uint64_t whole = 0;
  const std::string_view whole_text = text.substr(0, point);
  // Refuses ".5" with the same words as a stray character. An empty text without a point goes on
  // to read_decimal, which has its own reason for it.
  if (point != std::string_view::npos && whole_text.empty()) return "invalid digit found in string";
  // The upper limit also keeps the sum below from overflowing: at most 1,000,000,000 * 1000 + 999
  // milliseconds.
  if (const auto why = text::read_decimal(whole_text, whole, kMaxTimeoutSeconds);
      why != text::DecimalError::None) {
    return decimal_reason(why);
  }
  std::uint64_t thousandths = 0;
  if (point != std::string_view::npos) {
    const std::string_view fraction = text.substr(point + 1);
    // The length is checked before the digits are read, so the fraction is below 1000 and the
    // padding loop has a known number of places to fill. Further decimals are an error even when
    // they are zeros: "1.0000" is refused.
    if (fraction.size() > 3) return "more than 3 decimals";
    // A point with nothing after it, as in "5.", is refused rather than read as 5.
    if (fraction.empty() || text::read_decimal(fraction, thousandths) != text::DecimalError::None) {
      return "invalid digit found in string";
    }
    // Scales by the places missing: "2" has one digit, so two rounds make 200, while "025" has
    // three and stays 25, that is 0.025 seconds.
    for (std::size_t i = fraction.size(); i < 3; ++i) thousandths *= 10;
  }
  out = std::chrono::milliseconds(whole * 1000 + thousandths);
  return std::nullopt;
}

std::optional<OptionsError> apply_timeout(const Given& given, RunOptions& out) {
  std::chrono::milliseconds limit{};
  if (const auto why = read_seconds(given.value_of(Opt::Timeout), limit)) {
    return error("argument for --timeout must be a number > 0 (error: " + std::string(*why) + ")");
  }
  // "0" and "0.000" are both well formed and end up here. An unset timeout is what stands for no
  // limit, so zero is not accepted as another way to say it.
  if (limit.count() == 0) return error("argument for --timeout must not be 0");
  // Once this is set, apply_environment no longer looks at HARNESS_TIMEOUT.
  out.timeout = limit;
  return std::nullopt;
}

std::optional<OptionsError> apply_repeat(const Given& given, RunOptions& out) {
  std::uint64_t rounds = 0;
  // Read without the limit, so that a number above kMaxRepeat gets the message below, which names
  // the limit, and not the general one about a number too large.
  if (auto e = read_positive("--repeat", given.value_of(Opt::Repeat), rounds)) return e;
  if (rounds > kMaxRepeat) {
    return error("argument for --repeat must be at most " + std::to_string(kMaxRepeat));
  }
  out.repeat = rounds;
  return std::nullopt;
}

std::optional<OptionsError> apply_color(const Given& given, RunOptions& out) {
  const std::string& color = given.value_of(Opt::Color);
  // The words are compared exactly: "Always" is an error, and so is the empty value that
  // "--color=" gives.
  if (color == "auto") {
    out.color = ColorMode::Auto;
  } else if (color == "always") {
    out.color = ColorMode::Always;
  } else if (color == "never") {
    out.color = ColorMode::Never;
  } else {
    return error("argument for --color must be auto, always, or never (was " + color + ")");
  }
  return std::nullopt;
}

// An explicit --format wins over -q. The machine formats are unstable.
std::optional<OptionsError> apply_format(const Given& given, RunOptions& out) {
  // Winning over -q rests on table order: the Quiet row comes before the Format row, so this
  // assignment is the later one even when -q is the last word on the command line. Moving the rows
  // would reverse it.
  const std::string& format = given.value_of(Opt::Format);
  if (format == "pretty") {
    out.format = Format::Pretty;
  } else if (format == "terse") {
    out.format = Format::Terse;
  } else if (format == "json" || format == "junit") {
    // The option itself is stable, so the gate in interpret lets it through and the two machine
    // formats are checked here. By this time interpret has already accepted the value of -Z and
    // its setting.
    if (!given.has(Opt::Unstable)) {
      return error("option '--format " + format + "' is unstable and needs -Z unstable-options");
    }
    out.format = format == "json" ? Format::Json : Format::Junit;
  } else {
    return error("argument for --format must be pretty, terse, json or junit (was " + format + ")");
  }
  return std::nullopt;
}

std::optional<OptionsError> apply_shuffle_seed(const Given& given, RunOptions& out) {
  std::uint64_t seed = 0;
  if (const auto why = text::read_decimal(given.value_of(Opt::ShuffleSeed), seed);
      why != text::DecimalError::None) {
    return error("argument for --shuffle-seed must be a number (error: " +
                 std::string(decimal_reason(why)) + ")");
  }
  out.shuffle_seed = seed;
  // A seed turns shuffling on by itself, so --shuffle need not be given with it. Any number will
  // do, 0 included.
  out.shuffle = true;
  return std::nullopt;
}

// A flag whose only effect is to set `Field` of the options.
template <auto Field>
std::optional<OptionsError> set(const Given&, RunOptions& out) {
  // The member is a template argument, so set<&RunOptions::list> is an ordinary function that fits
  // the table's function pointer; there is nothing to capture.
  out.*Field = true;
  return std::nullopt;
}

// For rows whose work is done elsewhere or not needed: interpret copies the --skip filters and
// checks -Z itself, and --test asks for what is the default anyway.
std::optional<OptionsError> nothing(const Given&, RunOptions&) {
  return std::nullopt;
}

// Row order is also the order in which interpret applies the options and looks for errors,
// whatever the order of the words. With two bad values, the error reported is that of the upper
// row. The lambdas capture nothing, so they convert to the plain function pointers of Apply.
constexpr std::array kOptions = {
    OptionSpec{Opt::IncludeIgnored, "", "--include-ignored", "", false, "Run ignored tests as well",
               "", apply_include_ignored},
    OptionSpec{Opt::Ignored, "", "--ignored", "", false, "Run only the ignored tests", "",
               [](const Given&, RunOptions& out) -> std::optional<OptionsError> {
                 out.run_ignored = RunIgnored::Only;
                 return std::nullopt;
               }},
    OptionSpec{Opt::Test, "", "--test", "", false, "Run tests, not benchmarks (the default)", "",
               nothing},
    OptionSpec{Opt::Bench, "", "--bench", "", false,
               "Run benchmarks instead (this program has none)", "", set<&RunOptions::bench>},
    OptionSpec{Opt::List, "", "--list", "", false, "List the selected tests; run nothing", "",
               set<&RunOptions::list>},
    OptionSpec{Opt::FailFast, "", "--fail-fast", "", true, "Start no test after the first failure",
               "", set<&RunOptions::fail_fast>},
    OptionSpec{Opt::Help, "-h", "--help", "", false, "Print this help; run nothing", "",
               set<&RunOptions::help>},
    OptionSpec{Opt::Logfile, "", "--logfile", "PATH", false,
               "Also log the results to PATH (deprecated)", "",
               [](const Given& given, RunOptions& out) -> std::optional<OptionsError> {
                 out.logfile = given.value_of(Opt::Logfile);
                 return std::nullopt;
               }},
    OptionSpec{Opt::NoCapture, "", "--no-capture", "", false,
               "Let tests print directly; capture nothing", "--nocapture",
               [](const Given&, RunOptions& out) -> std::optional<OptionsError> {
                 // Also makes apply_environment pass over HARNESS_NOCAPTURE, which could only
                 // repeat this.
                 out.capture = false;
                 return std::nullopt;
               }},
    OptionSpec{Opt::TestThreads, "", "--test-threads", "N", false,
               "Run up to N tests at the same time (N > 0)", "", apply_test_threads},
    OptionSpec{Opt::Skip, "", "--skip", "FILTER", false,
               "Skip tests whose names contain FILTER; repeatable", "", nothing},
    OptionSpec{Opt::Quiet, "-q", "--quiet", "", false, "One character per test (--format terse)",
               "",
               [](const Given&, RunOptions& out) -> std::optional<OptionsError> {
                 // Only provisional: the Format row further down overwrites it when --format is
                 // given too.
                 out.format = Format::Terse;
                 return std::nullopt;
               }},
    OptionSpec{Opt::Exact, "", "--exact", "", false, "Filters must equal the whole test name", "",
               set<&RunOptions::exact>},
    OptionSpec{Opt::Color, "", "--color", "WHEN", false,
               "Colour: auto, always or never (default auto)", "", apply_color},
    OptionSpec{Opt::Format, "", "--format", "FORMAT", false,
               "pretty, terse, json or junit (default pretty)", "", apply_format},
    OptionSpec{Opt::ShowOutput, "", "--show-output", "", false,
               "Also show the output of passed tests", "", set<&RunOptions::show_output>},
    OptionSpec{Opt::Timeout, "", "--timeout", "SECONDS", false,
               "A test running longer fails and ends the run", "", apply_timeout},
    OptionSpec{Opt::Repeat, "", "--repeat", "N", false,
               "Run the selected tests N times, in N rounds", "", apply_repeat},
    OptionSpec{Opt::JunitPath, "", "--junit-path", "PATH", false,
               "Also write a JUnit XML report to PATH", "",
               [](const Given& given, RunOptions& out) -> std::optional<OptionsError> {
                 // Keeps both HARNESS_JUNIT_PATH and XML_OUTPUT_FILE from being read later.
                 out.junit_path = given.value_of(Opt::JunitPath);
                 return std::nullopt;
               }},
    OptionSpec{Opt::JsonPath, "", "--json-path", "PATH", false,
               "Also write the JSON event stream to PATH", "",
               [](const Given& given, RunOptions& out) -> std::optional<OptionsError> {
                 out.json_path = given.value_of(Opt::JsonPath);
                 return std::nullopt;
               }},
    // Checked before the others (see interpret), as it decides the gate.
    OptionSpec{Opt::Unstable, "-Z", "", "unstable-options", false,
               "Allow unstable options (needs HARNESS_UNSTABLE=1)", "", nothing},
    OptionSpec{Opt::ReportTime, "", "--report-time", "", true, "Show each test's run time", "",
               set<&RunOptions::report_time>},
    OptionSpec{Opt::EnsureTime, "", "--ensure-time", "", true, "Fail a test over its critical time",
               "", set<&RunOptions::ensure_time>},
    OptionSpec{Opt::Shuffle, "", "--shuffle", "", true, "Run the tests in a random order", "",
               set<&RunOptions::shuffle>},
    OptionSpec{Opt::ShuffleSeed, "", "--shuffle-seed", "SEED", true,
               "Random order from SEED, a number", "", apply_shuffle_seed},
    // Accepted for compatibility of command lines; this harness has no use for them.
    OptionSpec{Opt::ForceRunInProcess, "", "--force-run-in-process", "", true,
               "Accepted and ignored", "", nothing},
    OptionSpec{Opt::ExcludeShouldFail, "", "--exclude-should-fail", "", true,
               "Accepted and ignored", "", nothing},
};

// Evaluated by the compiler through the static_assert below, so a misplaced row stops the build
// and costs nothing at run time.
constexpr bool in_declaration_order() {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    if (static_cast<std::size_t>(kOptions[i].id) != i) return false;
  }
  // The loop cannot see rows missing at the end. The size also catches a row too many, whose id
  // would index past the arrays of Given.
  return kOptions.size() == Given::kCount;
}
static_assert(in_declaration_order(), "kOptions holds every option once, in the order of Opt");

// Only whole spellings match; there are no abbreviations, so "--ignore" is unknown. The result
// points into the constant table and stays valid, and nullptr means no such option.
const OptionSpec* find_option(std::string_view spelling) {
  for (const OptionSpec& option : kOptions) {
    if (spelling == option.short_name || spelling == option.long_name ||
        spelling == option.hidden_alias) {
      // Most rows leave a name or the alias empty, so an empty spelling would match the first of
      // them. It is turned into no match here.
      return spelling.empty() ? nullptr : &option;
    }
  }
  return nullptr;
}

// Judges only the shape: unknown options, missing or unwanted arguments and repeated options.
// Values are stored unread, so an error of shape anywhere on the line is reported before a bad
// value. The words are copied into `given`, which does not depend on `args` afterwards.
std::optional<OptionsError> read_words(const std::vector<std::string>& args, Given& given) {
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // An empty word and a lone "-" are filters, since an option needs at least one character after
    // the dash. The length is tested first, which makes word[0] and word[1] valid below.
    if (options_ended || word.size() < 2 || word[0] != '-') {
      given.filters.push_back(word);
      continue;
    }
    // The first "--" is dropped and is not a filter itself; a second one is, because options have
    // ended by then.
    if (word == "--") {
      options_ended = true;
      continue;
    }

    std::string_view name = word;
    std::optional<std::string> inline_value;
    // Tested before the split at '=', so whatever follows -Z is kept in one piece: "-Za=b" has the
    // value "a=b", not a name "-Za".
    if (word[1] == 'Z') {
      // -Zvalue and -Z=value as well as -Z value.
      name = "-Z";
      std::string_view rest = std::string_view(word).substr(2);
      if (!rest.empty() && rest.front() == '=') rest.remove_prefix(1);
      // "-Z=" counts as given with an empty value and does not take the next word. Only a bare
      // "-Z" leaves inline_value unset and goes on to the next word.
      if (word.size() > 2) inline_value = std::string(rest);
    } else if (const std::size_t eq = word.find('='); eq != std::string::npos) {
      // Splits at the first '=' only, so "--skip=a=b" skips names containing "a=b".
      name = std::string_view(word).substr(0, eq);
      inline_value = word.substr(eq + 1);
    }

    const OptionSpec* option = find_option(name);
    if (option == nullptr) {
      return error("Unrecognized option: '" + std::string(name) + "'");
    }
    const bool takes_value = !option->value_name.empty();
    // Tests whether there was an '=' at all, so "--list=" is refused although its value is empty.
    if (!takes_value && inline_value) {
      return error("Option '" + std::string(name) + "' does not take an argument");
    }
    std::string value;
    if (takes_value) {
      if (inline_value) {
        value = std::move(*inline_value);
      } else if (i + 1 < args.size()) {
        // The next word is taken whatever it looks like: in "--skip --exact", "--exact" is the
        // filter to skip. Advancing i keeps the loop from reading that word a second time.
        value = args[++i];
      } else {
        return error("Argument to option '" + std::string(name) + "' missing");
      }
    }

    const auto index = static_cast<std::size_t>(option->id);
    // Comes before the check for repeats because --skip may be given many times, and each value is
    // kept in order.
    if (option->id == Opt::Skip) {
      given.skip.push_back(std::move(value));
    } else if (given.present[index]) {
      // Presence is kept by id, so "--no-capture --nocapture" is a repeat as well. The message
      // shows the second spelling, as typed.
      return error("Option '" + std::string(name) + "' given more than once");
    } else {
      given.value[index] = std::move(value);
    }
    given.present[index] = true;
  }
  return std::nullopt;
}

// "<warn_ms>,<critical_ms>", the warning time not above the critical time.
std::variant<TimeThreshold, std::string> parse_threshold(std::string_view text) {
  // Returns the pair, or the reason as text for the caller to put in its message. "100,500"
  // becomes a warning at 100 ms and a critical time of 500 ms. Only the first comma splits, so any
  // later one stays in the critical time's text.
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::string("no comma between the two times");
  // Milliseconds are counted in a signed type: keep the value within it.
  using Rep = std::chrono::milliseconds::rep;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<Rep>::max());
  // Reads one side. On failure the reason goes to `why`, with the name of the side in front so
  // that the message tells which of the two numbers is wrong.
  auto part = [&](std::string_view digits, std::string_view what,
                  std::string& why) -> std::optional<std::chrono::milliseconds> {
    std::uint64_t ms = 0;
    if (const auto reason = text::read_decimal(digits, ms, kMax);
        reason != text::DecimalError::None) {
      why = std::string(what) + ": " + std::string(decimal_reason(reason));
      return std::nullopt;
    }
    return std::chrono::milliseconds(static_cast<Rep>(ms));
  };
  std::string why;
  const auto warn = part(text.substr(0, comma), "warning time", why);
  if (!warn) return why;
  const auto critical = part(text.substr(comma + 1), "critical time", why);
  if (!critical) return why;
  // Equal times are accepted: "100,100" is a valid setting, "500,100" is not.
  if (*warn > *critical) return std::string("warning time exceeds critical time");
  return TimeThreshold{*warn, *critical};
}

std::optional<OptionsError> read_threshold(const EnvLookup& env, std::string_view name,
                                           TimeThreshold& threshold) {
  // Asks the lookup directly, so a setting that is present but empty is not taken as unset: it
  // fails for want of a comma. When unset, the threshold keeps the value it came with.
  const std::optional<std::string> text = env(name);
  if (!text) return std::nullopt;
  auto parsed = parse_threshold(*text);
  if (const auto* why = std::get_if<std::string>(&parsed)) {
    return bad_setting(name, "<warn_ms>,<critical_ms>", *text, *why);
  }
  threshold = std::get<TimeThreshold>(parsed);
  return std::nullopt;
}

// The shard to run: Bazel's TEST_ settings, else GoogleTest's GTEST_ ones;
// the two of a pair are given together or not at all. An empty setting counts
// as unset.
std::optional<OptionsError> read_shard(const EnvLookup& env, RunOptions& out) {
  // The first pair with anything set decides. A complete TEST_ pair ends the search, and a broken
  // one is an error even if the GTEST_ pair is in order, so the two are never mixed.
  for (const char* prefix : {"TEST_", "GTEST_"}) {
    const std::string total_name = std::string(prefix) + "TOTAL_SHARDS";
    const std::string index_name = std::string(prefix) + "SHARD_INDEX";
    const std::optional<std::string> total_text = non_empty_setting(env, total_name);
    const std::optional<std::string> index_text = non_empty_setting(env, index_name);
    const bool has_total = total_text.has_value();
    const bool has_index = index_text.has_value();
    if (!has_total && !has_index) continue;
    // The message starts with the missing one: with only TEST_TOTAL_SHARDS set it reads
    // "TEST_SHARD_INDEX must be set with TEST_TOTAL_SHARDS".
    if (has_total != has_index) {
      return error(std::string(has_total ? index_name : total_name) + " must be set with " +
                   (has_total ? total_name : index_name));
    }
    RunOptions::Shard shard;
    if (const auto why = text::read_decimal(*total_text, shard.total);
        why != text::DecimalError::None || shard.total == 0) {
      return bad_setting(total_name, "a number > 0", *total_text, why);
    }
    if (const auto why = text::read_decimal(*index_text, shard.index);
        why != text::DecimalError::None) {
      return bad_setting(index_name, "a number", *index_text, why);
    }
    // The index counts from 0, so a total of 3 allows 0, 1 and 2.
    if (shard.index >= shard.total) {
      return error(index_name + " must be less than " + total_name + " (was " + *index_text +
                   " of " + *total_text + ")");
    }
    out.shard = shard;
    break;
  }
  // Independent of the pairs above: the files are collected even when no shard is set, and both
  // names are used if both are present.
  for (const char* name : {"TEST_SHARD_STATUS_FILE", "GTEST_SHARD_STATUS_FILE"}) {
    if (const auto setting = non_empty_setting(env, name))
      out.shard_status_files.push_back(*setting);
  }
  return std::nullopt;
}

// Runs after the options have been applied, and asks for each setting only where the command line
// left room for it. That gives the command line precedence, and a malformed setting that is
// overridden is not even read. It stops at the first error.
std::optional<OptionsError> apply_environment(const EnvLookup& env, const Given& given,
                                              RunOptions& out) {
  if (!out.test_threads) {
    if (const auto setting = env("HARNESS_TEST_THREADS")) {
      std::size_t count = 0;
      if (text::read_decimal(*setting, count) != text::DecimalError::None || count == 0) {
        failure::fail("HARNESS_TEST_THREADS is `" + *setting + "`, should be a positive integer.");
      }
      out.test_threads = count;
    }
  }
  if (!out.timeout) {
    if (const auto setting = env("HARNESS_TIMEOUT")) {
      std::chrono::milliseconds limit{};
      const auto why = read_seconds(*setting, limit);
      // A text that cannot be read has a reason, while a plain zero has none; value_or then passes
      // an empty view and the message leaves the reason out. An empty HARNESS_TIMEOUT is an error,
      // not an unset one.
      if (why || limit.count() == 0) {
        return bad_setting("HARNESS_TIMEOUT", "a number of seconds > 0", *setting,
                           why.value_or(std::string_view()));
      }
      out.timeout = limit;
    }
  }
  if (auto e = read_shard(env, out)) return e;
  if (const auto setting = non_empty_setting(env, "TESTBRIDGE_TEST_ONLY")) {
    // Added to the filters from the command line, not put in their place. interpret has to copy
    // those into `out` before this, or its assignment would wipe this one out.
    out.filters.push_back(*setting);
  }
  if (!out.junit_path) {
    // Bazel names the file it collects as XML_OUTPUT_FILE.
    for (const char* name : {"HARNESS_JUNIT_PATH", "XML_OUTPUT_FILE"}) {
      // Assigns and tests in one step: the first non-empty setting wins, so HARNESS_JUNIT_PATH
      // goes before XML_OUTPUT_FILE. If neither is there, the path remains unset.
      if ((out.junit_path = non_empty_setting(env, name))) break;
    }
  }
  if (!out.json_path) {
    out.json_path = non_empty_setting(env, "HARNESS_JSON_PATH");
  }
  if (out.capture) {
    // Only the exact text "0" leaves capture on. An empty value switches it off, as this lookup
    // does not treat empty as unset.
    if (const auto setting = env("HARNESS_NOCAPTURE"); setting && *setting != "0") {
      out.capture = false;
    }
  }
  if (!out.shuffle) {
    if (const auto setting = env("HARNESS_SHUFFLE"); setting && *setting != "0") out.shuffle = true;
  }
  // Looks at whether the seed option was given, not at out.shuffle, so that plain --shuffle can
  // still take its seed from the environment.
  if (!given.has(Opt::ShuffleSeed)) {
    if (const auto setting = env("HARNESS_SHUFFLE_SEED")) {
      std::uint64_t seed = 0;
      if (const auto why = text::read_decimal(*setting, seed); why != text::DecimalError::None) {
        return error("HARNESS_SHUFFLE_SEED must be a number (was '" + *setting +
                     "', error: " + std::string(decimal_reason(why)) + ")");
      }
      out.shuffle_seed = seed;
      // Shuffles even with HARNESS_SHUFFLE=0, which only fails to turn shuffling on and does not
      // forbid it.
      out.shuffle = true;
    }
  }
  // The thresholds matter only when run times are reported or enforced.
  if (out.report_time || out.ensure_time) {
    if (auto e = read_threshold(env, "HARNESS_TIME_UNIT", out.time_thresholds.unit)) return e;
    if (auto e = read_threshold(env, "HARNESS_TIME_INTEGRATION", out.time_thresholds.integration)) {
      return e;
    }
    if (auto e = read_threshold(env, "HARNESS_TIME_DOCTEST", out.time_thresholds.doc)) return e;
  }
  return std::nullopt;
}

std::variant<RunOptions, OptionsError> interpret(const Given& given, const EnvLookup& env) {
  RunOptions out;
  // Help wins over bad values, a closed gate and a wrong environment: "--help --repeat 0" still
  // gives the help. Errors of shape were found earlier by read_words, so "--help --bogus" remains
  // an error.
  if (given.has(Opt::Help)) {
    out.help = true;
    return out;
  }

  // -Z decides whether the unstable options are allowed, so it is checked
  // before them.
  if (given.has(Opt::Unstable)) {
    // Compares optionals, so an unset variable differs from "1" just as "0", "true" or an empty
    // text does.
    if (env("HARNESS_UNSTABLE") != std::optional<std::string>("1")) {
      return error(
          "the -Z flag is only accepted when HARNESS_UNSTABLE=1 enables unstable features");
    }
    if (given.value_of(Opt::Unstable) != "unstable-options") {
      return error("unrecognized -Z value '" + given.value_of(Opt::Unstable) +
                   "' (the only one is unstable-options)");
    }
  }
  // Goes through the table and not the words, so effects and errors come in the same order however
  // the command line was arranged.
  for (const OptionSpec& option : kOptions) {
    if (!given.has(option.id)) continue;
    if (option.unstable && !given.has(Opt::Unstable)) {
      // The message uses the long name, which every unstable row has.
      return error("option '" + std::string(option.long_name) +
                   "' is unstable and needs -Z unstable-options");
    }
    if (auto e = option.apply(given, out)) return *e;
  }
  // Both lists are assigned whole, which is why this comes before apply_environment adds its
  // filter.
  out.skip = given.skip;
  out.filters = given.filters;
  if (auto e = apply_environment(env, given, out)) return *e;
  return out;
}

}  // namespace

// For settings where an empty text means not given, such as paths, shards and the extra filter.
// Callers for whom an empty text is a value, or an error, ask `env` directly.
std::optional<std::string> non_empty_setting(const EnvLookup& env, std::string_view name) {
  std::optional<std::string> value = env(name);
  if (value && value->empty()) value.reset();
  return value;
}

EnvLookup process_environment() {
  return [](std::string_view name) -> std::optional<std::string> {
    // getenv needs a terminated string and a string_view need not be one, hence the copy. The
    // result is copied as well, because a later change of the environment may invalidate the
    // pointer.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

std::variant<RunOptions, OptionsError> parse_options(const std::vector<std::string>& args,
                                                     const EnvLookup& env) {
  Given given;
  // The lookup is not consulted until all words have been sorted, so an error of shape is reported
  // whatever the environment holds.
  if (auto e = read_words(args, given)) return *e;
  return interpret(given, env);
}

std::string usage_text(std::string_view program_path) {
  // Column at which the option descriptions start, counted with the two spaces before each row.
  constexpr std::size_t kColumn = 30;

  std::string text = "Usage: ";
  text += program_path;
  text += " [OPTIONS] [FILTERS...]\n\nOptions:\n";
  for (const OptionSpec& option : kOptions) {
    // "-h, --help", "    --logfile PATH", "-Z unstable-options"
    std::string left;
    // True of -Z alone, whose row is then "-Z unstable-options". hidden_alias is never shown.
    if (option.long_name.empty()) {
      left = option.short_name;
    } else {
      // Four spaces are as wide as "-h, ", so the long names line up whether or not there is a
      // short one.
      left = option.short_name.empty() ? "    " : std::string(option.short_name) + ", ";
      left += option.long_name;
    }
    if (!option.value_name.empty()) left += ' ' + std::string(option.value_name);
    text += "  ";
    text += left;
    // "-h, --help" has 10 characters, so 18 spaces fill the row up to column 30. A left side too
    // long for the column still gets one space, which keeps it apart from its description.
    text.append(left.size() + 2 < kColumn ? kColumn - left.size() - 2 : 1, ' ');
    text += option.help;
    if (option.unstable) text += " (unstable)";
    text += '\n';
  }

  // The default times are taken from the type itself, so the numbers shown follow a change made
  // there.
  const TimeThresholds defaults;
  // Writes the times in the form parse_threshold accepts, so a shown default can be copied into a
  // setting.
  auto pair = [](const TimeThreshold& t) {
    return std::to_string(t.warn.count()) + "," + std::to_string(t.critical.count());
  };

  // The text begins with the newline after the parenthesis, which separates it from the option
  // rows. It is fixed prose: limits and setting names in it have to be kept in step with the code
  // by hand.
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
  Capture cannot save the output of a test that crashes the process: run it
  with --test-threads 1 --no-capture to see its output as it is written.

Crashes and hangs:
  A test that kills the process with a signal (SIGSEGV, SIGBUS, SIGFPE,
  SIGILL, SIGABRT) is named on standard error with the signal, and the
  process then dies by that signal. With --timeout SECONDS (or
  HARNESS_TIMEOUT; decimals allowed, as in 0.2) a test still running after
  SECONDS is reported FAILED, the failures and the summary follow for what
  was reported so far (tests not finished are counted as such), and the run
  ends with status 101 without waiting for it, also when the test runs on
  the harness's own thread because the system had no thread left for it.
  Without a limit, a test running for over 60 seconds beside others gets a
  line saying so.

Repeating:
  --repeat N runs the selection N times (N up to 1000000000), one round after
  another, to chase a failure that depends on timing. Shuffled runs take a new
  order each round (seed, seed+1, ...), and the report files record the first;
  with --fail-fast no round starts after a failure. The summary says how many
  rounds ran. Only the report files, and --show-output, keep every round's
  results; otherwise a long run uses no more memory than a short one.

Formats:
  pretty  one line per test, the failures with their output, and a summary
  terse   one character per test, then the failures and the summary
  json    one JSON object per line, for tools (unstable)
  junit   a JUnit XML document, for CI servers (unstable)

Colour:
  auto colours the report when output is captured and standard output is a
  terminal that has colours: not with an empty or unset TERM, TERM=dumb, or a
  terminal description without colours. A non-empty NO_COLOR turns colour
  off; a non-empty CLICOLOR_FORCE or FORCE_COLOR (other than 0) turns it on
  even without a terminal, for CI logs that show it (NO_COLOR wins over
  them). always and never force colour on or off whatever the environment.
  Colours come from the terminal description for TERM when one is found,
  ANSI escapes otherwise.

Report files:
  --junit-path PATH and --json-path PATH also write the JUnit XML document or
  the JSON event stream to PATH while the console shows the usual report.
  Each file is written whole at the end of the run (also when tests failed):
  a regular file through a temporary file beside it, renamed into place
  (missing folders are created; a symbolic link stays a link), anything else
  (a FIFO, which is opened before the tests and waits for its reader, a
  terminal, /dev/stdout) written through in place, never replaced. A path
  that cannot be written, or two outputs (report files, --logfile) on one
  file, is an error before any test runs.

Sharding:
  With TEST_TOTAL_SHARDS and TEST_SHARD_INDEX (Bazel), else GTEST_TOTAL_SHARDS
  and GTEST_SHARD_INDEX, the run takes every N-th test of the selection,
  counted in registry order after the filters, starting at the index, so that
  the shards of a run together run each selected test once. The file named by
  TEST_SHARD_STATUS_FILE or GTEST_SHARD_STATUS_FILE is created (touched)
  before the tests run. TESTBRIDGE_TEST_ONLY is one more filter.

Exit status:
  0    no selected test failed (also after --list and --help)
  101  a test failed, or the command line or environment was wrong

Environment:
  HARNESS_TEST_THREADS=N       tests run at the same time when --test-threads
                               is absent (a positive integer)
  HARNESS_NOCAPTURE=1          any value but 0 acts as --no-capture
  HARNESS_TIMEOUT=SECONDS      a time limit for every test when --timeout is
                               absent (seconds > 0, decimals allowed)
  HARNESS_SHUFFLE=1            any value but 0 acts as --shuffle
  HARNESS_SHUFFLE_SEED=SEED    shuffle with this seed (a number) when
                               --shuffle-seed is absent
)";
  // These rows stand outside the raw strings because they contain computed numbers. Their
  // descriptions start after 31 characters, like the rows around them, and the spaces are counted
  // by hand.
  text += "  HARNESS_TIME_UNIT=W,C        warning and critical run time in ms of unit\n";
  text += "                               tests (default " + pair(defaults.unit) + ")\n";
  text += "  HARNESS_TIME_INTEGRATION=W,C the same for integration tests\n";
  text += "                               (default " + pair(defaults.integration) + ")\n";
  text += "  HARNESS_TIME_DOCTEST=W,C     the same for documentation tests\n";
  text += "                               (default " + pair(defaults.doc) + ")\n";
  // Starts with spaces directly after the parenthesis, not with a newline, as it continues the
  // description of the three rows above.
  text += R"(                               The times are used only with --report-time
                               or --ensure-time.
  HARNESS_UNSTABLE=1           allows -Z unstable-options
  HARNESS_BACKTRACE=1          any value but 0 prints a backtrace of the
                               failing check in its failure report
  HARNESS_MIN_STACK=BYTES      minimum stack size of the test threads (ignored
                               when no thread can be given that size)
  TERM                         terminal type, for colour
  TERMINFO, TERMINFO_DIRS      where terminal descriptions are looked up
  NO_COLOR                     any non-empty value: no colour in auto mode
  CLICOLOR_FORCE, FORCE_COLOR  non-empty and not 0: colour in auto mode,
                               also without a terminal
  HARNESS_JUNIT_PATH=PATH      as --junit-path when it is absent
  XML_OUTPUT_FILE=PATH         as --junit-path when both are absent (Bazel)
  HARNESS_JSON_PATH=PATH       as --json-path when it is absent
  TEST_TOTAL_SHARDS, TEST_SHARD_INDEX
                               run one shard of the selection (Bazel)
  GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX
                               the same, when the two above are unset
  TEST_SHARD_STATUS_FILE, GTEST_SHARD_STATUS_FILE
                               created before the tests run
  TESTBRIDGE_TEST_ONLY=FILTER  one more name filter (Bazel's --test_filter)
  GITHUB_ACTIONS=true          each failure also prints a workflow command
                               (::error file=...,line=...) for annotations
)";
  return text;
}

}  // namespace harness
