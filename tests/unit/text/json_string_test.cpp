// The one JSON escaper: what each character becomes.

#include "cli_parse/text/json_string.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Runs a table of inputs through both json_quote and write_json_string against one expected text,
// then sweeps bytes 0x00 to 0x1F for any left raw. The expected texts include the enclosing
// quotes.
struct JsonCase {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(JsonString, Characters) {
  // U+FFFD in UTF-8, one per ill-formed run: the truncated E2 82 is a single run and yields one,
  // while in ED A0 80 each byte is its own run and yields three.
  const std::string replacement = "\xEF\xBF\xBD";
  const JsonCase cases[] = {
      {"empty", "", R"("")"},
      {"plain", "parse_send it's", R"("parse_send it's")"},
      {"quote_and_backslash", "say \"hi\" a\\b", R"("say \"hi\" a\\b")"},
      {"short_escapes", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {"other_controls", std::string("\0\x01\x0b\x1b\x1f", 5),
       R"("\u0000\u0001\u000b\u001b\u001f")"},
      {"del_as_itself", "\x7f", "\"\x7f\""},
      {"non_ascii", "caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80",
       "\"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80\""},
      {"stray_byte", "a\xFFz", "\"a" + replacement + "z\""},
      {"truncated", "ok\xE2\x82", "\"ok" + replacement + "\""},
      {"surrogate", "\xED\xA0\x80", "\"" + replacement + replacement + replacement + "\""},
  };
  for (const JsonCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cli_parse::text::json_quote(c.input), c.expected);
    // Starting from "x" shows that write_json_string appends and keeps what the string already
    // held.
    std::string appended = "x";
    cli_parse::text::write_json_string(appended, c.input);
    EXPECT_EQ(appended, "x" + c.expected);
  }
}

// Every control character is escaped, so no raw one reaches a document.
TEST(JsonString, NoControlCharacterStaysRaw) {
  for (int c = 0; c < 0x20; ++c) {
    const std::string quoted = cli_parse::text::json_quote(std::string(1, static_cast<char>(c)));
    for (const char byte : quoted) EXPECT_GE(static_cast<unsigned char>(byte), 0x20) << c;
  }
}

}  // namespace
