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

#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "cmdline_readers/complete.hpp"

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
    const cmdline::Completion completion =
        cmdline::complete(cli::Cli::command_tree(), words, words.size() - 1);
    std::string answer = cmdline::render_completion(completion);
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK_CAPTURE(complete, top_level_prefix, 0);
BENCHMARK_CAPTURE(complete, live_subcommand, 1);
BENCHMARK_CAPTURE(complete, option_after_subcommand, 2);
BENCHMARK_CAPTURE(complete, path_value, 3);

// Runs quib with `args` and the completion settings of `index` (none when
// empty), standard output to /dev/null, and waits for it.
void run_quib(const std::vector<std::string>& args, const std::string& index) {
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
  std::string program = QUIB_PATH;
  argv.push_back(program.data());
  std::vector<std::string> owned = args;
  for (std::string& arg : owned) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}

void quib_version(benchmark::State& state) {
  for (auto _ : state) run_quib({"--version"}, "");
}
BENCHMARK(quib_version)->UseRealTime()->Unit(benchmark::kMillisecond);

// `index` into `requests`: the words after the program name, the cursor on the last.
void quib_complete(benchmark::State& state, std::size_t index) {
  const std::vector<std::string> args(requests[index].begin() + 1, requests[index].end());
  const std::string cursor = std::to_string(requests[index].size() - 1);
  for (auto _ : state) run_quib(args, cursor);
}
BENCHMARK_CAPTURE(quib_complete, top_level_prefix, 0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quib_complete, live_subcommand, 1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quib_complete, option_after_subcommand, 2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quib_complete, path_value, 3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
