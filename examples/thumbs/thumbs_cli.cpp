// The tree of thumbs and the lines it prints for a parsed command line.
#include "thumbs_cli.hpp"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace thumbs {

using cli_parse::cmdline::Action, cli_parse::cmdline::Arg, cli_parse::cmdline::Choice, cli_parse::cmdline::Command, cli_parse::cmdline::ValueType;

namespace {

constexpr Choice filters[] = {
    {"nearest", "fastest, blocky"}, {"bilinear", "smooth"}, {"lanczos", "sharpest"}};

// A number in std::to_chars' shortest form.
template <class T>
std::string number(T value) {
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, end);
}

}  // namespace

Command command() {
  return Command("thumbs")
      .about("Makes thumbnails of images")
      .version("1.0")
      .arg(Arg("input")
               .value_name("INPUT")
               .help("Images to make thumbnails of: one or more existing regular files")
               .value_type(ValueType::Path)
               .existing_file()
               .required()
               .action(Action::Append)
               .num_args(cli_parse::cmdline::ValueRange::at_least(1)))
      .arg(Arg("width")
               .long_name("width")
               .short_name('w')
               .value_name("PIXELS")
               .help("Width of a thumbnail")
               .value_type(ValueType::U32)
               .range(1, 10000)
               .default_value("256"))
      .arg(Arg("quality")
               .long_name("quality")
               .short_name('q')
               .value_name("PERCENT")
               .help("Image quality")
               .value_type(ValueType::U32)
               .range(1, 100)
               .default_value("85"))
      .arg(Arg("scale")
               .long_name("scale")
               .short_name('s')
               .value_name("FACTOR")
               .help("Scale by a floating-point factor in place of a width")
               .value_type(ValueType::F64)
               .more_than(0)
               .at_most(10))
      .arg(Arg("rotate")
               .long_name("rotate")
               .short_name('r')
               .value_name("DEGREES")
               .help("Turn clockwise, or counter-clockwise when negative")
               .value_type(ValueType::I32)
               .range(-360, 360)
               .default_value("0"))
      .arg(Arg("filter")
               .long_name("filter")
               .short_name('f')
               .value_name("FILTER")
               .help("How to resample")
               .choices(filters)
               .default_value("lanczos")
               .env("THUMBS_FILTER"))
      .arg(Arg("out_dir")
               .long_name("out-dir")
               .short_name('o')
               .value_name("DIR")
               .help("An existing folder for the thumbnails")
               .value_type(ValueType::Path)
               .existing_folder()
               .default_value(".")
               .env("THUMBS_OUT_DIR"))
      .arg(Arg("jobs")
               .long_name("jobs")
               .short_name('j')
               .value_name("N")
               .help("Images to work on at once")
               .value_type(ValueType::U32)
               .range(1, 64)
               .default_value("4")
               .env("THUMBS_JOBS"))
      .arg(Arg("exclude")
               .long_name("exclude")
               .short_name('x')
               .value_name("PATTERN")
               .help("Leave out inputs that match; repeatable, every value kept in order")
               .action(Action::Append))
      .arg(Arg("verbose")
               .long_name("verbose")
               .short_name('v')
               .help("Say more; counts its occurrences")
               .action(Action::Count))
      .arg(Arg("overwrite")
               .long_name("overwrite")
               .help("Replace thumbnails that exist (default off; the last one given wins)")
               .action(Action::SetTrue)
               .negatable());
}

std::string report(cli_parse::cmdline::Matches& m) {
  std::string out;
  const auto line = [&out](std::string_view id, std::string_view value) {
    out.append(id).append("=").append(value).append("\n");
  };
  line("width", number(*m.take_one<std::uint32_t>("width")));
  line("quality", number(*m.take_one<std::uint32_t>("quality")));
  const std::optional<double> scale = m.take_one<double>("scale");
  line("scale", scale ? number(*scale) : "none");
  line("rotate", number(*m.take_one<std::int32_t>("rotate")));
  line("filter", *m.take_one<std::string>("filter"));
  line("out_dir", m.take_one<std::filesystem::path>("out_dir")->native());
  line("jobs", number(*m.take_one<std::uint32_t>("jobs")));
  for (const std::string& pattern :
       m.take_all<std::string>("exclude").value_or(std::vector<std::string>{})) {
    line("exclude", pattern);
  }
  line("verbose", number(*m.take_one<std::uint64_t>("verbose")));
  line("overwrite", *m.take_one<bool>("overwrite") ? "true" : "false");
  const std::vector<std::filesystem::path> inputs = *m.take_all<std::filesystem::path>("input");
  for (const std::filesystem::path& input : inputs) line("input", input.native());
  return out;
}

}  // namespace thumbs
