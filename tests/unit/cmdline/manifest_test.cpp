// The manifest: the toy tree's document against a golden file, the way back
// from JSON, every way a document can be unreadable; and the compatibility
// check, one change at a time to the toy tree's manifest, with its verdict.

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"
#include "cli_parse/cmdline_readers/compat.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"
#include "golden.hpp"
#include "img_cli.hpp"
#include "pkg_cli.hpp"

namespace {

using cli_parse::cmdline::Manifest;

// Passed to each manifest_json call here, the golden documents included, so those documents don't
// differ by the test that made them.
constexpr std::string_view note = "tests/unit/cmdline/manifest_test.cpp";

// Pins the exact text of the document. The tests below look at the values behind it, so a failure
// here alone points to the writing rather than to the tree.
TEST(Manifest, IsTheGoldenDocument) {
  golden::expect_matches("pkg.grammar.json",
                         cli_parse::cmdline::manifest_json(cli_parse::cmdline::manifest_of(pkg::command()), note));
}

// Compares the two ways of building the tree as whole manifests, then spot-checks the eager one by
// position. Moving a subcommand or an argument in the toy tree therefore breaks the indexes below
// even when the grammar stays the same.
TEST(Manifest, HoldsTheWholeTreeDeferredOrNot) {
  const Manifest eager = cli_parse::cmdline::manifest_of(pkg::command());
  // With this equality shown, the checks that follow need to look at one of the two manifests
  // only.
  EXPECT_EQ(cli_parse::cmdline::manifest_of(pkg::command(true)), eager);
  const cli_parse::cmdline::ManifestCommand& root = eager.root;
  // The size checks are fatal because the lines after them index into these lists.
  ASSERT_EQ(root.subcommands.size(), 5U);
  const cli_parse::cmdline::ManifestCommand& install = root.subcommands[0];
  EXPECT_EQ(install.name, "install");
  ASSERT_EQ(install.aliases.size(), 2U);
  // The second member is the alias's visibility: "inst" is accepted but not shown, unlike "add" at
  // index 0.
  EXPECT_EQ(install.aliases[1], (cli_parse::cmdline::ManifestAlias{"inst", false}));
  EXPECT_TRUE(root.subcommands[4].hidden);  // gc
  ASSERT_EQ(install.args.size(), 9U);
  const cli_parse::cmdline::ManifestArg& jobs = install.args[2];
  EXPECT_EQ(jobs.kind, cli_parse::cmdline::ArgKind::Option);
  EXPECT_EQ(jobs.short_name, "j");
  EXPECT_EQ(jobs.type, cli_parse::cmdline::ValueType::U32);
  // A default is kept as the text that was declared, even for a u32 option.
  EXPECT_EQ(jobs.default_value, "4");
  EXPECT_EQ(install.args[5].kind, cli_parse::cmdline::ArgKind::Flag);         // --dry-run
  const cli_parse::cmdline::ManifestArg& args = root.subcommands[1].args[2];  // exec's trailing list
  EXPECT_TRUE(args.trailing);
  EXPECT_EQ(args.values, cli_parse::cmdline::ValueRange::at_least(1));
  // Index 2 at the root is "remote", and its own third subcommand is "prune", so nested levels are
  // carried too.
  EXPECT_EQ(root.subcommands[2].subcommands[2].name, "prune");
}

// The facts of version 2: written only where an argument has them, and in
// a document whose version says so.
TEST(Manifest, CarriesEveryFactOfAnArgument) {
  // The same text is used twice: against the golden file, and then as the input of the reader.
  const std::string json = cli_parse::cmdline::manifest_json(cli_parse::cmdline::manifest_of(img::command()), note);
  golden::expect_matches("img.grammar.json", json);
  const cli_parse::cmdline::Result<Manifest, std::string> read = cli_parse::cmdline::read_manifest(json);
  ASSERT_TRUE(read) << read.error();
  // Compares what was read with a manifest made afresh from the tree, so a fact that the writer
  // drops or the reader misreads shows up here.
  EXPECT_EQ(read.value(), cli_parse::cmdline::manifest_of(img::command()));
  const cli_parse::cmdline::ManifestArg& scale = read->root.args[4];
  EXPECT_EQ(scale.type, cli_parse::cmdline::ValueType::F64);
  // The tree says more_than(0) and at_most(10): the lower end is present and open, so 0 itself is
  // refused, while the upper end is 10.
  EXPECT_TRUE(scale.range.has_min && scale.range.min_open && scale.range.max == 10);
  // The third entry of the filters table in img_cli.cpp; the choices keep their declared order.
  EXPECT_EQ(read->root.args[5].choices[2], (cli_parse::cmdline::ManifestChoice{"lanczos", "Sharpest"}));
  EXPECT_EQ(read->root.args[5].env, "IMG_FILTER");
}

// A tree without them keeps the version 1 document older readers know.
TEST(Manifest, WrittenInTheOldestVersionThatHoldsIt) {
  // Cuts the document from its first quote to the end of that line. As the version is the first
  // member, the result is for example "manifest_version": 1, with its quotes and comma.
  const auto version_line = [](const cli_parse::cmdline::Command& tree) {
    const std::string json = cli_parse::cmdline::manifest_json(cli_parse::cmdline::manifest_of(tree), note);
    const std::size_t start = json.find('"');
    return json.substr(start, json.find('\n', start) - start);
  };
  EXPECT_EQ(version_line(pkg::command()), "\"manifest_version\": 1,");
  EXPECT_EQ(version_line(img::command()), "\"manifest_version\": 2,");
  // A single counting flag is enough to need version 2, though the rest of this tree would fit
  // version 1.
  EXPECT_EQ(version_line(cli_parse::cmdline::Command("t").arg(
                cli_parse::cmdline::Arg("v").long_name("v").action(cli_parse::cmdline::Action::Count))),
            "\"manifest_version\": 2,");
}

// The round trip for a version 1 document; CarriesEveryFactOfAnArgument does the same for version
// 2.
TEST(Manifest, ReadsBackWhatItWrites) {
  const Manifest manifest = cli_parse::cmdline::manifest_of(pkg::command());
  const cli_parse::cmdline::Result<Manifest, std::string> read =
      cli_parse::cmdline::read_manifest(cli_parse::cmdline::manifest_json(manifest, note));
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read.value(), manifest);
}

