#include "harness/formatter.hpp"

#include <utility>

namespace harness {

// Each format's factory lives in that format's own file.
std::unique_ptr<Formatter> make_pretty_formatter(FormatterConfig config, ReportStream& out);
std::unique_ptr<Formatter> make_terse_formatter(FormatterConfig config, ReportStream& out);
std::unique_ptr<Formatter> make_json_formatter(FormatterConfig config, ReportStream& out);
std::unique_ptr<Formatter> make_junit_formatter(FormatterConfig config, ReportStream& out);

std::unique_ptr<Formatter> make_formatter(Format format, FormatterConfig config,
                                          ReportStream& out) {
  switch (format) {
    case Format::Terse:
      return make_terse_formatter(std::move(config), out);
    case Format::Json:
      return make_json_formatter(std::move(config), out);
    case Format::Junit:
      return make_junit_formatter(std::move(config), out);
    case Format::Pretty:
      break;
  }
  return make_pretty_formatter(std::move(config), out);
}

}  // namespace harness
