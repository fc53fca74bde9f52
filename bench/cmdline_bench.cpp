// The parser library on its own: building a tree the size of a real tool's
// grammar (about 42 commands and 70 arguments) and matching a short vector.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/cmdline.hpp"

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::Command;
using cmdline::ValueType;

constexpr std::array<std::string_view, 28> top_names = {
    "alpha",  "bravo",   "charlie", "delta",  "echo",   "foxtrot", "golf",
    "hotel",  "india",   "juliet",  "kilo",   "lima",   "mike",    "november",
    "oscar",  "papa",    "quebec",  "romeo",  "sierra", "tango",   "uniform",
    "victor", "whiskey", "xray",    "yankee", "zulu",   "one",     "two"};
constexpr std::array<std::string_view, 13> nested_names = {
    "start", "stop",  "list",   "sync", "wait",  "show", "save",
    "load",  "clear", "revive", "boot", "close", "amend"};

// A leaf with a positional, an optional positional and a flag: about the
// average shape of a real grammar's subcommand.
Command leaf(std::string_view name) {
  return Command(name)
      .group(ArgGroup(name).multiple(true).args({"id", "mode", "force"}))
      .arg(Arg("id").value_name("ID").required())
      .arg(Arg("mode").value_name("MODE").default_value("listen"))
      .arg(Arg("force")
               .value_name("FORCE")
               .long_name("force")
               .action(Action::SetTrue)
               .value_type(ValueType::Bool))
      .about("A subcommand")
      .long_about(std::nullopt);
}

Command build_tree() {
  Command nested("nested");
  nested.add_group(ArgGroup("Nested").multiple(true));
  for (std::string_view name : nested_names) nested.add_subcommand(leaf(name));
  Command root("tool");
  root.add_group(ArgGroup("Tool").multiple(true));
  for (std::size_t i = 0; i < top_names.size(); ++i) {
    if (i == 15) {
      root.add_subcommand(
          std::move(nested).subcommand_required().arg_required_else_help().about("Nested"));
      continue;
    }
    root.add_subcommand(leaf(top_names[i]));
  }
  return std::move(root).about("A tool").version("1.0.0").arg_required_else_help();
}

void BM_BuildTree(benchmark::State& state) {
  for (auto _ : state) {
    Command tree = build_tree();
    benchmark::DoNotOptimize(tree);
  }
}
BENCHMARK(BM_BuildTree);

void BM_BuildAndMatch(benchmark::State& state) {
  const std::vector<std::string> args = {"tool", "bravo", "target", "from", "--force"};
  for (auto _ : state) {
    Command tree = build_tree();
    auto result = cmdline::parse(tree, args);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_BuildAndMatch);

void BM_MatchOnly(benchmark::State& state) {
  const std::vector<std::string> args = {"tool", "bravo", "target", "from", "--force"};
  const Command tree = build_tree();
  for (auto _ : state) {
    auto result = cmdline::parse(tree, args);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_MatchOnly);

void BM_UnknownSubcommand(benchmark::State& state) {
  const std::vector<std::string> args = {"tool", "foobar"};
  for (auto _ : state) {
    Command tree = build_tree();
    auto result = cmdline::parse(tree, args);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_UnknownSubcommand);

}  // namespace

BENCHMARK_MAIN();
