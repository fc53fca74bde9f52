#pragma once
// The one way a program defect or a failed test check stops the work at
// hand: an AssertionFailure is thrown, carrying its message, the position of
// the failing check and the call stack at the throw. A test harness catches it
// and fails only the running test; a process entry catches it, prints it to
// standard error and exits with status 101.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse/failure/location.hpp"

namespace cli_parse::failure {

class AssertionFailure : public std::exception {
 public:
  // Captures the current call stack (return addresses only; symbolising is
  // left to whoever reports the failure).
  AssertionFailure(std::string message, Location where);

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const noexcept { return message_; }
  const Location& where() const noexcept { return where_; }
  // Return addresses from the throw point outwards.
  const std::vector<void*>& frames() const noexcept { return frames_; }

 private:
  std::string message_;
  Location where_;
  std::vector<void*> frames_;
};

// Throws AssertionFailure{message, where}.
[[noreturn]] void fail(std::string message, Location where = Location::current());

// "thread '<thread>' (<thread_id>) panicked at <file>:<line>:<column>:", the
// first line of every failure report (without " (<thread_id>)" when it is
// nullopt); the message follows on the next line.
std::string panic_line(std::string_view thread, std::optional<long> thread_id,
                       std::string_view file, std::uint32_t line, std::uint32_t column);

// Prints "\n<panic line>\n<message>\n" to standard error: the report used
// where no harness is there to catch the failure.
void print_uncaught(const AssertionFailure& failure, std::string_view thread_label);

}  // namespace cli_parse::failure
