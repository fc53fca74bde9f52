#pragma once
// A toy image tool declared with every kind of fact an argument may carry
// beyond the package tool's (pkg_cli.hpp), shared by the tests of those facts:
//
//   img [OPTIONS] <INPUT>...             version 0.3
//     <INPUT>...                         paths, one or more
//     -w/--width <PIXELS>                u32, 1 to 10000, default 256
//     -r/--rotate <DEGREES>              i32, -360 to 360, default 0
//     --offset <BYTES>                   i64
//     -s/--scale <FACTOR>                f64, more than 0 and at most 10
//     -f/--filter <FILTER>               nearest, bilinear, lanczos; default lanczos,
//                                        env IMG_FILTER
//     -j/--jobs <N>                      u32, 1 to 64, default 4, env IMG_JOBS
//     -v/--verbose                       counts
//     --overwrite / --no-overwrite       negatable
//     -c/--config <FILE>                 an existing file
//   Output:
//     -o/--out-dir <DIR>                 an existing folder, default ".", env IMG_OUT_DIR
//     --name <PATTERN>                   the program's own check: no '/'

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"

namespace img {

using Words = std::vector<std::string_view>;

enum class Filter { Nearest, Bilinear, Lanczos };

cli_parse::cmdline::Command command();

// An environment of fixed settings, for ParseOptions.
cli_parse::cmdline::ParseOptions environment(std::map<std::string, std::string> settings);

// Matches `words` against a fresh tree, with `settings` as the environment.
cli_parse::cmdline::Result<cli_parse::cmdline::Matches> parse(Words words,
                                        std::map<std::string, std::string> settings = {});

// The matches of `words`; a parse error fails the running test and yields
// empty matches.
cli_parse::cmdline::Matches parsed(Words words, std::map<std::string, std::string> settings = {});

// A fresh folder, removed with what it holds at the end of the test, with a
// regular file `file.txt` and a folder `sub`.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::string file() const { return (path_ / "file.txt").string(); }
  std::string folder() const { return (path_ / "sub").string(); }
  std::string missing() const { return (path_ / "missing").string(); }
  // Symbolic links to file() and folder().
  std::string file_link() const { return (path_ / "file_link").string(); }
  std::string folder_link() const { return (path_ / "folder_link").string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace img
