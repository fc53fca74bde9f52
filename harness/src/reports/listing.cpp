/*
 * Builds the whole listing in one string and hands it to the stream in a single write followed by
 * a flush. write_listing() chooses the form: JSON has its own function, and the other formats
 * share the name lines, to which all but terse add a count.
 */
#include "reports/listing.hpp"

#include <string>

#include "reports/json_text.hpp"

namespace harness {
namespace {

std::string_view kind_name(TestKind kind) {
  switch (kind) {
    case TestKind::Unit:
      return "unit";
    case TestKind::Integration:
      return "integration";
    case TestKind::DocExample:
      return "doc";
    case TestKind::Unknown:
      break;
  }
  return "unknown";
}

void write_json_listing(ReportStream& out, std::span<const TestEntry> tests) {
  // Counted on the way, because the closing suite line reports it after the tests; an ignored test
  // is still part of tests and total.
  std::size_t ignored = 0;
  std::string text;
  for (const TestEntry& test : tests) {
    if (test.ignore) ++ignored;
    JsonLine line;
    line.text("type", "test")
        .text("event", "discovered")
        .text("name", test.name)
        .text("kind", kind_name(test.kind))
        .boolean("ignore", test.ignore);
    if (test.ignore_message) line.text("ignore_message", *test.ignore_message);
    line.text("source_path", test.source_file)
        .number("start_line", test.start_line)
        .number("start_col", test.start_col)
        .number("end_line", test.end_line)
        .number("end_col", test.end_col);
    text += line.line();
  }
  JsonLine suite;
  suite.text("type", "suite")
      .text("event", "completed")
      .number("tests", tests.size())
      .number("benchmarks", 0)
      .number("total", tests.size())
      .number("ignored", ignored);
  out.write(text + suite.line());
}

}  // namespace

void write_listing(ReportStream& out, std::span<const TestEntry> tests, Format format) {
  if (format == Format::Json) {
    write_json_listing(out, tests);
    out.flush();
    return;
  }
  std::string text;
  for (const TestEntry& test : tests) {
    text += test.name;
    text += ": test\n";
  }
  if (format != Format::Terse) {
    // One test "a" gives "a: test", an empty line and "1 test, 0 benchmarks"; no tests give "0
    // tests, 0 benchmarks" alone.
    if (!tests.empty()) text += '\n';
    text += std::to_string(tests.size()) + (tests.size() == 1 ? " test" : " tests") +
            ", 0 benchmarks\n";
  }
  out.write(text);
  out.flush();
}

}  // namespace harness
