// UTF-8 repair and the JSON and XML escaping used by the report formats.

#include <gtest/gtest.h>

#include <string>

#include "reports/json_text.hpp"
#include "reports/xml_text.hpp"
#include "cli_parse/text/utf8.hpp"

namespace {

// Compares exact output bytes for a table of inputs, first for UTF-8 repair alone and then for
// three escaped forms of one input: a JSON string, XML element text and an XML attribute value.
// This constant is U+FFFD in UTF-8, the character that stands in for ill-formed bytes. The
// escaping cases pass ill-formed input directly to the writers, so they also show that the writers
// repair it themselves.
const std::string kReplacement = "\xEF\xBF\xBD";

struct Utf8Case {
  friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }
  std::string name;
  std::string input;
  std::string expected;
};

class Utf8Repair : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Repair, ReplacesEachMaximalIllFormedSubsequence) {
  EXPECT_EQ(cli_parse::text::to_valid_utf8(GetParam().input), GetParam().expected);
}

// The number of replacements depends on how far a sequence could still have been valid. E2 82 is a
// good start of a three-byte character, so the pair gives one replacement and the z survives. E0
// cannot be followed by 80, so E0, 80 and AF give one each. ED A0 (a surrogate) and F4 90 (past
// U+10FFFF) likewise fail at the second byte.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Repair,
    ::testing::Values(
        Utf8Case{"ascii", "plain text\n", "plain text\n"},
        Utf8Case{"multibyte", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                 "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        Utf8Case{"stray_continuation", "a\x80z", "a" + kReplacement + "z"},
        Utf8Case{"invalid_lead", "\xFF\xFE", kReplacement + kReplacement},
        Utf8Case{"overlong", "\xC0\xAF", kReplacement + kReplacement},
        Utf8Case{"overlong_three", "\xE0\x80\xAF", kReplacement + kReplacement + kReplacement},
        Utf8Case{"surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        Utf8Case{"past_max", "\xF4\x90\x80\x80",
                 kReplacement + kReplacement + kReplacement + kReplacement},
        Utf8Case{"truncated", "\xE2\x82z", kReplacement + "z"},
        Utf8Case{"truncated_at_end", "ok\xF0\x9F\x98", "ok" + kReplacement}),
    [](const auto& info) { return info.param.name; });

struct EscapeCase {
  friend void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  std::string input;
  // Includes the surrounding quotes, which the JSON writer adds; the XML forms have none.
  std::string json;
  std::string xml_text;
  std::string xml_attribute;
};

class Escape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, JsonAndXml) {
  const EscapeCase& c = GetParam();
  std::string json;
  cli_parse::harness::write_json_string(json, c.input);
  EXPECT_EQ(json, c.json);
  std::string text;
  cli_parse::harness::write_xml_escaped(text, c.input, false);
  EXPECT_EQ(text, c.xml_text);
  std::string attribute;
  // True selects attribute rules: quotes, tabs and line feeds become references too, since an XML
  // parser would turn raw line breaks and tabs in an attribute into spaces.
  cli_parse::harness::write_xml_escaped(attribute, c.input, true);
  EXPECT_EQ(attribute, c.xml_attribute);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Escape,
    ::testing::Values(
        EscapeCase{"plain", "parse_send", "\"parse_send\"", "parse_send", "parse_send"},
        EscapeCase{"quotes", "say \"hi\" it's", R"("say \"hi\" it's")", "say \"hi\" it's",
                   "say &quot;hi&quot; it&apos;s"},
        EscapeCase{"markup", "<a> & </a> ]]>", "\"<a> & </a> ]]>\"",
                   "&lt;a&gt; &amp; &lt;/a&gt; ]]&gt;", "&lt;a&gt; &amp; &lt;/a&gt; ]]&gt;"},
        EscapeCase{"line_breaks", "a\nb\tc\rd", R"("a\nb\tc\rd")", "a\nb\tc&#13;d",
                   "a&#10;b&#9;c&#13;d"},
        EscapeCase{"backslash", "a\\b", R"("a\\b")", "a\\b", "a\\b"},
        EscapeCase{"controls", std::string("\0\x01\x1b\x7f", 4),
                   R"("\u0000\u0001\u001b)"
                   "\x7f\"",
                   "\\u{0}\\u{1}\\u{1b}\x7f", "\\u{0}\\u{1}\\u{1b}\x7f"},
        EscapeCase{"json_short_escapes", "\b\f", R"("\b\f")", "\\u{8}\\u{c}", "\\u{8}\\u{c}"},
        EscapeCase{"noncharacters", "\xEF\xBF\xBE\xEF\xBF\xBF", "\"\xEF\xBF\xBE\xEF\xBF\xBF\"",
                   "\\u{fffe}\\u{ffff}", "\\u{fffe}\\u{ffff}"},
        EscapeCase{"invalid_utf8", "a\xFFz", "\"a" + kReplacement + "z\"", "a" + kReplacement + "z",
                   "a" + kReplacement + "z"},
        EscapeCase{"non_ascii", "\xC3\xA9\xF0\x9F\x98\x80", "\"\xC3\xA9\xF0\x9F\x98\x80\"",
                   "\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
