// What the harness itself costs per test: the whole path through the runner,
// and its parts (thread start, captured write, report line).

#include <benchmark/benchmark.h>

#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "execution/capture.hpp"
#include "execution/runner.hpp"
#include "cli_parse/harness/test_entry.hpp"
#include "reports/formatter.hpp"

namespace {

// Swallows the report so that terminal speed does not count.
class NullBuf : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

cli_parse::harness::TestResult trivial() {
  return {};
}

std::vector<std::string> names(std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back("trivial_" + std::to_string(i));
  return out;
}

// run_tests over `range(0)` trivial tests with `range(1)` threads.
void BM_RunTrivialTests(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string> test_names = names(count);
  std::vector<cli_parse::harness::TestEntry> registry;
  for (const std::string& name : test_names) {
    cli_parse::harness::TestEntry test;
    test.name = name;
    test.function = trivial;
    registry.push_back(test);
  }
  NullBuf null;
  std::ostream out(&null);
  cli_parse::harness::RunSettings settings;
  settings.out = &out;
  settings.err = &out;
  cli_parse::harness::RunOptions options;
  options.test_threads = static_cast<std::size_t>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(cli_parse::harness::run_tests(registry, options, settings));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunTrivialTests)
    ->ArgNames({"tests", "threads"})
    ->Args({43, 1})
    ->Args({43, 2})
    ->Args({1000, 2})
    ->UseRealTime();

// The floor under one test: starting and joining its thread.
void BM_ThreadStartJoin(benchmark::State& state) {
  for (auto _ : state) {
    std::thread thread([] { benchmark::ClobberMemory(); });
    thread.join();
  }
}
BENCHMARK(BM_ThreadStartJoin)->UseRealTime();

// A line a test writes to std::cout while captured.
void BM_CapturedWrite(benchmark::State& state) {
  cli_parse::harness::OutputCapture capture;
  cli_parse::harness::CapturedOutput buffer(cli_parse::harness::kDefaultCaptureLimit);
  cli_parse::harness::CaptureScope scope(buffer);
  for (auto _ : state) std::cout << "a line of test output\n";
}
BENCHMARK(BM_CapturedWrite);

// One result line of the pretty report.
void BM_PrettyResultLine(benchmark::State& state) {
  NullBuf null;
  std::ostream out(&null);
  cli_parse::harness::ReportStream report(out);
  auto formatter = cli_parse::harness::make_formatter(cli_parse::harness::Format::Pretty, {}, report);
  cli_parse::harness::CompletedTest result;
  result.test.name = "parse_live_psyche_download";
  for (auto _ : state) formatter->test_finished(result);
}
BENCHMARK(BM_PrettyResultLine);

}  // namespace

BENCHMARK_MAIN();
