// The manifest: the toy tree's document against a golden file, the way back
// from JSON, and every way a document can be unreadable.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "cmdline/cmdline.hpp"
#include "cmdline/manifest.hpp"
#include "golden.hpp"
#include "pkg_cli.hpp"

namespace {

using cmdline::Manifest;

constexpr std::string_view note = "tests/unit/cmdline/manifest_test.cpp";

TEST(Manifest, IsTheGoldenDocument) {
  golden::expect_matches("pkg.grammar.json",
                         cmdline::manifest_json(cmdline::manifest_of(pkg::command()), note));
}

TEST(Manifest, HoldsTheWholeTreeDeferredOrNot) {
  const Manifest eager = cmdline::manifest_of(pkg::command());
  EXPECT_EQ(cmdline::manifest_of(pkg::command(true)), eager);
  const cmdline::ManifestCommand& root = eager.root;
  ASSERT_EQ(root.subcommands.size(), 5U);
  const cmdline::ManifestCommand& install = root.subcommands[0];
  EXPECT_EQ(install.name, "install");
  ASSERT_EQ(install.aliases.size(), 2U);
  EXPECT_EQ(install.aliases[1], (cmdline::ManifestAlias{"inst", false}));
  EXPECT_TRUE(root.subcommands[4].hidden);  // gc
  ASSERT_EQ(install.args.size(), 9U);
  const cmdline::ManifestArg& jobs = install.args[2];
  EXPECT_EQ(jobs.kind, cmdline::ArgKind::Option);
  EXPECT_EQ(jobs.short_name, "j");
  EXPECT_EQ(jobs.type, cmdline::ValueType::U32);
  EXPECT_EQ(jobs.default_value, "4");
  EXPECT_EQ(install.args[5].kind, cmdline::ArgKind::Flag);         // --dry-run
  const cmdline::ManifestArg& args = root.subcommands[1].args[2];  // exec's trailing list
  EXPECT_TRUE(args.trailing);
  EXPECT_EQ(args.values, cmdline::ValueRange::at_least(1));
  EXPECT_EQ(root.subcommands[2].subcommands[2].name, "prune");
}

TEST(Manifest, ReadsBackWhatItWrites) {
  const Manifest manifest = cmdline::manifest_of(pkg::command());
  const cmdline::Result<Manifest, std::string> read =
      cmdline::read_manifest(cmdline::manifest_json(manifest, note));
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read.value(), manifest);
}

TEST(Manifest, TextsSurviveTheRoundTrip) {
  const cmdline::Command odd =
      cmdline::Command("odd")
          .about("quote \" backslash \\ tab\t newline\n bell\x07 caf\xc3\xa9")
          .long_about("long")
          .arg(cmdline::Arg("x").long_name("x").help("bad \xff byte").long_help("more"));
  const Manifest manifest = cmdline::manifest_of(odd);
  const std::string json = cmdline::manifest_json(manifest, note);
  EXPECT_NE(json.find(R"("quote \" backslash \\ tab\t newline\n bell\u0007 caf)"),
            std::string::npos)
      << json;
  const cmdline::Result<Manifest, std::string> read = cmdline::read_manifest(json);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->root.about, manifest.root.about);
  EXPECT_EQ(read->root.long_about, "long");
  EXPECT_EQ(read->root.args[0].help, "bad \xef\xbf\xbd byte");
  EXPECT_EQ(read->root.args[0].long_help, "more");
}

struct BadCase {
  std::string name;
  std::string json;
  std::string error;  // a part of the error text
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

// A valid document with `from` replaced by `to`.
std::string edited(std::string_view from, std::string_view to) {
  std::string json = cmdline::manifest_json(cmdline::manifest_of(pkg::command()), note);
  const std::size_t at = json.find(from);
  if (at != std::string::npos) json.replace(at, from.size(), to);
  return json;
}

class BadManifestTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadManifestTest, IsAnErrorThatSaysWhy) {
  const cmdline::Result<Manifest, std::string> read = cmdline::read_manifest(GetParam().json);
  ASSERT_FALSE(read);
  EXPECT_NE(read.error().find(GetParam().error), std::string::npos) << read.error();
}

INSTANTIATE_TEST_SUITE_P(
    Documents, BadManifestTest,
    testing::Values(
        BadCase{"Empty", "", "a value is missing at byte 0"},
        BadCase{"NotJson", "{\"manifest_version\": 1,", "a member name expected at byte 23"},
        BadCase{"TrailingText", "{} x", "text after the document at byte 3"},
        BadCase{"NoVersion", "{}", "\"manifest_version\" is missing"},
        BadCase{"OtherVersion", "{\"manifest_version\": 2}", "manifest version 2"},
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
        BadCase{"BadCount", edited("\"min\": 1", "\"min\": \"one\""), "\"min\" is not a count"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

}  // namespace
