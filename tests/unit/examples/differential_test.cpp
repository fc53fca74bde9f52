// thumbs's command lines read by the parser library and by a small reading
// of the same option set on glibc's getopt_long, the reference of this
// syntax: random command lines from a fixed seed must come out the same from
// both (both refused, help or version from both, or both accepted with the
// same lines of values), leaving out only the lines that hold a difference
// documented below, each counted.
//
// The differences, each a word the generator writes knowingly:
//   - an abbreviated long name (`--wid 5`): getopt_long takes a prefix that
//     names one option; the library takes names whole;
//   - `-x=value`: getopt_long's value is "=value"; the library's "value";
//   - a value word that starts with '-' (`-x -v`, `-j --`): getopt_long takes
//     any next word as the value; the library takes only a negative number,
//     for an option of a signed or floating-point type (`-r -90`), and reads
//     any other such word as an option (or `--`), where the option does not
//     allow hyphen values (none of thumbs's does);
//   - a text value that is not UTF-8 (`-x $'\xff'`): getopt_long hands on
//     any bytes; the library refuses them in a text value (paths take any).
// A second, smaller table has the shape of GNU uniq's options, for optional
// values (`--all-repeated[=METHOD]`, `--group[=METHOD]`, getopt_long's
// optional_argument): bare or attached, and the next word never the value.
// Its only difference is the dash value above. `-D` takes the optional value
// too (getopt's "D::"), where uniq's own `-D` takes none. Beside them stands
// GNU head's `-n, --lines=[-]NUM`, a value that may begin with '-'
// (allow_hyphen_values): like getopt_long, the library then takes any next
// word for it (`-n -5`, `-n -c`, `-n --`).
// A third table has the shape of grep's options, for what was added to the
// parser since: several long and short names for one option (`-o`, `-O`,
// `--output`, `--out`), repeats that keep the last value (getopt_long's own
// way, as the program reading it writes) or every one, hyphen values,
// optional values repeated. It is compared whole; its only difference is
// the dash value above, where the option does not allow hyphen values, and
// the lines that hold it are counted rather than left out.
// Each table states how many lines hold each difference: a generator or a
// reading that changes them shows in the count.
// Both read in command-line order: the reference asks getopt_long for the
// operands in place (a leading '-' in its option string), as the library
// reads them between options, so that the first refused word, or a help or
// version request, is the same for both.

#include <getopt.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "thumbs_cli.hpp"

namespace {

using Settings = std::map<std::string, std::string>;

// What a command line came to.
struct Outcome {
  enum Kind { Refused, Help, Version, Accepted } kind = Refused;
  std::string lines;  // Accepted: thumbs's lines of values
};

std::string shown(const Outcome& o) {
  switch (o.kind) {
    case Outcome::Refused:
      return "refused";
    case Outcome::Help:
      return "help";
    case Outcome::Version:
      return "version";
    case Outcome::Accepted:
      break;
  }
  return "accepted:\n" + o.lines;
}

// ---- the library ------------------------------------------------------------

Outcome by_library(const std::vector<std::string>& words, const Settings& settings) {
  cli_parse::cmdline::ParseOptions options;
  options.environment = [&settings](std::string_view name) -> std::optional<std::string> {
    const auto found = settings.find(std::string(name));
    return found == settings.end() ? std::nullopt : std::optional(found->second);
  };
  std::vector<std::string_view> views(words.begin(), words.end());
  thumbs::Options values;
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> matches =
      cli_parse::cmdline::parse(thumbs::command(values), views, options);
  if (matches) return {Outcome::Accepted, thumbs::report(values)};
  switch (matches.error().kind()) {
    case cli_parse::cmdline::ErrorKind::DisplayHelp:
      return {Outcome::Help, {}};
    case cli_parse::cmdline::ErrorKind::DisplayVersion:
      return {Outcome::Version, {}};
    default:
      return {};
  }
}

// ---- the reference ----------------------------------------------------------

// thumbs's rules of values, written again for the reference.
std::optional<std::int64_t> whole(std::string_view word, std::int64_t lo, std::int64_t hi,
                                  bool may_be_negative) {
  if (word.empty() || (word[0] == '-' && !may_be_negative) || word[0] == '+') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < lo || value > hi) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> scale_of(std::string_view word) {
  double value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || ec != std::errc() || end != word.data() + word.size() ||
      !std::isfinite(value) || !(value > 0) || value > 10) {
    return std::nullopt;
  }
  return value;
}

template <class T>
std::string number(T value) {
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, end);
}

class Reference {
 public:
  explicit Reference(const Settings& settings) : settings_(settings) {}

