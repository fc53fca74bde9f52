// Backtraces name the functions on the stack, static ones included.

#include "system/backtrace.hpp"

#include <gtest/gtest.h>

#include <string>

#include "cli_parse/failure/assertion.hpp"

namespace {

[[gnu::noinline]] void fail_deep_inside() {
  cli_parse::failure::fail("deep");
}

[[gnu::noinline]] void calls_the_failing_function() {
  fail_deep_inside();
  asm volatile("");  // keep the call from becoming a tail call
}

TEST(Backtrace, NamesTheFunctionsOfTheFailingCheck) {
  try {
    calls_the_failing_function();
    FAIL() << "no failure";
  } catch (const cli_parse::failure::AssertionFailure& failure) {
    const std::string text = cli_parse::harness::format_backtrace(failure.frames());
    EXPECT_TRUE(text.starts_with("stack backtrace:\n   0: ")) << text;
    // Functions of an anonymous namespace live only in the full symbol table.
    const std::size_t deep = text.find("(anonymous namespace)::fail_deep_inside()+0x");
    const std::size_t caller = text.find("(anonymous namespace)::calls_the_failing_function()+0x");
    EXPECT_NE(deep, std::string::npos) << text;
    EXPECT_NE(caller, std::string::npos) << text;
    EXPECT_LT(deep, caller);  // innermost first
    EXPECT_NE(text.find("cli_parse::failure::fail("), std::string::npos) << text;
  }
}

TEST(Backtrace, UnknownAddressesAreShownAsNumbers) {
  void* const frames[] = {reinterpret_cast<void*>(0x10)};
  EXPECT_EQ(cli_parse::harness::format_backtrace(frames), "stack backtrace:\n   0: 0x10\n");
}

TEST(Demangle, ReadableNamesAndPassThrough) {
  EXPECT_EQ(cli_parse::harness::demangle("_ZN7harness3runEv"), "harness::run()");
  EXPECT_EQ(cli_parse::harness::demangle("main"), "main");
}

}  // namespace
