// A further occurrence of an option: refused, replacing the one before or
// appended, by the option's own policy or its command's, and how every
// reader of the tree shows and records it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/compat.hpp"
#include "cli_parse/cmdline_readers/complete.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"
#include "cli_parse/cmdline_readers/markdown.hpp"

namespace {

using namespace cli_parse::cmdline;

// `zip`: a level option, a flag and a name, each with a policy of its own or
// the command's; `zip add` inherits, `zip get` sets its own default.
Command zip(Repeat fallback = Repeat::Refuse) {
  // None of these options states a policy, so what a second occurrence does depends on the
  // command's default alone. `add` and `get` share them, which leaves the default as the
  // difference that matters between the two.
  const auto options = [](Command c) {
    return std::move(c)
        .arg(Arg("level").long_name("level").short_name('n').value_type(ValueType::U32))
        .arg(Arg("compress").long_name("compress").action(Action::SetTrue))
        .arg(Arg("name").long_name("name").value_name("NAME"));
  };
  // The fallback decides only for the root's `name` and for subcommands without a default of their
  // own, because `level`, `compress` and `tag` each state a policy. `get` sets its default after
  // its options are added, and its case under a LastWins parent is still refused.
  return Command("zip")
      .repeat_default(fallback)
      .arg(Arg("level")
               .long_name("level")
               .short_name('n')
               .value_type(ValueType::U32)
               .repeat(Repeat::LastWins))
      .arg(Arg("compress").long_name("compress").action(Action::SetTrue).repeat(Repeat::LastWins))
      .arg(Arg("tag").long_name("tag").value_name("TAG").repeat(Repeat::Append))
      .arg(Arg("name").long_name("name").value_name("NAME"))
      .subcommand(options(Command("add")))
      .subcommand(options(Command("get")).repeat_default(Repeat::Refuse))
      .subcommand(Command("put").defer(
          [](Command c) { return std::move(c).arg(Arg("name").long_name("name")); }));
}

// Puts the program name in front, so the tests list only what follows it. `words` is a copy, which
// leaves the list of a test case untouched.
Result<Matches> run(const Command& command, std::vector<std::string_view> words) {
  words.insert(words.begin(), "zip");
  return parse(command, words);
}

TEST(Repeat, LastOneWins) {
  // The short and the long spelling are one option, so 3 is replaced and a single value, 5,
  // remains. The command's default is Refuse here, so these repeats are accepted through the
  // options' own policy.
  Result<Matches> m = run(zip(), {"-n", "3", "--level", "5", "--compress", "--compress"});
  ASSERT_TRUE(m) << m.error().debug();
  EXPECT_EQ(m->value_count("level"), 1u);
  EXPECT_EQ(m->take_one<std::uint32_t>("level"), 5u);
  EXPECT_EQ(m->take_one<bool>("compress"), true);
}

TEST(Repeat, AppendKeepsEveryValue) {
  Result<Matches> m = run(zip(), {"--tag", "a", "--tag=b", "--tag", "c"});
  ASSERT_TRUE(m) << m.error().debug();
  EXPECT_EQ(m->take_all<std::string>("tag"), (std::vector<std::string>{"a", "b", "c"}));
}

// `name` has no policy of its own and takes the command's, which zip() sets to Refuse when called
// without an argument.
TEST(Repeat, RefusedByDefault) {
  Result<Matches> m = run(zip(), {"--name", "a", "--name", "b"});
  ASSERT_FALSE(m);
  EXPECT_EQ(m.error().kind(), ErrorKind::ArgumentConflict);
}

struct InheritCase {
  Repeat fallback;
  std::vector<std::string_view> words;
  bool accepted;
  std::string_view last;  // the name kept when accepted
};

// GoogleTest finds this function by its name and parameter type and uses it to print a case as its
// words.
void PrintTo(const InheritCase& c, std::ostream* os) {
  for (std::string_view word : c.words) *os << word << ' ';
}

class RepeatDefault : public testing::TestWithParam<InheritCase> {};

TEST_P(RepeatDefault, ReachesTheSubcommandsWithoutTheirOwn) {
  const InheritCase& c = GetParam();
  Result<Matches> m = run(zip(c.fallback), c.words);
  // The error is read only when there is one. An unexpected success adds an empty string instead.
  ASSERT_EQ(static_cast<bool>(m), c.accepted) << (m ? std::string() : m.error().debug());
  if (!c.accepted) return;
  std::optional<SubcommandMatch> sub = m->take_subcommand();
  // With a subcommand the name is stored in its matches, and without one in the root's. `sub`
  // holds the nested matches, so it must outlive `level`.
  Matches* level = sub ? sub->matches.get() : &*m;
  // Reading all values, not just one, shows that the earlier name is gone and not merely passed
  // over.
  EXPECT_EQ(level->take_all<std::string>("name"), std::vector<std::string>{std::string(c.last)});
}

INSTANTIATE_TEST_SUITE_P(
    Trees, RepeatDefault,
    testing::Values(InheritCase{Repeat::LastWins, {"--name", "a", "--name", "b"}, true, "b"},
                    InheritCase{Repeat::LastWins, {"add", "--name", "a", "--name", "b"}, true, "b"},
                    // A default of its own stands against the parent's.
                    InheritCase{Repeat::LastWins, {"get", "--name", "a", "--name", "b"}, false, ""},
                    // Deferred contents inherit as they are added.
                    InheritCase{Repeat::LastWins, {"put", "--name", "a", "--name", "b"}, true, "b"},
                    InheritCase{Repeat::Refuse, {"add", "--name", "a", "--name", "b"}, false, ""}));

TEST(Repeat, OnlyAnAppendingOptionIsMarked) {
  const Command command = zip();
  const std::string help = render_help(command, "zip", false, 0);
  EXPECT_NE(help.find("--tag <TAG>..."), std::string::npos) << help;
  // The line break right after the value shows that a LastWins option carries no dots, although it
  // may be repeated.
  EXPECT_NE(help.find("--level <level>\n"), std::string::npos) << help;
  EXPECT_EQ(help.find("--compress..."), std::string::npos) << help;
  const std::string reference = render_markdown(command, "test");
  EXPECT_NE(reference.find("`--tag <TAG>...`"), std::string::npos) << reference;
  EXPECT_NE(reference.find("the last one given wins"), std::string::npos) << reference;
}

// An option is offered again only where a further one would have an effect: `--level` replaces its
// value and `--tag` adds one, while a second `--name` would be refused.
TEST(Repeat, CompletionOffersWhatMayComeAgain) {
  const auto offered = [](std::vector<std::string_view> words) {
    words.insert(words.begin(), "zip");
    std::vector<std::string> out;
    for (const Candidate& c : complete(zip(), words, words.size() - 1).candidates) {
      out.push_back(c.word);
    }
    return out;
  };
  EXPECT_EQ(offered({"--level", "3", "--le"}), std::vector<std::string>{"--level"});
  EXPECT_EQ(offered({"--tag", "a", "--ta"}), std::vector<std::string>{"--tag"});
  EXPECT_EQ(offered({"--name", "a", "--na"}), std::vector<std::string>{});
  // A flag given again changes nothing.
  EXPECT_EQ(offered({"--compress", "--comp"}), std::vector<std::string>{});
}

TEST(Repeat, RecordedInVersion3) {
  const std::string document = manifest_json(manifest_of(zip()), "test");
  EXPECT_NE(document.find("\"manifest_version\": 3,"), std::string::npos) << document;
  EXPECT_NE(document.find("\"repeat\": \"last_wins\""), std::string::npos) << document;
  EXPECT_NE(document.find("\"repeat\": \"append\""), std::string::npos) << document;
  Result<Manifest, std::string> back = read_manifest(document);
  ASSERT_TRUE(back) << back.error();
  // Equality covers the policies of the whole tree, beyond the two strings searched for above.
  EXPECT_EQ(*back, manifest_of(zip()));
}

TEST(Repeat, TighteningBreaks) {
  const auto impact = [](Repeat before, Repeat after) {
    const Command b = Command("zip").arg(Arg("n").long_name("n").repeat(before));
    const Command a = Command("zip").arg(Arg("n").long_name("n").repeat(after));
    const std::vector<Change> changes = compare_manifests(manifest_of(b), manifest_of(a));
    // A single change is expected when the policy differs. Any other number reads as Compatible,
    // so a Breaking answer also proves that there was just one.
    return changes.size() == 1 ? changes.front().impact : Impact::Compatible;
  };
  EXPECT_EQ(impact(Repeat::Refuse, Repeat::LastWins), Impact::Compatible);
  EXPECT_EQ(impact(Repeat::Refuse, Repeat::Append), Impact::Compatible);
  EXPECT_EQ(impact(Repeat::LastWins, Repeat::Refuse), Impact::Breaking);
  // This breaks although the same lines still parse: `--n a --n b` used to keep both values and
  // now keeps only b.
  EXPECT_EQ(impact(Repeat::Append, Repeat::LastWins), Impact::Breaking);
}

}  // namespace
