#pragma once
// A report written to a file beside the console report: kept in memory while
// the run goes on, then written to a temporary file in the same folder and
// renamed over the path, so that a reader never sees half a report.

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "harness/formatter.hpp"
#include "harness/report_stream.hpp"

namespace harness {

class ReportFile {
 public:
  // `title` names the report in error messages ("JUnit report").
  ReportFile(Format format, const FormatterConfig& config, std::string path, std::string title);
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  const std::string& path() const noexcept { return path_; }
  const std::string& title() const noexcept { return title_; }
  Formatter& formatter() noexcept { return *formatter_; }

  // Before any test runs: whether a file can be created in the path's folder,
  // tried with the temporary file itself (removed again). The reason when not.
  std::optional<std::string> check_writable() const;

  // Writes the report to the file; the reason when that failed, in which case
  // the temporary file is removed and the path left as it was.
  std::optional<std::string> commit() const;

 private:
  std::string temporary_path() const;

  std::string path_;
  std::string title_;
  std::ostringstream text_;
  ReportStream stream_{text_};
  std::unique_ptr<Formatter> formatter_;
};

// A formatter passing every event on to each of `formatters`, in order.
std::unique_ptr<Formatter> make_fan_out(std::vector<Formatter*> formatters);

}  // namespace harness
