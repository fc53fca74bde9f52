// The report stream: a held stream flushes once, at its last release.

#include "delivery/report_stream.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// Keeps what reached it by each flush.
class FlushesSeen : public std::streambuf {
 public:
  std::string pending;
  std::vector<std::string> flushed;

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) pending += traits_type::to_char_type(c);
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    pending.append(text, static_cast<std::size_t>(size));
    return size;
  }
  int sync() override {
    flushed.push_back(pending);
    pending.clear();
    return 0;
  }
};

TEST(ReportStream, HeldFlushesWaitForTheLastRelease) {
  FlushesSeen seen;
  std::ostream out(&seen);
  cli_parse::harness::ReportStream stream(out);
  stream.hold();
  stream.write("one\n");
  stream.flush();
  stream.hold();
  stream.write("two\n");
  stream.flush();
  stream.release();
  EXPECT_TRUE(seen.flushed.empty());
  stream.release();
  EXPECT_EQ(seen.flushed, std::vector<std::string>{"one\ntwo\n"});
  // Released with no flush asked for: nothing to do.
  stream.hold();
  stream.write("three\n");
  stream.release();
  EXPECT_EQ(seen.flushed.size(), 1u);
  stream.flush();
  EXPECT_EQ(seen.flushed.back(), "three\n");
}

}  // namespace
