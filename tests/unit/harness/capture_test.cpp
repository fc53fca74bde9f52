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
  // The initialisers read the string streams' buffers while saving the old ones, so the streams
  // must be declared, and therefore built, ahead of the saved pointers.
  StreamRedirect()
      : out_(std::cout.rdbuf(stdout_.rdbuf())),
        err_(std::cerr.rdbuf(stderr_.rdbuf())),
        log_(std::clog.rdbuf(stdlog_.rdbuf())) {}
  // Puts the old buffers back before the string streams are destroyed; otherwise the standard
  // streams would keep pointing at dead buffers after the test.
  ~StreamRedirect() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
    std::clog.rdbuf(log_);
  }
  std::string out() const { return stdout_.str(); }
  std::string err() const { return stderr_.str(); }
  std::string log() const { return stdlog_.str(); }

 private:
  std::ostringstream stdout_;
  std::ostringstream stderr_;
  std::ostringstream stdlog_;
  std::streambuf* out_;
  std::streambuf* err_;
  std::streambuf* log_;
};

TEST(Capture, RoutesTheThreeStreamsOfTheCapturingThread) {
  StreamRedirect streams;
  std::string buffer;
  {
    // Installed after the redirect and gone before it, so the original streams that uncaptured
    // writes reach are the redirect's buffers.
    harness::OutputCapture capture;
    harness::CaptureScope scope(buffer);
    std::cout << "out " << 1 << '\n';
    std::cerr << "err\n";
    std::clog << "log" << std::endl;
    // An unformatted write of one character must be captured too, and in order after the flushed
    // line.
    std::cout.put('!');
  }
  EXPECT_EQ(buffer, "out 1\nerr\nlog\n!");
  EXPECT_EQ(streams.out(), "");
  EXPECT_EQ(streams.err(), "");
  EXPECT_EQ(streams.log(), "");
}

TEST(Capture, WritesWithoutTargetReachTheOriginalStreams) {
  StreamRedirect streams;
  std::string buffer;
  {
    harness::OutputCapture capture;
    std::cout << "before\n";
    {
      harness::CaptureScope scope(buffer);
      std::cout << "inside\n";
    }
    std::cout << "after\n";
    std::cerr << "report\n";
  }
  // The capture object is gone here, so this line reaches the redirected stream just as "before"
  // and "after" did.
  std::cout << "uninstalled\n";
  EXPECT_EQ(buffer, "inside\n");
  EXPECT_EQ(streams.out(), "before\nafter\nuninstalled\n");
  EXPECT_EQ(streams.err(), "report\n");
}

TEST(Capture, ScopesNestAndRestoreThePreviousTarget) {
  StreamRedirect streams;
  std::string outer;
  std::string inner;
  {
    harness::OutputCapture capture;
    harness::CaptureScope a(outer);
    std::cout << "a";
    {
      // While this scope lives the thread writes to inner; its end must bring back outer, not the
      // original stream, which gives "ac" and "b".
      harness::CaptureScope b(inner);
      std::cout << "b";
    }
    std::cout << "c";
  }
  EXPECT_EQ(outer, "ac");
  EXPECT_EQ(inner, "b");
}

TEST(Capture, ConcurrentThreadsKeepTheirOutputApart) {
  StreamRedirect streams;
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  std::vector<std::string> buffers(kThreads);
  {
    harness::OutputCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // t is copied because the loop goes on changing it. The vector was sized up front and is not
      // resized, so each thread can hold a reference to its own element.
      threads.emplace_back([t, &buffers] {
        harness::CaptureScope scope(buffers[static_cast<std::size_t>(t)]);
        for (int i = 0; i < kLines; ++i) {
          std::cout << "thread " << t << " line " << i << '\n';
          std::cerr << "e" << t << '\n';
        }
      });
    }
    // The threads must end before the capture object does, since they write through it.
    for (std::thread& thread : threads) thread.join();
  }
  for (int t = 0; t < kThreads; ++t) {
    // Each thread alternates between the two streams, so its buffer must hold the lines in exactly
    // that order, with nothing from another thread between them.
    std::string expected;
    for (int i = 0; i < kLines; ++i) {
      expected += "thread " + std::to_string(t) + " line " + std::to_string(i) + "\n";
      expected += "e" + std::to_string(t) + "\n";
    }
    EXPECT_EQ(buffers[static_cast<std::size_t>(t)], expected) << "thread " << t;
  }
  EXPECT_EQ(streams.out(), "");
  EXPECT_EQ(streams.err(), "");
}

}  // namespace
