/*
 * Maps the chosen report format to the factory that builds its formatter, handing the
 * configuration on by move.
 */
#include "harness/formatter.hpp"

#include <utility>

#include "formatters.hpp"

namespace harness {

std::unique_ptr<Formatter> make_formatter(Format format, FormatterConfig config,
                                          ReportStream& out) {
  switch (format) {
    case Format::Terse:
      return make_terse_formatter(std::move(config), out);
    case Format::Json:
      return make_json_formatter(std::move(config), out);
    case Format::Junit:
      return make_junit_formatter(std::move(config), out);
    // Leaves the switch so that the return below also covers a value outside the enumerators.
    case Format::Pretty:
      break;
  }
  return make_pretty_formatter(std::move(config), out);
}

}  // namespace harness
