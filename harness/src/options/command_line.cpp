// The harness's command line: the one table of options and the parsing it drives.
#include "options/command_line.hpp"

#include <array>
#include <limits>
#include <string>
#include <utility>

#include "options/values.hpp"

namespace cli_parse::harness {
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
  FailIfNoTests,
  Color,
  Format,
  ShowOutput,
  Timeout,
  Isolate,
  Repeat,
  Retries,
  JunitPath,
  JsonPath,
  Unstable,
  ReportTime,
  EnsureTime,
  Shuffle,
  ShuffleSeed,
  ForceRunInProcess,
  // Must stay last, because Given::kCount is this value plus one (26 + 1 = 27). A row for an id
  // placed after it fails the static_assert below kOptions.
  ExcludeShouldFail,
};

struct Given;

// An option's effect on the run: reads its value, if any, into `out`.
using Apply = std::optional<OptionsError> (*)(const Given& given, RunOptions& out);

// One row per option, in declaration order. Parsing, the unstable gate and
// the rows of --help all read this table, so help cannot drift from what is
// accepted.
struct OptionRow {
  Opt id;
  std::string_view short_name;    // "-h"; empty when there is none
  std::string_view long_name;     // "--help"; empty when there is none
  // Also decides the parsing: read_words takes a value exactly when this is not empty, so clearing
  // it turns the option into a flag.
  std::string_view value_name;    // "PATH"; empty for a flag
  bool unstable;                  // needs -Z unstable-options
  std::string_view help;          // its --help row ("(unstable)" is added)
  std::string_view hidden_alias;  // a spelling --help does not show
  // Called without a null check, so a row that has no effect of its own uses `nothing`.
  Apply apply;
};

// The command line once its shape is known, before any value is looked at.
struct Given {
  static constexpr std::size_t kCount = static_cast<std::size_t>(Opt::ExcludeShouldFail) + 1;
  std::array<bool, kCount> present{};
  std::array<std::string, kCount> value{};  // for options taking one, except --skip
  // Each --skip value in the order typed. They are kept here because a slot of `value` holds just
  // one text.
  std::vector<std::string> skip;
  std::vector<std::string> filters;

  bool has(Opt id) const { return present[static_cast<std::size_t>(id)]; }
  // Empty for a flag or an option that was not given. The apply functions may read their own value
  // without asking has, since interpret calls them for given options only.
  const std::string& value_of(Opt id) const { return value[static_cast<std::size_t>(id)]; }
};

// The conflict is tested in this function alone. It looks at what was given and not at `out`, so
// both typing orders are caught and the --ignored row can be a plain `set`.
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
  if (const auto why = text::read_decimal(text, out, max); why != text::DecimalError::None) {
    return error("argument for " + std::string(option) +
                 " must be a number > 0 (error: " + std::string(decimal_reason(why)) + ")");
  }
  // Zero reads without an error, so it needs a test of its own and gets a message without a
  // reason.
  if (out == 0) return error("argument for " + std::string(option) + " must not be 0");
  return std::nullopt;
}

std::optional<OptionsError> apply_test_threads(const Given& given, RunOptions& out) {
  std::uint64_t count = 0;
  // The size_t limit keeps the cast below from losing digits: where size_t has 32 bits, 4294967296
  // would otherwise become 0.
  if (auto e = read_positive("--test-threads", given.value_of(Opt::TestThreads), count,
                             std::numeric_limits<std::size_t>::max())) {
    return e;
  }
  out.test_threads = static_cast<std::size_t>(count);
  return std::nullopt;
}

std::optional<OptionsError> apply_timeout(const Given& given, RunOptions& out) {
  std::chrono::milliseconds limit{};
  if (const auto why = read_seconds(given.value_of(Opt::Timeout), limit)) {
    return error("argument for --timeout must be a number > 0 (error: " + std::string(*why) + ")");
  }
  // Tested on the converted milliseconds, which are what is stored, so a limit of zero cannot
  // reach out.timeout whichever text produced it.
  if (limit.count() == 0) return error("argument for --timeout must not be 0");
  out.timeout = limit;
  return std::nullopt;
}

