// The manifest's compatibility check, writer and reader on large documents,
// built in memory: an option of tens of thousands of choices, and a command
// of thousands of arguments, subcommands (each with an alias) and a group of
// them all, each as large as read_manifest still reads. Time must grow with
// the size of the manifests, never with its square.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "cli_parse/cmdline_readers/compat.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"

namespace {

using cli_parse::cmdline::Manifest;
using cli_parse::cmdline::ManifestArg;
using cli_parse::cmdline::ManifestCommand;

// "w0000042": the same width for every number, so that the document's size
// grows by the same bytes per item.
std::string numbered(std::string_view stem, std::size_t n) {
  std::string digits = std::to_string(n);
  return std::string(stem) + std::string(digits.size() < 7 ? 7 - digits.size() : 0, '0') + digits;
}

// An option `--mode` of `n` choices, each with a help text.
Manifest with_choices(std::size_t n) {
  Manifest m;
  m.root.name = "big";
  ManifestArg& mode = m.root.args.emplace_back();
  mode.id = "mode";
  mode.kind = cli_parse::cmdline::ArgKind::Option;
  mode.long_name = "mode";
  mode.value_name = "MODE";
  mode.type = cli_parse::cmdline::ValueType::Choice;
  for (std::size_t i = 0; i < n; ++i) {
    mode.choices.push_back(
        {numbered("w", i), "What the mode of this number does to the input " + numbered("", i)});
  }
  return m;
}

// `n` arguments (every other one positional), `n` subcommands with an alias
// each, and a group of every option.
Manifest wide(std::size_t n) {
  Manifest m;
  m.root.name = "wide";
  cli_parse::cmdline::ManifestGroup& group = m.root.groups.emplace_back();
  group.id = "all";
  group.multiple = true;
  for (std::size_t i = 0; i < n; ++i) {
    ManifestArg& arg = m.root.args.emplace_back();
    arg.id = numbered("a", i);
    arg.value_name = numbered("V", i);
    if (i % 2 == 1) {
      arg.kind = cli_parse::cmdline::ArgKind::Option;
      arg.long_name = arg.id;
      group.members.push_back(arg.id);
    }
    ManifestCommand& sub = m.root.subcommands.emplace_back();
    sub.name = numbered("s", i);
    sub.aliases.push_back({numbered("t", i), true});
  }
  return m;
}

// A root of a name two mebibytes long, `n` choices and a tenth as many
// subcommands: every place in the tree starts with that name, so a step that
// copies the place of each item costs two mebibytes per item.
Manifest long_named(std::size_t n) {
  Manifest m = with_choices(n);
  m.root.name = std::string(std::size_t{2} << 20, 'n');
  for (std::size_t i = 0; i < n / 10; ++i) {
    m.root.subcommands.emplace_back().name = numbered("s", i);
  }
  return m;
}

// `before` with a change at each end of every list, so that the check
// walks the whole of each and reports a few lines.
Manifest changed_choices(Manifest m) {
  std::vector<cli_parse::cmdline::ManifestChoice>& choices = m.root.args[0].choices;
  choices.erase(choices.begin());
  choices.back().help = "Another text";
  choices.push_back({"new", ""});
  return m;
}

Manifest changed_wide(Manifest m) {
  m.root.args.erase(m.root.args.begin());
  m.root.subcommands.erase(m.root.subcommands.begin());
  m.root.subcommands.back().aliases.push_back({"more", false});
  m.root.groups[0].members.pop_back();
  return m;
}

// Stops the benchmark when the document is one that read_manifest refuses:
// such a figure would be of no use.
bool readable(benchmark::State& state, const Manifest& manifest) {
  const std::string json = cli_parse::cmdline::manifest_json(manifest, "manifest_bench");
  if (!cli_parse::cmdline::read_manifest(json)) {
    state.SkipWithError(("unreadable: " + cli_parse::cmdline::read_manifest(json).error()).c_str());
    return false;
  }
  state.counters["bytes"] = static_cast<double>(json.size());
  return true;
}

void compare(benchmark::State& state, const Manifest& before, const Manifest& after) {
  if (!readable(state, before) || !readable(state, after)) return;
  for (auto _ : state) {
    std::vector<cli_parse::cmdline::Change> changes = cli_parse::cmdline::compare_manifests(before, after);
    benchmark::DoNotOptimize(changes);
  }
}

void compare_choices(benchmark::State& state) {
  const Manifest before = with_choices(static_cast<std::size_t>(state.range(0)));
  compare(state, before, changed_choices(before));
}
BENCHMARK(compare_choices)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void compare_wide(benchmark::State& state) {
  const Manifest before = wide(static_cast<std::size_t>(state.range(0)));
  compare(state, before, changed_wide(before));
}
BENCHMARK(compare_wide)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void compare_long_named(benchmark::State& state) {
  const Manifest before = long_named(static_cast<std::size_t>(state.range(0)));
  compare(state, before, changed_choices(before));
}
BENCHMARK(compare_long_named)->Arg(16000)->Unit(benchmark::kMillisecond);

// The document of a manifest, and back.
void write_and_read(benchmark::State& state, const Manifest& manifest) {
  if (!readable(state, manifest)) return;
  for (auto _ : state) {
    const std::string json = cli_parse::cmdline::manifest_json(manifest, "manifest_bench");
    cli_parse::cmdline::Result<Manifest, std::string> back = cli_parse::cmdline::read_manifest(json);
    benchmark::DoNotOptimize(back);
  }
}

void round_trip_choices(benchmark::State& state) {
  write_and_read(state, with_choices(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(round_trip_choices)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void round_trip_wide(benchmark::State& state) {
  write_and_read(state, wide(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(round_trip_wide)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void round_trip_long_named(benchmark::State& state) {
  write_and_read(state, long_named(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(round_trip_long_named)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
