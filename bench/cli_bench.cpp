// The grammar end to end: building the quib tree (as the parse entry does, and
// with every deferred part applied), the parse entry (which rebuilds the tree
// on every call) on typical vectors and the error path, and rendering a record.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cli/render.hpp"
#include "cli_parse/cmdline/command.hpp"
#include "parse_vectors.hpp"

namespace {

void BM_Command(benchmark::State& state) {
  for (auto _ : state) {
    cli_parse::cmdline::Command tree = cli_parse::cli::Cli::command_tree();
    benchmark::DoNotOptimize(tree);
  }
}
BENCHMARK(BM_Command);

void BM_CommandResolved(benchmark::State& state) {
  for (auto _ : state) {
    cli_parse::cmdline::Command tree = cli_parse::cli::Cli::command_tree().resolve_all();
    benchmark::DoNotOptimize(tree);
  }
}
BENCHMARK(BM_CommandResolved);

// `index` into bench::parse_vectors().
void parse(benchmark::State& state, std::size_t index) {
  const std::vector<std::string> args = bench::parse_vectors()[index].words;
  for (auto _ : state) {
    auto result = cli_parse::cli::Cli::parse_args(args);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK_CAPTURE(parse, send_deferred, 0);
BENCHMARK_CAPTURE(parse, poll_flags, 1);
BENCHMARK_CAPTURE(parse, live_amend_signoff, 2);
BENCHMARK_CAPTURE(parse, unknown_subcommand, 3);

void BM_RenderPoll(benchmark::State& state) {
  const cli_parse::cli::Commands poll = cli_parse::cli::Commands::Poll{
      "a", "m", false, true, false, 500, std::nullopt, std::optional<std::uint64_t>(30)};
  for (auto _ : state) {
    std::string text = cli_parse::cli::render(poll);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_RenderPoll);

}  // namespace

BENCHMARK_MAIN();
