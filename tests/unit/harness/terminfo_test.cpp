// The terminfo reader: compiled entries, where they are found, and the
// expansion of parameterised capabilities.

#include "terminal/terminfo.hpp"
#include "options/command_line.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "terminal/palette.hpp"
#include "terminfo_builder.hpp"

namespace {

namespace fs = std::filesystem;
using cli_parse::harness::kExitAttributeMode;
using cli_parse::harness::kSetAForeground;

// The setaf of 256-colour xterm descriptions.
constexpr std::string_view kXtermSetaf =
    "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";

// The three strings leave gaps between their indices, which the builder fills with offset -1, so
// one entry covers present, absent and out-of-range lookups. The names come back without the NUL
// that ends them in the file.
TEST(TerminfoEntry, ReadsStringCapabilitiesInBothNumberFormats) {
  for (const bool wide : {false, true}) {
    const std::string bytes = harness_test::compiled_terminfo(
        "demo|a demo terminal",
        {{0, "bell"}, {kExitAttributeMode, "\x1b[0m"}, {kSetAForeground, std::string(kXtermSetaf)}},
        wide);
    const std::optional<cli_parse::harness::TerminfoEntry> entry = cli_parse::harness::TerminfoEntry::parse(bytes);
    // Stops the test here on failure, since the lines below dereference the optional.
    ASSERT_TRUE(entry.has_value()) << "wide numbers: " << wide;
    EXPECT_EQ(entry->names(), "demo|a demo terminal");
    EXPECT_EQ(entry->string(0), "bell");
    EXPECT_EQ(entry->string(kExitAttributeMode), "\x1b[0m");
    EXPECT_EQ(entry->string(kSetAForeground), std::string(kXtermSetaf));
    EXPECT_EQ(entry->string(1), std::nullopt);      // absent
    EXPECT_EQ(entry->string(10000), std::nullopt);  // past the table
  }
}

// Each bad input differs in kind: empty, text without the header, a valid entry cut short, and a
// valid entry with one wrong byte.
TEST(TerminfoEntry, RejectsWhatIsNotAnEntry) {
  const std::string good = harness_test::compiled_terminfo("t", {{kExitAttributeMode, "x"}});
  EXPECT_FALSE(cli_parse::harness::TerminfoEntry::parse("").has_value());
  EXPECT_FALSE(cli_parse::harness::TerminfoEntry::parse("plain text, not terminfo").has_value());
  // The table is just "x" and its NUL, so dropping three bytes removes it and half of the last
  // offset, while the header still promises both.
  EXPECT_FALSE(cli_parse::harness::TerminfoEntry::parse(good.substr(0, good.size() - 3)).has_value());
  std::string bad_magic = good;
  // Turns the leading 0x1A of the 16-bit format's magic number into 0x1B. All else stays intact,
  // so a rejection can come from the magic number alone.
  bad_magic[0] = 0x1B;
  EXPECT_FALSE(cli_parse::harness::TerminfoEntry::parse(bad_magic).has_value());
}

// One capability string with its parameters and the output it must give. An `expected` of nullopt
// means that the string is malformed and must give no output at all, which differs from an empty
// result.
struct ExpandCase {
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a
  // dump of its bytes.
  friend void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  std::string capability;
  std::vector<int> params;
  std::optional<std::string> expected;
};

class Expand : public ::testing::TestWithParam<ExpandCase> {};

// Compares optionals, so the same check serves good and malformed strings: nullopt equals nullopt
// alone, not an empty string.
TEST_P(Expand, EvaluatesTheCapability) {
  EXPECT_EQ(cli_parse::harness::expand_capability(GetParam().capability, GetParam().params),
            GetParam().expected);
}

// Operators work on a stack. In "arithmetic", 5*3 is 15, 15/2 is 7 and 7 mod 4 is 3. In
// "xterm_bright", 9 is not below 8 but is below 16, so "9" is followed by 9-8, giving 91. In
// "nested_else" the first parameter holds and the second does not, so the inner else prints B and
// the outer else is skipped. The colon in "%:-4d" makes the minus a flag, not a subtraction.
// "constant_wraps" leaves 99999999999 - 23 * 2^32 = 1215752191. The names become test names, so
// they must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Capabilities, Expand,
    ::testing::Values(
        ExpandCase{"plain", "\x1b[0m", {}, "\x1b[0m"},
        ExpandCase{"ansi_setaf", "\x1b[3%p1%dm", {2}, "\x1b[32m"},
        ExpandCase{"xterm_low", std::string(kXtermSetaf), {1}, "\x1b[31m"},
        ExpandCase{"xterm_bright", std::string(kXtermSetaf), {9}, "\x1b[91m"},
        ExpandCase{"xterm_256", std::string(kXtermSetaf), {100}, "\x1b[38;5;100m"},
        ExpandCase{"percent", "100%%", {}, "100%"},
        ExpandCase{"increment", "%i%p1%d;%p2%dH", {0, 4}, "1;5H"},
        ExpandCase{"char_constant", "%'A'%c", {}, "A"},
        ExpandCase{"arithmetic", "%p1%{3}%*%{2}%/%{4}%m%d", {5}, "3"},
        ExpandCase{"logic", "%p1%p2%A%d%p1%p2%O%d%p1%!%d", {1, 0}, "010"},
        ExpandCase{"variables", "%p1%Pa%ga%ga%+%d", {21}, "42"},
        ExpandCase{"formatted", "%p1%03d|%p1%x|%p1%:-4d|", {10}, "010|a|10  |"},
        ExpandCase{"nested_else", "%?%p1%t%?%p2%tA%eB%;%eC%;", {1, 0}, "B"},
        ExpandCase{"false_branch", "%?%p1%tyes%eno%;", {0}, "no"},
        ExpandCase{"delay_dropped", "\x1b[?5h$<100/>\x1b[?5l", {}, "\x1b[?5h\x1b[?5l"},
        ExpandCase{"negative_hex", "%p1%x", {-1}, "ffffffff"},
        ExpandCase{"width_and_precision", "%p1%:-6.3d|%p1%#6x|", {255}, "255   |  0xff|"},
        ExpandCase{"empty_precision", "[%p1%.d]", {0}, "[]"},
        ExpandCase{"string_fields", "[%p1%:-3s][%p1%2.1s]", {1}, "[   ][  ]"},
        // Arithmetic wraps modulo 2^32; dividing by zero gives 0.
        ExpandCase{"int_min_div_minus_one", "%{2147483647}%{1}%+%{0}%{1}%-%/%d", {}, "-2147483648"},
        ExpandCase{"int_min_mod_minus_one", "%{2147483647}%{1}%+%{0}%{1}%-%m%d", {}, "0"},
        ExpandCase{"div_by_zero", "%p1%{0}%/%d", {7}, "0"},
        ExpandCase{"mod_by_zero", "%p1%{0}%m%d", {7}, "0"},
        ExpandCase{"constant_wraps", "%{99999999999}%d", {}, "1215752191"},
        ExpandCase{"sum_wraps", "%{2147483647}%p1%+%d", {2}, "-2147483647"},
        ExpandCase{"difference_wraps", "%{0}%{2147483647}%-%p1%-%d", {2}, "2147483647"},
        ExpandCase{"product_wraps", "%{65536}%p1%*%d", {65537}, "65536"},
        ExpandCase{"increment_wraps", "%i%p1%d", {2147483647}, "-2147483648"},
        // Fields wider than the cap make the string malformed.
        ExpandCase{"huge_width", "%p1%2000000000d", {1}, std::nullopt},
        ExpandCase{"width_at_cap",
                   "%p1%" + std::to_string(cli_parse::harness::kMaxConversionField) + "d",
                   {7},
                   std::string(cli_parse::harness::kMaxConversionField - 1, ' ') + "7"},
        ExpandCase{"width_over_cap",
                   "%p1%" + std::to_string(cli_parse::harness::kMaxConversionField + 1) + "d",
                   {7},
                   std::nullopt},
        ExpandCase{"precision_at_cap",
                   "%p1%." + std::to_string(cli_parse::harness::kMaxConversionField) + "x",
                   {255},
                   std::string(cli_parse::harness::kMaxConversionField - 2, '0') + "ff"},
        ExpandCase{"precision_over_cap",
                   "%p1%." + std::to_string(cli_parse::harness::kMaxConversionField + 1) + "x",
                   {255},
                   std::nullopt},
        ExpandCase{"two_points", "%p1%1.2.3d", {1}, std::nullopt},
        ExpandCase{"bad_parameter", "%p0%d", {}, std::nullopt},
        ExpandCase{"bad_constant", "%{12", {}, std::nullopt},
        ExpandCase{"bad_conversion", "%p1%q", {1}, std::nullopt},
        ExpandCase{"dangling_percent", "abc%", {}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

// Gives each test a temporary folder of its own, so entries written by one test cannot be found by
// another, and removes it with its contents afterwards.
class TerminfoFolders : public ::testing::Test {
 protected:
  TerminfoFolders() {
    std::string pattern = (fs::temp_directory_path() / "harness_terminfo_XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so it needs a writable string, and `pattern`
    // holds the real path only after it succeeds. On failure the throw leaves the constructor, and
    // the destructor does not run for a folder that was not made.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
  }
  ~TerminfoFolders() override { fs::remove_all(root_); }

  // Stores `bytes` as the entry for `term` and returns its path. The caller picks the subfolder,
  // so a test can use either the letter layout or the hex one. A second call with the same path
  // replaces the file.
  fs::path write_entry(const fs::path& folder, const std::string& subfolder,
                       const std::string& term, const std::string& bytes) {
    fs::create_directories(folder / subfolder);
    const fs::path path = folder / subfolder / term;
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller looks for it.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // The terminal as the harness reads it from an environment of `vars`.
  cli_parse::harness::TerminalSettings env(std::map<std::string, std::string> vars) const {
    // Goes through the real option parser with no arguments and a lookup over `vars` in place of
    // the process environment, so variables set on the machine do not leak in. A name missing from
    // the map reads as unset.
    const auto parsed =
        cli_parse::harness::parse_options({}, [vars](std::string_view name) -> std::optional<std::string> {
          const auto it = vars.find(std::string(name));
          if (it == vars.end()) return std::nullopt;
          return it->second;
        });
    // Throws if the parser returned something other than run options, which fails the test.
    return std::get<cli_parse::harness::RunOptions>(parsed).terminal;
  }

  fs::path root_;
};

// The same entry sits in three places, and each of the first three lookups adds a source that must
// win over those before it. The returned path, not the content, tells which one was used.
TEST_F(TerminfoFolders, SearchesTerminfoThenHomeThenTheListedFolders) {
  const std::string bytes = harness_test::compiled_terminfo("t", {{kExitAttributeMode, "x"}});
  // 6d is the hexadecimal code of 'm', the first letter of the terminal's name; the other two
  // copies use the letter itself as the folder.
  const fs::path in_dirs = write_entry(root_ / "dirs", "6d", "myterm", bytes);  // hex layout
  const fs::path in_home = write_entry(root_ / "home" / ".terminfo", "m", "myterm", bytes);
  const fs::path in_terminfo = write_entry(root_ / "own", "m", "myterm", bytes);
  // The first listed folder does not exist, so finding the entry shows that the search moves on to
  // the next one.
  const std::string dirs = (root_ / "nothing").string() + ":" + (root_ / "dirs").string();

  EXPECT_EQ(cli_parse::harness::find_terminfo("myterm", env({{"TERMINFO_DIRS", dirs}})), in_dirs);
  EXPECT_EQ(cli_parse::harness::find_terminfo(
                "myterm", env({{"TERMINFO_DIRS", dirs}, {"HOME", (root_ / "home").string()}})),
            in_home);
  EXPECT_EQ(cli_parse::harness::find_terminfo("myterm", env({{"TERMINFO_DIRS", dirs},
                                                  {"HOME", (root_ / "home").string()},
                                                  {"TERMINFO", (root_ / "own").string()}})),
            in_terminfo);
  // The folders hold entries, but none by this name, so the result is nullopt and not some other
  // terminal's entry.
  EXPECT_EQ(cli_parse::harness::find_terminfo("otherterm", env({{"TERMINFO", (root_ / "own").string()},
                                                     {"TERMINFO_DIRS", dirs}})),
            std::nullopt);
  // A name containing slashes must find nothing, although own/m/myterm exists.
  EXPECT_EQ(cli_parse::harness::find_terminfo("../m/myterm", env({{"TERMINFO", (root_ / "own").string()}})),
            std::nullopt);
}

// The entry's strings are deliberately unlike ANSI sequences, so a palette that came from the
// entry cannot be mistaken for the fallback.
TEST_F(TerminfoFolders, PaletteComesFromTheEntryOrFallsBackToAnsi) {
  write_entry(root_, "c", "colourful",
              harness_test::compiled_terminfo(
                  "colourful", {{kExitAttributeMode, "<reset>"}, {kSetAForeground, "<%p1%d>"}}));
  // A valid entry whose string table ends at index 0, so both the colour and the reset lookups
  // fall past it.
  write_entry(root_, "p", "plain", harness_test::compiled_terminfo("plain", {{0, "bell"}}));
  const std::string folder = root_.string();

  const cli_parse::harness::Palette colourful =
      cli_parse::harness::terminal_palette(env({{"TERM", "colourful"}, {"TERMINFO", folder}}));
  // The colour number is the parameter of the capability: "<%p1%d>" with 2 gives "<2>" for green,
  // with 1 red and with 3 yellow.
  EXPECT_EQ(colourful.green, "<2>");
  EXPECT_EQ(colourful.red, "<1>");
  EXPECT_EQ(colourful.yellow, "<3>");
  EXPECT_EQ(colourful.reset, "<reset>");

  const cli_parse::harness::Palette ansi = cli_parse::harness::ansi_palette();
  for (const auto& vars : std::vector<std::map<std::string, std::string>>{
           {{"TERM", "plain"}, {"TERMINFO", folder}},    // no colour capability
           {{"TERM", "unknown"}, {"TERMINFO", folder}},  // no entry
           {{"TERMINFO", folder}}}) {                    // no TERM
    const cli_parse::harness::Palette palette = cli_parse::harness::terminal_palette(env(vars));
    EXPECT_EQ(palette.green, ansi.green);
    EXPECT_EQ(palette.reset, ansi.reset);
  }
  EXPECT_EQ(ansi.paint(ansi.green, "ok"), "\x1b[32mok\x1b[0m");
  // With an empty colour and a default palette the text comes back bare, without a trailing reset.
  EXPECT_EQ(cli_parse::harness::Palette{}.paint("", "ok"), "ok");
}

// An entry is read only up to a size limit: past it, the palette falls back to
// ANSI as for a missing entry. The padding is sparse, so a large file is cheap.
TEST_F(TerminfoFolders, RefusesAnEntryOverTheSizeLimit) {
  struct SizeCase {
    std::uintmax_t size;
    // Whether the palette must come from the entry (true) or from the ANSI fallback (false).
    bool loads;
  };
  const cli_parse::harness::Palette ansi = cli_parse::harness::ansi_palette();
  // The limit itself is still accepted and one byte more is refused, which pins the comparison as
  // inclusive.
  for (const SizeCase& c :
       {SizeCase{cli_parse::harness::kMaxTerminfoEntrySize, true},
        SizeCase{cli_parse::harness::kMaxTerminfoEntrySize + 1, false}, SizeCase{300'000'000, false}}) {
    // Written anew for each size: opening the file truncates it, so padding from the previous case
    // is gone before the next resize.
    const fs::path path =
        write_entry(root_, "b", "big",
                    harness_test::compiled_terminfo(
                        "big", {{kExitAttributeMode, "<reset>"}, {kSetAForeground, "<%p1%d>"}}));
    // Growing the file appends zero bytes after a complete entry. The entry stays readable at the
    // limit, so the size alone decides the outcome.
    fs::resize_file(path, c.size);
    const cli_parse::harness::Palette palette =
        cli_parse::harness::terminal_palette(env({{"TERM", "big"}, {"TERMINFO", root_.string()}}));
    EXPECT_EQ(palette.green, c.loads ? "<2>" : ansi.green) << "size " << c.size;
    EXPECT_EQ(palette.reset, c.loads ? "<reset>" : ansi.reset) << "size " << c.size;
  }
}

// The palettes of common system entries, as this reader has always built
// them: a change of the reader must not change a well-formed entry's colours.
struct SystemPaletteCase {
  friend void PrintTo(const SystemPaletteCase& c, std::ostream* os) { *os << c.term; }
  std::string term;
  // Brace values follow the order green, red, yellow, reset.
  cli_parse::harness::Palette expected;
};

class SystemPalette : public ::testing::TestWithParam<SystemPaletteCase> {};

// Depends on the terminal database of the machine, unlike the tests above that write their own
// entries.
TEST_P(SystemPalette, MatchesTheInstalledEntry) {
  const std::string term = GetParam().term;
  cli_parse::harness::TerminalSettings terminal;
  // Sets the terminal name alone and leaves the other settings at their defaults.
  terminal.term = term;
  // Ends the test as skipped. Without this, a missing entry would give the ANSI palette, whose
  // reset "\x1b[0m" differs from the ones expected below, and the test would fail.
  if (!cli_parse::harness::find_terminfo(term, terminal)) GTEST_SKIP() << term << " is not installed";
  const cli_parse::harness::Palette palette = cli_parse::harness::terminal_palette(terminal);
  EXPECT_EQ(palette.green, GetParam().expected.green);
  EXPECT_EQ(palette.red, GetParam().expected.red);
  EXPECT_EQ(palette.yellow, GetParam().expected.yellow);
  EXPECT_EQ(palette.reset, GetParam().expected.reset);
}

// The colours equal the ANSI ones, so it is the resets that show the palette was built from the
// entry. The terminal name doubles as the test name, which rules out names with a hyphen.
INSTANTIATE_TEST_SUITE_P(
    Terminfo, SystemPalette,
    ::testing::Values(
        SystemPaletteCase{"xterm", {"\x1b[32m", "\x1b[31m", "\x1b[33m", "\x1b(B\x1b[m"}},
        SystemPaletteCase{"linux", {"\x1b[32m", "\x1b[31m", "\x1b[33m", "\x1b[m\x0f"}},
        SystemPaletteCase{"screen", {"\x1b[32m", "\x1b[31m", "\x1b[33m", "\x1b[m\x0f"}}),
    [](const auto& info) { return info.param.term; });

}  // namespace
