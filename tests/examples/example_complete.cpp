// An example's tree completing itself the way a program does with the readers
// of a tree (apps/quib.cpp does it for quib): for thumbs, THUMBS_COMPLETE=<shell>
// prints that shell's adaptor, and with THUMBS_COMPLETE_INDEX=<n> the answer
// for the word at index n. Built once per example under the example's name
// (EXAMPLE, its namespace; EXAMPLE_NAME; EXAMPLE_SETTING, the setting's name;
// EXAMPLE_HEADER, its tree's header), for the shell tests to type.

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline_readers/complete.hpp"
#include "cli_parse/cmdline_readers/shell.hpp"
#include "cli_parse/text/decimal.hpp"
#include EXAMPLE_HEADER

int main(int argc, char** argv) {
  const char* name = std::getenv(EXAMPLE_SETTING);
  const std::optional<cli_parse::cmdline::Shell> shell =
      cli_parse::cmdline::shell_named(name != nullptr ? name : "");
  if (!shell) {
    std::fputs(EXAMPLE_NAME "_complete: " EXAMPLE_SETTING " must name a shell: bash, zsh or fish\n",
               stderr);
    return 2;
  }
  std::string answer;
  const char* index_text = std::getenv(EXAMPLE_SETTING "_INDEX");
  if (index_text == nullptr) {
    answer = cli_parse::cmdline::shell_adaptor(*shell, EXAMPLE_NAME, EXAMPLE_SETTING);
  } else {
    std::size_t index = std::numeric_limits<std::size_t>::max();
    (void)cli_parse::text::read_decimal(std::string_view(index_text), index);
    const std::vector<std::string_view> words(argv, argv + argc);
    EXAMPLE::Options options;
    answer = cli_parse::cmdline::render_completion(
        cli_parse::cmdline::complete(EXAMPLE::command(options), words, index));
  }
  const bool written = std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size();
  return std::fflush(stdout) == 0 && written ? 0 : 74;
}
