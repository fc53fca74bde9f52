// A program's main on the parser: its answers, written and checked.
#include "cli_parse/cmdline/run.hpp"

#include <cerrno>

#include "cli_parse/text/os_text.hpp"

namespace cli_parse::cmdline {

// Writes text to a C stream and turns the outcome into an exit status. answer picks the stream and
// status from the error, and write_or_report keeps that status unless write_all returns a reason.
std::optional<std::string> write_all(std::FILE* stream, std::string_view text) {
  // Cleared so a value left by an earlier call is not reported as the reason.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // The flush comes first in the test, so buffered text is pushed out even after a short write.
  if (std::fflush(stream) == 0 && written) return std::nullopt;
  const int reason = errno;
  if (reason == 0) return "write failed";
  return text::os_error_text(reason);
}

int write_or_report(std::FILE* stream, std::string_view text, int status) {
  if (const std::optional<std::string> failed = write_all(stream, text)) {
    const char* name = stream == stdout ? "standard output" : "standard error";
    (void)write_all(stderr, "error: cannot write to " + std::string(name) + ": " + *failed + '\n');
    return write_failed_status;
  }
  return status;
}

int answer(const Error& error) {
  return write_or_report(error.is_display() ? stdout : stderr, error.render(), error.exit_code());
}

}  // namespace cli_parse::cmdline
