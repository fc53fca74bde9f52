#pragma once
// The command line of thumbs, a thumbnail maker: its options, its tree bound
// to them, and the lines it prints for them. Apart from main so that tests
// (and benchmarks) reach the very tree the program parses with.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"

namespace thumbs {

enum class Filter : std::uint8_t { Nearest, Bilinear, Lanczos };

// What a command line gives thumbs; a parse writes it.
struct Options {
  std::vector<std::filesystem::path> inputs;
  std::uint32_t width = 0;
  std::uint32_t quality = 0;
  std::optional<double> scale;
  std::int32_t rotate = 0;
  Filter filter = Filter::Lanczos;
  std::filesystem::path out_dir;
  std::uint32_t jobs = 0;
  std::vector<std::string> exclude;
  std::uint64_t verbose = 0;
  bool overwrite = false;
};

// Usage: thumbs [OPTIONS] <INPUT>...; every argument bound to `options`,
// which must outlive the parses with it. Without `check_files` the inputs
// and the folder are taken as paths alone, for a benchmark of the parse
// without the file system.
cli_parse::cmdline::Command command(Options& options, bool check_files = true);

// One line "id=value" per argument, in declaration order: a number in its
// shortest form, `scale=none` when there is no scale, `overwrite=true` or
// `false`, and one `exclude=` and `input=` line per value.
std::string report(const Options& options);

}  // namespace thumbs
