// The lists in prose of what the manifest holds and what the compatibility
// check reports name every fact of the tables that the manifest and the
// check walk, so a new row cannot leave them behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "manifest_facts.hpp"

namespace {

// `text` in lower case, comment marks and line breaks as single spaces: a
// fact's words may run across lines.
std::string lowered(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      ++i;
    } else if (std::isspace(c) != 0) {
      if (out.empty() || out.back() != ' ') out += ' ';
    } else {
      out += static_cast<char>(std::tolower(c));
    }
  }
  return out;
}

// The text of `file` (from the project's root) from `from` up to `to`.
std::string part(const std::string& file, std::string_view from, std::string_view to) {
  std::ifstream in(std::string(PROJECT_SOURCE_ROOT) + "/" + file);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const std::size_t begin = all.find(from);
  if (begin == std::string::npos) return {};
  return all.substr(begin, all.find(to, begin + from.size()) - begin);
}

struct ProseCase {
  std::string name;
  std::string file;
  std::string from;
  std::string to;
  bool rules_only;  // a list of changes: only the facts a rule compares
};

void PrintTo(const ProseCase& c, std::ostream* os) {
  *os << c.name;
}

// The words of each fact of `facts` that `prose` lacks.
template <class F>
std::vector<std::string> missing(std::span<const F> facts, const std::string& prose,
                                 bool rules_only) {
  std::vector<std::string> out;
  for (const F& fact : facts) {
    if (rules_only && fact.compare == nullptr) continue;
    if (prose.find(lowered(fact.words)) == std::string::npos) {
      out.push_back(std::string(fact.key) + " (" + std::string(fact.words) + ")");
    }
  }
  return out;
}

class ProseTest : public testing::TestWithParam<ProseCase> {};

TEST_P(ProseTest, NamesEveryFact) {
  const ProseCase& c = GetParam();
  const std::string prose = lowered(part(c.file, c.from, c.to));
  ASSERT_FALSE(prose.empty()) << c.file << " has no \"" << c.from << "\"";
  EXPECT_EQ(missing(cli_parse::cmdline::detail::arg_facts(), prose, c.rules_only),
            std::vector<std::string>{});
  EXPECT_EQ(missing(cli_parse::cmdline::detail::command_facts(), prose, c.rules_only),
            std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ProseTest,
    testing::Values(ProseCase{"ManifestHeader",
                              "src/cmdline_readers/include/cli_parse/cmdline_readers/manifest.hpp",
                              "// The command tree as data", "#include", false},
                    ProseCase{"CompatHeader",
                              "src/cmdline_readers/include/cli_parse/cmdline_readers/compat.hpp",
                              "// Breaking:", "#include", true},
                    ProseCase{"ReadmeManifest", "README.md", "`docs/quib.grammar.json` holds",
                              "So every grammar change", false},
                    ProseCase{"ReadmeCompat", "README.md", "A breaking change is one",
                              "The check itself", true}),
    [](const testing::TestParamInfo<ProseCase>& info) { return info.param.name; });

}  // namespace