std::optional<OptionsError> apply_repeat(const Given& given, RunOptions& out) {
  std::uint64_t rounds = 0;
  if (auto e = read_positive("--repeat", given.value_of(Opt::Repeat), rounds)) return e;
  // The bound is tested here instead of being passed as `max`, so that a count which is merely too
  // large gets a message naming the bound.
  if (rounds > kMaxRepeat) {
    return error("argument for --repeat must be at most " + std::to_string(kMaxRepeat));
  }
  out.repeat = rounds;
  return std::nullopt;
}

std::optional<OptionsError> apply_retries(const Given& given, RunOptions& out) {
  const std::string& text = given.value_of(Opt::Retries);
  if (read_retries(text, out.retries)) return std::nullopt;
  return error("argument for --retries must be a number from 0 to " + std::to_string(kMaxRetries) +
               " (was " + text + ")");
}

std::optional<OptionsError> apply_color(const Given& given, RunOptions& out) {
  // The comparison is exact, so `Always` or an empty value is an error.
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
  return std::nullopt;
}

// An explicit --format wins over -q. The machine formats are unstable.
std::optional<OptionsError> apply_format(const Given& given, RunOptions& out) {
  const std::string& format = given.value_of(Opt::Format);
  if (format == "pretty") {
    out.format = Format::Pretty;
  } else if (format == "terse") {
    out.format = Format::Terse;
  } else if (format == "json" || format == "junit") {
    // The --format row is not marked unstable, since pretty and terse need no -Z. The gate in
    // interpret therefore lets it through, and the two machine formats have to be stopped by value
    // here.
    if (!given.has(Opt::Unstable)) {
      return error("option '--format " + format + "' is unstable and needs -Z unstable-options");
    }
    out.format = format == "json" ? Format::Json : Format::Junit;
  } else {
    return error("argument for --format must be pretty, terse, json or junit (was " + format + ")");
  }
  return std::nullopt;
}

// A seed of 0 is valid, unlike a count. The seed also turns shuffling on, so `--shuffle-seed 7`
// works without --shuffle.
std::optional<OptionsError> apply_shuffle_seed(const Given& given, RunOptions& out) {
  std::uint64_t seed = 0;
  if (const auto why = text::read_decimal(given.value_of(Opt::ShuffleSeed), seed);
      why != text::DecimalError::None) {
    return error("argument for --shuffle-seed must be a number (error: " +
                 std::string(decimal_reason(why)) + ")");
  }
  out.shuffle_seed = seed;
  out.shuffle = true;
  return std::nullopt;
}

// An option whose only effect is to set `Field` of the options to `Value`.
template <auto Field, auto Value = true>
std::optional<OptionsError> set(const Given&, RunOptions& out) {
  // Field is a pointer to a member, so each use in the table makes a separate function that fits
  // Apply.
  out.*Field = Value;
  return std::nullopt;
}

// An option whose value is kept as it is, in `Field`.
template <auto Field, Opt Id>
std::optional<OptionsError> keep(const Given& given, RunOptions& out) {
  out.*Field = given.value_of(Id);
  return std::nullopt;
}

// For rows whose work is done elsewhere or not needed: read_words collects the --skip values,
// interpret checks -Z before its loop, and the remaining ones change nothing.
std::optional<OptionsError> nothing(const Given&, RunOptions&) {
  return std::nullopt;
}

