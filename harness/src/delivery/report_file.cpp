// A report file: its text kept while the run goes on, delivered whole at the end.
#include "delivery/report_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "cli_parse/text/os_text.hpp"

namespace cli_parse::harness {
namespace {

// 0, or the errno of the first write that failed.
int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    // A write may take only part of the text: if 4 of 10 bytes go out, the next pass offers the
    // remaining 6.
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a write that takes nothing would repeat forever.
    if (written == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The standard stream (1 or 2) that is the file `info` describes; -1 when
// neither is.
int standard_stream_of(const struct stat& info) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream {};
    if (::fstat(fd, &stream) == 0 && same_file(stream, info)) return fd;
  }
  return -1;
}

// "dir/name" -> {"dir", "name"}; "name" -> {".", "name"}.
std::pair<std::string, std::string> split_path(const std::string& path) {
  const std::string_view name = text::last_path_component(path);
  if (name.size() == path.size()) return {".", path};
  // For "out/r.xml", 9 - 5 - 1 = 3, so the folder is "out"; for "/r.xml" the slash is at 0 and the
  // folder stays "/".
  const std::size_t slash = path.size() - name.size() - 1;
  return {slash == 0 ? "/" : path.substr(0, slash), std::string(name)};
}

}  // namespace

FileIdentity identify_file(const std::string& path) {
  FileIdentity identity;
  struct stat info {};
  // stat follows links, so a link and its target get the same identity. The path stays empty here,
  // or two spellings of one file would compare unequal.
  if (::stat(path.c_str(), &info) == 0) {
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return identity;
  }
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  identity.path = std::filesystem::weakly_canonical(absolute, ignored).string();
  if (identity.path.empty()) identity.path = absolute.lexically_normal().string();
  return identity;
}

bool is_running_program(const FileIdentity& identity) {
  if (!identity.exists) return false;
  struct stat self {};
  return ::stat("/proc/self/exe", &self) == 0 && self.st_dev == identity.device &&
         self.st_ino == identity.inode;
}

ReportFile::ReportFile(std::string path, std::string title)
    : path_(std::move(path)), title_(std::move(title)) {}

ReportFile::~ReportFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> ReportFile::open() {
  if (path_.empty()) return text::os_reason(ENOENT);
  struct stat info {};
  if (::stat(path_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return text::os_reason(EISDIR);
    // A regular file that standard output is redirected to is also written in place: after a
    // rename the stream would go on writing to the replaced file.
    if (!S_ISREG(info.st_mode) || standard_stream_of(info) >= 0) return open_in_place(info);
    return open_replacing(&info);
  }
  if (errno != ENOENT) return text::os_reason(errno);
  struct stat link {};
  // stat failed but lstat finds the link itself; going on would rename the report over the link.
  if (::lstat(path_.c_str(), &link) == 0) return "a symbolic link to a missing file";
  return open_replacing(nullptr);
}

std::optional<std::string> ReportFile::open_in_place(const struct stat& info) {
  if (const int stream = standard_stream_of(info); stream >= 0) {
    // A duplicate, so that closing fd_ in commit() leaves the process's own stream open. It shares
    // the stream's file offset.
    fd_ = ::fcntl(stream, F_DUPFD_CLOEXEC, 0);
    return fd_ >= 0 ? std::nullopt : std::optional(text::os_reason(errno));
  }
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  fd_ = ::open(path_.c_str(), flags | O_NONBLOCK);
  // A FIFO nobody reads yet: wait for its reader, as a shell redirection does.
  while (fd_ < 0 && (errno == ENXIO || errno == EINTR)) fd_ = ::open(path_.c_str(), flags);
  if (fd_ < 0) return text::os_reason(errno);
  // O_NONBLOCK was wanted for the open alone; left on, a full pipe would make write_all() fail
  // with EAGAIN.
  const int status = ::fcntl(fd_, F_GETFL);
  if (status >= 0) ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK);
  return std::nullopt;
}

std::optional<std::string> ReportFile::open_replacing(const struct stat* existing) {
  // Fixed now: a test that changes the working folder must not move the report.
  std::error_code absolute_error;
  destination_ = std::filesystem::absolute(path_, absolute_error).string();
  if (absolute_error) return text::os_reason(absolute_error.value());
  if (existing != nullptr) {
    // Through a symbolic link, the file it names is replaced, not the link.
    std::array<char, PATH_MAX> resolved{};
    if (::realpath(path_.c_str(), resolved.data()) == nullptr) return text::os_reason(errno);
    destination_ = resolved.data();
  }
  const auto [folder, name] = split_path(destination_);
  if (name.empty()) return text::os_reason(EISDIR);
  if (existing == nullptr) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return text::os_reason(error.value());
  } else {
    // In a sticky folder (like /tmp) only the owner of a file, the folder's
    // owner or root may replace it: the rename at the end would be refused.
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return text::os_reason(errno);
    const uid_t self = ::geteuid();
    if ((dir.st_mode & S_ISVTX) != 0 && existing->st_uid != self && dir.st_uid != self &&
        self != 0) {
      return text::os_reason(EPERM);
    }
  }
  int error = 0;
  temporary_ =
      TemporaryFile::create(folder, name, existing != nullptr ? existing->st_mode : 0, error);
  if (!temporary_) return text::os_reason(error);
  return std::nullopt;
}

std::optional<std::string> ReportFile::commit() {
  if (stream_.error()) return stream_.error();
  if (temporary_) {
    int error = write_all(temporary_->fd(), text_.view());
    if (error == 0) error = temporary_->commit(destination_);
    // After a failed write_all() the file is still uncommitted, and destroying it here removes it.
    temporary_.reset();
    if (error != 0) return text::os_error_text(error);
    return std::nullopt;
  }
  int error = write_all(fd_, text_.view());
  // A close error counts only if the writes succeeded, so the first failure is the one reported.
  if (::close(fd_) != 0 && error == 0 && errno != EINTR) error = errno;
  fd_ = -1;
  if (error != 0) return text::os_error_text(error);
  return std::nullopt;
}

}  // namespace cli_parse::harness
