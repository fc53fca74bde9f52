// Text escaped for the JUnit XML report, well-formed whatever it holds.
#include "reports/xml_text.hpp"

#include "cli_parse/text/escape.hpp"
#include "cli_parse/text/utf8.hpp"

namespace cli_parse::harness {

using ::cli_parse::text::append_utf8;
using ::cli_parse::text::for_each_code_point;

// Works on whole code points rather than bytes, appending to what `out` already holds; a character
// that needs no escape is encoded again as UTF-8.
void write_xml_escaped(std::string& out, std::string_view text, bool attribute) {
  for_each_code_point(text, [&out, attribute](char32_t c) {
    switch (c) {
      case U'&':
        out += "&amp;";
        return;
      case U'<':
        out += "&lt;";
        return;
      case U'>':
        out += "&gt;";
        return;
      case U'"':
        out += attribute ? "&quot;" : "\"";
        return;
      case U'\'':
        out += attribute ? "&apos;" : "'";
        return;
      // Attribute value normalisation would turn these into spaces.
      case U'\t':
        out += attribute ? "&#9;" : "\t";
        return;
      case U'\n':
        out += attribute ? "&#10;" : "\n";
        return;
      case U'\r':
        // A reference in element content too: an XML parser reads a literal CR, alone or before
        // LF, as LF.
        out += "&#13;";
        return;
      default:
        break;
    }
    // Tab, LF and CR have returned above, so only controls that XML 1.0 forbids are left below
    // 0x20.
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
      ::cli_parse::text::write_code_point_escape(out, c);
    } else {
      append_utf8(out, c);
    }
  });
}

}  // namespace cli_parse::harness
