// Writes what is generated from quib's command tree, so that none of it is
// written by hand: the man page, the Markdown reference, the grammar
// manifest and the bash, zsh and fish adaptors. Also checks a committed
// manifest against the tree.
//
//   quib_docs --write DIR               all six files into DIR
//   quib_docs --manifest FILE           the manifest alone, into FILE
//   quib_docs --check FILE [--refresh COMMAND]
//                                       status 1 and the compatibility report
//                                       when FILE differs from the tree
//
// The man page's date is SOURCE_DATE_EPOCH's day when it is set (for
// reproducible builds), else today's, in UTC; a setting that is not a number
// of seconds is an error. Errors go to standard error with status 1, a
// failed comparison to standard output with status 1.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/compat.hpp"
#include "cli_parse/cmdline_readers/man.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"
#include "cli_parse/cmdline_readers/markdown.hpp"
#include "cli_parse/cmdline_readers/shell.hpp"
#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/text/decimal.hpp"
#include "cli_parse/text/escape.hpp"

namespace {

using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;

constexpr std::string_view kGenerator = "tools/quib_docs.cpp";
constexpr std::string_view kManifestNote =
    "tools/quib_docs.cpp; refresh with: cmake --build build/default --target "
    "refresh_grammar_manifest";
constexpr std::string_view kCompleteSetting = "QUIB_COMPLETE";

// One of three tasks, each an option: a group that requires exactly one.
Command docs_command() {
  using cli_parse::cmdline::ValueType;
  return Command("quib_docs")
      .about("Writes the files generated from quib's command tree, or checks its manifest")
      .group(cli_parse::cmdline::ArgGroup("task").required().args({"write", "manifest", "check"}))
      .arg(Arg("write")
               .long_name("write")
               .value_name("DIR")
               .value_type(ValueType::Path)
               .help("Write the man page, the reference, the manifest and the adaptors into DIR"))
      .arg(Arg("manifest")
               .long_name("manifest")
               .value_name("FILE")
               .value_type(ValueType::Path)
               .help("Write the manifest alone into FILE"))
      .arg(Arg("check")
               .long_name("check")
               .value_name("FILE")
               .value_type(ValueType::Path)
               .help("Compare the manifest in FILE with the tree; status 1 when they differ"))
      .arg(Arg("refresh").long_name("refresh").value_name("COMMAND").help(
          "With --check: the command that refreshes the manifest, for the report"));
}

// "YYYY-MM-DD" of SOURCE_DATE_EPOCH, or of now; nullopt, with the error on
// standard error, when the setting is no number of seconds up to the year 9999.
std::optional<std::string> page_date() {
  std::time_t when = std::time(nullptr);
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    std::uint64_t seconds = 0;
    if (cli_parse::text::read_decimal(std::string_view(epoch), seconds, std::uint64_t{253402300799}) !=
        cli_parse::text::DecimalError::None) {
      std::cerr << "quib_docs: SOURCE_DATE_EPOCH is " << cli_parse::text::quoted(epoch)
                << ", not a number of seconds since 1970 up to the year 9999\n";
      return std::nullopt;
    }
    when = static_cast<std::time_t>(seconds);
  }
  std::tm day{};
  gmtime_r(&when, &day);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &day);
  return text;
}

std::string man_page(const Command& tree, std::string_view date) {
  cli_parse::cmdline::ManPage page;
  page.date = date;
  page.manual = "User Commands";
  page.generated_by = kGenerator;
  page.exit_statuses = {
      {"0",
       "The command line was accepted and its parsed form printed, or help or the version "
       "was printed."},
      {"2",
       "The command line was not accepted, or a bare command was answered with its help; "
       "the text is on standard error."},
      {"74", "The output could not be written."},
      {"101", "A defect of the program; the report is on standard error."}};
  return cli_parse::cmdline::render_man(tree, page);
}

// Writes `text` to `path` whole; false, with the reason on standard error, when it cannot.
bool write_file(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (out) return true;
  std::cerr << "quib_docs: cannot write " << path.string() << ": "
            << std::generic_category().message(errno) << '\n';
  return false;
}

int write_all(const std::filesystem::path& dir) {
  const std::optional<std::string> date = page_date();
  if (!date) return 1;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::cerr << "quib_docs: cannot create " << dir.string() << ": " << error.message() << '\n';
    return 1;
  }
  const Command tree = cli_parse::cli::Cli::command_tree();
  const cli_parse::cmdline::Manifest manifest = cli_parse::cmdline::manifest_of(tree);
  const bool written =
      write_file(dir / "quib.1", man_page(tree, *date)) &&
      write_file(dir / "quib.md", cli_parse::cmdline::render_markdown(tree, kGenerator)) &&
      write_file(dir / "quib.grammar.json", cli_parse::cmdline::manifest_json(manifest, kManifestNote)) &&
      write_file(dir / "quib.bash",
                 cli_parse::cmdline::shell_adaptor(cli_parse::cmdline::Shell::Bash, "quib", kCompleteSetting)) &&
      write_file(dir / "_quib",
                 cli_parse::cmdline::shell_adaptor(cli_parse::cmdline::Shell::Zsh, "quib", kCompleteSetting)) &&
      write_file(dir / "quib.fish",
                 cli_parse::cmdline::shell_adaptor(cli_parse::cmdline::Shell::Fish, "quib", kCompleteSetting));
  return written ? 0 : 1;
}

