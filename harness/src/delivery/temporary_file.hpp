#pragma once
// The file a report is written to before it is renamed over its destination,
// so that a reader never sees half a report and a failed run leaves the
// destination as it was.
//
// Its name is the destination's name (cut to fit the folder's name limit)
// with a random part and ".tmp", created exclusively, so that no file left
// by an earlier run can block it or be written through. It is removed on
// every way out but SIGKILL: when it is destroyed uncommitted, on SIGINT,
// SIGTERM and SIGHUP (handlers installed while any temporary file exists),
// and from the crash report on a fatal signal.

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cli_parse::harness {

class TemporaryFile {
 public:
  // Creates the file in `folder` for the destination named `name`, with
  // permissions `mode` (an existing destination's), or 0666 less the umask
  // when `mode` is 0. Null on failure, with the errno in `error`.
  static std::unique_ptr<TemporaryFile> create(const std::string& folder, std::string_view name,
                                               mode_t mode, int& error);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const noexcept { return fd_; }
  const std::string& path() const noexcept { return path_; }

  // Flushes the file to disk, closes it and renames it to `destination`.
  // 0, or the errno of the step that failed; the file is removed then.
  int commit(const std::string& destination);

 private:
  TemporaryFile(std::string path, int fd, std::size_t slot) noexcept;
  void remove() noexcept;

  std::string path_;
  int fd_;
  std::size_t slot_;  // its place in the table the signal handlers read
  bool done_ = false;
};

// The paths of the temporary files that exist.
std::vector<std::string> temporary_file_paths();

// Removes every temporary file that exists. Async-signal-safe: for the
// handlers of fatal and terminating signals.
void remove_temporary_files() noexcept;

}  // namespace cli_parse::harness
