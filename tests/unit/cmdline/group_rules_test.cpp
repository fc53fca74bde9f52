// What a group asks of its members, said in words by help, the man page and
// the Markdown reference, each in its own markup and all in the same words.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/man.hpp"
#include "cli_parse/cmdline_readers/markdown.hpp"

namespace {

using namespace cli_parse::cmdline;

// `note`: one action exactly, at least one text, at most one format; a group
// that only names its members, and one that has a single shown member left.
Command note() {
  const auto flag = [](const char* id) { return Arg(id).long_name(id).action(Action::SetTrue); };
  return Command("note")
      .arg(flag("get"))
      .arg(flag("set"))
      .arg(flag("list"))
      .arg(flag("message"))
      .arg(flag("fixup"))
      .arg(flag("amend"))
      .arg(flag("json"))
      .arg(flag("csv"))
      .arg(flag("raw").hide())
      .group(ArgGroup("action").required().args({"get", "set", "list"}))
      .group(ArgGroup("text").required().multiple().args({"message", "fixup", "amend"}))
      .group(ArgGroup("format").args({"json", "csv", "raw"}))
      .group(ArgGroup("shown").multiple().args({"json", "csv"}))
      .group(ArgGroup("lone").args({"csv", "raw"}));
}

std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

TEST(GroupRules, EveryReaderSaysWhatEachGroupAsks) {
  struct Reader {
    const char* name;
    std::string text;
    std::string rules;  // the groups' sentences, as the reader writes them
  };
  const std::vector<Reader> readers = {
      {"help", render_help(note(), "note", false, 0),
       "  -h, --help     Print help\n"
       "\n"
       "Give exactly one of --get, --set, --list.\n"
       "Give at least one of --message, --fixup, --amend.\n"
       "Give at most one of --json, --csv.\n"},
      {"man", render_man(note(), {}),
       ".PP\nGive exactly one of \\-\\-get, \\-\\-set, \\-\\-list.\n"
       ".PP\nGive at least one of \\-\\-message, \\-\\-fixup, \\-\\-amend.\n"
       ".PP\nGive at most one of \\-\\-json, \\-\\-csv.\n"},
      {"markdown", render_markdown(note(), "test"),
       "\nGive exactly one of --get, --set, --list.\n"
       "\nGive at least one of --message, --fixup, --amend.\n"
       "\nGive at most one of --json, --csv.\n"}};
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.name);
    EXPECT_NE(r.text.find(r.rules), std::string::npos) << r.text;
    // Nothing of the groups that ask nothing, nor of the hidden member.
    EXPECT_EQ(occurrences(r.text, "Give "), 3U);
    EXPECT_EQ(occurrences(r.text, "raw"), 0U);
  }
}

}  // namespace
