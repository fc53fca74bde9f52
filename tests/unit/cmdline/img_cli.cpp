// The toy image tool's tree, shared by the tests of an argument's facts.
#include "img_cli.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace img {

using cli_parse::cmdline::Action;
using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::ValueType;

namespace {

// The order matters: the manifest tests read choices[2] as "lanczos" and erase the entry at index
// 1 as "bilinear". "bilinear" has no help text, so the tree also covers a choice that goes without
// one.
constexpr cli_parse::cmdline::Choice filters[] = {
    {"nearest", "Fastest"}, {"bilinear"}, {"lanczos", "Sharpest"}};

// The program's own check, given to --name below. An empty result means there is nothing to object
// to, other text is the objection: "thumb" gives "", "a/b" gives the message.
std::string no_slash(std::string_view value) {
  return value.find('/') == std::string_view::npos ? "" : "a name holds no '/'";
}

}  // namespace

// Builds a new tree on each call, so no test sees another's changes. Tests depend on the order of
// the arguments: the manifest test reads args[4] as "scale" and args[5] as "filter". A changed
// fact also has to reach the golden files img.1, img.md and img.grammar.json, and the table in the
// header.
Command command() {
  return Command("img")
      .about("Toy image tool")
      .version("0.3")
      .arg(Arg("input")
               .value_name("INPUT")
               .help("Images to read")
               .value_type(ValueType::Path)
               .required()
               .action(Action::Append)
               .num_args(cli_parse::cmdline::ValueRange::at_least(1)))
      .arg(Arg("width")
               .long_name("width")
               .short_name('w')
               .value_name("PIXELS")
               .help("Width of the result")
               .value_type(ValueType::U32)
               .range(1, 10000)
               .default_value("256"))
      .arg(Arg("rotate")
               .long_name("rotate")
               .short_name('r')
               .value_name("DEGREES")
               .help("Turn clockwise")
               .value_type(ValueType::I32)
               .range(-360, 360)
               .default_value("0"))
      .arg(Arg("offset")
               .long_name("offset")
               .value_name("BYTES")
               .help("Where the image starts")
               .value_type(ValueType::I64))
      .arg(Arg("scale")
               .long_name("scale")
               .short_name('s')
               .value_name("FACTOR")
               .help("Scale instead of a width")
               .value_type(ValueType::F64)
               .more_than(0)
               .at_most(10))
      .arg(Arg("filter")
               .long_name("filter")
               .short_name('f')
               .value_name("FILTER")
               .help("How to resample")
               .choices(filters)
               .default_value("lanczos")
               .env("IMG_FILTER"))
      .arg(Arg("jobs")
               .long_name("jobs")
               .short_name('j')
               .value_name("N")
               .help("Images at once")
               .value_type(ValueType::U32)
               .range(1, 64)
               .default_value("4")
               .env("IMG_JOBS"))
      .arg(Arg("verbose")
               .long_name("verbose")
               .short_name('v')
               .help("Say more; repeat for more")
               .action(Action::Count))
      .arg(Arg("overwrite")
               .long_name("overwrite")
               .help("Replace results that exist")
               .action(Action::SetTrue)
               .negatable())
      .arg(Arg("config")
               .long_name("config")
               .short_name('c')
               .value_name("FILE")
               .help("Settings to read")
               .value_type(ValueType::Path)
               .existing_file())
      .arg(Arg("out_dir")
               .long_name("out-dir")
               .short_name('o')
               .value_name("DIR")
               .help("Where results go")
               .value_type(ValueType::Path)
               .existing_folder()
               .default_value(".")
               .env("IMG_OUT_DIR")
               .help_heading("Output"))
      .arg(Arg("name")
               .long_name("name")
               .value_name("PATTERN")
               .help("Names of the results")
               .check(no_slash)
               .help_heading("Output"));
}

cli_parse::cmdline::ParseOptions environment(std::map<std::string, std::string> settings) {
  cli_parse::cmdline::ParseOptions options;
  // The lookup owns its settings: the map is moved into the closure, because the parameter is gone
  // once this function returns while the options live on.
  options.environment =
      [settings = std::move(settings)](std::string_view name) -> std::optional<std::string> {
    // A map keyed by std::string with the default ordering can't be searched by a string_view,
    // hence the temporary string.
    const auto found = settings.find(std::string(name));
    // An absent name is nullopt, while a name set to empty text returns that empty text, so a test
    // can tell unset from empty.
    if (found == settings.end()) return std::nullopt;
    return found->second;
  };
  return options;
}

// The vector and the tree end with this call. The characters that the words view belong to the
// caller and must last at least that long.
cli_parse::cmdline::Result<cli_parse::cmdline::Matches> parse(Words words, std::map<std::string, std::string> settings) {
  return cli_parse::cmdline::parse(command(), std::span<const std::string_view>(words),
                        environment(std::move(settings)));
}

cli_parse::cmdline::Matches parsed(Words words, std::map<std::string, std::string> settings) {
  // The words are copied into the call, not moved, because the failure message below still needs
  // them.
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> result = parse(words, std::move(settings));
  if (!result) {
    std::string line;
    for (std::string_view word : words) line += std::string(word) + ' ';
    // ADD_FAILURE records the failure and goes on. The fatal FAIL and ASSERT macros return without
    // a value, so they don't compile in a function that returns matches.
    ADD_FAILURE() << line << ": " << result.error().debug();
    return {};
  }
  return std::move(result).value();
}

Scratch::Scratch() {
  // mkdtemp wants a template ending in six X and writes the chosen name over them, so the text
  // must be a string that can be changed.
  std::string pattern = (std::filesystem::temp_directory_path() / "img_test_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // Copied only after mkdtemp has filled in the real name.
  path_ = pattern;
  // The unnamed stream closes at the end of this statement, so the file is complete, one byte
  // long, before anything links to it.
  std::ofstream(path_ / "file.txt") << "x";
  std::filesystem::create_directory(path_ / "sub");
  std::filesystem::create_symlink(path_ / "file.txt", path_ / "file_link");
  std::filesystem::create_directory_symlink(path_ / "sub", path_ / "folder_link");
}

Scratch::~Scratch() {
  std::error_code ignored;
  // The overload with an error code reports a failed removal there instead of throwing, which a
  // destructor must not do. Links are removed themselves, not followed.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace img
