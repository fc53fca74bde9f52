#include "harness/listing.hpp"

#include <string>

#include "harness/json_text.hpp"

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
  std::size_t ignored = 0;
  std::string text;
  for (const TestEntry& test : tests) {
    if (test.ignore) ++ignored;
    text += R"({"type":"test","event":"discovered","name":)";
    write_json_string(text, test.name);
    text += ",\"kind\":\"";
    text += kind_name(test.kind);
    text += "\",\"ignore\":";
    text += test.ignore ? "true" : "false";
    if (test.ignore_message) {
      text += ",\"ignore_message\":";
      write_json_string(text, *test.ignore_message);
    }
    text += ",\"source_path\":";
    write_json_string(text, test.source_file);
    text += ",\"start_line\":" + std::to_string(test.start_line) +
            ",\"start_col\":" + std::to_string(test.start_col) +
            ",\"end_line\":" + std::to_string(test.end_line) +
            ",\"end_col\":" + std::to_string(test.end_col) + "}\n";
  }
  text += R"({"type":"suite","event":"completed","tests":)" + std::to_string(tests.size()) +
          ",\"benchmarks\":0,\"total\":" + std::to_string(tests.size()) +
          ",\"ignored\":" + std::to_string(ignored) + "}\n";
  out.write(text);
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
    if (!tests.empty()) text += '\n';
    text += std::to_string(tests.size()) + (tests.size() == 1 ? " test" : " tests") +
            ", 0 benchmarks\n";
  }
  out.write(text);
  out.flush();
}

}  // namespace harness
