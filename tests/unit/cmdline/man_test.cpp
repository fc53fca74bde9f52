// The man page and the Markdown reference of the toy tree, against golden
// files, and the escaping that lets any help text render as written.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/man.hpp"
#include "cli_parse/cmdline_readers/markdown.hpp"
#include "golden.hpp"
#include "img_cli.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;

cli_parse::cmdline::ManPage pkg_page() {
  cli_parse::cmdline::ManPage page;
  page.date = "2026-11-01";
  page.manual = "Toy Manual";
  page.generated_by = "tests/unit/cmdline/man_test.cpp";
  page.exit_statuses = {{"0", "Done."}, {"2", "The command line was not accepted."}};
  return page;
}

TEST(Man, IsTheGoldenPage) {
  golden::expect_matches("pkg.1", cli_parse::cmdline::render_man(pkg::command(), pkg_page()));
}

TEST(Man, DeferredTreeGivesTheSamePage) {
  EXPECT_EQ(cli_parse::cmdline::render_man(pkg::command(true), pkg_page()),
            cli_parse::cmdline::render_man(pkg::command(), pkg_page()));
}

TEST(Man, LeavesOutHiddenSubcommandsAndAliases) {
  const std::string page = cli_parse::cmdline::render_man(pkg::command(), pkg_page());
  EXPECT_EQ(page.find("gc"), std::string::npos);
  EXPECT_EQ(page.find("prune"), std::string::npos);
  EXPECT_EQ(page.find("inst\\fR"), std::string::npos);
  EXPECT_NE(page.find("Aliases: \\fBadd\\fR"), std::string::npos);
  EXPECT_NE(page.find(".SS \"pkg remote add\""), std::string::npos);
}

struct EscapeCase {
  std::string_view text;
  std::string_view roff;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

// Checks one row of the table below.
void check_roff_escape(const EscapeCase& c) {
  EXPECT_EQ(cli_parse::cmdline::roff_escape(c.text), c.roff);
}

TEST(RoffEscape, Texts) {
  const std::vector<EscapeCase> cases = {
      EscapeCase{"plain text", "plain text"},
      EscapeCase{"--dry-run", "\\-\\-dry\\-run"},
      EscapeCase{"C:\\dir\\fB", "C:\\(rsdir\\(rsfB"},
      EscapeCase{".TH not a request", "\\&.TH not a request"},
      EscapeCase{"'br not a request", "\\(aqbr not a request"},
      EscapeCase{"a\n.b\n'c", "a\n\\&.b\n\\(aqc"},
      EscapeCase{"mid.dle and it's", "mid.dle and it\\(aqs"},
      EscapeCase{"say \"hi\" `now` ^ ~", "say \\(dqhi\\(dq \\(ganow\\(ga \\(ha \\(ti"},
      EscapeCase{"caf\xc3\xa9 \xf0\x9f\x90\xa6", "caf\\[u00E9] \\[u1F426]"},
      EscapeCase{"bad \xff byte", "bad \\[uFFFD] byte"},
      EscapeCase{"tab\there\x01", "tab here "},
      EscapeCase{"csi\xc2\x9b[31m del\x7f nel\xc2\x85 nbsp\xc2\xa0",
                 "csi [31m del  nel  nbsp\\[u00A0]"}};
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_roff_escape(c);
  }
}