TEST(Manifest, TextsSurviveTheRoundTrip) {
  // The about text mixes the characters that JSON must escape with a non-ASCII letter. The help
  // text holds the byte ff, which is never valid in UTF-8.
  const cli_parse::cmdline::Command odd =
      cli_parse::cmdline::Command("odd")
          .about("quote \" backslash \\ tab\t newline\n bell\x07 back\b feed\f caf\xc3\xa9")
          .long_about("long")
          .arg(cli_parse::cmdline::Arg("x").long_name("x").help("bad \xff byte").long_help("more"));
  const Manifest manifest = cli_parse::cmdline::manifest_of(odd);
  const std::string json = cli_parse::cmdline::manifest_json(manifest, note);
  EXPECT_NE(json.find(R"("quote \" backslash \\ tab\t newline\n bell\u0007 back\b feed\f caf)"),
            std::string::npos)
      << json;
  const cli_parse::cmdline::Result<Manifest, std::string> read = cli_parse::cmdline::read_manifest(json);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->root.about, manifest.root.about);
  EXPECT_EQ(read->root.long_about, "long");
  // The invalid byte comes back as ef bf bd, the UTF-8 form of U+FFFD. What was lost can't be
  // restored, so the expected text is spelled out here.
  EXPECT_EQ(read->root.args[0].help, "bad \xef\xbf\xbd byte");
  EXPECT_EQ(read->root.args[0].long_help, "more");
}

// One document that the reader must refuse. The name serves only to identify the row in a failure.
struct BadCase {
  std::string name;
  std::string json;
  // A part is enough because some messages also carry a path or a byte offset that the row isn't
  // about.
  std::string error;  // a part of the error text
};

// GoogleTest finds this by argument-dependent lookup. Without it a trace would dump the bytes of
// the struct instead of naming the row.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

// A valid document with `from` replaced by `to`.
std::string edited(std::string_view from, std::string_view to) {
  std::string json = cli_parse::cmdline::manifest_json(cli_parse::cmdline::manifest_of(pkg::command()), note);
  // Only the first match changes: "required": true, for instance, is first met in the argument
  // 'name' of install, which is why that row's message names it. A text that isn't found leaves
  // the document valid, and the row then fails because the reader accepts it.
  const std::size_t at = json.find(from);
  if (at != std::string::npos) json.replace(at, from.size(), to);
  return json;
}

// Serves the row TooManyValues. After "[" at byte 0, the k-th zero stands at byte 2k - 1. The list
// itself counts as a value, so zero number 131072 is value 131073, the first over the bound, at
// byte 2 * 131072 - 1 = 262143.
std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// Checks one row of the table below.
void check_bad_manifest(const BadCase& c) {
  const cli_parse::cmdline::Result<Manifest, std::string> read = cli_parse::cmdline::read_manifest(c.json);
  // A fatal failure leaves this helper only, so the table's remaining rows still run.
  ASSERT_FALSE(read);
  EXPECT_NE(read.error().find(c.error), std::string::npos) << read.error();
}

