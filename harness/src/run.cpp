// The process entry of a test program: options, the run, the exit status.
#include "cli_parse/harness/run.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/text/escape.hpp"
#include "cli_parse/text/os_text.hpp"
#include "cli_parse/text/utf8.hpp"
#include "declaration/suites.hpp"
#include "delivery/report_file.hpp"
#include "delivery/report_stream.hpp"
#include "execution/failure_report.hpp"
#include "execution/runner.hpp"
#include "execution/thrown.hpp"
#include "options/command_line.hpp"
#include "options/environment.hpp"
#include "options/help.hpp"
#include "results/run_summary.hpp"
#include "survival/isolated.hpp"
#include "survival/journal.hpp"
#include "survival/supervisor.hpp"
#include "system/backtrace.hpp"
#include "system/thread_setup.hpp"
#include "terminal/palette.hpp"
#include "terminal/progress_setting.hpp"

namespace cli_parse::harness {
namespace {

int g_argc = 0;
char** g_argv = nullptr;

std::vector<std::string> process_arguments() {
  if (g_argv != nullptr) return std::vector<std::string>(g_argv, g_argv + g_argc);
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    args.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

[[noreturn]] void exit_failed() {
  std::cout.flush();
  std::cerr.flush();
  std::exit(101);
}

// Creates the file at `path` for a test runner to find (`title` names it in
// errors), opened without waiting: a FIFO nobody reads would hold the run
// forever. The file it is, when it was created or is a regular file;
// nullopt after an error line.
std::optional<FileIdentity> touch(const std::string& path, std::string_view title) {
  if (is_running_program(identify_file(path))) {
    std::cerr << "error: the " << title << " ('" << path << "') is the running test program\n";
    return std::nullopt;
  }
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int reason = errno;
    std::cerr << "error: cannot create the " << title << " '" << path
              << "': " << text::os_reason(reason);
    if (reason == ENXIO) std::cerr << " (a FIFO that nobody reads)";
    std::cerr << '\n';
    return std::nullopt;
  }
  FileIdentity identity;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
  }
  ::close(fd);
  return identity;
}

// A runner that shards tests asks for these files as the sign that sharding
// is understood; creating them is the harness's answer.
bool touch_status_files(const RunOptions& options) {
  for (const std::string& path : options.shard_status_files) {
    if (!touch(path, "shard status file")) return false;
  }
  return true;
}

// The file whose presence after the run tells a test runner (Bazel) that the
// process ended before the harness did: created when the run starts, removed
// when it ends (and only if it is still the regular file created then).
class PrematureExitFile {
 public:
  // False after an error line.
  bool create(const RunOptions& options) {
    if (!options.premature_exit_file) return true;
    std::error_code error;
    path_ = std::filesystem::absolute(*options.premature_exit_file, error).string();
    if (error) path_ = *options.premature_exit_file;
    const std::optional<FileIdentity> created =
        touch(*options.premature_exit_file, "premature exit file");
    if (!created) return false;
    identity_ = *created;
    return true;
  }
  void remove() const {
    if (!identity_.exists) return;
    struct stat info {};
    if (::lstat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_dev == identity_.device && info.st_ino == identity_.inode) {
      ::unlink(path_.c_str());
    }
  }

 private:
  std::string path_;  // absolute: a test may change the working folder
  FileIdentity identity_;
};

}  // namespace

void run(std::span<const TestEntry> registry) {
  run_if_isolated(registry);
  // A reader that went away is a write error on the report, reported and
  // ended with status 101 like any other, not a silent death by signal.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args = process_arguments();
  const std::string program = args.empty() ? std::string() : args.front();
  const EnvLookup env = process_environment();
  const auto parsed = parse_options(
      std::vector<std::string>(args.begin() + (args.empty() ? 0 : 1), args.end()), env);
  if (const auto* error = std::get_if<OptionsError>(&parsed)) {
    std::cerr << "error: " << error->message << '\n';
    exit_failed();
  }
  const RunOptions& options = std::get<RunOptions>(parsed);

  if (options.help) {
    ReportStream out(std::cout);
    out.write(usage_text(program));
    out.flush();
    if (!out.error()) return;
    std::cerr << io_error_line(*out.error());
    exit_failed();
  }

  // A name that is not text could be neither reported as it is nor selected
  // by the name a report gives: a discovered test would select nothing.
  for (const TestEntry& test : registry) {
    if (!text::is_valid_utf8(test.name)) {
      std::cerr << "error: the test name " << text::quoted(test.name) << " is not valid UTF-8\n";
      exit_failed();
    }
  }

  RunSettings settings;
  if (options.list) {
    if (list_tests(registry, options, settings) != 0) exit_failed();
    return;
  }
  if (!touch_status_files(options)) exit_failed();
  PrematureExitFile premature_exit;
  if (!premature_exit.create(options)) exit_failed();
  const bool stdout_is_terminal = ::isatty(STDOUT_FILENO) == 1;
  settings.palette = console_palette(options, stdout_is_terminal);
  settings.progress_width = progress_line_width(options, stdout_is_terminal, STDOUT_FILENO);
  if (const std::string_view name = text::last_path_component(program); !name.empty()) {
    settings.suite_name = name;
  }
  // A size no thread can have is ignored, like any text that is not a size.
  if (options.min_stack) raise_default_stack_size(*options.min_stack);
  // Before any thread of the run starts, so that the fork copies none.
  supervise_run();
  const int status = run_tests(registry, options, settings);
  // A failed check in a tear-down is reported as run_main reports a failure.
  try {
    tear_down_suites();
  } catch (const failure::AssertionFailure&) {
    throw;
  } catch (...) {
    std::cerr << "error: a suite's tear-down threw " << current_thrown().name() << "\n";
    exit_failed();
  }
  // A test that ended a process of the run leaves the file, as it would
  // have had the run ended with that process.
  if (resumed_run() == nullptr || !resumed_run()->ended_early) premature_exit.remove();
  if (status == kAllSkippedStatus) {
    std::cout.flush();
    std::cerr.flush();
    std::exit(kAllSkippedStatus);
  }
  if (status != 0) exit_failed();
}

int run_main(int argc, char** argv, void (*test_main)()) {
  g_argc = argc;
  g_argv = argv;
  try {
    test_main();
    return 0;
  } catch (const failure::AssertionFailure& failure) {
    std::cout.flush();
    std::string text =
        "\n" +
        failure_report("main", current_thread_id(), failure.where().file, failure.where().line,
                       failure.where().column, failure.message()) +
        "\n";
    if (read_setting(process_environment(), kBacktraceSetting)) {
      text += format_backtrace(failure.frames());
    } else {
      text += backtrace_note();
    }
    std::cerr << text << std::flush;
    return 101;
  }
}

}  // namespace cli_parse::harness