  Outcome read(const std::vector<std::string>& words) {
    std::vector<std::string> storage(words);
    std::vector<char*> argv;
    for (std::string& word : storage) argv.push_back(word.data());
    argv.push_back(nullptr);
    const ::option longs[] = {
        {"width", required_argument, nullptr, 'w'},  {"quality", required_argument, nullptr, 'q'},
        {"scale", required_argument, nullptr, 's'},  {"rotate", required_argument, nullptr, 'r'},
        {"filter", required_argument, nullptr, 'f'}, {"out-dir", required_argument, nullptr, 'o'},
        {"jobs", required_argument, nullptr, 'j'},   {"exclude", required_argument, nullptr, 'x'},
        {"verbose", no_argument, nullptr, 'v'},      {"overwrite", no_argument, nullptr, 'O'},
        {"no-overwrite", no_argument, nullptr, 'N'}, {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},      {nullptr, 0, nullptr, 0}};
    optind = 0;  // glibc: start afresh
    opterr = 0;
    const int argc = static_cast<int>(words.size());
    // '-': operands in place, as code 1; ':': a missing value as ':'.
    for (int c;
         (c = getopt_long(argc, argv.data(), "-:w:q:s:r:f:o:j:x:vhV", longs, nullptr)) != -1;) {
      const std::string value = optarg != nullptr ? optarg : "";
      switch (c) {
        case 'h':
          return {Outcome::Help, {}};
        case 'V':
          return {Outcome::Version, {}};
        case 1:
          if (!input(value)) return {};
          break;
        default:
          if (!option(c, value)) return {};
          break;
      }
    }
    for (int i = optind; i < argc; ++i) {
      if (!input(words[static_cast<std::size_t>(i)])) return {};
    }
    return finish();
  }

 private:
  bool input(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    inputs_.push_back(path);
    return true;
  }

  // Once each, but -x, -v and the pair --overwrite / --no-overwrite, the
  // last of which wins.
  bool once(int c) { return seen_.insert({c, true}).second; }

  bool option(int c, const std::string& value) {
    switch (c) {
      case 'w':
        return once(c) && (width_ = whole(value, 1, 10000, false)).has_value();
      case 'q':
        return once(c) && (quality_ = whole(value, 1, 100, false)).has_value();
      case 's':
        return once(c) && (scale_ = scale_of(value)).has_value();
      case 'r':
        return once(c) && (rotate_ = whole(value, -360, 360, true)).has_value();
      case 'f':
        return once(c) && set_filter(value);
      case 'o':
        return once(c) && set_out_dir(value);
      case 'j':
        return once(c) && (jobs_ = whole(value, 1, 64, false)).has_value();
      case 'x':
        excludes_.push_back(value);
        return true;
      case 'v':
        ++verbose_;
        return true;
      case 'O':
      case 'N':
        overwrite_ = c == 'O';
        return true;
      default:  // '?' an unknown option, ':' a missing value
        return false;
    }
  }

  bool set_filter(const std::string& value) {
    if (value != "nearest" && value != "bilinear" && value != "lanczos") return false;
    filter_ = value;
    return true;
  }

  bool set_out_dir(const std::string& value) {
    std::error_code ec;
    if (!std::filesystem::is_directory(value, ec)) return false;
    out_dir_ = value;
    return true;
  }

  // A setting that is set and not empty.
  const std::string* setting(const std::string& name) const {
    const auto found = settings_.find(name);
    return found == settings_.end() || found->second.empty() ? nullptr : &found->second;
  }

  Outcome finish() {
    // What the command line left out: the setting, then the default.
    if (!filter_) {
      const std::string* s = setting("THUMBS_FILTER");
      if (s != nullptr && !set_filter(*s)) return {};
    }
    if (!out_dir_) {
      const std::string* s = setting("THUMBS_OUT_DIR");
      if (s != nullptr && !set_out_dir(*s)) return {};
    }
    if (!jobs_) {
      if (const std::string* s = setting("THUMBS_JOBS")) {
        if (!(jobs_ = whole(*s, 1, 64, false))) return {};
      }
    }
    if (inputs_.empty()) return {};
    std::string out;
    const auto line = [&out](std::string_view id, std::string_view value) {
      out.append(id).append("=").append(value).append("\n");
    };
    line("width", number(width_.value_or(256)));
    line("quality", number(quality_.value_or(85)));
    line("scale", scale_ ? number(*scale_) : "none");
    line("rotate", number(rotate_.value_or(0)));
    line("filter", filter_.value_or("lanczos"));
    line("out_dir", out_dir_.value_or("."));
    line("jobs", number(jobs_.value_or(4)));
    for (const std::string& pattern : excludes_) line("exclude", pattern);
    line("verbose", number(verbose_));
    line("overwrite", overwrite_ ? "true" : "false");
    for (const std::string& input : inputs_) line("input", input);
    return {Outcome::Accepted, out};
  }