constexpr std::array kOptions = {
    OptionRow{Opt::IncludeIgnored, "", "--include-ignored", "", false, "Run ignored tests as well",
              "", apply_include_ignored},
    OptionRow{Opt::Ignored, "", "--ignored", "", false, "Run only the ignored tests", "",
              set<&RunOptions::run_ignored, RunIgnored::Only>},
    OptionRow{Opt::Test, "", "--test", "", false, "Run tests, not benchmarks (the default)", "",
              nothing},
    OptionRow{Opt::Bench, "", "--bench", "", false,
              "Run benchmarks instead (this program has none)", "", set<&RunOptions::bench>},
    OptionRow{Opt::List, "", "--list", "", false, "List the selected tests; run nothing", "",
              set<&RunOptions::list>},
    OptionRow{Opt::FailFast, "", "--fail-fast", "", true, "Start no test after the first failure",
              "", set<&RunOptions::fail_fast>},
    OptionRow{Opt::Help, "-h", "--help", "", false, "Print this help; run nothing", "",
              set<&RunOptions::help>},
    OptionRow{Opt::Logfile, "", "--logfile", "PATH", false,
              "Also log the results to PATH (deprecated)", "",
              keep<&RunOptions::logfile, Opt::Logfile>},
    OptionRow{Opt::NoCapture, "", "--no-capture", "", false,
              "Let tests print directly; capture nothing", "--nocapture",
              set<&RunOptions::capture, false>},
    OptionRow{Opt::TestThreads, "", "--test-threads", "N", false,
              "Run up to N tests at the same time (N > 0)", "", apply_test_threads},
    OptionRow{Opt::Skip, "", "--skip", "FILTER", false, "Skip tests FILTER matches; repeatable", "",
              nothing},
    OptionRow{Opt::Quiet, "-q", "--quiet", "", false, "One character per test (--format terse)", "",
              set<&RunOptions::format, Format::Terse>},
    OptionRow{Opt::Exact, "", "--exact", "", false, "Filters must equal the whole test name", "",
              set<&RunOptions::exact>},
    OptionRow{Opt::FailIfNoTests, "", "--fail-if-no-tests", "", false,
              "Fail (status 101) when the filters select no test", "",
              set<&RunOptions::fail_if_no_tests>},
    OptionRow{Opt::Color, "", "--color", "WHEN", false,
              "Colour: auto, always or never (default auto)", "", apply_color},
    OptionRow{Opt::Format, "", "--format", "FORMAT", false,
              "pretty, terse, json or junit (default pretty)", "", apply_format},
    OptionRow{Opt::ShowOutput, "", "--show-output", "", false,
              "Also show the output of passed tests", "", set<&RunOptions::show_output>},
    OptionRow{Opt::Timeout, "", "--timeout", "SECONDS", false,
              "A test running longer fails; the others go on", "", apply_timeout},
    OptionRow{Opt::Isolate, "", "--isolate", "", false, "Run each test in a process of its own", "",
              set<&RunOptions::isolate>},
    OptionRow{Opt::Repeat, "", "--repeat", "N", false,
              "Run the selected tests N times, in N rounds", "", apply_repeat},
    OptionRow{Opt::Retries, "", "--retries", "N", false,
              "Run a failing test up to N more times (flaky)", "", apply_retries},
    OptionRow{Opt::JunitPath, "", "--junit-path", "PATH", false,
              "Also write a JUnit XML report to PATH", "",
              keep<&RunOptions::junit_path, Opt::JunitPath>},
    OptionRow{Opt::JsonPath, "", "--json-path", "PATH", false,
              "Also write the JSON event stream to PATH", "",
              keep<&RunOptions::json_path, Opt::JsonPath>},
    // Checked before the others (see interpret), as it decides the gate.
    OptionRow{Opt::Unstable, "-Z", "", "unstable-options", false,
              "Allow unstable options (needs HARNESS_UNSTABLE=1)", "", nothing},
    OptionRow{Opt::ReportTime, "", "--report-time", "", true, "Show each test's run time", "",
              set<&RunOptions::report_time>},
    OptionRow{Opt::EnsureTime, "", "--ensure-time", "", true, "Fail a test over its critical time",
              "", set<&RunOptions::ensure_time>},
    OptionRow{Opt::Shuffle, "", "--shuffle", "", true, "Run the tests in a random order", "",
              set<&RunOptions::shuffle>},
    OptionRow{Opt::ShuffleSeed, "", "--shuffle-seed", "SEED", true,
              "Random order from SEED, a number", "", apply_shuffle_seed},
    // Accepted for compatibility of command lines; this harness has no use for them.
    OptionRow{Opt::ForceRunInProcess, "", "--force-run-in-process", "", true,
              "Accepted and ignored", "", nothing},
    OptionRow{Opt::ExcludeShouldFail, "", "--exclude-should-fail", "", true, "Accepted and ignored",
              "", nothing},
};