// The rows go from broken JSON over the reader's limits to documents that are good JSON but no
// valid tree. Rows that insert a member after "long_help": null} change the first object that
// closes this way, the argument 'name' of install. Names must be unique among siblings, and an
// alias counts as a name there.
TEST(BadManifest, Documents) {
  // Byte offsets count from 0. In NotJson the text is 23 bytes long, so the missing member name is
  // expected at byte 23; in KeyTwice the second "a" opens its quote at byte 17. The number in
  // TooLarge is 2 to the power of 64, one more than an unsigned 64-bit integer holds.
  const std::vector<BadCase> cases = {
      BadCase{"Empty", "", "a value is missing at byte 0"},
      BadCase{"NotJson", "{\"manifest_version\": 1,", "a member name expected at byte 23"},
      BadCase{"TrailingText", "{} x", "text after the document at byte 3"},
      BadCase{"NoVersion", "{}", "\"manifest_version\" is missing"},
      BadCase{"OtherVersion", "{\"manifest_version\": 4}",
              "manifest version 4, but this reader knows only 1 to 3"},
      BadCase{"NoCommand", "{\"manifest_version\": 1}", "\"command\" is missing"},
      BadCase{"NotUtf8", "{\"a\": \"\xff\"}", "not UTF-8"},
      BadCase{"Negative", "[-1]", "not a value at byte 1"},
      BadCase{"Fraction", "[1.5]", "not whole"},
      BadCase{"TooLarge", "[18446744073709551616]", "too large"},
      BadCase{"LoneSurrogate", "[\"\\ud800x\"]", "lone surrogate"},
      BadCase{"ControlInString", "[\"a\nb\"]", "control character"},
      BadCase{"Deep", std::string(300, '[') + std::string(300, ']'), "deeper than 256"},
      BadCase{"MissingField", edited("\"hidden\": false,", ""), "pkg: \"hidden\" is missing"},
      BadCase{"MistypedField", edited("\"required\": true", "\"required\": 1"),
              "pkg install argument 'name': \"required\" is not true or false"},
      BadCase{"UnknownKind", edited("\"kind\": \"flag\"", "\"kind\": \"switch\""),
              "\"kind\" is not one of the known names"},
      BadCase{"BadCount", edited("\"min\": 1", "\"min\": \"one\""), "\"min\" is not a count"},
      BadCase{"OverTheBound", std::string(cli_parse::cmdline::manifest_max_bytes + 1, ' '),
              "larger than 4194304 bytes"},
      BadCase{"TooManyValues", "[" + repeated("0,", cli_parse::cmdline::manifest_max_values) + "0]",
              "more than 131072 values at byte 262143"},
      BadCase{"KeyTwice", "{\"a\": 1, \"b\": 2, \"a\": 3}",
              "a member name that the object already has at byte 17"},
      BadCase{"KeyTwiceInTheTree",
              edited("\"hidden\": false,", "\"hidden\": false, \"hidden\": true,"),
              "a member name that the object already has"},
      BadCase{"SubcommandTwice", edited("\"name\": \"exec\"", "\"name\": \"install\""),
              "pkg: two subcommands answer to \"install\""},
      BadCase{"AliasOfAnotherSubcommand", edited("\"name\": \"rm\"", "\"name\": \"add\""),
              "pkg remote: two subcommands answer to \"add\""},
      BadCase{"ArgumentIdTwice", edited("\"id\": \"size\"", "\"id\": \"jobs\""),
              "pkg install: two arguments have the id \"jobs\""},
      BadCase{"LongNameTwice", edited("\"long\": \"size\"", "\"long\": \"jobs\""),
              "pkg install: two arguments have the long name \"jobs\""},
      BadCase{"ShortNameTwice", edited("\"short\": \"o\"", "\"short\": \"j\""),
              "pkg install: two arguments have the short name \"j\""},
      BadCase{"UnknownType", edited("\"type\": \"u64\"", "\"type\": \"u128\""),
              "pkg install argument 'size': \"type\" is not one of the known names"},
      BadCase{"RangeBoundNoNumber",
              edited("\"long_help\": null}",
                     "\"long_help\": null, \"range\": {\"min\": \"x\", "
                     "\"min_open\": false, \"max\": null, \"max_open\": "
                     "false}}"),
              "range: \"min\" is not a number"},
      BadCase{"ChoicesNoList",
              edited("\"long_help\": null}", "\"long_help\": null, \"choices\": 1}"),
              "\"choices\" is not a list"},
      // Each place names the whole path to the field.
      BadCase{"AliasMistyped",
              edited("{\"name\": \"rm\", \"visible\": true}", "{\"name\": \"rm\", \"visible\": 1}"),
              "pkg remote remove alias: \"visible\" is not true or false"},
      BadCase{"GroupMemberNoText",
              edited("\"members\": [\"fix\", \"check\"]", "\"members\": [\"fix\", 2]"),
              "pkg doctor group 'mode': \"members\" holds a non-string"},
      BadCase{"ChoiceWordNoText",
              edited("\"long_help\": null}",
                     "\"long_help\": null, \"choices\": [{\"word\": 1, \"help\": \"\"}]}"),
              "pkg install argument 'name' choice: \"word\" is not a string"},
      BadCase{"ValuesBoundNoCount", edited("\"max\": null}", "\"max\": \"all\"}"),
              "pkg exec argument 'args' values: \"max\" is not a count"},
      BadCase{"UnknownExists",
              edited("\"long_help\": null}", "\"long_help\": null, \"exists\": \"socket\"}"),
              "\"exists\" is not one of the known names"}};
  for (const BadCase& c : cases) {
    // Adds the row's name to any failure inside the helper, whose own line is the same for all
    // rows.
    SCOPED_TRACE(testing::PrintToString(c));
    check_bad_manifest(c);
  }
}

// ---- the compatibility check ------------------------------------------------

using cli_parse::cmdline::ArgKind;
using cli_parse::cmdline::ManifestArg;
using cli_parse::cmdline::ManifestCommand;
using cli_parse::cmdline::ValueType;

// Finds a direct subcommand by its name, not by an alias. The reference points into the parent's
// vector, so it must not be kept while subcommands are added to or removed from it.
ManifestCommand& sub(ManifestCommand& parent, const std::string& name) {
  for (ManifestCommand& command : parent.subcommands) {
    if (command.name == name) return command;
  }
  // A misspelled or outdated name stops the test, so a row can't pass or fail for having changed
  // nothing.
  throw std::logic_error("no subcommand " + name);
}

// Searches by id, which may differ from the name on the command line: the option '--out-dir' has
// the id "out_dir". A row can thus change a long name and still find the argument.
ManifestArg& arg(ManifestCommand& command, const std::string& id) {
  for (ManifestArg& a : command.args) {
    if (a.id == id) return a;
  }
  throw std::logic_error("no argument " + id);
}