  const Settings& settings_;
  std::map<int, bool> seen_;
  std::optional<std::int64_t> width_, quality_, rotate_, jobs_;
  std::optional<double> scale_;
  std::optional<std::string> filter_, out_dir_;
  std::vector<std::string> excludes_, inputs_;
  std::uint64_t verbose_ = 0;
  bool overwrite_ = false;
};

// ---- the generator ----------------------------------------------------------

enum Difference { Abbreviation, ShortWithEquals, DashValue, NotUtf8, kDifferences };
constexpr const char* difference_names[] = {"an abbreviated long name", "-x=value",
                                            "a value word that starts with '-'",
                                            "a text value that is not UTF-8"};

struct Line {
  std::vector<std::string> words{"thumbs"};
  Settings settings;
  bool differs[kDifferences] = {};
};

struct OptionWords {
  char short_name;
  const char* long_name;
  bool negative;                  // takes a negative number as its next word
  std::vector<std::string> good;  // values it reads
  std::vector<std::string> bad;   // values it refuses
};

const std::vector<OptionWords> options = {
    {'w', "width", false, {"1", "256", "10000", "007"}, {"0", "10001", "x", "", "1e3", "+1"}},
    {'q', "quality", false, {"1", "85", "100"}, {"0", "101", "50.5"}},
    {'s',
     "scale",
     true,
     {"0.5", "10", "2", "1e-3", ".5"},
     {"0", "-1.5", "nan", "inf", "10.5", "1x"}},
    {'r', "rotate", true, {"0", "-90", "360", "-360", "-0"}, {"361", "-361", "+5", "9x", "-"}},
    {'f', "filter", false, {"nearest", "bilinear", "lanczos"}, {"lanczo", "Nearest", ""}},
    {'o', "out-dir", false, {"out", "."}, {"a.jpg", "gone"}},
    {'j', "jobs", false, {"1", "4", "64"}, {"0", "65"}},
    {'x', "exclude", false, {"*.tmp", "b", "", "x y"}, {}}};
const std::vector<std::string> inputs = {"a.jpg", "b.jpg"};
const std::vector<std::string> not_inputs = {"gone.jpg", "out", "-"};
const std::vector<std::string> flags = {"-v", "--verbose", "-vv", "--overwrite", "--no-overwrite"};
const std::vector<std::string> dash_words = {"-v", "--", "-w", "--overwrite", "-y"};

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  Line next() {
    Line line;
    awaiting_ = Awaiting::None;
    const std::size_t count = pick(7);
    for (std::size_t i = 0; i < count; ++i) word(line);
    if (chance(8)) {
      push(line, "--");
      const std::size_t rest = pick(3);
      for (std::size_t i = 0; i < rest; ++i) push(line, chance(3) ? "-v" : "a.jpg");
    }
    if (chance(4)) line.settings["THUMBS_JOBS"] = pick_of({"8", "", "0", "x"});
    if (chance(6)) line.settings["THUMBS_FILTER"] = pick_of({"nearest", "bad"});
    if (chance(6)) line.settings["THUMBS_OUT_DIR"] = pick_of({"out", "gone", ""});
    return line;
  }

 private:
  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  bool chance(std::size_t one_in) { return pick(one_in) == 0; }
  std::string pick_of(const std::vector<std::string>& items) { return items[pick(items.size())]; }

  // The option before took no value of its own: this word, if any, is its
  // value for getopt_long, and for the library when it does not look like
  // an option (a negative number does not, for a signed or floating type).
  enum class Awaiting { None, Value, Number } awaiting_ = Awaiting::None;

  void push(Line& line, const std::string& word) {
    const bool dashed = word.size() > 1 && word[0] == '-';
    const bool negative_number =
        dashed && ((word[1] >= '0' && word[1] <= '9') ||
                   (word.size() > 2 && word[1] == '.' && word[2] >= '0' && word[2] <= '9'));
    if (awaiting_ != Awaiting::None && dashed &&
        !(awaiting_ == Awaiting::Number && negative_number)) {
      line.differs[DashValue] = true;
    }
    awaiting_ = Awaiting::None;
    line.words.push_back(word);
  }

  void word(Line& line) {
    switch (pick(12)) {
      case 0:
      case 1:
      case 2:
        push(line, pick_of(chance(6) ? not_inputs : inputs));
        return;
      case 3:
        push(line, pick_of(flags));
        return;
      case 4:
        if (chance(20)) {
          push(line, pick_of({"-h", "--help", "-V", "--version", "-vh"}));
        } else if (chance(3)) {
          push(line, pick_of({"--bogus", "-y", "--overwrite=x", "-"}));
        } else {
          push(line, pick_of(flags));
        }
        return;
      default:
        option(line);
        return;
    }
  }

  void option(Line& line) {
    const OptionWords& chosen = options[pick(options.size())];
    std::string value = chance(12)                         ? pick_of(dash_words)
                        : chosen.bad.empty() || !chance(4) ? pick_of(chosen.good)
                                                           : pick_of(chosen.bad);
    if (chosen.short_name == 'x' && chance(20)) {
      value = "\xff.tmp";
      line.differs[NotUtf8] = true;
    }
    switch (pick(12)) {
      case 0:
      case 1:
      case 2:  // -w 10
        push(line, std::string{'-', chosen.short_name});
        break;
      case 3:
      case 4:
      case 5:  // --width 10
        push(line, std::string("--") + chosen.long_name);
        break;
      case 6:
      case 7:  // --width=10, one word
        push(line, std::string("--") + chosen.long_name + "=" + value);
        return;
      case 8:
      case 9:  // -w10 or -vw10, one word; an empty value would take the next word
        if (value.empty()) value = "0";
        push(line, (chance(2) ? "-v" : "-") + std::string{chosen.short_name} + value);
        return;
      case 10:  // --wid 10
        push(line, std::string("--") + std::string(chosen.long_name).substr(0, 3 + pick(2)));
        line.differs[Abbreviation] = true;
        break;
      default:  // -w=10
        if (chance(2)) {
          push(line, std::string{'-', chosen.short_name} + "=" + value);
          line.differs[ShortWithEquals] = true;
          return;
        }
        push(line, std::string{'-', chosen.short_name});
        break;
    }
    // The value as a word of its own, or (now and then) whatever comes next.
    awaiting_ = chosen.negative ? Awaiting::Number : Awaiting::Value;
    if (!chance(25)) push(line, value);
  }

  std::mt19937 random_;
};

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + ("'" + word + "'");
  return out;
}