int write_manifest(const std::filesystem::path& file) {
  const cli_parse::cmdline::Manifest manifest = cli_parse::cmdline::manifest_of(cli_parse::cli::Cli::command_tree());
  return write_file(file, cli_parse::cmdline::manifest_json(manifest, kManifestNote)) ? 0 : 1;
}

// The whole of `path` when it holds at most `max` bytes; nullopt, with the
// reason on standard error, when it cannot be read or holds more. Never reads
// more than `max` + 1 bytes, whatever the file is (/dev/zero, a FIFO).
std::optional<std::string> read_bounded(const std::filesystem::path& path, std::size_t max) {
  const auto cannot_read = [&path](int error) {
    std::cerr << "quib_docs: cannot read " << path.string() << ": "
              << std::generic_category().message(error) << '\n';
    return std::nullopt;
  };
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return cannot_read(errno);
  std::string text;
  char chunk[65536];
  while (text.size() <= max) {
    const std::size_t got = std::fread(chunk, 1, std::min(sizeof chunk, max + 1 - text.size()), in);
    text.append(chunk, got);
    if (got == 0) break;
  }
  const int error = std::ferror(in) ? errno : 0;
  std::fclose(in);
  if (error != 0) return cannot_read(error);
  if (text.size() > max) {
    std::cerr << "quib_docs: cannot read " << path.string() << ": larger than " << max
              << " bytes, the most a manifest may hold\n";
    return std::nullopt;
  }
  return text;
}

// Status 1 when `file` cannot be read, is no manifest (both on standard
// error) or differs from the tree (the report on standard output); the
// refresh command follows on the same stream.
int check(const std::filesystem::path& file, const std::optional<std::string>& refresh) {
  const std::optional<std::string> read = read_bounded(file, cli_parse::cmdline::manifest_max_bytes);
  std::ostream* out = &std::cerr;
  if (read) {
    const cli_parse::cmdline::Manifest current = cli_parse::cmdline::manifest_of(cli_parse::cli::Cli::command_tree());
    if (*read == cli_parse::cmdline::manifest_json(current, kManifestNote)) {
      std::cout << "quib's command tree matches " << file.string() << '\n';
      return 0;
    }
    const cli_parse::cmdline::Result<cli_parse::cmdline::Manifest, std::string> committed = cli_parse::cmdline::read_manifest(*read);
    if (!committed) {
      std::cerr << "quib_docs: " << file.string()
                << " is no manifest this program can read: " << committed.error() << '\n';
    } else {
      const std::vector<cli_parse::cmdline::Change> changes =
          cli_parse::cmdline::compare_manifests(committed.value(), current);
      out = &std::cout;
      *out << "quib's command tree differs from " << file.string() << ":\n"
           << (changes.empty() ? std::string("  the text differs, the grammar does not\n")
                               : cli_parse::cmdline::render_changes(changes));
    }
  }
  if (refresh) {
    *out << "\nIf the change is meant, refresh the manifest and commit it with the change:\n  "
         << *refresh << '\n';
  }
  return 1;
}

int run(int argc, char** argv) {
  const std::vector<std::string_view> args(argv, argv + argc);
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> parsed = cli_parse::cmdline::parse(docs_command(), args);
  if (!parsed) {
    const cli_parse::cmdline::Error& error = parsed.error();
    (error.is_display() ? std::cout : std::cerr) << error.render();
    return error.exit_code();
  }
  cli_parse::cmdline::Matches& matches = parsed.value();
  using Path = std::filesystem::path;
  if (const std::optional<Path> dir = matches.take_one<Path>("write")) return write_all(*dir);
  if (const std::optional<Path> file = matches.take_one<Path>("manifest")) {
    return write_manifest(*file);
  }
  // The group requires one of the three, so this is --check.
  return check(*matches.take_one<Path>("check"), matches.take_one<std::string>("refresh"));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const cli_parse::failure::AssertionFailure& defect) {
    cli_parse::failure::print_uncaught(defect, "main");
    return 101;
  } catch (const std::bad_alloc&) {
    std::fputs("quib_docs: out of memory\n", stderr);
    return 1;
  }
}