// One edit of a manifest and the full report it must give.
struct CompatCase {
  std::string name;
  // A plain function pointer, so the lambdas in the tables can't capture anything: a row's change
  // depends on the manifest alone.
  void (*change)(ManifestCommand& root);
  // The lines stand in the order of the report and without their newlines. An empty list means
  // that the change goes unreported.
  std::vector<std::string> report;  // render_changes, one line each
};

void PrintTo(const CompatCase& c, std::ostream* os) {
  *os << c.name;
}

// Relies on each line ending in a newline, as the rendered reports do. "a\nb\n" gives "a" and "b":
// after the second line the position equals the size and the loop ends. Empty text gives no lines,
// which matches a row without changes.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    out.push_back(text.substr(pos, end - pos));
    // Steps over the newline itself, so it ends up in neither line.
    pos = end + 1;
  }
  return out;
}

// Makes one row's change to the toy tree's manifest and checks the report.
void check_compat(const CompatCase& c) {
  // The manifest is made anew for each row, so the changes of earlier rows don't pile up.
  const cli_parse::cmdline::Manifest before = cli_parse::cmdline::manifest_of(pkg::command());
  // A full copy: the change below must leave the side it is compared with untouched.
  cli_parse::cmdline::Manifest after = before;
  c.change(after.root);
  const std::vector<cli_parse::cmdline::Change> changes = cli_parse::cmdline::compare_manifests(before, after);
  // Compares the whole report, so a surplus line or a different order fails as well as a missing
  // one.
  EXPECT_EQ(lines_of(cli_parse::cmdline::render_changes(changes)), c.report);
}

// The rule behind the verdicts: a change is breaking when a command line that worked may now fail
// or mean something else. Words that are newly accepted, and changed texts, are compatible.
TEST(Compat, Commands) {
  const std::vector<CompatCase> cases = {
      CompatCase{"Nothing", [](ManifestCommand&) {}, {}},
      CompatCase{"VisibleAliasRemoved",
                 [](ManifestCommand& r) {
                   // The first alias is the visible 'add'. The next row takes away the hidden
                   // 'inst' and is breaking too: hiding an alias doesn't make its removal
                   // harmless.
                   sub(r, "install").aliases.erase(sub(r, "install").aliases.begin());
                 },
                 {"breaking: pkg install: alias 'add' removed"}},
      CompatCase{"HiddenAliasRemoved",
                 [](ManifestCommand& r) { sub(r, "install").aliases.pop_back(); },
                 {"breaking: pkg install: alias 'inst' removed"}},
      CompatCase{"AliasAddedAndShown",
                 [](ManifestCommand& r) {
                   // Index 1 is 'inst', so far hidden. Showing it changes only what users see,
                   // since the word was accepted before.
                   sub(r, "install").aliases[1].visible = true;
                   sub(r, "exec").aliases.push_back({"run", false});
                 },
                 {"compatible: pkg install: alias 'inst' now shown",
                  "compatible: pkg exec: new alias 'run'"}},
      CompatCase{"SubcommandRemoved",
                 [](ManifestCommand& r) { r.subcommands.erase(r.subcommands.begin() + 1); },
                 {"breaking: pkg: subcommand 'exec' removed"}},
      CompatCase{"NestedSubcommandRemoved",
                 [](ManifestCommand& r) { sub(r, "remote").subcommands.pop_back(); },
                 {"breaking: pkg remote: subcommand 'prune' removed"}},
      CompatCase{"SubcommandRenamed",
                 [](ManifestCommand& r) { sub(r, "doctor").name = "check"; },
                 {"breaking: pkg: subcommand 'doctor' removed",
                  "compatible: pkg: new subcommand 'check'"}},
      CompatCase{"RenamedKeepingTheOldNameAsAlias",
                 [](ManifestCommand& r) {
                   // The next line has to look for "check", because the name has already changed
                   // by then. With the old name kept as an alias, old command lines still work, so
                   // the report is one compatible line instead of the removal and addition of the
                   // row above.
                   sub(r, "doctor").name = "check";
                   sub(r, "check").aliases.push_back({"doctor", false});
                 },
                 {"compatible: pkg: subcommand 'doctor' renamed to 'check', the old name kept "
                  "as an alias"}},
      CompatCase{"SubcommandAdded",
                 [](ManifestCommand& r) { r.subcommands.emplace_back().name = "audit"; },
                 {"compatible: pkg: new subcommand 'audit'"}},
      CompatCase{
          "TextsAndMarks",
          [](ManifestCommand& r) {
            // The edits are made in another order than the report lists them: the report starts at
            // the root and then follows the subcommands, "exec" before "gc".
            sub(r, "gc").hidden = false;
            sub(r, "exec").about = "Run a program";
            r.version = "2.0.0";
          },
          {"compatible: pkg: version changed from '1.2.3' to '2.0.0'",
           "compatible: pkg exec: about text changed", "compatible: pkg gc: no longer hidden"}},
      CompatCase{"VersionRemoved",
                 [](ManifestCommand& r) { r.version.reset(); },
                 {"breaking: pkg: '--version' removed"}},
      CompatCase{"SettingsTightenedAndLoosened",
                 [](ManifestCommand& r) {
                   // Two settings become stricter and one looser, in three commands. The looser
                   // one comes last in the report, because breaking changes are listed first.
                   r.subcommand_required = true;
                   sub(r, "remote").subcommand_required = false;
                   sub(r, "exec").help_when_bare = true;
                 },
                 {"breaking: pkg: a subcommand is now required",
                  "breaking: pkg exec: a bare command line now answers with help",
                  "compatible: pkg remote: a subcommand is no longer required"}}};
  for (const CompatCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_compat(c);
  }
}

