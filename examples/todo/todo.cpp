// A to-do list's command line, declared and read with cli_parse's parser.
//   todo add "water the plants" --priority 1      todo list --all      todo --help
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"

using cli_parse::cmdline::Action, cli_parse::cmdline::Arg, cli_parse::cmdline::Command, cli_parse::cmdline::ValueType;

// The tree, apart from main so that a test can hold it to cli_parse::cmdline::find_defects.
Command todo_command() {
  return Command("todo")
      .about("Keeps a to-do list")
      .version("1.0")
      .subcommand_required()
      .subcommand(Command("add")
                      .about("Adds an item")
                      .arg(Arg("title").value_name("TITLE").help("What to do").required())
                      .arg(Arg("priority")
                               .long_name("priority")
                               .short_name('p')
                               .value_name("N")
                               .help("1 (first) to 5")
                               .value_type(ValueType::U32)
                               .default_value("3")))
      .subcommand(
          Command("list")
              .about("Shows the items")
              .arg(Arg("all").long_name("all").help("Also the done ones").action(Action::SetTrue)));
}

int main(int argc, char** argv) {
  auto matches = cli_parse::cmdline::parse(todo_command(), std::vector<std::string>(argv, argv + argc));
  if (!matches) {  // a typed error: its kind says what went wrong, render() says it in words
    const cli_parse::cmdline::Error& error = matches.error();
    std::fputs(error.render().c_str(), error.is_display() ? stdout : stderr);
    if (error.kind() == cli_parse::cmdline::ErrorKind::ValueValidation)
      std::fputs("note: a priority is a whole number\n", stderr);
    return error.exit_code();
  }
  cli_parse::cmdline::SubcommandMatch command = *matches->take_subcommand();
  if (command.name == "add") {
    const std::string title = *command.matches->take_one<std::string>("title");
    const std::uint32_t priority = *command.matches->take_one<std::uint32_t>("priority");
    std::printf("added \"%s\" with priority %u\n", title.c_str(), priority);
  } else {
    std::printf("showing %s items\n", *command.matches->take_one<bool>("all") ? "all" : "open");
  }
  return 0;
}
