// The parser library on its own: building a tree the size of a real tool's
// grammar (quib's shape: a top level, one subcommand nested) and matching a short vector.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"

namespace {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::ArgGroup;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ValueType;

// A leaf with a positional, an optional positional and a flag: about the
// average shape of a real grammar's subcommand.
Command leaf(std::string_view name) {
  // The group lists its members by id before the args themselves are added, so an id changed in
  // one place must be changed in the other. The command and its group share one name, and each
  // call builds a fresh set of three args.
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

// Leaves under a command that requires one of them.
Command nested() {
  // Thirteen leaves of three args each, so 39 args lie under this one command.
  return Command("nested")
      .group(ArgGroup("Nested").multiple(true))
      .subcommand(leaf("start"))
      .subcommand(leaf("stop"))
      .subcommand(leaf("list"))
      .subcommand(leaf("sync"))
      .subcommand(leaf("wait"))
      .subcommand(leaf("show"))
      .subcommand(leaf("save"))
      .subcommand(leaf("load"))
      .subcommand(leaf("clear"))
      .subcommand(leaf("revive"))
      .subcommand(leaf("boot"))
      .subcommand(leaf("close"))
      .subcommand(leaf("amend"))
      .subcommand_required()
      .arg_required_else_help()
      .about("Nested");
}

// A top level as wide as quib's, one of its subcommands nested.
Command build_tree() {
  // 27 direct leaves, nested() with its thirteen and the root make 42 commands, and the 40 leaves
  // hold 120 args. Adding or removing a leaf shifts the timings of the benchmarks below.
  return Command("tool")
      .group(ArgGroup("Tool").multiple(true))
      .subcommand(leaf("alpha"))
      .subcommand(leaf("bravo"))
      .subcommand(leaf("charlie"))
      .subcommand(leaf("delta"))
      .subcommand(leaf("echo"))
      .subcommand(leaf("foxtrot"))
      .subcommand(leaf("golf"))
      .subcommand(leaf("hotel"))
      .subcommand(leaf("india"))
      .subcommand(leaf("juliet"))
      .subcommand(leaf("kilo"))
      .subcommand(leaf("lima"))
      .subcommand(leaf("mike"))
      .subcommand(leaf("november"))
      .subcommand(leaf("oscar"))
      .subcommand(nested())
      .subcommand(leaf("quebec"))
      .subcommand(leaf("romeo"))
      .subcommand(leaf("sierra"))
      .subcommand(leaf("tango"))
      .subcommand(leaf("uniform"))
      .subcommand(leaf("victor"))
      .subcommand(leaf("whiskey"))
      .subcommand(leaf("xray"))
      .subcommand(leaf("yankee"))
      .subcommand(leaf("zulu"))
      .subcommand(leaf("one"))
      .subcommand(leaf("two"))
      .about("A tool")
      .version("1.0.0")
      .arg_required_else_help();
}

// The tree is declared inside the loop, so its destruction is timed along with its construction.
void BM_BuildTree(benchmark::State& state) {
  for (auto _ : state) {
    Command tree = build_tree();
    // Nothing else reads the tree; this keeps the compiler from dropping the work that made it.
    benchmark::DoNotOptimize(tree);
  }
}
BENCHMARK(BM_BuildTree);

void BM_BuildAndMatch(benchmark::State& state) {
  // As in argv, the program name comes first; then bravo picks the leaf, target fills id, from
  // takes the place of mode's default, and --force sets the flag.
  const std::vector<std::string> args = {"tool", "bravo", "target", "from", "--force"};
  for (auto _ : state) {
    Command tree = build_tree();
    auto result = cli_parse::cmdline::parse(tree, args);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_BuildAndMatch);

void BM_MatchOnly(benchmark::State& state) {
  const std::vector<std::string> args = {"tool", "bravo", "target", "from", "--force"};
  // Built once, ahead of the timed loop, so the gap between this benchmark and BM_BuildAndMatch is
  // roughly the cost of building and destroying the tree.
  const Command tree = build_tree();
  for (auto _ : state) {
    auto result = cli_parse::cmdline::parse(tree, args);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_MatchOnly);

// foobar is none of the top level's subcommands, so this times the failing path. The tree is
// rebuilt on each pass, which makes BM_BuildAndMatch the one to compare with, not BM_MatchOnly.
void BM_UnknownSubcommand(benchmark::State& state) {
  const std::vector<std::string> args = {"tool", "foobar"};
  for (auto _ : state) {
    Command tree = build_tree();
    auto result = cli_parse::cmdline::parse(tree, args);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_UnknownSubcommand);

}  // namespace

// Defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