// The expected lines show how an argument is named: options and flags by their long name,
// positionals by their value name, as in 'VERSION' for the id "version".
TEST(Compat, Arguments) {
  const std::vector<CompatCase> cases = {
      CompatCase{"OptionRemoved",
                 [](ManifestCommand& r) { sub(r, "install").args.pop_back(); },
                 {"breaking: pkg install: option '--tag' removed"}},
      CompatCase{"OptionRenamed",
                 [](ManifestCommand& r) { arg(sub(r, "install"), "output").long_name = "out"; },
                 {"breaking: pkg install: option '--output' renamed to '--out'"}},
      CompatCase{"ShortNameRemovedAndAdded",
                 [](ManifestCommand& r) {
                   // A name taken away breaks lines that use "-j", while a new "-s" only adds a
                   // spelling. An empty short name stands for none.
                   arg(sub(r, "install"), "jobs").short_name.clear();
                   arg(sub(r, "install"), "size").short_name = "s";
                 },
                 {"breaking: pkg install: option '--jobs': name '-j' removed",
                  "compatible: pkg install: option '--size': new name '-s'"}},
      CompatCase{"TypeNarrowed",
                 [](ManifestCommand& r) {
                   // A size of 5000000000 fits u64 but not u32. The next row, u64 to i64, narrows
                   // as well: the values above 9223372036854775807 are lost, though negative ones
                   // are gained.
                   arg(sub(r, "install"), "size").type = ValueType::U32;
                   arg(sub(r, "install"), "output").type = ValueType::Text;
                 },
                 {"breaking: pkg install: option '--size': value type narrowed from u64 to u32",
                  "breaking: pkg install: option '--output': value type narrowed from path to "
                  "text"}},
      CompatCase{"TypeTurnedSigned",
                 [](ManifestCommand& r) { arg(sub(r, "install"), "size").type = ValueType::I64; },
                 {"breaking: pkg install: option '--size': value type narrowed from u64 to i64"}},
      CompatCase{"TypeWidened",
                 [](ManifestCommand& r) { arg(sub(r, "install"), "jobs").type = ValueType::U64; },
                 {"compatible: pkg install: option '--jobs': value type widened from u32 to u64"}},
      CompatCase{"TypeChangedAcross",
                 [](ManifestCommand& r) { arg(sub(r, "install"), "verify").type = ValueType::U32; },
                 {"breaking: pkg install: option '--verify': value type narrowed from bool to "
                  "u32"}},
      CompatCase{"RequiredArgumentAdded",
                 [](ManifestCommand& r) {
                   // The kind is left at its default, and the report speaks of an "argument", the
                   // word it uses for positionals. Being required is what makes the addition
                   // breaking, as no older line supplies it.
                   ManifestArg target;
                   target.id = "target";
                   target.value_name = "TARGET";
                   target.required = true;
                   sub(r, "remote").subcommands[1].args.push_back(target);
                 },
                 {"breaking: pkg remote remove: new required argument 'TARGET'"}},
      CompatCase{"OptionalArgumentAdded",
                 [](ManifestCommand& r) {
                   // The reference stays valid because nothing more is added to this list. The
                   // flag isn't required, so older lines still parse and the change is compatible.
                   ManifestArg& quiet = sub(r, "doctor").args.emplace_back();
                   quiet.id = "quiet";
                   quiet.kind = ArgKind::Flag;
                   quiet.long_name = "quiet";
                 },
                 {"compatible: pkg doctor: new flag '--quiet'"}},
      CompatCase{"NowRequiredAndNoLonger",
                 [](ManifestCommand& r) {
                   // Moves the same fact both ways on two arguments: lines without VERSION now
                   // fail, while lines that give NAME go on working.
                   arg(sub(r, "install"), "version").required = true;
                   arg(sub(r, "install"), "name").required = false;
                 },
                 {"breaking: pkg install: argument 'VERSION' now required",
                  "compatible: pkg install: argument 'NAME' no longer required"}},
      CompatCase{"DefaultChanged",
                 [](ManifestCommand& r) {
                   // A line that leaves the argument out is still accepted but now means something
                   // else, and that counts as breaking. This holds for a default where there was
                   // none before, too.
                   arg(sub(r, "install"), "version").default_value = "stable";
                   arg(sub(r, "install"), "size").default_value = "1024";
                 },
                 {"breaking: pkg install: argument 'VERSION': default changed from 'latest' to "
                  "'stable'",
                  "breaking: pkg install: option '--size': default changed from none to "
                  "'1024'"}},
      CompatCase{"OptionTurnedPositional",
                 [](ManifestCommand& r) {
                   // Clears both names along with the kind, as a positional has none. The report
                   // holds only the change of kind and no extra lines for the removed names.
                   ManifestArg& output = arg(sub(r, "install"), "output");
                   output.kind = ArgKind::Positional;
                   output.long_name.clear();
                   output.short_name.clear();
                 },
                 {"breaking: pkg install: option '--output' turned positional"}},
      CompatCase{"PositionalTurnedOption",
                 [](ManifestCommand& r) {
                   // The opposite direction. The report calls the argument by what it was before
                   // the change, 'VERSION', not by its new long name.
                   ManifestArg& version = arg(sub(r, "install"), "version");
                   version.kind = ArgKind::Option;
                   version.long_name = "version";
                 },
                 {"breaking: pkg install: argument 'VERSION' turned an option"}},
      CompatCase{
          "FlagNowTakesAValue",
          [](ManifestCommand& r) { arg(sub(r, "install"), "dry-run").kind = ArgKind::Option; },
          {"breaking: pkg install: flag '--dry-run' turned an option"}},
      CompatCase{
          "PositionalsSwapped",
          [](ManifestCommand& r) { std::swap(sub(r, "exec").args[1], sub(r, "exec").args[2]); },
          {"breaking: pkg exec: argument 'PROG' moved from position 1 to 2",
           "breaking: pkg exec: argument 'ARGS' moved from position 2 to 1"}},
      CompatCase{"FewerValues",
                 [](ManifestCommand& r) {
                   // The least number stays 1, but the upper end drops from unlimited to 3, so a
                   // line with four words for ARGS is no longer accepted.
                   arg(sub(r, "exec"), "args").values = cli_parse::cmdline::ValueRange::between(1, 3);
                 },
                 {"breaking: pkg exec: argument 'ARGS': number of values narrowed from 1 or "
                  "more to 1 to 3"}},
      CompatCase{"MoreValues",
                 [](ManifestCommand& r) {
                   // The old number, exactly 1, lies inside 1 to 2, so whatever was accepted
                   // before still is.
                   arg(sub(r, "install"), "tag").values = cli_parse::cmdline::ValueRange::between(1, 2);
                 },
                 {"compatible: pkg install: option '--tag': number of values widened from 1 to "
                  "1 to 2"}},
      CompatCase{"RepeatsAllowedAndNot",
                 [](ManifestCommand& r) {
                   // Append allows an option to occur more than once and Set doesn't. So giving
                   // '--tag' twice stops working, while giving '--output' twice becomes possible.
                   arg(sub(r, "install"), "tag").action = cli_parse::cmdline::Action::Set;
                   arg(sub(r, "install"), "output").action = cli_parse::cmdline::Action::Append;
                 },
                 {"breaking: pkg install: option '--tag' may no longer be repeated",
                  "compatible: pkg install: option '--output' may now be repeated"}},
      CompatCase{"TrailingCaptureSwitched",
                 [](ManifestCommand& r) { arg(sub(r, "exec"), "args").trailing = false; },
                 {"breaking: pkg exec: argument 'ARGS': no longer takes every remaining word"}},
      CompatCase{"HelpAndValueName",
                 [](ManifestCommand& r) {
                   // Both texts appear only in help, so neither can break a line. Each is reported
                   // on its own, and for the value name the old one is quoted.
                   arg(sub(r, "install"), "jobs").help = "Downloads at once";
                   arg(sub(r, "install"), "jobs").value_name = "JOBS";
                 },
                 {"compatible: pkg install: option '--jobs': value name changed from 'N'",
                  "compatible: pkg install: option '--jobs': help changed"}}};
  for (const CompatCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_compat(c);
  }
}