// Help texts that look like roff reach the page escaped, on lines of their own.
TEST(Man, HostileHelpTextsAreEscaped) {
  const Command tool =
      Command("tool")
          .about(".SH FAKE section")
          .arg(Arg("path").long_name("path").help("\\fBnot bold\\fR -x 'quoted' .dot"))
          .arg(Arg("sub").long_name("sub").help("'sub' help \\ with a backslash"));
  const cli_parse::cmdline::ManPage page;
  const std::string man = cli_parse::cmdline::render_man(tool, page);
  EXPECT_NE(man.find("\ntool \\- .SH FAKE section\n"), std::string::npos) << man;
  EXPECT_NE(man.find("\n\\&.SH FAKE section\n"), std::string::npos) << man;
  EXPECT_NE(man.find("\n\\(rsfBnot bold\\(rsfR \\-x \\(aqquoted\\(aq .dot\n"), std::string::npos)
      << man;
  EXPECT_NE(man.find("\n\\(aqsub\\(aq help \\(rs with a backslash\n"), std::string::npos) << man;
  // No request but the page's own: every line starting with '.' is one it wrote.
  for (std::string_view rest = man; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    if (line.starts_with('.')) {
      EXPECT_EQ(line.find("FAKE"), std::string_view::npos) << line;
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

// Every text that reaches a page, each set in turn to what a tree or a page
// may hold: the default page is a valid one.
struct PageTexts {
  std::string name = "tool", version = "1.0", about = "Does things.", long_about = "At length.",
              sub = "sub", sub_about = "Does less.", alias = "alias", help = "Helps.",
              long_help = "Helps more.", long_name = "level", value_name = "LEVEL",
              default_value = "3", section = "1", date = "2026-11-01", manual = "Manual",
              generated_by = "gen", code = "0", meaning = "Done.";
};

std::string page_of(const PageTexts& t) {
  const Command tool =
      Command(t.name)
          .version(t.version)
          .about(t.about)
          .long_about(t.long_about)
          .subcommand(
              Command(t.sub)
                  .about(t.sub_about)
                  .visible_alias(t.alias)
                  .arg(Arg("level")
                           .long_name(t.long_name)
                           .value_name(t.value_name)
                           .default_value(t.default_value)
                           .help(t.help))
                  .arg(Arg("more").long_name("more").help("Short.").long_help(t.long_help)));
  cli_parse::cmdline::ManPage page;
  page.section = t.section;
  page.date = t.date;
  page.manual = t.manual;
  page.generated_by = t.generated_by;
  page.exit_statuses = {{t.code, t.meaning}};
  return cli_parse::cmdline::render_man(tool, page);
}

struct PageTextCase {
  std::string_view kind;
  std::string PageTexts::*text;
  bool one_line;  // stands where a line break would end a macro, a tag or a name
};

void PrintTo(const PageTextCase& c, std::ostream* os) {
  *os << c.kind;
}

// A line break and a C1 control (U+009B, which a terminal reads as the start
// of a sequence) in one text of the page: the control is a space; the line
// break is one too where the text must stay on one line, and a line break of
// the running text elsewhere.
void check_page_text(const PageTextCase& c) {
  PageTexts hostile;
  hostile.*c.text = "x\ny\xc2\x9bz";
  PageTexts expected;
  expected.*c.text = c.one_line ? "x y z" : "x\ny z";
  const std::string page = page_of(hostile);
  EXPECT_NE(page, page_of(PageTexts{})) << "the text is not on the page";
  EXPECT_EQ(page, page_of(expected));
}

TEST(Man, LineBreaksAndControlsInEveryText) {
  const std::vector<PageTextCase> cases = {{"program name", &PageTexts::name, true},
                                           {"version", &PageTexts::version, true},
                                           {"about", &PageTexts::about, false},
                                           {"long about", &PageTexts::long_about, false},
                                           {"subcommand name", &PageTexts::sub, true},
                                           {"subcommand about", &PageTexts::sub_about, false},
                                           {"alias", &PageTexts::alias, true},
                                           {"help", &PageTexts::help, false},
                                           {"long help", &PageTexts::long_help, false},
                                           {"long name", &PageTexts::long_name, true},
                                           {"value name", &PageTexts::value_name, true},
                                           {"default value", &PageTexts::default_value, false},
                                           {"section", &PageTexts::section, true},
                                           {"date", &PageTexts::date, true},
                                           {"manual", &PageTexts::manual, true},
                                           {"generated by", &PageTexts::generated_by, true},
                                           {"exit status", &PageTexts::code, true},
                                           {"exit status meaning", &PageTexts::meaning, false}};
  for (const PageTextCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_page_text(c);
  }
}

// Long texts are broken into source lines of at most 78 bytes, and a break
// never leaves a '.' at the start of a line.
TEST(Man, BreaksLongSourceLines) {
  const Command tool = Command("tool").about(
      "A description long enough to need a break, with words like .hidden that must never "
      "start a line, and more words .after it to be sure that the guard is used");
  const std::string man = cli_parse::cmdline::render_man(tool, cli_parse::cmdline::ManPage{});
  for (std::string_view rest = man; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    if (!line.starts_with(".\\\"")) {
      EXPECT_LE(line.size(), 80U) << line;
    }
    EXPECT_FALSE(line.starts_with(".hidden") || line.starts_with(".after")) << line;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

TEST(Markdown, IsTheGoldenReference) {
  golden::expect_matches(
      "pkg.md", cli_parse::cmdline::render_markdown(pkg::command(), "tests/unit/cmdline/man_test.cpp"));
}

// Choices, ranges, checks, settings, counts, negations and headings reach
// both references.
TEST(Man, SaysWhatTheTreeSaysOfEachValue) {
  cli_parse::cmdline::ManPage page = pkg_page();
  page.manual = "Toy Image Manual";
  golden::expect_matches("img.1", cli_parse::cmdline::render_man(img::command(), page));
}

TEST(Markdown, SaysWhatTheTreeSaysOfEachValue) {
  golden::expect_matches(
      "img.md", cli_parse::cmdline::render_markdown(img::command(), "tests/unit/cmdline/man_test.cpp"));
}

// Checks one row of the table below.
void check_markdown_escape(const EscapeCase& c) {
  EXPECT_EQ(cli_parse::cmdline::markdown_escape(c.text), c.roff);
}

TEST(MarkdownEscape, Texts) {
  const std::vector<EscapeCase> cases = {
      EscapeCase{"plain text.", "plain text."}, EscapeCase{"a|b", "a\\|b"},
      EscapeCase{"*x* _y_ `z`", "\\*x\\* \\_y\\_ \\`z\\`"},
      EscapeCase{"<ID> [OPT] #1 ~a\\", "\\<ID\\> \\[OPT\\] \\#1 \\~a\\\\"},
      EscapeCase{"two\nlines", "two lines"}};
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_markdown_escape(c);
  }
}

}  // namespace
