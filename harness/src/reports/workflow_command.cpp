#include "harness/workflow_command.hpp"

namespace harness {
namespace {

std::string escape(std::string_view text, bool property) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '%':
        out += "%25";
        break;
      case '\r':
        out += "%0D";
        break;
      case '\n':
        out += "%0A";
        break;
      case ':':
        out += property ? "%3A" : ":";
        break;
      case ',':
        out += property ? "%2C" : ",";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string escape_workflow_data(std::string_view text) {
  return escape(text, false);
}

std::string escape_workflow_property(std::string_view text) {
  return escape(text, true);
}

std::string workflow_error(const CompletedTest& failure) {
  std::string line = "::error file=" + escape_workflow_property(failure.failure_file);
  line += ",line=" + std::to_string(failure.failure_line);
  line += ",col=" + std::to_string(failure.failure_column);
  line += ",title=" + escape_workflow_property(failure.test.name);
  line += "::" + escape_workflow_data(failure.message);
  line += '\n';
  return line;
}

}  // namespace harness
