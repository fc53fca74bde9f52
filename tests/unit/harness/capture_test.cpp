// Output capture: each thread's writes to the three standard streams land in
// its own buffer; writes without a capture target reach the original streams.

#include "execution/capture.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Points the three streams at string buffers for the length of a test, so
// that what escapes capture can be seen.
class StreamRedirect {
 public:
  // rdbuf(buffer) installs the new buffer and returns the old one, so each initialiser both
  // redirects a stream and saves what the destructor must put back. Members are initialised in the
  // order they are declared, not in the order listed here.
  StreamRedirect()
      : out_(std::cout.rdbuf(stdout_.rdbuf())),
        err_(std::cerr.rdbuf(stderr_.rdbuf())),
        log_(std::clog.rdbuf(stdlog_.rdbuf())) {}
  ~StreamRedirect() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
    std::clog.rdbuf(log_);
  }
  std::string out() const { return stdout_.str(); }
  std::string err() const { return stderr_.str(); }
  std::string log() const { return stdlog_.str(); }

 private:
  // The string streams must stay declared above the saved pointers: the initialisers of those
  // pointers already hand out stdout_.rdbuf() and its siblings, which have to exist by then.
  std::ostringstream stdout_;
  std::ostringstream stderr_;
  std::ostringstream stdlog_;
  std::streambuf* out_;
  std::streambuf* err_;
  std::streambuf* log_;
};

TEST(Capture, RoutesTheThreeStreamsOfTheCapturingThread) {
  StreamRedirect streams;
  cli_parse::harness::CapturedOutput buffer(1024);
  {
    // The capture is installed after the redirect, so the streams it finds in place are the string
    // buffers. Both objects end with this block, the scope first, before anything is compared.
    cli_parse::harness::OutputCapture capture;
    cli_parse::harness::CaptureScope scope(buffer);
    std::cout << "out " << 1 << '\n';
    std::cerr << "err\n";
    std::clog << "log" << std::endl;
    // put() hands over one character without formatted insertion, and no newline or flush follows
    // it. The '!' must still be in the buffer, behind the other text.
    std::cout.put('!');
  }
  EXPECT_EQ(buffer.text(), "out 1\nerr\nlog\n!");
  EXPECT_EQ(streams.out(), "");
  EXPECT_EQ(streams.err(), "");
  EXPECT_EQ(streams.log(), "");
}

TEST(Capture, WritesWithoutTargetReachTheOriginalStreams) {
  StreamRedirect streams;
  cli_parse::harness::CapturedOutput buffer(1024);
  {
    cli_parse::harness::OutputCapture capture;
    std::cout << "before\n";
    {
      cli_parse::harness::CaptureScope scope(buffer);
      std::cout << "inside\n";
    }
    std::cout << "after\n";
    std::cerr << "report\n";
  }
  // The capture ended with the block above, so this line goes straight to the redirected buffer.
  // It would be lost or misplaced if the capture's end did not put back the buffers it had found.
  std::cout << "uninstalled\n";
  EXPECT_EQ(buffer.text(), "inside\n");
  EXPECT_EQ(streams.out(), "before\nafter\nuninstalled\n");
  EXPECT_EQ(streams.err(), "report\n");
}

TEST(Capture, ScopesNestAndRestoreThePreviousTarget) {
  StreamRedirect streams;
  cli_parse::harness::CapturedOutput outer(1024);
  cli_parse::harness::CapturedOutput inner(1024);
  {
    cli_parse::harness::OutputCapture capture;
    cli_parse::harness::CaptureScope a(outer);
    std::cout << "a";
    {
      cli_parse::harness::CaptureScope b(inner);
      std::cout << "b";
    }
    // The inner scope has ended here, so its end must bring back the outer buffer rather than
    // clear the target: "c" joins "a" to give "ac".
    std::cout << "c";
  }
  EXPECT_EQ(outer.text(), "ac");
  EXPECT_EQ(inner.text(), "b");
}

