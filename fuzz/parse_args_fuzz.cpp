// Feeds arbitrary argument vectors to the parse entry and renders whatever
// comes back, then asks completion about the same words, with the cursor on
// the last word and on a new one after it, as a shell adaptor would, and
// checks the answer: every word offered begins with the word under the
// cursor, and that word begins with what is to stand before a path. The
// same words then go to the parser on the example thumbs's tree (signed and
// floating-point numbers, choices, ranges, existing files and folders,
// environment settings, counts, a negatable flag), with its settings taken
// from the first words, and to completion on that tree. The input is split
// into words at NUL bytes, so the fuzzer can make empty words, "--", "-",
// "=" and long lists; the first word is always the program name.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cli/cli.hpp"
#include "cli_parse/cli/render.hpp"
#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/complete.hpp"
#include "thumbs_cli.hpp"

namespace {

// Ends the run, which libFuzzer then reports with the input that broke it.
[[noreturn]] void fail(const std::string& what) {
  std::fputs(what.c_str(), stderr);
  std::abort();
}

// Completion of `tree` at the last word and after it, checked; the size of
// its answers.
std::size_t checked_completion(const cli_parse::cmdline::Command& tree,
                               const std::vector<std::string_view>& words) {
  std::size_t rendered = 0;
  for (const std::size_t cursor : {words.size() - 1, words.size()}) {
    const cli_parse::cmdline::Completion completion =
        cli_parse::cmdline::complete(tree, words, cursor);
    const std::string_view typed = cursor < words.size() ? words[cursor] : std::string_view();
    for (const cli_parse::cmdline::Candidate& candidate : completion.candidates) {
      if (!candidate.word.starts_with(typed)) {
        fail("completion offered '" + candidate.word + "' for '" + std::string(typed) + "'\n");
      }
    }
    // The part before a path is the word's own: "--output=" of "--output=di".
    if (completion.paths && !typed.starts_with(completion.path_prefix)) {
      fail("completion put paths after '" + completion.path_prefix + "', which does not begin '" +
           std::string(typed) + "'\n");
    }
    rendered += cli_parse::cmdline::render_completion(completion).size();
  }
  return rendered;
}

// thumbs's tree on the words, with THUMBS_JOBS, THUMBS_FILTER and
// THUMBS_OUT_DIR set to the second, third and fourth word where there are
// such; an accepted line must give every value thumbs prints.
std::size_t thumbs_parse(const std::vector<std::string_view>& words) {
  cli_parse::cmdline::ParseOptions options;
  options.environment = [&words](std::string_view name) -> std::optional<std::string> {
    const std::size_t at = name == "THUMBS_JOBS" ? 1 : name == "THUMBS_FILTER" ? 2 : 3;
    if (at >= words.size()) return std::nullopt;
    return std::string(words[at]);
  };
  thumbs::Options values;
  cli_parse::cmdline::Result<cli_parse::cmdline::Matches> matches =
      cli_parse::cmdline::parse(thumbs::command(values), words, options);
  if (!matches) return matches.error().render().size() + matches.error().debug().size();
  return thumbs::report(values).size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"quib"};
  std::string word;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  if (size != 0) args.push_back(std::move(word));

  auto result = cli_parse::cli::Cli::parse_args(args);
  std::size_t rendered = 0;
  if (result.has_value()) {
    if (result.value().command) rendered = cli_parse::cli::render(*result.value().command).size();
  } else {
    rendered = result.error().render().size() + result.error().debug().size();
  }
  const std::vector<std::string_view> words(args.begin(), args.end());
  rendered += checked_completion(cli_parse::cli::Cli::command_tree(), words);
  rendered += thumbs_parse(words);
  thumbs::Options unused;
  rendered += checked_completion(thumbs::command(unused), words);
  // Keep the renderings from being optimised away.
  return rendered == static_cast<std::size_t>(-1) ? 1 : 0;
}
