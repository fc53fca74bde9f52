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
#include <system_error>
#include <variant>
#include <vector>

#include "failure/assertion.hpp"
#include "harness/backtrace.hpp"
#include "harness/failure_report.hpp"
#include "harness/options.hpp"
#include "harness/palette.hpp"
#include "harness/report_stream.hpp"
#include "harness/runner.hpp"
#include "harness/thread_setup.hpp"
#include "text/decimal.hpp"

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

bool backtrace_enabled(const EnvLookup& env) {
  const std::optional<std::string> value = env(kBacktraceSetting);
  return value && *value != "0";
}

void apply_min_stack(const EnvLookup& env) {
  const std::optional<std::string> value = env("HARNESS_MIN_STACK");
  if (!value) return;
  std::size_t bytes = 0;
  // Not a size (or larger than any): leave the default alone.
  if (text::read_decimal(*value, bytes) != text::DecimalError::None) return;
  raise_default_stack_size(bytes);
}

// Set, and not to "0" (which the colour conventions read as "no").
bool forces(const EnvLookup& env, std::string_view name) {
  const std::optional<std::string> value = non_empty_setting(env, name);
  return value && *value != "0";
}

// A runner that shards tests asks for this file as the sign that sharding is
// understood; creating it is the harness's answer. Opened without waiting:
// a FIFO nobody reads would hold the run forever.
bool touch_status_files(const RunOptions& options) {
  for (const std::string& path : options.shard_status_files) {
    int fd = -1;
    do {
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      const int reason = errno;
      std::cerr << "error: cannot create the shard status file '" << path
                << "': " << std::generic_category().message(reason);
      if (reason == ENXIO) std::cerr << " (a FIFO that nobody reads)";
      std::cerr << '\n';
      return false;
    }
    ::close(fd);
  }
  return true;
}

std::string suite_name(const std::string& program) {
  const std::size_t slash = program.rfind('/');
  std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
  return name.empty() ? "tests" : name;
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
    std::cerr << "error: io error when listing tests: " << *out.error() << '\n';
    exit_failed();
  }

  RunSettings settings;
  if (options.list) {
    if (list_tests(registry, options, settings) != 0) exit_failed();
    return;
  }
  if (!touch_status_files(options)) exit_failed();
  settings.out_is_terminal =
      options.color == ColorMode::Auto && ::isatty(STDOUT_FILENO) == 1 && terminal_has_colours(env);
  settings.no_color = non_empty_setting(env, "NO_COLOR").has_value();
  settings.force_color = forces(env, "CLICOLOR_FORCE") || forces(env, "FORCE_COLOR");
  settings.workflow_commands = env("GITHUB_ACTIONS") == std::optional<std::string>("true");
  settings.palette = [env] { return terminal_palette(env); };
  settings.backtrace = backtrace_enabled(env);
  settings.suite_name = suite_name(program);
  apply_min_stack(env);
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
        failure_report("main", current_thread_id(), failure.where().file, failure.where().line,
                       failure.where().column, failure.message());
    if (backtrace_enabled(process_environment())) {
      text += format_backtrace(failure.frames());
    } else {
      text += backtrace_note();
    }
    std::cerr << text << std::flush;
    return 101;
  }
}

}  // namespace harness