TEST(Compat, Groups) {
  // Groups follow the same rule as arguments: a group that refuses more lines is breaking, and a
  // group that is removed or relaxed is compatible.
  const std::vector<CompatCase> cases = {
      CompatCase{"Loosened",
                 [](ManifestCommand& r) { sub(r, "doctor").groups[0].multiple = true; },
                 {"compatible: pkg doctor: group 'mode' changed"}},
      CompatCase{"Tightened",
                 [](ManifestCommand& r) { sub(r, "doctor").groups[0].members.pop_back(); },
                 {"breaking: pkg doctor: group 'mode' now constrains more"}},
      CompatCase{"Removed",
                 [](ManifestCommand& r) { sub(r, "doctor").groups.clear(); },
                 {"compatible: pkg doctor: group 'mode' removed"}},
      CompatCase{"AddedConstraining",
                 [](ManifestCommand& r) {
                   // The flags true and false make a group that limits how its members are used,
                   // so older lines may fail. The row AddedFree has them the other way round, and
                   // such a group refuses nothing.
                   sub(r, "install").groups.push_back({"size", true, false, {"size", "jobs"}});
                 },
                 {"breaking: pkg install: new group 'size' that constrains its members"}},
      CompatCase{"AddedFree",
                 [](ManifestCommand& r) {
                   sub(r, "install").groups.push_back({"all", false, true, {"size", "jobs"}});
                 },
                 {"compatible: pkg install: new group 'all'"}}};
  for (const CompatCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_compat(c);
  }
}

// Makes one row's change to the toy image tool's manifest and checks the report.
void check_img_compat(const CompatCase& c) {
  // Works as check_compat does, but on the image tool. Its arguments sit on the root command, so
  // the rows call arg(r, ...) without sub().
  const cli_parse::cmdline::Manifest before = cli_parse::cmdline::manifest_of(img::command());
  cli_parse::cmdline::Manifest after = before;
  c.change(after.root);
  EXPECT_EQ(lines_of(cli_parse::cmdline::render_changes(cli_parse::cmdline::compare_manifests(before, after))), c.report);
}

