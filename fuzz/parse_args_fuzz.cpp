// Feeds arbitrary argument vectors to the parse entry and renders whatever
// comes back. The input is split into words at NUL bytes, so the fuzzer can
// make empty words, "--", "-", "=" and long lists; the first word is always
// the program name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "cli/render.hpp"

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
  // Keep the renderings from being optimised away.
  return rendered == static_cast<std::size_t>(-1) ? 1 : 0;
}
