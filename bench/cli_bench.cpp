// The grammar end to end: building the quib tree (as the parse entry does, and
// with every deferred part applied), the parse entry (which rebuilds the tree
// on every call) on typical vectors and the error path, and rendering a record.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "cli/render.hpp"

namespace {

void BM_Command(benchmark::State& state) {
  for (auto _ : state) {
    cmdline::Command tree = cli::command();
    benchmark::DoNotOptimize(tree);
  }
}
BENCHMARK(BM_Command);

void BM_CommandResolved(benchmark::State& state) {
  for (auto _ : state) {
    cmdline::Command tree = cli::command().resolve_all();
    benchmark::DoNotOptimize(tree);
  }
}
BENCHMARK(BM_CommandResolved);

void parse(benchmark::State& state, std::vector<std::string> args) {
  for (auto _ : state) {
    auto result = cli::Cli::parse_args(args);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK_CAPTURE(parse, send_deferred,
                  std::vector<std::string>{"quib", "send", "target", "from", "--deferred"});
BENCHMARK_CAPTURE(parse, poll_flags,
                  std::vector<std::string>{"quib", "poll", "myid", "listen", "--setup", "--live",
                                           "--psyche"});
BENCHMARK_CAPTURE(parse, live_amend_signoff,
                  std::vector<std::string>{"quib", "live", "amend-signoff", "tolvi", "extra",
                                           "work", "done"});
BENCHMARK_CAPTURE(parse, unknown_subcommand, std::vector<std::string>{"quib", "foobar"});

void BM_RenderPoll(benchmark::State& state) {
  const cli::Commands poll = cli::Commands::Poll{
      "a", "m", false, true, false, 500, std::nullopt, std::optional<std::uint64_t>(30)};
  for (auto _ : state) {
    std::string text = cli::render(poll);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_RenderPoll);

}  // namespace

BENCHMARK_MAIN();
