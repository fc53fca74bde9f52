// The tree of vcs, alone in its file so that its compile time can be measured
// alone (bench/compile_time/measure.sh).
#include "vcs_cli.hpp"

namespace vcs {

using cli_parse::cmdline::Action, cli_parse::cmdline::Arg, cli_parse::cmdline::ArgAlias,
    cli_parse::cmdline::ArgGroup, cli_parse::cmdline::Choice, cli_parse::cmdline::Command,
    cli_parse::cmdline::Repeat, cli_parse::cmdline::ValueRange;

namespace {

// The bound field is a std::string that holds the word itself, so no enum has to keep step with
// this order. The default and the bare value of color are spelled as they are here.
constexpr Choice colors[] = {
    {"auto", "when standard output is a terminal"}, {"always", ""}, {"never", ""}};
// The chosen word is kept as text in Config::type.
constexpr Choice config_types[] = {{"bool", ""}, {"int", ""}, {"path", ""}};
// An alias is written with its dashes, whereas long_name takes the bare word.
constexpr ArgAlias quiet_aliases[] = {{"--silent"}};

// The value an option may be given without: taken only when attached.
constexpr ValueRange optional_value = ValueRange::between(0, 1);

// Groups and conflicts name arguments by id, the text given to Arg, so renaming an id means
// changing it there too. Without -S gpg_sign stays empty, -S alone stores "default", and -Sabc
// stores "abc"; in "-S abc" the word abc is not its value, since it is not attached.
Command commit(Commit& o) {
  // The group asks for at least one of its three members, and multiple() lets them come together:
  // "-m text --amend" passes and a bare "commit" is refused. The one pair still shut out is fixup
  // with amend, through conflicts_with.
  return Command("commit")
      .about("Record changes")
      .group(ArgGroup("content").required().multiple().args({"message", "fixup", "amend"}))
      .arg(Arg("message")
               .long_name("message")
               .short_name('m')
               .value_name("MSG")
               .help("The message; each one a paragraph")
               .bind(o.message))
      .arg(Arg("all")
               .long_name("all")
               .short_name('a')
               .help("Stage every modified file first")
               .bind(o.all))
      .arg(Arg("amend")
               .long_name("amend")
               .help("Replace the last commit")
               .bind(o.amend)
               .negatable()
               .default_value("false"))
      .arg(Arg("fixup")
               .long_name("fixup")
               .value_name("COMMIT")
               .help("Make a commit that fixes COMMIT up")
               .bind(o.fixup)
               .conflicts_with("amend"))
      .arg(Arg("gpg_sign")
               .long_name("gpg-sign")
               .short_name('S')
               .value_name("KEYID")
               .help("Sign the commit with the key KEYID, or with the default key")
               .bind(o.gpg_sign)
               .num_args(optional_value)
               .bare_value("default"))
      .arg(Arg("author")
               .long_name("author")
               .value_name("NAME")
               .help("Who wrote the change; the last one given wins")
               .bind(o.author)
               .repeat(Repeat::LastWins));
}

// The command-wide repeat rule makes "-n 3 -n 5" end as 5 instead of each option stating it;
// author is bound to a vector and gathers its values. max_count has no default, so an empty
// optional means no limit was given. A pattern that begins with '-' can follow -G because hyphen
// values are allowed there.
Command log(Log& o) {
  // rev and path both take any number of words, so what parts them is '--': "log -n 3 main -- src"
  // gives rev main and path src. Declare rev before path to keep that order.
  return Command("log")
      .about("Show commit logs")
      .repeat_default(Repeat::LastWins)
      .arg(Arg("max_count")
               .long_name("max-count")
               .short_name('n')
               .value_name("N")
               .help("Show at most N commits")
               .bind(o.max_count))
      .arg(Arg("oneline").long_name("oneline").help("One line per commit").bind(o.oneline))
      .arg(Arg("author")
               .long_name("author")
               .value_name("PATTERN")
               .help("Commits by a matching author; repeatable")
               .bind(o.author))
      .arg(Arg("grep")
               .short_name('G')
               .value_name("REGEX")
               .help("Commits whose changes match REGEX")
               .bind(o.grep)
               .allow_hyphen_values())
      .arg(Arg("rev")
               .value_name("REV")
               .help("Revisions to start from")
               .bind(o.rev)
               .num_args(ValueRange::at_least(1)))
      .arg(Arg("path")
               .value_name("PATH")
               .help("Only commits that touch these paths, given after '--'")
               .bind(o.path)
               .num_args(ValueRange::at_least(1)));
}

// The id "name" occurs in both add and remove, each bound to its own struct, so the two never
// write the same field. list has no arguments and therefore no struct. A bare "remote" is refused.
Command remote(RemoteAdd& add, RemoteRemove& remove) {
  // report in vcs.cpp compares against the declared words, such as "remote remove", so renaming a
  // command here needs the same change there. tags starts as true, so its negated form is the one
  // that changes anything.
  return Command("remote")
      .about("Manage the repositories tracked")
      .subcommand_required()
      .subcommand(
          Command("add")
              .about("Add a remote")
              .arg(Arg("name").value_name("NAME").help("Its name").bind(add.name).required())
              .arg(Arg("url").value_name("URL").help("Where it is").bind(add.url).required())
              .arg(Arg("track")
                       .long_name("track")
                       .short_name('t')
                       .value_name("BRANCH")
                       .help("Track only this branch; repeatable")
                       .bind(add.track))
              .arg(Arg("tags")
                       .long_name("tags")
                       .help("Fetch its tags")
                       .bind(add.tags)
                       .negatable()
                       .default_value("true")))
      .subcommand(
          Command("remove")
              .about("Remove a remote")
              .visible_alias("rm")
              .arg(Arg("name").value_name("NAME").help("Its name").bind(remove.name).required()))
      .subcommand(Command("list").about("List the remotes").visible_alias("ls"));
}

// Positionals fill in declaration order: "push origin main dev" gives remote origin and refspecs
// main and dev, so a refspec cannot be given without a remote before it.
Command push(Push& o) {
  // conflicts_with takes the id with underscores, not the long name with dashes.
  // "--force-with-lease" alone stores "any" and "--force-with-lease=main" stores "main", but with
  // a space main becomes a positional. "-o a,b -o c" leaves three values in push_option: a, b and
  // c.
  return Command("push")
      .about("Update remote refs")
      .arg(Arg("remote").value_name("REMOTE").help("Where to push").bind(o.remote))
      .arg(Arg("refspec")
               .value_name("REFSPEC")
               .help("What to push")
               .bind(o.refspec)
               .num_args(ValueRange::at_least(1)))
      .arg(Arg("force")
               .long_name("force")
               .short_name('f')
               .help("Overwrite whatever the remote holds")
               .bind(o.force)
               .conflicts_with("force_with_lease"))
      .arg(Arg("force_with_lease")
               .long_name("force-with-lease")
               .value_name("REF")
               .help("Overwrite only what REF expects, or what any tracked ref expects")
               .bind(o.force_with_lease)
               .num_args(optional_value)
               .bare_value("any"))
      .arg(Arg("push_option")
               .long_name("push-option")
               .short_name('o')
               .value_name("OPT")
               .help("Options for the server; repeatable, each split at ','")
               .bind(o.push_option)
               .value_delimiter(','));
}

// src takes many words but must leave the last one for dest, which is required too: "cp a b c"
// gives sources a and b and destination c, and "cp a" is refused. This rests on src being declared
// before dest.
Command cp(Copy& o) {
  return Command("cp")
      .about("Copy tracked files")
      .arg(Arg("src")
               .value_name("SRC")
               .help("What to copy")
               .bind(o.src)
               .num_args(ValueRange::at_least(1))
               .required())
      .arg(Arg("dest").value_name("DEST").help("Where to copy to").bind(o.dest).required())
      .arg(Arg("recursive")
               .long_name("recursive")
               .short_name('r')
               .help("Copy folders with what they hold")
               .bind(o.recursive));
}

// Unlike the group of commit, this one lacks multiple(), so exactly one of get, set and list must
// be given. As type requires get, it cannot go with set or list either.
Command config(Config& o) {
  // A parsed set is either empty or holds exactly two strings, the key and then the value: "--set
  // color never" stores "color" and "never".
  return Command("config")
      .about("Read and write settings")
      .group(ArgGroup("action").required().args({"get", "set", "list"}))
      .arg(
          Arg("get").long_name("get").value_name("KEY").help("Show the value of a key").bind(o.get))
      .arg(Arg("set")
               .long_name("set")
               .value_name("ARG")
               .help("Give a key a value: --set KEY VALUE")
               .bind(o.set)
               .num_args(ValueRange::exactly(2)))
      .arg(Arg("list").long_name("list").short_name('l').help("Show every key").bind(o.list))
      .arg(Arg("type")
               .long_name("type")
               .value_name("TYPE")
               .help("Check the value read with --get as this type")
               .bind(o.type)
               .choices(config_types)
               .requires_arg("get"));
}

}  // namespace

// The arguments are bound to fields inside the caller's Options; g is only a short name for one
// part of it, so its end with this call leaves no binding dangling.
Command command(Options& o) {
  Global& g = o.global;
  // A missing command word is refused, while an unknown one is accepted as external; report then
  // finds no subcommand and prints the word and those after it. The arguments marked global() can
  // stand before or after the command word and write the same field, so "vcs -v commit" and "vcs
  // commit -v" both raise g.verbose. Without --color the value is "auto", a bare --color gives
  // "always", and "--color=never" gives "never".
  return Command("vcs")
      .about("A version control tool")
      .version("1.0")
      .subcommand_required()
      .external_subcommands()
      .footer("Any other command word is run as an external command, with the words after it.")
      .arg(Arg("dir")
               .short_name('C')
               .value_name("DIR")
               .help("Run as if started in DIR, an existing folder")
               .bind(g.dir)
               .existing_folder()
               .default_value(".")
               .global())
      .arg(Arg("verbose")
               .long_name("verbose")
               .short_name('v')
               .help("Say more; counts its occurrences")
               .bind(g.verbose)
               .action(Action::Count)
               .global())
      .arg(Arg("quiet")
               .long_name("quiet")
               .short_name('q')
               .help("Say only what went wrong")
               .bind(g.quiet)
               .aliases(quiet_aliases)
               .global())
      .arg(Arg("color")
               .long_name("color")
               .value_name("WHEN")
               .help("When to color the output")
               .bind(g.color)
               .choices(colors)
               .num_args(optional_value)
               .default_value("auto")
               .bare_value("always")
               .global())
      .arg(Arg("pager")
               .long_name("pager")
               .help("Page long output; the last one given wins")
               .bind(g.pager)
               .negatable()
               .default_value("true")
               .global())
      .subcommand(commit(o.commit))
      .subcommand(log(o.log))
      .subcommand(remote(o.remote_add, o.remote_remove))
      .subcommand(push(o.push))
      .subcommand(cp(o.cp))
      .subcommand(config(o.config));
}

}  // namespace vcs