// A folder with thumbs's inputs, in which the comparison runs.
class Scratch {
 public:
  Scratch() : before_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "thumbs_diff_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    for (const char* name : {"a.jpg", "b.jpg", "-v"}) std::ofstream(path_ / name) << "x";
    std::filesystem::create_directory(path_ / "out");
    std::filesystem::current_path(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::current_path(before_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::filesystem::path before_;
  std::filesystem::path path_;
};

constexpr std::uint32_t kSeed = 20240524;
constexpr int kCases = 4000;

TEST(Differential, LibraryAndGetoptLongAgree) {
  const Scratch scratch;
  Generator generator(kSeed);
  int compared = 0;
  int accepted = 0;
  int requests = 0;
  int left_out[kDifferences] = {};
  for (int i = 0; i < kCases; ++i) {
    const Line line = generator.next();
    bool documented = false;
    for (int d = 0; d < kDifferences; ++d) {
      if (line.differs[d]) {
        ++left_out[d];
        documented = true;
      }
    }
    if (documented) continue;
    ++compared;
    const Outcome library = by_library(line.words, line.settings);
    const Outcome reference = Reference(line.settings).read(line.words);
    accepted += library.kind == Outcome::Accepted;
    requests += library.kind == Outcome::Help || library.kind == Outcome::Version;
    std::string settings;
    for (const auto& [name, value] : line.settings) settings += " " + name + "='" + value + "'";
    ASSERT_EQ(shown(library), shown(reference))
        << "case " << i << ": " << joined(line.words) << "; settings:" << settings;
  }
  std::printf("%d cases from seed %u: %d compared (%d accepted, %d help or version), left out:",
              kCases, kSeed, compared, accepted, requests);
  for (int d = 0; d < kDifferences; ++d)
    std::printf(" %d with %s;", left_out[d], difference_names[d]);
  std::printf("\n");
  // Each difference left out as often as when last looked at.
  const int expected_left_out[kDifferences] = {530, 272, 431, 49};
  for (int d = 0; d < kDifferences; ++d) {
    EXPECT_EQ(left_out[d], expected_left_out[d]) << difference_names[d];
  }
  // Enough of each outcome that agreeing means something.
  EXPECT_GT(compared, kCases / 2);
  EXPECT_GT(accepted, compared / 10);
  EXPECT_GT(compared - accepted - requests, compared / 10);
  EXPECT_GT(requests, 10);
}

// ---- optional values, on uniq's shape ---------------------------------------

constexpr cli_parse::cmdline::Choice uniq_delimits[] = {{"none"}, {"prepend"}, {"separate"}};
constexpr cli_parse::cmdline::Choice uniq_groups[] = {
    {"separate"}, {"prepend"}, {"append"}, {"both"}};

cli_parse::cmdline::Command uniq_command() {
  using cli_parse::cmdline::Action;
  using cli_parse::cmdline::Arg;
  using cli_parse::cmdline::ValueRange;
  using cli_parse::cmdline::ValueType;
  return cli_parse::cmdline::Command("uniq")
      .arg(Arg("count").short_name('c').long_name("count").action(Action::Count))
      .arg(Arg("all_repeated")
               .short_name('D')
               .long_name("all-repeated")
               .num_args(ValueRange::between(0, 1))
               .choices(uniq_delimits))
      .arg(Arg("group").long_name("group").num_args(ValueRange::between(0, 1)).choices(uniq_groups))
      .arg(Arg("skip_fields").short_name('f').long_name("skip-fields").value_type(ValueType::U64))
      .arg(Arg("lines").short_name('n').long_name("lines").allow_hyphen_values())
      .arg(Arg("input"))
      .arg(Arg("output"));
}

// uniq's values, one line each; an optional value reads "absent", "bare" or itself.
Outcome uniq_by_library(const std::vector<std::string>& words) {
  const std::vector<std::string_view> views(words.begin(), words.end());
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> m =
      cli_parse::cmdline::parse(uniq_command(), views);
  if (!m) {
    return {m.error().kind() == cli_parse::cmdline::ErrorKind::DisplayHelp ? Outcome::Help
                                                                           : Outcome::Refused,
            {}};
  }
  std::string out = "count=" + number(*m->take_one<std::uint64_t>("count")) + "\n";
  for (const char* id : {"all_repeated", "group"}) {
    const std::optional<std::string> value = m->take_one<std::string>(id);
    out += std::string(id) + "=" + (value ? *value : m->source(id) ? "bare" : "absent") + "\n";
  }
  const std::optional<std::uint64_t> fields = m->take_one<std::uint64_t>("skip_fields");
  out += "skip_fields=" + (fields ? number(*fields) : std::string("none")) + "\n";
  out += "lines=" + m->take_one<std::string>("lines").value_or("none") + "\n";
  for (const char* id : {"input", "output"}) {
    out += std::string(id) + "=" + m->take_one<std::string>(id).value_or("none") + "\n";
  }
  return {Outcome::Accepted, out};
}

Outcome uniq_by_getopt(const std::vector<std::string>& words) {
  std::vector<std::string> storage(words);
  std::vector<char*> argv;
  for (std::string& word : storage) argv.push_back(word.data());
  argv.push_back(nullptr);
  const ::option longs[] = {{"count", no_argument, nullptr, 'c'},
                            {"all-repeated", optional_argument, nullptr, 'D'},
                            {"group", optional_argument, nullptr, 'G'},
                            {"skip-fields", required_argument, nullptr, 'f'},
                            {"lines", required_argument, nullptr, 'n'},
                            {"help", no_argument, nullptr, 'h'},
                            {nullptr, 0, nullptr, 0}};
  optind = 0;
  opterr = 0;
  const auto one_of = [](const std::string& word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
  };
  std::uint64_t count = 0;
  std::optional<std::string> delimit, group, fields, lines;
  std::vector<std::string> operands;
  const int argc = static_cast<int>(words.size());
  for (int c; (c = getopt_long(argc, argv.data(), "-:cD::f:n:h", longs, nullptr)) != -1;) {
    const std::optional<std::string> value =
        optarg != nullptr ? std::optional<std::string>(optarg) : std::nullopt;
    switch (c) {
      case 'h':
        return {Outcome::Help, {}};
      case 1:
        operands.push_back(*value);
        break;
      case 'c':
        ++count;
        break;
      case 'D':
        if (delimit || (value && !one_of(*value, {"none", "prepend", "separate"}))) return {};
        delimit = value.value_or("bare");
        break;
      case 'G':
        if (group || (value && !one_of(*value, {"separate", "prepend", "append", "both"}))) {
          return {};
        }
        group = value.value_or("bare");
        break;
      case 'f':
        if (fields || !whole(*value, 0, INT64_MAX, false)) return {};
        fields = std::to_string(*whole(*value, 0, INT64_MAX, false));
        break;
      case 'n':
        if (lines) return {};
        lines = *value;
        break;
      default:
        return {};
    }
  }
  for (int i = optind; i < argc; ++i) operands.push_back(words[static_cast<std::size_t>(i)]);
  if (operands.size() > 2) return {};
  operands.resize(2, "none");
  return {Outcome::Accepted,
          "count=" + number(count) + "\nall_repeated=" + delimit.value_or("absent") +
              "\ngroup=" + group.value_or("absent") + "\nskip_fields=" + fields.value_or("none") +
              "\nlines=" + lines.value_or("none") + "\ninput=" + operands[0] +
              "\noutput=" + operands[1] + "\n"};
}

TEST(Differential, OptionalAndHyphenValuesAgreeWithGetoptLong) {
  // Bare, attached, refused, and a plain word right after: never the value.
  const std::vector<std::string> optional_words = {"--all-repeated",
                                                   "--all-repeated=prepend",
                                                   "--all-repeated=bad",
                                                   "--all-repeated=",
                                                   "-D",
                                                   "-Dseparate",
                                                   "-cD",
                                                   "-Dc",
                                                   "--group",
                                                   "--group=both",
                                                   "--group=none",
                                                   "--group="};
  const std::vector<std::string> plain_words = {"a", "prepend", "both", "-", "-c", "--count"};
  const std::vector<std::string> field_values = {"0", "3", "x", "", "-c", "--"};
  const std::vector<std::string> line_values = {"5", "-5", "-c", "--", "-n", "--count", "x"};
  std::mt19937 random(kSeed);
  const auto pick = [&random](const std::vector<std::string>& items) {
    return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
  };
  int compared = 0;
  int accepted = 0;
  int dash_values = 0;
  int hyphen_values = 0;
  for (int i = 0; i < kCases; ++i) {
    std::vector<std::string> words{"uniq"};
    bool dash_value = false;
    const std::size_t count = std::uniform_int_distribution<std::size_t>(0, 5)(random);
    for (std::size_t w = 0; w < count; ++w) {
      switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
        case 1:
          words.push_back(pick(optional_words));
          break;
        case 2:
          words.push_back(pick(plain_words));
          break;
        case 3: {
          const std::string value = pick(field_values);
          words.push_back(random() % 2 == 0 ? "-f" : "--skip-fields");
          words.push_back(value);
          dash_value = dash_value || (value.size() > 1 && value[0] == '-');
          break;
        }
        case 4:
          words.push_back(random() % 2 == 0 ? "-n" : "--lines");
          words.push_back(pick(line_values));
          break;
        default:
          words.push_back(random() % 40 == 0 ? "--help" : "--skip-fields=" + pick(field_values));
          break;
      }
    }
    if (dash_value) {
      ++dash_values;
      continue;
    }
    ++compared;
    for (std::size_t w = 1; w + 1 < words.size(); ++w) {
      hyphen_values += (words[w] == "-n" || words[w] == "--lines") && words[w + 1][0] == '-';
    }
    const Outcome library = uniq_by_library(words);
    accepted += library.kind == Outcome::Accepted;
    ASSERT_EQ(shown(library), shown(uniq_by_getopt(words)))
        << "case " << i << ": " << joined(words);
  }
  std::printf(
      "%d cases from seed %u: %d compared (%d accepted, %d values of --lines that begin"
      " with '-'), left out: %d with %s\n",
      kCases, kSeed, compared, accepted, hyphen_values, dash_values, difference_names[DashValue]);
  EXPECT_EQ(dash_values, 532);
  EXPECT_GT(compared, kCases / 2);
  EXPECT_GT(accepted, compared / 10);
  EXPECT_GT(compared - accepted, compared / 10);
  EXPECT_GT(hyphen_values, compared / 20);
}

// ---- repeats, several names, hyphen and optional values, on grep's shape -----

enum SiftDifference { SiftDashValue, kSiftDifferences };

constexpr cli_parse::cmdline::ArgAlias sift_output_names[] = {{"--out", true}, {"-O"}};
constexpr cli_parse::cmdline::ArgAlias sift_include_names[] = {{"--inc", true}};
constexpr cli_parse::cmdline::ArgAlias sift_pattern_names[] = {{"--pattern", true}, {"-P"}};
constexpr cli_parse::cmdline::ArgAlias sift_color_names[] = {{"--colour"}};
constexpr cli_parse::cmdline::ArgAlias sift_verbose_names[] = {{"--loud"}};
constexpr cli_parse::cmdline::Choice sift_whens[] = {{"always"}, {"never"}, {"auto"}};

cli_parse::cmdline::Command sift_command() {
  using cli_parse::cmdline::Action;
  using cli_parse::cmdline::Arg;
  using cli_parse::cmdline::Repeat;
  using cli_parse::cmdline::ValueRange;
  return cli_parse::cmdline::Command("sift")
      .arg(Arg("output")
               .short_name('o')
               .long_name("output")
               .aliases(sift_output_names)
               .repeat(Repeat::LastWins))
      .arg(Arg("include")
               .short_name('I')
               .long_name("include")
               .aliases(sift_include_names)
               .repeat(Repeat::Append))
      .arg(Arg("pattern")
               .short_name('e')
               .long_name("regexp")
               .aliases(sift_pattern_names)
               .allow_hyphen_values()
               .action(Action::Append))
      .arg(Arg("color")
               .short_name('c')
               .long_name("color")
               .aliases(sift_color_names)
               .num_args(ValueRange::between(0, 1))
               .choices(sift_whens)
               .repeat(Repeat::LastWins))
      .arg(Arg("verbose")
               .short_name('v')
               .long_name("verbose")
               .aliases(sift_verbose_names)
               .action(Action::SetTrue)
               .repeat(Repeat::LastWins))
      .arg(Arg("file").num_args(ValueRange::at_least(0)));
}

std::string sift_lines(const std::optional<std::string>& output,
                       const std::vector<std::string>& includes,
                       const std::vector<std::string>& patterns, const std::string& color,
                       bool verbose, const std::vector<std::string>& files) {
  std::string out = "output=" + output.value_or("none") + "\n";
  for (const std::string& include : includes) out += "include=" + include + "\n";
  for (const std::string& pattern : patterns) out += "pattern=" + pattern + "\n";
  out += "color=" + color + "\nverbose=" + (verbose ? "true" : "false") + "\n";
  for (const std::string& file : files) out += "file=" + file + "\n";
  return out;
}

Outcome sift_by_library(const std::vector<std::string>& words) {
  const std::vector<std::string_view> views(words.begin(), words.end());
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> m =
      cli_parse::cmdline::parse(sift_command(), views);
  if (!m) {
    return {m.error().kind() == cli_parse::cmdline::ErrorKind::DisplayHelp ? Outcome::Help
                                                                           : Outcome::Refused,
            {}};
  }
  const auto all = [&m](const char* id) {
    return m->take_all<std::string>(id).value_or(std::vector<std::string>{});
  };
  const std::optional<std::string> color = m->take_one<std::string>("color");
  const std::string color_read = color ? *color : m->source("color") ? "bare" : "absent";
  const std::optional<std::string> output = m->take_one<std::string>("output");
  const std::vector<std::string> includes = all("include");
  const std::vector<std::string> patterns = all("pattern");
  const bool verbose = m->take_one<bool>("verbose").value_or(false);
  return {Outcome::Accepted,
          sift_lines(output, includes, patterns, color_read, verbose, all("file"))};
}

Outcome sift_by_getopt(const std::vector<std::string>& words) {
  std::vector<std::string> storage(words);
  std::vector<char*> argv;
  for (std::string& word : storage) argv.push_back(word.data());
  argv.push_back(nullptr);
  const ::option longs[] = {
      {"output", required_argument, nullptr, 'o'},  {"out", required_argument, nullptr, 'o'},
      {"include", required_argument, nullptr, 'I'}, {"inc", required_argument, nullptr, 'I'},
      {"regexp", required_argument, nullptr, 'e'},  {"pattern", required_argument, nullptr, 'e'},
      {"color", optional_argument, nullptr, 'c'},   {"colour", optional_argument, nullptr, 'c'},
      {"verbose", no_argument, nullptr, 'v'},       {"loud", no_argument, nullptr, 'v'},
      {"help", no_argument, nullptr, 'h'},          {nullptr, 0, nullptr, 0}};
  optind = 0;
  opterr = 0;
  std::optional<std::string> output;
  std::vector<std::string> includes, patterns, files;
  std::string color = "absent";
  bool verbose = false;
  const int argc = static_cast<int>(words.size());
  for (int c; (c = getopt_long(argc, argv.data(), "-:o:O:I:e:P:c::vh", longs, nullptr)) != -1;) {
    const std::string value = optarg != nullptr ? optarg : "";
    switch (c) {
      case 'h':
        return {Outcome::Help, {}};
      case 1:
        files.push_back(value);
        break;
      case 'o':
      case 'O':
        output = value;
        break;
      case 'I':
        includes.push_back(value);
        break;
      case 'e':
      case 'P':
        patterns.push_back(value);
        break;
      case 'c':
        if (optarg != nullptr && value != "always" && value != "never" && value != "auto") {
          return {};
        }
        color = optarg != nullptr ? value : "bare";
        break;
      case 'v':
        verbose = true;
        break;
      default:
        return {};
    }
  }
  for (int i = optind; i < argc; ++i) files.push_back(words[static_cast<std::size_t>(i)]);
  return {Outcome::Accepted, sift_lines(output, includes, patterns, color, verbose, files)};
}

TEST(Differential, RepeatsNamesAndValuesAgreeWithGetoptLong) {
  struct Named {
    std::vector<std::string> shorts, longs;  // every name of the option
    bool hyphen_values;                      // takes a next word that begins with '-'
  };
  const std::vector<Named> valued = {{{"o", "O"}, {"output", "out"}, false},
                                     {{"I"}, {"include", "inc"}, false},
                                     {{"e", "P"}, {"regexp", "pattern"}, true}};
  const std::vector<std::string> values = {"a", "b c", "", "-", "-x", "--", "-v", "always", "x"};
  const std::vector<std::string> colors = {
      "--color",  "--colour=never", "--color=auto", "--color=", "--colour=bad", "-c",
      "-calways", "-cbad",          "-vc",          "-cv",      "--color=-x",   "-c-"};
  const std::vector<std::string> plain = {"f1", "f2", "-", "-v", "--verbose", "--loud", "-vv"};
  std::mt19937 random(kSeed);
  const auto pick = [&random](const auto& items) {
    return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
  };
  const auto chance = [&random](int one_in) {
    return std::uniform_int_distribution<int>(0, one_in - 1)(random) == 0;
  };
  int compared = 0;
  int accepted = 0;
  int repeated = 0;
  int marked[kSiftDifferences] = {};
  int differing[kSiftDifferences] = {};
  for (int i = 0; i < kCases; ++i) {
    std::vector<std::string> words{"sift"};
    bool differs[kSiftDifferences] = {};
    const std::size_t count = std::uniform_int_distribution<std::size_t>(0, 6)(random);
    for (std::size_t w = 0; w < count; ++w) {
      switch (std::uniform_int_distribution<int>(0, 7)(random)) {
        case 0:
          words.push_back(pick(plain));
          break;
        case 1:
          words.push_back(pick(colors));
          break;
        case 2:
          words.push_back(chance(30) ? "--help" : chance(4) ? "--bogus" : "--");
          break;
        default: {
          const Named& option = pick(valued);
          std::string value = pick(values);
          switch (std::uniform_int_distribution<int>(0, 3)(random)) {
            case 0:  // --out=v
              words.push_back("--" + pick(option.longs) + "=" + value);
              continue;
            case 1:  // -ov or -vov; an empty value would take the next word
              if (value.empty()) value = "a";
              words.push_back((chance(2) ? "-v" : "-") + pick(option.shorts) + value);
              continue;
            case 2:
              words.push_back("-" + pick(option.shorts));
              break;
            default:
              words.push_back("--" + pick(option.longs));
              break;
          }
          if (chance(20)) continue;  // whatever comes next is the value
          words.push_back(value);
          differs[SiftDashValue] = differs[SiftDashValue] ||
                                   (!option.hyphen_values && value.size() > 1 && value[0] == '-');
          break;
        }
      }
    }
    // A value-taking name last, or followed by a word the generator did not
    // choose as its value: the dash rule may apply there too.
    for (std::size_t w = 1; w + 1 < words.size(); ++w) {
      const std::string& next = words[w + 1];
      const bool takes_next = words[w] == "-o" || words[w] == "-O" || words[w] == "-I" ||
                              words[w] == "--output" || words[w] == "--out" ||
                              words[w] == "--include" || words[w] == "--inc";
      if (takes_next && next.size() > 1 && next[0] == '-') differs[SiftDashValue] = true;
    }
    const Outcome library = sift_by_library(words);
    const Outcome reference = sift_by_getopt(words);
    bool documented = false;
    for (int d = 0; d < kSiftDifferences; ++d) {
      marked[d] += differs[d];
      documented = documented || differs[d];
    }
    if (shown(library) != shown(reference)) {
      ASSERT_TRUE(documented) << "case " << i << ": " << joined(words)
                              << "\nlibrary: " << shown(library)
                              << "\ngetopt_long: " << shown(reference);
      for (int d = 0; d < kSiftDifferences; ++d) differing[d] += differs[d];
      continue;
    }
    ++compared;
    accepted += library.kind == Outcome::Accepted;
    for (const char* twice : {"output=", "include=", "pattern="}) {
      const std::string& lines = library.lines;
      repeated += lines.find(twice) != lines.rfind(twice);
    }
  }
  std::printf(
      "%d cases from seed %u: %d agree (%d accepted, %d with an option repeated); %d marked"
      " with %s, of which %d differ\n",
      kCases, kSeed, compared, accepted, repeated, marked[SiftDashValue],
      difference_names[DashValue], differing[SiftDashValue]);
  // Each documented difference as often as it was when last looked at: a
  // new one, or one gone, shows here.
  EXPECT_EQ(marked[SiftDashValue], 773);
  EXPECT_EQ(differing[SiftDashValue], 482);
  EXPECT_GT(compared, kCases / 2);
  EXPECT_GT(accepted, compared / 10);
  EXPECT_GT(compared - accepted, compared / 10);
  EXPECT_GT(repeated, compared / 20);
}

}  // namespace
