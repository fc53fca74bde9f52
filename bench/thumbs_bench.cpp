// The example thumbs's command line read by this parser and by CLI11, the
// same option set declared with each, on the same command line: declaring
// and parsing as a program does once (what a run of thumbs costs), and
// parsing again with the declaration kept. Both bind every value to a
// variable of the program's own, and
// both check the ranges, the choice, the existing inputs and folder and the
// environment setting the line leaves to it. Each benchmark runs with the
// file checks (argument 1: three stat calls each side, which on a virtual
// machine can outweigh the parse) and without them (argument 0: the inputs
// and the folder taken as paths alone), the figure that compares the parsers.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "thumbs_cli.hpp"

namespace {

// A folder with two inputs and a folder for the thumbnails, for the run.
struct Scratch {
  std::filesystem::path path;
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "thumbs_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
    std::ofstream(path / "a.jpg") << "x";
    std::ofstream(path / "b.jpg") << "x";
    std::filesystem::create_directory(path / "out");
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

const Scratch& scratch() {
  static const Scratch folder;
  return folder;
}

// thumbs -w 128 -q 90 -r -90 -f bilinear -o <out> -x '*.tmp' -vv --overwrite <a> <b>
std::vector<std::string> command_line() {
  const std::filesystem::path& dir = scratch().path;
  return {"thumbs",
          "-w",
          "128",
          "-q",
          "90",
          "-r",
          "-90",
          "-f",
          "bilinear",
          "-o",
          (dir / "out").string(),
          "-x",
          "*.tmp",
          "-vv",
          "--overwrite",
          (dir / "a.jpg").string(),
          (dir / "b.jpg").string()};
}

// What CLI11 reads back, each value in its type (this parser: thumbs::Options).
struct Values {
  std::uint32_t width = 0, quality = 0, jobs = 0;
  std::optional<double> scale;
  std::int32_t rotate = 0;
  std::string filter;
  std::filesystem::path out_dir;
  std::vector<std::string> exclude;
  std::vector<std::filesystem::path> input;
  std::uint64_t verbose = 0;
  bool overwrite = false;
};

// ---- this parser ------------------------------------------------------------

// One parse of the words on `tree`, bound to `options`; false, with the
// benchmark stopped, when the parse fails.
bool parse_once(benchmark::State& state, const cli_parse::cmdline::Command& tree,
                const std::vector<std::string>& words, thumbs::Options& options) {
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> matches =
      cli_parse::cmdline::parse(tree, words);
  if (!matches) {
    state.SkipWithError(matches.error().render().c_str());
    return false;
  }
  benchmark::DoNotOptimize(options);
  return true;
}

void thumbs_cmdline(benchmark::State& state) {
  const std::vector<std::string> words = command_line();
  const bool check_files = state.range(0) != 0;
  for (auto _ : state) {
    thumbs::Options options;
    if (!parse_once(state, thumbs::command(options, check_files), words, options)) return;
  }
}
BENCHMARK(thumbs_cmdline)->Arg(1)->Arg(0);

void thumbs_cmdline_parse_only(benchmark::State& state) {
  const std::vector<std::string> words = command_line();
  thumbs::Options options;
  const cli_parse::cmdline::Command tree = thumbs::command(options, state.range(0) != 0);
  for (auto _ : state) {
    if (!parse_once(state, tree, words, options)) return;
  }
}
BENCHMARK(thumbs_cmdline_parse_only)->Arg(1)->Arg(0);

// ---- CLI11 ------------------------------------------------------------------

// The same option set declared with CLI11, bound to `v`; the inputs and the
// folder checked to exist when `check_files`.
void declare(CLI::App& app, Values& v, bool check_files) {
  app.set_version_flag("-V,--version", "1.0");
  app.add_option("-w,--width", v.width, "Width of a thumbnail")
      ->default_val(256)
      ->check(CLI::Range(1, 10000));
  app.add_option("-q,--quality", v.quality, "Image quality")
      ->default_val(85)
      ->check(CLI::Range(1, 100));
  app.add_option("-s,--scale", v.scale, "Scale by a floating-point factor")
      ->check(CLI::Range(0.0, 10.0))
      ->check(CLI::Validator(
          [](const std::string& s) { return std::stod(s) > 0 ? std::string() : "not above 0"; },
          "POSITIVE"));
  app.add_option("-r,--rotate", v.rotate, "Turn clockwise")
      ->default_val(0)
      ->check(CLI::Range(-360, 360));
  app.add_option("-f,--filter", v.filter, "How to resample")
      ->default_val("lanczos")
      ->check(CLI::IsMember({"nearest", "bilinear", "lanczos"}))
      ->envname("THUMBS_FILTER");
  app.add_option("-o,--out-dir", v.out_dir, "An existing folder for the thumbnails")
      ->default_val(".")
      ->envname("THUMBS_OUT_DIR");
  app.add_option("-j,--jobs", v.jobs, "Images to work on at once")
      ->default_val(4)
      ->check(CLI::Range(1, 64))
      ->envname("THUMBS_JOBS");
  app.add_option("-x,--exclude", v.exclude, "Leave out inputs that match");
  app.add_flag("-v,--verbose", v.verbose, "Say more");
  app.add_flag("--overwrite,!--no-overwrite", v.overwrite, "Replace thumbnails that exist");
  CLI::Option* input = app.add_option("input", v.input, "Images to make thumbnails of")->required();
  if (check_files) {
    app.get_option("--out-dir")->check(CLI::ExistingDirectory);
    input->check(CLI::ExistingFile);
  }
}

// CLI11 takes main's vector.
std::vector<char*> argv_of(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return argv;
}

// One parse of `argv` by `app`, which binds `values`; false, with the
// benchmark stopped, when the parse fails.
bool parse_once(benchmark::State& state, CLI::App& app, const std::vector<char*>& argv,
                Values& values) {
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    state.SkipWithError(error.what());
    return false;
  }
  benchmark::DoNotOptimize(values);
  return true;
}

void thumbs_cli11(benchmark::State& state) {
  std::vector<std::string> words = command_line();
  const std::vector<char*> argv = argv_of(words);
  const bool check_files = state.range(0) != 0;
  for (auto _ : state) {
    Values values;
    CLI::App app("Makes thumbnails of images", "thumbs");
    declare(app, values, check_files);
    if (!parse_once(state, app, argv, values)) return;
  }
}
BENCHMARK(thumbs_cli11)->Arg(1)->Arg(0);

void thumbs_cli11_parse_only(benchmark::State& state) {
  std::vector<std::string> words = command_line();
  const std::vector<char*> argv = argv_of(words);
  Values values;
  CLI::App app("Makes thumbnails of images", "thumbs");
  declare(app, values, state.range(0) != 0);
  for (auto _ : state) {
    app.clear();
    values.exclude.clear();
    values.input.clear();
    if (!parse_once(state, app, argv, values)) return;
  }
}
BENCHMARK(thumbs_cli11_parse_only)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