// The loop finds swapped, doubled or left-out rows in the middle. It cannot notice that rows are
// missing at the end, which is what the size comparison is for.
constexpr bool in_declaration_order() {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    if (static_cast<std::size_t>(kOptions[i].id) != i) return false;
  }
  return kOptions.size() == Given::kCount;
}
static_assert(in_declaration_order(), "kOptions holds every option once, in the order of Opt");

const OptionRow* find_option(std::string_view spelling) {
  for (const OptionRow& option : kOptions) {
    if (spelling == option.short_name || spelling == option.long_name ||
        spelling == option.hidden_alias) {
      // Rows hold "" for a spelling they lack, so an empty spelling would match the very first
      // row. This turns that match into "not found".
      return spelling.empty() ? nullptr : &option;
    }
  }
  return nullptr;
}

// Filters and options may be mixed: `a --exact b` gives the filters a and b. `given` is filled
// along the way, so after an error it is incomplete and must not be used.
std::optional<OptionsError> read_words(const std::vector<std::string>& args, Given& given) {
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // An empty word and a lone "-" are too short to be options and count as filters, as does every
    // word after "--".
    if (options_ended || word.size() < 2 || word[0] != '-') {
      given.filters.push_back(word);
      continue;
    }
    // Just the first "--" gets here. A second one is met with options_ended set and becomes a
    // filter.
    if (word == "--") {
      options_ended = true;
      continue;
    }

    // A view into `args`, which does not change here, so it can still be quoted in messages after
    // ++i has moved on to the value.
    std::string_view name = word;
    std::optional<std::string> inline_value;
    // Tested before the search for '=', so that `-Za=b` is -Z with the value "a=b" and not an
    // unknown option "-Za".
    if (word[1] == 'Z') {
      // -Zvalue and -Z=value as well as -Z value.
      name = "-Z";
      std::string_view rest = std::string_view(word).substr(2);
      if (!rest.empty() && rest.front() == '=') rest.remove_prefix(1);
      // The length of the word decides, not whether `rest` is empty: `-Z=` carries an empty value
      // of its own and must not take the next word as its value.
      if (word.size() > 2) inline_value = std::string(rest);
    } else if (const std::size_t eq = word.find('='); eq != std::string::npos) {
      // Cut at the first '=', so `--skip=a=b` skips "a=b". Short flags cannot be joined: `-qh` is
      // looked up as a whole and refused.
      name = std::string_view(word).substr(0, eq);
      inline_value = word.substr(eq + 1);
    }

    const OptionRow* option = find_option(name);
    if (option == nullptr) {
      return error("Unrecognized option: '" + std::string(name) + "'");
    }
    const bool takes_value = !option->value_name.empty();
    // `--exact=` is refused as well, because an empty inline value still counts as one.
    if (!takes_value && inline_value) {
      return error("Option '" + std::string(name) + "' does not take an argument");
    }
    std::string value;
    if (takes_value) {
      if (inline_value) {
        value = std::move(*inline_value);
      } else if (i + 1 < args.size()) {
        // The next word is taken whatever it looks like, so `--skip --exact` skips names
        // containing "--exact". The increment keeps the loop from reading it again as an option.
        value = args[++i];
      } else {
        return error("Argument to option '" + std::string(name) + "' missing");
      }
    }

    const auto index = static_cast<std::size_t>(option->id);
    if (option->id == Opt::Skip) {
      given.skip.push_back(std::move(value));
    } else if (given.present[index]) {
      // `name` is the spelling just read, so `--no-capture --nocapture` reports the second one.
      return error("Option '" + std::string(name) + "' given more than once");
    } else {
      given.value[index] = std::move(value);
    }
    given.present[index] = true;
  }
  return std::nullopt;
}

