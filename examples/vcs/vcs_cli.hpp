#pragma once
// The command line of vcs, a version control tool in the manner of git: its
// options and the tree bound to them. Apart from main so that tests (and the
// compile-time benchmark) reach the very tree the program parses with.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli_parse/cmdline/command.hpp"

namespace vcs {

// The options every level takes.
struct Global {
  std::filesystem::path dir;
  std::uint64_t verbose = 0;
  bool quiet = false;
  std::string color;  // auto, always or never
  bool pager = true;
};

struct Commit {
  std::vector<std::string> message;
  bool all = false;
  bool amend = false;
  std::optional<std::string> fixup;
  std::optional<std::string> gpg_sign;
  std::optional<std::string> author;
};

struct Log {
  std::optional<std::uint32_t> max_count;
  bool oneline = false;
  std::vector<std::string> author;
  std::optional<std::string> grep;
  std::vector<std::string> rev;
  std::vector<std::string> path;
};

struct RemoteAdd {
  std::string name;
  std::string url;
  std::vector<std::string> track;
  bool tags = true;
};

struct RemoteRemove {
  std::string name;
};

struct Push {
  std::optional<std::string> remote;
  std::vector<std::string> refspec;
  bool force = false;
  std::optional<std::string> force_with_lease;
  std::vector<std::string> push_option;
};

struct Copy {
  std::vector<std::filesystem::path> src;
  std::filesystem::path dest;
  bool recursive = false;
};

struct Config {
  std::optional<std::string> get;
  std::vector<std::string> set;
  bool list = false;
  std::optional<std::string> type;  // bool, int or path
};

// What a command line gives vcs; a parse writes the fields of the levels it
// enters.
struct Options {
  Global global;
  Commit commit;
  Log log;
  RemoteAdd remote_add;
  RemoteRemove remote_remove;
  Push push;
  Copy cp;
  Config config;
};

// Usage: vcs [OPTIONS] [COMMAND]; every argument bound to `options`, which
// must outlive the parses with it.
cli_parse::cmdline::Command command(Options& options);

}  // namespace vcs
