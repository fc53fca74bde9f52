// The toy package tool's tree, shared by the parser library's tests.
#include "pkg_cli.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace pkg {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::ArgGroup;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ValueRange;
using cli_parse::cmdline::ValueType;

namespace {

// `fill` applied at once, or deferred to the parser: the deferred tree is
// declared by the same functions as the eager one.
Command contents(Command c, Command::Body fill, bool deferred) {
  // Only one branch runs, so `c` is moved once. Deferred, `fill` is just handed over and the
  // command comes back without these contents.
  return deferred ? std::move(c).defer(fill) : fill(std::move(c));
}

// Takes a command and gives it back with its arguments added, the shape contents() needs for a
// direct call and a deferred one alike. `name` and `version` have no option names, so they are
// positionals filled in this order: `pkg install foo` sets the name and leaves the version at
// "latest". Defaults are written as text even where the value type is a number or a bool.
Command install_contents(Command c) {
  return std::move(c)
      .arg(Arg("name").value_name("NAME").help("Package to install").required())
      .arg(Arg("version").value_name("VERSION").help("Version to pick").default_value("latest"))
      .arg(Arg("jobs")
               .long_name("jobs")
               .short_name('j')
               .value_name("N")
               .help("Parallel downloads")
               .value_type(ValueType::U32)
               .default_value("4"))
      .arg(Arg("size")
               .long_name("size")
               .value_name("BYTES")
               .help("Largest download allowed")
               .value_type(ValueType::U64))
      .arg(Arg("verify")
               .long_name("verify")
               .value_name("BOOL")
               .help("Check signatures")
               .long_help("Check package signatures before unpacking")
               .value_type(ValueType::Bool)
               .default_value("true"))
      .arg(Arg("dry-run")
               .long_name("dry-run")
               .help("Show what would happen")
               .action(Action::SetTrue)
               .value_type(ValueType::Bool))
      // Declares no value type: a set-true flag reads as a bool anyway.
      .arg(Arg("force").short_name('f').help("Reinstall when present").action(Action::SetTrue))
      .arg(Arg("output")
               .long_name("output")
               .short_name('o')
               .value_name("PATH")
               .help("Install below this folder")
               .value_type(ValueType::Path))
      .arg(Arg("tag")
               .long_name("tag")
               .short_name('t')
               .value_name("TAG")
               .help("Label the installation")
               .long_help(std::nullopt)
               .action(Action::Append));
}

// Both are required positionals, so their order here decides which word is the name and which the
// URL.
Command add_contents(Command c) {
  return std::move(c)
      .arg(Arg("name").value_name("NAME").help("Source name").required())
      .arg(Arg("url").value_name("URL").help("Where it lives").required());
}

// The choice is a template parameter because a Command::Body is called with the command alone, yet
// the nested `add` must know whether to defer as well. Each value gives a separate function of the
// same signature.
template <bool Deferred>
Command remote_contents(Command c) {
  // Only `add` follows the choice, so the deferred tree has one deferred level inside another,
  // next to siblings that are declared at once.
  return std::move(c)
      .arg(Arg("verbose")
               .long_name("verbose")
               .short_name('v')
               .help("Say more")
               .action(Action::SetTrue)
               .value_type(ValueType::Bool))
      .subcommand(contents(Command("add").about("Add a source"), add_contents, Deferred))
      .subcommand(Command("remove")
                      .about("Remove a source")
                      .visible_alias("rm")
                      .arg(Arg("name").value_name("NAME").help("Source name").required()))
      .subcommand(Command("prune").about("Forget unreachable sources").hide());
}

}  // namespace

// Each call builds a new tree. What is set on `install` and `remote` before contents() runs, such
// as the about text, the aliases and the required subcommand, is in place even when the rest is
// deferred. The alias `add` of install and the subcommand `add` of remote do not clash, since they
// sit on different levels: `pkg add foo` installs, `pkg remote add foo URL` adds a source. For
// `doctor` the required group allows neither an empty choice nor both flags.
Command command(bool deferred) {
  return Command("pkg")
      .about("Toy package manager")
      .long_about(std::nullopt)
      .version("1.2.3")
      .arg_required_else_help()
      .subcommand(contents(Command("install")
                               .about("Install a package")
                               .long_about("Install a package and everything it depends on")
                               .visible_alias("add")
                               .alias("inst"),
                           install_contents, deferred))
      .subcommand(Command("exec")
                      .about("Run a program inside the package environment")
                      .arg(Arg("env")
                               .long_name("env")
                               .short_name('e')
                               .value_name("VAR")
                               .help("Set a variable")
                               .action(Action::Append))
                      .arg(Arg("prog").value_name("PROG").help("Program to run").required())
                      .arg(Arg("args")
                               .value_name("ARGS")
                               .help("Its arguments")
                               .num_args(ValueRange::at_least(1))
                               .trailing_var_arg()))
      .subcommand(contents(Command("remote")
                               .about("Manage package sources")
                               .subcommand_required()
                               .arg_required_else_help(),
                           deferred ? remote_contents<true> : remote_contents<false>, deferred))
      .subcommand(Command("doctor")
                      .about("Check the installation")
                      .group(ArgGroup("mode").required().args({"fix", "check"}))
                      .arg(Arg("fix")
                               .long_name("fix")
                               .help("Repair what is broken")
                               .action(Action::SetTrue)
                               .value_type(ValueType::Bool))
                      .arg(Arg("check")
                               .long_name("check")
                               .help("Only report")
                               .action(Action::SetTrue)
                               .value_type(ValueType::Bool)))
      .subcommand(Command("gc").about("Remove unused downloads").hide());
}

// The tree lives only for this call, so callers read the result after its command is gone.
cli_parse::cmdline::Result<cli_parse::cmdline::Matches> parse(Words words, bool deferred) {
  return cli_parse::cmdline::parse(command(deferred), words);
}

cli_parse::cmdline::Matches parse_sub(Words words) {
  // `words` is copied here, not moved, because the failure messages below still need it.
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> result = parse(words);
  if (!result) {
    // ADD_FAILURE records the failure and goes on. The ASSERT macros return without a value, which
    // a function returning Matches cannot do.
    ADD_FAILURE() << joined(words) << ": " << result.error().debug();
    return {};
  }
  std::optional<cli_parse::cmdline::SubcommandMatch> sub = result->take_subcommand();
  if (!sub) {
    ADD_FAILURE() << joined(words) << ": no subcommand matched";
    return {};
  }
  // The nested matches are moved out because `sub`, which holds them, ends with this function.
  return std::move(*sub->matches);
}

// Lists this level only, without the arguments of subcommands. The result holds views, not copies
// of the ids.
std::vector<std::string_view> ids_of(const Command& command) {
  std::vector<std::string_view> out;
  for (const Arg& arg : command.args()) out.push_back(arg.id());
  return out;
}

std::string joined(const Words& words) {
  std::string out;
  for (std::string_view word : words) {
    // The space goes in front of a word once there is text: "pkg", "install", "foo" gives "pkg
    // install foo". An empty first word therefore leaves no trace, while a later empty one still
    // adds its space.
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

}  // namespace pkg
