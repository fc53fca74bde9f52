#pragma once
// Text for the JUnit XML report: whatever a test name, message or captured
// output holds, the result is well-formed XML 1.0.

#include <string>
#include <string_view>

namespace cli_parse::harness {

// Appends `text` escaped for element content (`attribute` false) or for a
// double-quoted attribute value (`attribute` true): & < > " ' as entities,
// line breaks and tabs kept (as character references in attributes),
// characters XML 1.0 does not allow (other C0 controls, U+FFFE, U+FFFF) as
// the visible text \u{hex}, ill-formed UTF-8 as U+FFFD.
void write_xml_escaped(std::string& out, std::string_view text, bool attribute);

}  // namespace cli_parse::harness
