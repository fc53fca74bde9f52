/*
 * Collects a whole report in memory and puts it on disk in one step. The formatter writes through
 * stream_ into text_ while the run goes on; commit() then copies text_ to a temporary file and
 * renames that over the path. check_writable() goes through the same creation step ahead of time,
 * with the same temporary name, so a folder that refuses new files can be found out early. The
 * fan-out formatter lets several formatters receive one run's events.
 */
#include "report_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace harness {
namespace {

std::string error_text(int error) {
  return std::generic_category().message(error);
}

// A new file only: an existing one (or a link planted under that name) is
// never written through.
int create_new_file(const std::string& path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// 0, or the errno of the first write that failed.
int write_all(int fd, std::string_view text) {
  // write() may take only part of the text: if 4 of 10 bytes go out, the next pass offers the
  // other 6.
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // No progress and no errno: reported as an error, since trying again could loop forever.
    if (written == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Holds plain pointers and owns nothing, so the formatters must outlive it.
class FanOut final : public Formatter {
 public:
  explicit FanOut(std::vector<Formatter*> formatters) : formatters_(std::move(formatters)) {}

  void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override {
    for (Formatter* f : formatters_) f->run_started(test_count, shuffle_seed);
  }
  void test_started(const TestEntry& test) override {
    for (Formatter* f : formatters_) f->test_started(test);
  }
  void test_slow(const TestEntry& test, std::chrono::milliseconds limit) override {
    for (Formatter* f : formatters_) f->test_slow(test, limit);
  }
  void test_finished(const CompletedTest& result) override {
    for (Formatter* f : formatters_) f->test_finished(result);
  }
  void run_finished(const RunSummary& summary) override {
    for (Formatter* f : formatters_) f->run_finished(summary);
  }

 private:
  std::vector<Formatter*> formatters_;
};

}  // namespace

// formatter_ is built with stream_, which in turn needs text_, so the header has to declare those
// two before it.
ReportFile::ReportFile(Format format, const FormatterConfig& config, std::string path,
                       std::string title)
    : path_(std::move(path)),
      title_(std::move(title)),
      formatter_(make_formatter(format, config, stream_)) {}

// A suffix keeps the file in the path's own folder, where a rename does not cross file systems:
// "out.xml" in process 42 gives "out.xml.tmp.42".
std::string ReportFile::temporary_path() const {
  return path_ + ".tmp." + std::to_string(::getpid());
}

std::optional<std::string> ReportFile::check_writable() const {
  if (path_.empty()) return error_text(ENOENT);
  // The temporary file would be created beside a folder, and the rename at
  // the end refused.
  struct stat info {};
  if (::stat(path_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return error_text(EISDIR);
  const std::string temporary = temporary_path();
  const int fd = create_new_file(temporary);
  if (fd < 0) return error_text(errno);
  ::close(fd);
  if (::unlink(temporary.c_str()) != 0) return error_text(errno);
  return std::nullopt;
}

std::optional<std::string> ReportFile::commit() const {
  if (stream_.error()) return stream_.error();
  const std::string temporary = temporary_path();
  const int fd = create_new_file(temporary);
  if (fd < 0) return os_error_text(errno);
  int error = write_all(fd, text_.view());
  // The data has to reach the disk before the rename, or a crash could leave the path naming an
  // incomplete file. Each step keeps an earlier error, so the first failure is the one returned.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // A failed close can be the first word of a failed write (NFS, quotas).
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), path_.c_str()) != 0) error = errno;
  if (error == 0) return std::nullopt;
  ::unlink(temporary.c_str());
  return os_error_text(error);
}

std::unique_ptr<Formatter> make_fan_out(std::vector<Formatter*> formatters) {
  return std::make_unique<FanOut>(std::move(formatters));
}

}  // namespace harness