std::variant<RunOptions, OptionsError> interpret(const Given& given, const EnvLookup& env) {
  RunOptions out;
  // Returns ahead of the gate, the values and the environment, so help is still given when one of
  // those would fail. The other fields keep their defaults.
  if (given.has(Opt::Help)) {
    out.help = true;
    return out;
  }

  // -Z decides whether the unstable options are allowed, so it is checked
  // before them. The gate is for the command line alone: HARNESS_SHUFFLE and
  // HARNESS_SHUFFLE_SEED shuffle without it, as the help and the README
  // promise and the fixture tests hold. A setting is what a runner (CTest, a
  // CI job) gives every program of a run at once, with no command line of
  // its own to add -Z to; and a program run that way prints its seed.
  if (given.has(Opt::Unstable)) {
    // The setting's row demands exactly "1". This comes before the look at the value, so without
    // the setting even a misspelt -Z value gets this message.
    if (!read_setting(env, kUnstableSetting)) {
      return error("the -Z flag is only accepted when " + std::string(kUnstableSetting) +
                   "=1 enables unstable features");
    }
    if (given.value_of(Opt::Unstable) != "unstable-options") {
      return error("unrecognized -Z value '" + given.value_of(Opt::Unstable) +
                   "' (the only one is unstable-options)");
    }
  }
  for (const OptionRow& option : kOptions) {
    if (!given.has(option.id)) continue;
    // The message quotes long_name, so an unstable row must have one. The row without it, -Z, is
    // not marked unstable.
    if (option.unstable && !given.has(Opt::Unstable)) {
      return error("option '" + std::string(option.long_name) +
                   "' is unstable and needs -Z unstable-options");
    }
    if (auto e = option.apply(given, out)) return *e;
  }
  // Has to come before apply_environment, which may append a filter to out.filters. Assigning
  // afterwards would drop that filter.
  out.skip = given.skip;
  out.filters = given.filters;
  // Runs last because several settings fill a field only if the command line left it unset.
  if (auto e = apply_environment(env, out)) return *e;
  return out;
}

}  // namespace

std::variant<RunOptions, OptionsError> parse_options(const std::vector<std::string>& args,
                                                     const EnvLookup& env) {
  Given given;
  if (auto e = read_words(args, given)) return *e;
  return interpret(given, env);
}

std::string option_help() {
  constexpr std::size_t kColumn = 30;
  std::string text = "Options:\n";
  for (const OptionRow& option : kOptions) {
    // "-h, --help", "    --logfile PATH", "-Z unstable-options"
    std::string left;
    // Without a long name the short one stands alone, with no ", " after it.
    if (option.long_name.empty()) {
      left = option.short_name;
    } else {
      // The four spaces are as wide as "-h, ", so the long names line up.
      left = option.short_name.empty() ? "    " : std::string(option.short_name) + ", ";
      left += option.long_name;
    }
    if (!option.value_name.empty()) left += ' ' + std::string(option.value_name);
    text += "  " + left;
    // The column counts the indent of two: "-h, --help" has 10 characters and gets 30 - 10 - 2 =
    // 18 spaces. From 28 characters on, a single space separates the help text.
    text.append(left.size() + 2 < kColumn ? kColumn - left.size() - 2 : 1, ' ');
    text += option.help;
    if (option.unstable) text += " (unstable)";
    text += '\n';
  }
  return text;
}

}  // namespace cli_parse::harness