// Covers the facts that the package tool's tree doesn't carry, such as choices, ranges,
// environment settings, path checks and negation. Lines of the same verdict follow the order of
// the arguments in the tree, not the order of the edits in a row.
TEST(Compat, NewFacts) {
  const std::vector<CompatCase> cases = {
      CompatCase{"ChoicesRemovedAndAdded",
                 [](ManifestCommand& r) {
                   // Index 1 is "bilinear". A removed choice refuses a word that used to work; an
                   // added one refuses nothing.
                   arg(r, "filter").choices.erase(arg(r, "filter").choices.begin() + 1);
                   arg(r, "filter").choices.push_back({"bicubic", ""});
                 },
                 {"breaking: img: option '--filter': choice 'bilinear' removed",
                  "compatible: img: option '--filter': new choice 'bicubic'"}},
      CompatCase{"ChoiceHelp",
                 [](ManifestCommand& r) { arg(r, "filter").choices[0].help = "Quickest"; },
                 {"compatible: img: option '--filter': help changed"}},
      CompatCase{"RangeNarrowedAndWidened",
                 [](ManifestCommand& r) {
                   // A width of 7000 was accepted and no longer is, so this narrows. Moving the
                   // lower end of the rotation from -360 to -720 keeps all the old values and only
                   // adds more.
                   arg(r, "width").range.max = 5000;
                   arg(r, "rotate").range.min = -720;
                 },
                 {"breaking: img: option '--width': range narrowed from '1 to 10000' to '1 to "
                  "5000'",
                  "compatible: img: option '--rotate': range widened from '-360 to 360' to "
                  "'-720 to 360'"}},
      CompatCase{"RangeEndOpened",
                 [](ManifestCommand& r) { arg(r, "scale").range.max_open = true; },
                 {"breaking: img: option '--scale': range narrowed from 'more than 0 and at most "
                  "10' to 'more than 0 and less than 10'"}},
      CompatCase{"RangeAddedAndDropped",
                 [](ManifestCommand& r) {
                   // The flags switch on a closed lower end and no upper one, which the report
                   // shows as 'at least 0'. Before this the option had no range, so negative
                   // offsets are lost.
                   arg(r, "offset").range = {0, 0, true, false, false, false};
                   // An empty range has neither end, so it sets no limit and is reported as
                   // "none".
                   arg(r, "jobs").range = {};
                 },
                 {"breaking: img: option '--offset': range narrowed from none to 'at least 0'",
                  "compatible: img: option '--jobs': range widened from '1 to 64' to none"}},
      CompatCase{"SignedAndFloatTypes",
                 [](ManifestCommand& r) {
                   // An f64 holds all i32 values exactly, and i64 holds all of u32, so two of
                   // these widen. From f64 to i64 a factor such as 0.5 is lost, so that one
                   // narrows.
                   arg(r, "rotate").type = ValueType::F64;
                   arg(r, "scale").type = ValueType::I64;
                   arg(r, "width").type = ValueType::I64;
                 },
                 {"breaking: img: option '--scale': value type narrowed from f64 to i64",
                  "compatible: img: option '--width': value type widened from u32 to i64",
                  "compatible: img: option '--rotate': value type widened from i32 to f64"}},
      CompatCase{"ChoicesTurnedText",
                 [](ManifestCommand& r) { arg(r, "filter").type = ValueType::Text; },
                 {"compatible: img: option '--filter': value type widened from choice to text"}},
      CompatCase{"EnvironmentSettings",
                 [](ManifestCommand& r) {
                   // Whoever still sets the old name loses its effect, so both the removal and the
                   // renaming are breaking. A newly read name is listed as compatible.
                   arg(r, "filter").env.reset();
                   arg(r, "jobs").env = "IMG_THREADS";
                   arg(r, "width").env = "IMG_WIDTH";
                 },
                 {"breaking: img: option '--filter': environment setting 'IMG_FILTER' removed",
                  "breaking: img: option '--jobs': environment setting 'IMG_JOBS' renamed to "
                  "'IMG_THREADS'",
                  "compatible: img: option '--width': new environment setting 'IMG_WIDTH'"}},
      CompatCase{"PathChecks",
                 [](ManifestCommand& r) {
                   // A change from file to folder is breaking since neither takes in the other,
                   // and so is adding a check where any path would do. Dropping the folder check
                   // accepts more. 'INPUT' is edited last but reported first, as the tree's first
                   // argument.
                   arg(r, "config").path_kind = cli_parse::cmdline::PathKind::Folder;
                   arg(r, "out_dir").path_kind = cli_parse::cmdline::PathKind::Any;
                   arg(r, "input").path_kind = cli_parse::cmdline::PathKind::File;
                 },
                 {"breaking: img: argument 'INPUT': now must be an existing file",
                  "breaking: img: option '--config': now must be an existing folder",
                  "compatible: img: option '--out-dir': no longer must be an existing folder"}},
      CompatCase{"OwnChecks",
                 [](ManifestCommand& r) {
                   // The manifest says only whether a check exists, not what it refuses. A new one
                   // therefore has to count as breaking, because it may turn down values that were
                   // fine.
                   arg(r, "name").own_check = false;
                   arg(r, "offset").own_check = true;
                 },
                 {"breaking: img: option '--offset': now checked by the program",
                  "compatible: img: option '--name': no longer checked by the program"}},
      CompatCase{"Negation",
                 [](ManifestCommand& r) { arg(r, "overwrite").negatable = false; },
                 {"breaking: img: flag '--overwrite': name '--no-overwrite' removed"}},
      CompatCase{"CountingStopsAndStarts",
                 [](ManifestCommand& r) {
                   // Counting implies that the flag may be repeated, as in "-vv", whereas SetTrue
                   // allows it once. The two lines swap these actions.
                   arg(r, "verbose").action = cli_parse::cmdline::Action::SetTrue;
                   arg(r, "overwrite").action = cli_parse::cmdline::Action::Count;
                 },
                 {"breaking: img: flag '--verbose' may no longer be repeated",
                  "compatible: img: flag '--overwrite' may now be repeated"}},
      CompatCase{"Heading",
                 [](ManifestCommand& r) { arg(r, "name").heading = "Names"; },
                 {"compatible: img: option '--name': heading changed"}}};
  for (const CompatCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    check_img_compat(c);
  }
}