TEST(Capture, ConcurrentThreadsKeepTheirOutputApart) {
  StreamRedirect streams;
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  std::vector<cli_parse::harness::CapturedOutput> buffers(kThreads, cli_parse::harness::CapturedOutput(1 << 20));
  {
    cli_parse::harness::OutputCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // t is copied because the loop goes on changing it. The vector has its full size before the
      // first thread starts, so the references stay valid, and each thread uses its own element.
      threads.emplace_back([t, &buffers] {
        cli_parse::harness::CaptureScope scope(buffers[static_cast<std::size_t>(t)]);
        for (int i = 0; i < kLines; ++i) {
          std::cout << "thread " << t << " line " << i << '\n';
          std::cerr << "e" << t << '\n';
        }
      });
    }
    // Joining inside the block ends every write before the capture is taken down and before the
    // buffers are read.
    for (std::thread& thread : threads) thread.join();
  }
  for (int t = 0; t < kThreads; ++t) {
    std::string expected;
    for (int i = 0; i < kLines; ++i) {
      expected += "thread " + std::to_string(t) + " line " + std::to_string(i) + "\n";
      expected += "e" + std::to_string(t) + "\n";
    }
    EXPECT_EQ(buffers[static_cast<std::size_t>(t)].text(), expected) << "thread " << t;
  }
  EXPECT_EQ(streams.out(), "");
  EXPECT_EQ(streams.err(), "");
}

// Past its limit a capture keeps the first and the last half of it, and
// counts the bytes in between, however the writes were cut.
struct BoundCase {
  friend void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }
  std::string name;
  std::size_t limit;
  std::string written;
  std::string kept;
};

class CapturedOutputBound : public ::testing::TestWithParam<BoundCase> {};

// The same bytes arrive whole, one at a time and in two halves, and must give the same text. For
// the twelve bytes over a limit of 10, the halves are 6 and 6, so the first write already passes
// the 5 bytes kept from the start.
TEST_P(CapturedOutputBound, KeepsTheStartAndTheEnd) {
  const BoundCase& c = GetParam();
  cli_parse::harness::CapturedOutput whole(c.limit);
  whole.append(c.written);
  EXPECT_EQ(whole.text(), c.kept);
  cli_parse::harness::CapturedOutput bytewise(c.limit);
  for (const char byte : c.written) bytewise.append(std::string_view(&byte, 1));
  EXPECT_EQ(bytewise.text(), c.kept);
  cli_parse::harness::CapturedOutput halves(c.limit);
  halves.append(std::string_view(c.written).substr(0, c.written.size() / 2));
  halves.append(std::string_view(c.written).substr(c.written.size() / 2));
  EXPECT_EQ(halves.text(), c.kept);
}

// In cut_in_a_character the text has 13 bytes and each end may keep 3. Both cuts fall inside a
// two-byte character, so only "ab" and "zz" stay and 13 - 4 = 9 bytes are counted as left out.
INSTANTIATE_TEST_SUITE_P(
    Harness, CapturedOutputBound,
    ::testing::Values(BoundCase{"under_the_limit", 10, "abc", "abc"},
                      BoundCase{"at_the_limit", 10, "0123456789", "0123456789"},
                      BoundCase{"over_the_limit", 10, "0123456789AB",
                                "01234\n[... 2 bytes of output left out ...]\n789AB"},
                      BoundCase{"far_over_the_limit", 4, "ab\n" + std::string(1000, '.') + "\nyz",
                                "ab\n[... 1002 bytes of output left out ...]\nyz"},
                      // A character the cut goes through is left out whole, at both ends.
                      BoundCase{"cut_in_a_character", 6, "ab\u00e9-----\u00e9zz",
                                "ab\n[... 9 bytes of output left out ...]\nzz"},
                      BoundCase{"no_room", 0, "abc", "[... 3 bytes of output left out ...]\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
