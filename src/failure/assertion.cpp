#include "failure/assertion.hpp"

#include <execinfo.h>

#include <cstdio>
#include <utility>

namespace failure {

AssertionFailure::AssertionFailure(std::string message, Location where)
    : message_(std::move(message)), where_(where) {
  void* buffer[64];
  const int depth = ::backtrace(buffer, 64);
  frames_.assign(buffer, buffer + (depth > 0 ? depth : 0));
}

void fail(std::string message, Location where) {
  throw AssertionFailure(std::move(message), where);
}

void print_uncaught(const AssertionFailure& failure, std::string_view thread_label) {
  std::fprintf(stderr, "\nthread '%.*s' panicked at %s:%u:%u:\n%s\n",
               static_cast<int>(thread_label.size()), thread_label.data(), failure.where().file,
               static_cast<unsigned>(failure.where().line),
               static_cast<unsigned>(failure.where().column), failure.message().c_str());
}

}  // namespace failure
