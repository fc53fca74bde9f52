// The tree of the example vcs (examples/vcs/vcs_cli.cpp) written for CLI11,
// for the compile-time comparison of measure.sh: the same options,
// subcommands, aliases, relations and groups bound to the same structs. What CLI11 spells
// otherwise: a hidden alias is one more name, the bare value of --color, -S or --force-with-lease
// is a flag default ({always}), the globals are the top's options taken beneath
// through fallthrough, and as CLI11 takes no second positional list, log's
// paths are the words it leaves over.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vcs_cli11 {

// The initial values are the defaults: a field keeps its value when its option is not given.
struct Global {
  std::filesystem::path dir = ".";
  std::int64_t verbose = 0;
  bool quiet = false;
  std::string color = "auto";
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
  // Empty when -n is not given, which keeps "no limit" apart from a limit of 0.
  std::optional<std::uint32_t> max_count;
  bool oneline = false;
  std::vector<std::string> author;
  std::optional<std::string> grep;
  std::vector<std::string> rev;
  std::vector<std::string> path;  // what log leaves over
};

struct RemoteAdd {
  std::string name;
  std::string url;
  std::vector<std::string> track;
  bool tags = true;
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
  // Either empty or exactly two entries, the key and then its value.
  std::vector<std::string> set;
  bool list = false;
  std::optional<std::string> type;
};

// Holds the values of every subcommand side by side, but not which one was chosen; a caller has to
// ask the CLI::App for that, and "remote list" leaves no trace here at all.
struct Options {
  Global global;
  Commit commit;
  Log log;
  RemoteAdd remote_add;
  std::string remote_remove;
  Push push;
  Copy cp;
  Config config;
};

// Only declares the tree; the fields are filled when the caller parses. CLI11 keeps references to
// them, so o must outlive the parse and stay where it is.
void command(CLI::App& app, Options& o) {
  app.description("A version control tool");
  app.set_version_flag("-V,--version", "vcs 1.0");
  app.require_subcommand(1);
  app.allow_extras();
  app.footer("Any other command word is run as an external command, with the words after it.");
  // A subcommand copies this setting from its parent when it is added, so the call has to precede
  // the first add_subcommand.
  app.fallthrough();
  Global& g = o.global;
  // The check applies to a value that was given, while capture_default_str puts "." into the help
  // as the default.
  app.add_option("-C", g.dir, "Run as if started in DIR, an existing folder")
      ->check(CLI::ExistingDirectory)
      ->capture_default_str();
  app.add_flag("-v,--verbose", g.verbose, "Say more; counts its occurrences");
  app.add_flag("-q,--quiet,--silent", g.quiet, "Say only what went wrong");
  // As a flag it takes a value only after "=": --color=never, not --color never.
  app.add_flag("--color{always}", g.color, "When to color the output")
      ->check(CLI::IsMember({"auto", "always", "never"}))
      ->capture_default_str();
  app.add_flag("--pager,!--no-pager", g.pager, "Page long output; the last one given wins");

  CLI::App* commit = app.add_subcommand("commit", "Record changes");
  // Options in the group are still typed as options of commit; the group only lets them be counted
  // apart from the others.
  CLI::Option_group* content = commit->add_option_group("content");
  content->add_option("-m,--message", o.commit.message, "The message; each one a paragraph");
  commit->add_flag("-a,--all", o.commit.all, "Stage every modified file first");
  // Kept in a variable because --fixup below names it in its exclusion, so it must be declared
  // first.
  CLI::Option* amend =
      content->add_flag("--amend,!--no-amend", o.commit.amend, "Replace the last commit");
  content->add_option("--fixup", o.commit.fixup, "Make a commit that fixes COMMIT up")
      ->excludes(amend);
  // At least one, and 0 as the maximum means no upper limit: -m with --amend passes, while -a
  // alone does not, being outside the group.
  content->require_option(1, 0);
  // Each spelling carries its own bare value, so {default} is written for both.
  commit->add_flag("-S{default},--gpg-sign{default}", o.commit.gpg_sign,
                   "Sign the commit with the key KEYID, or with the default key");
  commit->add_option("--author", o.commit.author, "Who wrote the change; the last one given wins")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

  CLI::App* log = app.add_subcommand("log", "Show commit logs");
  // Options copy these defaults when they are added, so this comes before them. With it, -n 5 -n 3
  // means 3 instead of an error.
  log->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  log->add_option("-n,--max-count", o.log.max_count, "Show at most N commits");
  log->add_flag("--oneline", o.log.oneline, "One line per commit");
  log->add_option("--author", o.log.author, "Commits by a matching author; repeatable")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  log->add_option("-G", o.log.grep, "Commits whose changes match REGEX");
  log->add_option("rev", o.log.rev, "Revisions to start from");
  log->allow_extras();  // the paths: read from remaining() after the parse

  CLI::App* remote = app.add_subcommand("remote", "Manage the repositories tracked");
  remote->require_subcommand(1);
  CLI::App* add = remote->add_subcommand("add", "Add a remote");
  add->add_option("name", o.remote_add.name, "Its name")->required();
  add->add_option("url", o.remote_add.url, "Where it is")->required();
  add->add_option("-t,--track", o.remote_add.track, "Track only this branch; repeatable");
  add->add_flag("--tags,!--no-tags", o.remote_add.tags, "Fetch its tags");
  // alias returns the subcommand but add_option returns the option, so required() applies to the
  // name.
  remote->add_subcommand("remove", "Remove a remote")
      ->alias("rm")
      ->add_option("name", o.remote_remove, "Its name")
      ->required();
  remote->add_subcommand("list", "List the remotes")->alias("ls");

  CLI::App* push = app.add_subcommand("push", "Update remote refs");
  // Positionals fill in the order they are added: "push origin main dev" gives remote origin and
  // refspecs main and dev.
  push->add_option("remote", o.push.remote, "Where to push");
  push->add_option("refspec", o.push.refspec, "What to push");
  CLI::Option* force =
      push->add_flag("-f,--force", o.push.force, "Overwrite whatever the remote holds");
  push->add_flag("--force-with-lease{any}", o.push.force_with_lease,
                 "Overwrite only what REF expects, or what any tracked ref expects")
      ->excludes(force);
  // The values of all occurrences end up in one list: -o a,b -o c gives a, b and c.
  push->add_option("-o,--push-option", o.push.push_option,
                   "Options for the server; repeatable, each split at ','")
      ->delimiter(',');

  CLI::App* cp = app.add_subcommand("cp", "Copy tracked files");
  // src takes many words, yet "cp a b c" puts c in dest: CLI11 holds back enough words for the
  // required positionals still unfilled.
  cp->add_option("src", o.cp.src, "What to copy")->required();
  cp->add_option("dest", o.cp.dest, "Where to copy to")->required();
  cp->add_flag("-r,--recursive", o.cp.recursive, "Copy folders with what they hold");

  CLI::App* config = app.add_subcommand("config", "Read and write settings");
  CLI::Option_group* action = config->add_option_group("action");
  CLI::Option* get = action->add_option("--get", o.config.get, "Show the value of a key");
  action->add_option("--set", o.config.set, "Give a key a value: --set KEY VALUE")->expected(2);
  action->add_flag("-l,--list", o.config.list, "Show every key");
  // Exactly one of the three, so --get together with --list is refused, and so is giving none.
  action->require_option(1);
  config->add_option("--type", o.config.type, "Check the value read with --get as this type")
      ->check(CLI::IsMember({"bool", "int", "path"}))
      ->needs(get);
}

}  // namespace vcs_cli11
