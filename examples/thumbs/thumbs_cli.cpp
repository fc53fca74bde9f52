// The tree of thumbs and the lines it prints for a parsed command line.
#include "thumbs_cli.hpp"

#include <charconv>
#include <cstddef>
#include <string_view>
#include <utility>

namespace thumbs {

using cli_parse::cmdline::Action, cli_parse::cmdline::Arg, cli_parse::cmdline::Choice,
    cli_parse::cmdline::Command;

namespace {

// In the order of Filter.
constexpr Choice filters[] = {
    {"nearest", "fastest, blocky"}, {"bilinear", "smooth"}, {"lanczos", "sharpest"}};

// A number in std::to_chars' shortest form.
template <class T>
std::string number(T value) {
  // The longest text any type used here needs is 24 characters, a double such as
  // -2.2250738585072014e-308, and a 64-bit count needs 20, so 32 bytes hold every result and ec
  // goes unread. A wider type would need this size checked again.
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  // to_chars writes no terminating NUL, so the text's length comes from end alone.
  return std::string(digits, end);
}

}  // namespace

// Two arguments are built ahead as named values because check_files decides part of them; the
// others are chained in place.
Command command(Options& o, bool check_files) {
  Arg input = Arg("input")
                  .value_name("INPUT")
                  .help("Images to make thumbnails of: one or more existing regular files")
                  .bind(o.inputs)
                  .required()
                  .num_args(cli_parse::cmdline::ValueRange::at_least(1));
  Arg out_dir = Arg("out_dir")
                    .long_name("out-dir")
                    .short_name('o')
                    .value_name("DIR")
                    .help("An existing folder for the thumbnails")
                    .bind(o.out_dir)
                    .default_value(".")
                    .env("THUMBS_OUT_DIR");
  // std::move is only a cast here, and the results of the two calls are dropped: the lines count
  // on the setters changing input and out_dir in place, as both are handed to the tree below.
  if (check_files) {
    std::move(input).existing_file();
    std::move(out_dir).existing_folder();
  }
  // scale has neither a default nor a setting to fall back on, so its optional stays empty when it
  // is not given; its bounds refuse 0 but take 10. The number options with defaults start at 0 in
  // Options, which for width, quality and jobs lies outside their ranges. The words of filter must
  // stand in the enum's order, since report turns the enum back into a word by index.
  return Command("thumbs")
      .about("Makes thumbnails of images")
      .version("1.0")
      .arg(std::move(input))
      .arg(Arg("width")
               .long_name("width")
               .short_name('w')
               .value_name("PIXELS")
               .help("Width of a thumbnail")
               .bind(o.width)
               .range(1, 10000)
               .default_value("256"))
      .arg(Arg("quality")
               .long_name("quality")
               .short_name('q')
               .value_name("PERCENT")
               .help("Image quality")
               .bind(o.quality)
               .range(1, 100)
               .default_value("85"))
      .arg(Arg("scale")
               .long_name("scale")
               .short_name('s')
               .value_name("FACTOR")
               .help("Scale by a floating-point factor in place of a width")
               .bind(o.scale)
               .more_than(0)
               .at_most(10))
      .arg(Arg("rotate")
               .long_name("rotate")
               .short_name('r')
               .value_name("DEGREES")
               .help("Turn clockwise, or counter-clockwise when negative")
               .bind(o.rotate)
               .range(-360, 360)
               .default_value("0"))
      .arg(Arg("filter")
               .long_name("filter")
               .short_name('f')
               .value_name("FILTER")
               .help("How to resample")
               .bind(o.filter)
               .choices(filters)
               .default_value("lanczos")
               .env("THUMBS_FILTER"))
      .arg(std::move(out_dir))
      .arg(Arg("jobs")
               .long_name("jobs")
               .short_name('j')
               .value_name("N")
               .help("Images to work on at once")
               .bind(o.jobs)
               .range(1, 64)
               .default_value("4")
               .env("THUMBS_JOBS"))
      .arg(Arg("exclude")
               .long_name("exclude")
               .short_name('x')
               .value_name("PATTERN")
               .help("Leave out inputs that match; repeatable, every value kept in order")
               .bind(o.exclude))
      .arg(Arg("verbose")
               .long_name("verbose")
               .short_name('v')
               .help("Say more; counts its occurrences")
               .bind(o.verbose)
               .action(Action::Count))
      .arg(Arg("overwrite")
               .long_name("overwrite")
               .help("Replace thumbnails that exist (default off; the last one given wins)")
               .bind(o.overwrite)
               .negatable());
}

// Prints the inputs last, though they are declared first. The filter must be one of the three
// enumerators, as it indexes the table unchecked.
std::string report(const Options& o) {
  std::string out;
  // The views are copied into out before the call returns, so a caller may pass a temporary string
  // such as the result of number.
  const auto line = [&out](std::string_view id, std::string_view value) {
    out.append(id).append("=").append(value).append("\n");
  };
  line("width", number(o.width));
  line("quality", number(o.quality));
  // Both branches become a std::string, because number returns one; that temporary lives until the
  // call is over. A scale of 0.50 prints as scale=0.5.
  line("scale", o.scale ? number(*o.scale) : "none");
  line("rotate", number(o.rotate));
  // Filter::Lanczos is 2, which picks the third row and prints filter=lanczos.
  line("filter", filters[static_cast<std::size_t>(o.filter)].word);
  // native() converts to a string_view of char only where paths are made of char, as on POSIX
  // systems.
  line("out_dir", o.out_dir.native());
  line("jobs", number(o.jobs));
  // With no pattern there is no exclude line at all, unlike scale, which prints none.
  for (const std::string& pattern : o.exclude) line("exclude", pattern);
  line("verbose", number(o.verbose));
  line("overwrite", o.overwrite ? "true" : "false");
  for (const std::filesystem::path& input : o.inputs) line("input", input.native());
  return out;
}

}  // namespace thumbs
