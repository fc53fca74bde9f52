#include "harness/run.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "delivery/report_file.hpp"
#include "delivery/report_stream.hpp"
#include "execution/failure_report.hpp"
#include "execution/runner.hpp"
#include "failure/assertion.hpp"
#include "options/command_line.hpp"
#include "options/environment.hpp"
#include "options/help.hpp"
#include "system/backtrace.hpp"
#include "system/thread_setup.hpp"
#include "terminal/palette.hpp"
#include "text/escape.hpp"
#include "text/os_text.hpp"
#include "text/utf8.hpp"

namespace harness {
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

// A runner that shards tests asks for this file as the sign that sharding is
// understood; creating it is the harness's answer. Opened without waiting:
// a FIFO nobody reads would hold the run forever.
bool touch_status_files(const RunOptions& options) {
  for (const std::string& path : options.shard_status_files) {
    if (is_running_program(identify_file(path))) {
      std::cerr << "error: the shard status file ('" << path << "') is the running test program\n";
      return false;
    }
    int fd = -1;
    do {
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      const int reason = errno;
      std::cerr << "error: cannot create the shard status file '" << path
                << "': " << text::os_reason(reason);
      if (reason == ENXIO) std::cerr << " (a FIFO that nobody reads)";
      std::cerr << '\n';
      return false;
    }
    ::close(fd);
  }
  return true;
}

}  // namespace

void run(std::span<const TestEntry> registry) {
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
  settings.palette = console_palette(options, ::isatty(STDOUT_FILENO) == 1);
  if (const std::string_view name = text::last_path_component(program); !name.empty()) {
    settings.suite_name = name;
  }
  // A size no thread can have is ignored, like any text that is not a size.
  if (options.min_stack) raise_default_stack_size(*options.min_stack);
  if (run_tests(registry, options, settings) != 0) exit_failed();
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

}  // namespace harness
