#pragma once
// A report file beside the console report: the text a format writes to
// stream() is kept in memory while the run goes on and delivered whole at the
// end:
//  - to a regular file, or a path where nothing is yet, through a temporary
//    file in the same folder renamed over it, so that a reader never sees
//    half a report (a symbolic link stays a link: the file it names is
//    replaced); missing folders on the way are created;
//  - to anything else (a FIFO, a terminal, /dev/stdout) by writing through
//    it in place, never replacing it; a path that names the process's own
//    standard output or error is written through that stream, after the
//    console report.
// Nothing but the run's own temporary file is ever removed.

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "delivery/report_stream.hpp"
#include "delivery/temporary_file.hpp"

namespace cli_parse::harness {

// Which file a path names, to tell two outputs on one file apart from two
// files: the device and inode of an existing file, else the absolute path
// with its existing folders resolved.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;

  bool operator==(const FileIdentity&) const = default;
};
FileIdentity identify_file(const std::string& path);

// The file is the running program's own (as /proc/self/exe names it): no
// output may replace it, whatever link or spelling leads there.
bool is_running_program(const FileIdentity& identity);

class ReportFile {
 public:
  // `title` names the report in error messages ("JUnit report").
  ReportFile(std::string path, std::string title);
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;
  ~ReportFile();

  const std::string& path() const noexcept { return path_; }
  const std::string& title() const noexcept { return title_; }
  // Where the report's text goes until commit().
  ReportStream& stream() noexcept { return stream_; }

  // Before any test runs: takes what delivering the report needs (the
  // temporary file, or the destination opened for writing: a FIFO waits for
  // its reader here), and checks that the final rename will be allowed, so
  // that no run spends its tests and then fails to deliver. The reason when
  // the report cannot be delivered.
  std::optional<std::string> open();

  // Delivers the report; the reason when that failed, in which case a
  // replaced destination is left as it was.
  std::optional<std::string> commit();

 private:
  std::optional<std::string> open_in_place(const struct stat& info);
  std::optional<std::string> open_replacing(const struct stat* existing);

  std::string path_;
  std::string title_;
  std::ostringstream text_;
  ReportStream stream_{text_};
  // Delivered by renaming `temporary_` to `destination_`, or written to `fd_`.
  std::unique_ptr<TemporaryFile> temporary_;
  std::string destination_;
  int fd_ = -1;
};

}  // namespace cli_parse::harness
