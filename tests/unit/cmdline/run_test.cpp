// A program's main in one line: what run() writes where, with which status,
// and a write that fails.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli_parse/cmdline/cmdline.hpp"

namespace {

using cli_parse::cmdline::Arg;
using cli_parse::cmdline::Command;
using cli_parse::cmdline::Matches;

// A status of -1 means the function never ran. The statuses the tests expect are 0, 2, 3 and 74,
// so a failed setup cannot pass for a result.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Takes over `file` and closes it. The rewind is needed because the captured writes left the
// shared file position at the end, and `c` is an int so that a 0xff byte is not mistaken for EOF.
std::string contents(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// Runs `f` with standard output and error sent to files of their own, or
// standard output to a full device.
Outcome captured(const std::function<int()>& f, bool full = false) {
  // Text already buffered belongs to the real streams; left unflushed, it would land in the
  // captured files.
  std::fflush(stdout);
  std::fflush(stderr);
  const int saved_out = ::dup(1);
  const int saved_err = ::dup(2);
  std::FILE* out = full ? std::fopen("/dev/full", "w") : std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (out == nullptr || err == nullptr) return {};
  ::dup2(::fileno(out), 1);
  ::dup2(::fileno(err), 2);
  Outcome outcome;
  outcome.status = f();
  // What `f` left in the buffers has to go out while descriptors 1 and 2 still lead to the files,
  // or it would appear on the restored streams instead.
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(saved_out, 1);
  ::dup2(saved_err, 2);
  ::close(saved_out);
  ::close(saved_err);
  // The full device was opened for writing only, so it is just closed and its text counts as
  // empty.
  outcome.out = full ? (std::fclose(out), std::string()) : contents(out);
  outcome.err = contents(err);
  return outcome;
}

Command greet(std::string& name) {
  return Command("greet").version("1.0").arg(Arg("name").long_name("name").bind(name));
}

// main's vector for `words`.
int run_with(std::vector<const char*> words, const std::function<std::string(Matches&)>& body) {
  static std::string name;
  return cli_parse::cmdline::run(greet(name), static_cast<int>(words.size()), words.data(),
                                 [&](Matches& m) { return body(m); });
}

TEST(Run, AnswersRequestsAndErrorsAndCallsTheBodyOtherwise) {
  std::string name;
  const Command command = greet(name);
  // `body` is generic because the cases below pass bodies that return nothing, an int and a
  // string.
  const auto run = [&](std::vector<const char*> argv, auto body) {
    return captured([&] {
      return cli_parse::cmdline::run(command, static_cast<int>(argv.size()), argv.data(), body);
    });
  };
  // Counts across the first four runs: still 0 after the version, the help and the error, then 1.
  int calls = 0;
  const auto counted = [&](Matches&) { ++calls; };

  const Outcome version = run({"greet", "--version"}, counted);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "greet 1.0\n");
  EXPECT_EQ(version.err, "");

  const Outcome help = run({"greet", "--help"}, counted);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.find("Usage: greet [OPTIONS]"), 0U) << help.out;

  const Outcome wrong = run({"greet", "--nope"}, counted);
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err.find("error: unexpected argument '--nope' found"), 0U) << wrong.err;
  EXPECT_EQ(calls, 0);

  const Outcome quiet = run({"greet", "--name=ann"}, counted);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(name, "ann");

  const Outcome status = run({"greet"}, [](Matches&) { return 3; });
  EXPECT_EQ(status.status, 3);

  // The body reads `name` when it is called, so "hi bo" also shows that the value was bound before
  // the body ran.
  const Outcome text = run({"greet", "--name=bo"}, [&](Matches&) { return "hi " + name + "\n"; });
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out, "hi bo\n");
  EXPECT_EQ(text.err, "");
}

TEST(Run, AnOutputThatCannotBeWrittenIsReportedWithStatus74) {
  if (std::FILE* probe = std::fopen("/dev/full", "w")) {
    std::fclose(probe);
  } else {
    GTEST_SKIP() << "needs /dev/full";
  }
  // The two words cover both sources of output: the version text that run() writes itself and the
  // string returned by the body.
  for (const char* word : {"--version", "--name=x"}) {
    const Outcome outcome = captured(
        [&] {
          return run_with({"greet", word}, [](Matches&) { return std::string("hello\n"); });
        },
        true);
    EXPECT_EQ(outcome.status, 74) << word;
    EXPECT_EQ(outcome.err,
              "error: cannot write to standard output: No space left on device (os error 28)\n")
        << word;
  }
}

}  // namespace
