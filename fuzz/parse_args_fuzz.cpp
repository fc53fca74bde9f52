// Feeds arbitrary argument vectors to the parse entry and renders whatever
// comes back, then asks completion about the same words, with the cursor on
// the last word and on a new one after it, as a shell adaptor would. The
// input is split into words at NUL bytes, so the fuzzer can make empty
// words, "--", "-", "=" and long lists; the first word is always the program
// name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "cli/render.hpp"
#include "cmdline_readers/complete.hpp"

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

  auto result = cli::Cli::parse_args(args);
  std::size_t rendered = 0;
  if (result.has_value()) {
    if (result.value().command) rendered = cli::render(*result.value().command).size();
  } else {
    rendered = result.error().render().size() + result.error().debug().size();
  }
  const std::vector<std::string_view> words(args.begin(), args.end());
  for (const std::size_t cursor : {words.size() - 1, words.size()}) {
    rendered +=
        cmdline::render_completion(cmdline::complete(cli::Cli::command_tree(), words, cursor))
            .size();
  }
  // Keep the renderings from being optimised away.
  return rendered == static_cast<std::size_t>(-1) ? 1 : 0;
}