// A version 1 document reads as the same grammar as the version 2 document
// of the same tree: a newer writer reports no change.
TEST(Compat, AVersion1DocumentIsTheSameGrammar) {
  std::string json = cli_parse::cmdline::manifest_json(cli_parse::cmdline::manifest_of(pkg::command()), note);
  // Fatal, since the replacement below needs this text to be there: with nothing found, replace
  // would throw.
  ASSERT_NE(json.find("\"manifest_version\": 1,"), std::string::npos);
  // Read before the next line rewrites the same string in place.
  const cli_parse::cmdline::Result<Manifest, std::string> old = cli_parse::cmdline::read_manifest(json);
  // The 22 bytes are the member with its comma: 18 for the quoted name, then the colon, the space,
  // the digit and the comma. Nothing else in the document changes.
  json.replace(json.find("\"manifest_version\": 1,"), 22, "\"manifest_version\": 2,");
  const cli_parse::cmdline::Result<Manifest, std::string> newer = cli_parse::cmdline::read_manifest(json);
  ASSERT_TRUE(old && newer);
  // The version a document was written in isn't itself reported as a change.
  EXPECT_TRUE(cli_parse::cmdline::compare_manifests(old.value(), newer.value()).empty());
  EXPECT_EQ(old.value(), cli_parse::cmdline::manifest_of(pkg::command()));
}

// Breaking changes come first, whatever their place in the tree.
TEST(Compat, BreakingChangesFirst) {
  const cli_parse::cmdline::Manifest before = cli_parse::cmdline::manifest_of(pkg::command());
  cli_parse::cmdline::Manifest after = before;
  // The three edits are at the root, in "remote" and in "exec", and only the one in "remote" is
  // breaking.
  after.root.about = "Another about";
  sub(after.root, "remote").subcommands.pop_back();
  sub(after.root, "exec").about = "Another";
  const std::vector<cli_parse::cmdline::Change> changes = cli_parse::cmdline::compare_manifests(before, after);
  ASSERT_EQ(changes.size(), 3U);
  // The breaking change comes first although its command stands after "exec" in the tree. The
  // other two keep the order of the tree, the root before "exec".
  EXPECT_EQ(changes[0], (cli_parse::cmdline::Change{cli_parse::cmdline::Impact::Breaking, "pkg remote",
                                         "subcommand 'prune' removed"}));
  EXPECT_EQ(changes[1].path, "pkg");
  EXPECT_EQ(changes[2].path, "pkg exec");
}

// A manifest is a file anyone may write: its names reach a terminal escaped,
// in a reader's refusal and in the compatibility report alike.
TEST(Compat, NamesFromAManifestArriveEscaped) {
  // The replacement does two things to one argument: it puts control characters into the id, and
  // it turns "required" into a number. The second makes the reader refuse the document, so its
  // message has to quote the id.
  const cli_parse::cmdline::Result<cli_parse::cmdline::Manifest, std::string> refused = cli_parse::cmdline::read_manifest(edited(
      "{\"id\": \"name\", \"kind\": \"positional\", \"long\": null, \"short\": null, "
      "\"value_name\": \"NAME\", \"type\": \"text\", \"action\": \"set\", \"required\": true",
      "{\"id\": \"\\u001b]0;x\\u0007\", \"kind\": \"positional\", \"long\": null, \"short\": "
      "null, \"value_name\": \"NAME\", \"type\": \"text\", \"action\": \"set\", \"required\": 1"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(),
            "pkg install argument '\\u{1b}]0;x\\u{7}': \"required\" is not true or false");

  const cli_parse::cmdline::Manifest before = cli_parse::cmdline::manifest_of(pkg::command());
  cli_parse::cmdline::Manifest after = before;
  // Set directly in the manifest, without going through the reader, so that it is the report that
  // has to do the escaping.
  after.root.name = "p\x1b]0;x\x07";
  EXPECT_EQ(cli_parse::cmdline::render_changes(cli_parse::cmdline::compare_manifests(before, after)),
            "breaking: pkg: the program renamed to 'p\\u{1b}]0;x\\u{7}'\n");
}

TEST(Compat, ProgramRenamed) {
  const cli_parse::cmdline::Manifest before = cli_parse::cmdline::manifest_of(pkg::command());
  cli_parse::cmdline::Manifest after = before;
  // The report is a single line under the old name. The subcommands' paths begin with the
  // program's name too, but the renaming doesn't make them count as changed.
  after.root.name = "pk";
  EXPECT_EQ(cli_parse::cmdline::render_changes(cli_parse::cmdline::compare_manifests(before, after)),
            "breaking: pkg: the program renamed to 'pk'\n");
}

}  // namespace
