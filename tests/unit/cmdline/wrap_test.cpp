// Help that fits a width: line breaking at spaces with a hanging indent, and
// the help texts of the toy tree at narrow widths.

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline/wrap.hpp"
#include "pkg_cli.hpp"
#include "cli_parse/text/display_width.hpp"

namespace {

using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;

struct WrapCase {
  std::string_view text;
  std::size_t width;
  std::size_t column;
  std::size_t indent;
  std::string_view expected;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" at " << c.width;
}

// Checks one row of the table below.
void check_wrap(const WrapCase& c) {
  EXPECT_EQ(cli_parse::cmdline::wrap_line(c.text, c.width, c.column, c.indent), c.expected);
}

TEST(Wrap, Lines) {
  const std::vector<WrapCase> cases = {
      // No width, or a text that fits: unchanged, spaces and all.
      WrapCase{"one  two three", 0, 0, 0, "one  two three"},
      WrapCase{"one  two three", 14, 0, 0, "one  two three"},
      WrapCase{"one two three", 16, 3, 2, "one two three"},
      // Broken before the word that would pass the width.
      WrapCase{"one two three", 8, 0, 0, "one two\nthree"},
      WrapCase{"one two three", 10, 4, 4, "one\n    two\n    three"},
      WrapCase{"one two three", 11, 4, 4, "one two\n    three"},
      WrapCase{"aaa bbb ccc ddd", 11, 0, 2, "aaa bbb ccc\n  ddd"},
      // A word longer than a line is never cut.
      WrapCase{"short averyveryverylongword end", 10, 0, 1, "short\n averyveryverylongword\n end"},
      WrapCase{"x", 1, 5, 0, "x"},
      // Runs of spaces at a break are dropped.
      WrapCase{"one   two", 5, 0, 0, "one\ntwo"},
      // Characters, not bytes, take columns.
      WrapCase{"\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9", 8, 0, 0,
               "\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9"},
      WrapCase{"\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9", 6, 0, 0,
               "\xc3\xa9t\xc3\xa9\n\xc3\xa9t\xc3\xa9"}};
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_wrap(c);
  }
}

// Columns as a terminal shows them: each row breaks differently, or not at
// all, when wrapping counts bytes or code points instead.
TEST(Wrap, CountsColumnsAsATerminalShowsThem) {
  struct Case {
    std::string text;
    std::size_t width;
    std::size_t indent;
    std::string expected;
  };
  const std::string wide = "\xe4\xb8\xad\xe6\x96\x87";  // two CJK ideographs: 4 columns
  const std::string marked =
      "e\xcc\x81"
      "e\xcc\x81"
      "e\xcc\x81";                                               // e + combining acute, 3 times
  const std::string emoji = "\xf0\x9f\x98\x80\xf0\x9f\x98\x80";  // two emoji: 4 columns
  const std::string fullwidth = "\xef\xbc\xa1\xef\xbc\xa2";      // fullwidth A and B: 4 columns
  const std::vector<Case> cases = {
      // 4 + 1 + 4 columns fit 9; as code points all three words would, as
      // bytes no two.
      {wide + " " + wide + " " + wide, 9, 0, wide + " " + wide + "\n" + wide},
      // 3 + 1 + 3 columns fit 7; as code points (13) or bytes (19) they would not.
      {marked + " " + marked, 7, 0, marked + " " + marked},
      // 4 + 1 + 2 columns pass 5; as code points (5) they would fit.
      {emoji + " ab", 5, 0, emoji + "\nab"},
      {fullwidth + " " + fullwidth, 6, 2, fullwidth + "\n  " + fullwidth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cli_parse::cmdline::wrap_line(c.text, c.width, 0, c.indent), c.expected);
  }
}

std::string help_at(const std::vector<std::string_view>& words, std::size_t width) {
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> result =
      cli_parse::cmdline::parse(pkg::command().help_width(width), words);
  if (result) return "accepted";
  return result.error().render();
}

// The words of a text, in order: what wrapping must keep.
std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

constexpr std::string_view install_at_44 = R"(Install a package

Usage: pkg install [OPTIONS] <NAME>
       [VERSION]

Arguments:
  <NAME>     Package to install
  [VERSION]  Version to pick [default:
             latest]

Options:
  -j, --jobs <N>       Parallel downloads
                       [default: 4]
      --size <BYTES>   Largest download
                       allowed
      --verify <BOOL>  Check signatures
                       [default: true]
      --dry-run        Show what would
                       happen
  -f                   Reinstall when
                       present
  -o, --output <PATH>  Install below this
                       folder
  -t, --tag <TAG>...   Label the
                       installation
  -h, --help           Print help
)";

// Fewer than 20 columns beside the names: descriptions that do not fit go
// below them.
constexpr std::string_view remote_at_24 = R"(Manage package sources

Usage: pkg remote
       [OPTIONS]
       <COMMAND>

Commands:
  add     Add a source
  remove
          Remove a
          source
          [aliases: rm]
  help
          Print this
          message or the
          help of the
          given
          subcommand(s)

Options:
  -v, --verbose
          Say more
  -h, --help
          Print help
)";

TEST(WrappedHelp, HangsUnderTheDescriptionColumn) {
  EXPECT_EQ(help_at({"pkg", "install", "-h"}, 44), install_at_44);
  EXPECT_EQ(help_at({"pkg", "remote", "-h"}, 24), remote_at_24);
}

TEST(WrappedHelp, NoWidthOrAWideOneChangesNothing) {
  for (const std::vector<std::string_view>& words : std::vector<std::vector<std::string_view>>{
           {"pkg"}, {"pkg", "-h"}, {"pkg", "help", "install"}, {"pkg", "remote"}}) {
    const std::string plain = pkg::parse(words).error().render();
    EXPECT_EQ(help_at(words, 0), plain);
    EXPECT_EQ(help_at(words, 200), plain);
  }
}

TEST(WrappedHelp, KeepsEveryWordWithinTheWidth) {
  const std::vector<std::string_view> words = {"pkg", "help", "install"};
  const std::string plain = pkg::parse(words).error().render();
  for (std::size_t width = 30; width <= 90; ++width) {
    SCOPED_TRACE(width);
    const std::string wrapped = help_at(words, width);
    EXPECT_EQ(words_of(wrapped), words_of(plain));
    std::istringstream lines(wrapped);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(cli_parse::text::display_width(line), width) << line;
    }
  }
}

TEST(WrappedHelp, RenderedDirectly) {
  const Command tiny = Command("tiny")
                           .about("A tool with a rather long description line that wraps")
                           .arg(Arg("level").long_name("level").help("How loud to be when "
                                                                     "talking to the user"));
  EXPECT_EQ(cli_parse::cmdline::render_help(tiny, {}, false, 46),
            "A tool with a rather long description line\nthat wraps\n\n"
            "Usage: tiny [OPTIONS]\n\nOptions:\n"
            "      --level <level>  How loud to be when\n"
            "                       talking to the user\n"
            "  -h, --help           Print help\n");
}

}  // namespace
