// Completion requests: the engine on quib's tree in-process, and a whole
// `quib` process answering a shell adaptor's request side by side with
// `quib --version`, the least a process can do, so the cost of completion
// proper shows as the difference. A shell waits for the whole process, so
// that is the figure to keep under a few milliseconds.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cmdline_readers/complete.hpp"

extern char** environ;

namespace {

// Words as a shell adaptor passes them, the cursor on the last one.
const std::vector<std::vector<std::string_view>> requests = {
    {"quib", "li"},
    {"quib", "live", "s"},
    {"quib", "poll", "myid", "--s"},
    {"quib", "new-alarm", "me", "10m", "--message-file", "no"},
};

// `index` into `requests`; builds the tree per request, as the front-end does.
void complete(benchmark::State& state, std::size_t index) {
  const std::vector<std::string_view>& words = requests[index];
  for (auto _ : state) {
    const cli_parse::cmdline::Completion completion =
        cli_parse::cmdline::complete(cli_parse::cli::Cli::command_tree(), words, words.size() - 1);
    std::string answer = cli_parse::cmdline::render_completion(completion);
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK_CAPTURE(complete, top_level_prefix, 0);
BENCHMARK_CAPTURE(complete, live_subcommand, 1);
BENCHMARK_CAPTURE(complete, option_after_subcommand, 2);
BENCHMARK_CAPTURE(complete, path_value, 3);

// The quib that runs: the build's, or the one COMPLETION_BENCH_QUIB names
// (an installed one, say).
std::string quib_program() {
  const char* path = std::getenv("COMPLETION_BENCH_QUIB");
  return path != nullptr && *path != '\0' ? path : QUIB_PATH;
}

// Runs quib with `args` and the completion settings of `index` (none when
// empty), standard output to /dev/null, and waits for it. Empty when it ran
// and exited with status 0, else what went wrong.
std::string run_quib(const std::vector<std::string>& args, const std::string& index) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (!entry.starts_with("QUIB_")) env.emplace_back(entry);
  }
  if (!index.empty()) {
    env.emplace_back("QUIB_COMPLETE=bash");
    env.push_back("QUIB_COMPLETE_INDEX=" + index);
  }
  std::vector<char*> argv;
  std::string program = quib_program();
  argv.push_back(program.data());
  std::vector<std::string> owned = args;
  for (std::string& arg : owned) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (const int error = posix_spawn_file_actions_init(&actions); error != 0) {
    return std::string("posix_spawn_file_actions_init: ") + std::strerror(error);
  }
  pid_t pid = 0;
  int error = posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (error == 0) error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return "cannot start " + program + ": " + std::strerror(error);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::string("waitpid: ") + std::strerror(errno);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFSIGNALED(status)) {
    return program + " was ended by signal " + std::to_string(WTERMSIG(status));
  }
  return program + " exited with status " + std::to_string(WEXITSTATUS(status));
}

bool g_failed = false;

// Times runs of quib; a run that fails stops the benchmark with its error,
// and the program with status 1: a failure's timing is no figure.
void time_quib(benchmark::State& state, const std::vector<std::string>& args,
               const std::string& index) {
  for (auto _ : state) {
    if (const std::string error = run_quib(args, index); !error.empty()) {
      state.SkipWithError(error.c_str());
      g_failed = true;
      break;
    }
  }
}

void quib_version(benchmark::State& state) {
  time_quib(state, {"--version"}, "");
}
BENCHMARK(quib_version)->UseRealTime()->Unit(benchmark::kMillisecond);

// `index` into `requests`: the words after the program name, the cursor on the last.
void quib_complete(benchmark::State& state, std::size_t index) {
  const std::vector<std::string> args(requests[index].begin() + 1, requests[index].end());
  const std::string cursor = std::to_string(requests[index].size() - 1);
  time_quib(state, args, cursor);
}
BENCHMARK_CAPTURE(quib_complete, top_level_prefix, 0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quib_complete, live_subcommand, 1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quib_complete, option_after_subcommand, 2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quib_complete, path_value, 3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return g_failed ? 1 : 0;
}
