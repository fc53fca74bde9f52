// The checks of check.hpp: their messages, and the failure each one throws.
#include "cli_parse/harness/check.hpp"

#include <charconv>
#include <cstdint>
#include <utility>

#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/text/escape.hpp"
#include "execution/test_record.hpp"
#include "execution/thrown.hpp"
#include "system/backtrace.hpp"

namespace cli_parse::harness {
namespace detail {

namespace {

// A fatal failure, with the thread's context.
[[noreturn]] void fail_in_context(std::string message, failure::Location where) {
  message += context_text();
  note_thrown(message);
  failure::fail(std::move(message), where);
}

}  // namespace

void report_failure(std::string message, failure::Location where, Severity severity) {
  message += context_text();
  if ((severity == Severity::NonFatal || must_record()) &&
      record_failure(failure::AssertionFailure(message, where))) {
    return;
  }
  note_thrown(message);
  failure::fail(std::move(message), where);
}

void fail_at(std::string message, failure::Location where, std::string_view name) {
  fail_in_context(std::move(message), at_name(where, name));
}

std::string with_message(std::string text, std::optional<std::string_view> message) {
  if (message) {
    text += ": ";
    text += *message;
  }
  return text;
}

std::string_view without_message(std::string_view expression) noexcept {
  std::size_t depth = 0;
  std::size_t last_comma = std::string_view::npos;
  char quote = 0;
  for (std::size_t i = 0; i < expression.size(); ++i) {
    const char c = expression[i];
    if (quote != 0) {
      if (c == '\\') {
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
      --depth;
    } else if (c == ',' && depth == 0) {
      last_comma = i;
    }
  }
  return expression.substr(0, last_comma);
}

std::string comparison_message(std::string_view op, const std::string& left,
                               const std::string& right, std::optional<std::string_view> message) {
  std::string text = "assertion `left ";
  text += op;
  text += " right` failed";
  if (message) {
    text += ": ";
    text += *message;
  }
  text += "\n  left: ";
  text += left;
  text += "\n right: ";
  text += right;
  return text;
}

void fail_equality(const std::string& left, const std::string& right,
                   std::optional<std::string_view> message, failure::Location where,
                   std::string_view name, Severity severity) {
  report_at(comparison_message("==", left, right, message), where, name, severity);
}

std::string address_text(const volatile void* address) {
  char digits[2 * sizeof(std::uintptr_t)];
  const auto [end, ec] =
      std::to_chars(digits, digits + sizeof digits, reinterpret_cast<std::uintptr_t>(address), 16);
  return "0x" + std::string(digits, end);
}

namespace {

std::string addressed_text(const volatile void* address, std::string_view text) {
  return address_text(address) + " pointing to " + text::quoted(text);
}

}  // namespace

std::string text_pointer_text(const char* pointer) {
  if (pointer == nullptr) return "nullptr";
  return addressed_text(pointer, pointer);
}

std::string text_pointer_text(const char8_t* pointer) {
  if (pointer == nullptr) return "nullptr";
  // char may read the bytes of any object: the UTF-8 text as it is stored.
  return addressed_text(pointer, reinterpret_cast<const char*>(pointer));
}

std::string char_text(char c) {
  const std::string quoted = text::quoted(std::string_view(&c, 1));
  return "'" + quoted.substr(1, quoted.size() - 2) + "'";
}

std::string type_name(const std::type_info& type) {
  return demangle(type.name());
}

void fail_nothing_thrown(std::string_view expected, std::optional<std::string_view> message,
                         failure::Location where) {
  fail_in_context(
      with_message("expected " + std::string(expected) + ", but nothing was thrown", message),
      where);
}

void fail_other_thrown(std::string_view expected, std::optional<std::string_view> message,
                       failure::Location where) {
  const Thrown thrown = current_thrown();
  fail_in_context(
      with_message("expected " + std::string(expected) + ", but " + thrown.name() + " was thrown",
                   message) +
          (thrown.what ? ": " + *thrown.what : ""),
      where);
}

void fail_near(const std::string& left, const std::string& right, const std::string& difference,
               const std::string& limit, double absolute, double relative,
               std::optional<std::string_view> message, failure::Location where,
               Severity severity) {
  report_failure(with_message("assertion `|left - right| <= limit` failed", message) +
                     "\n  left: " + left + "\n right: " + right + "\n  diff: " + difference +
                     "\n limit: " + limit + " (absolute " + text::debug(absolute) + ", relative " +
                     text::debug(relative) + ")",
                 where, severity);
}

void fail_tolerance(double absolute, double relative, failure::Location where, Severity severity) {
  report_failure("check_near needs tolerances of zero or more: absolute " + text::debug(absolute) +
                     ", relative " + text::debug(relative),
                 where, severity);
}

void fail_defect_message(const std::string& message, std::string_view expected,
                         failure::Location where) {
  fail_in_context("the defect's message does not contain the expected text\n      message: `" +
                      message + "`,\nexpected text: `" + std::string(expected) + "`",
                  where);
}

}  // namespace detail

void skip(std::string_view reason) {
  throw SkipRequest{std::string(reason)};
}

void Unwrap::fail_none(std::optional<std::string_view> message, failure::Location where) {
  detail::fail_at(detail::with_message("called `Option::unwrap()` on a `None` value", message),
                  where, kName);
}

void Unwrap::fail_err(const std::string& error, std::optional<std::string_view> message,
                      failure::Location where) {
  detail::fail_at(
      detail::with_message("called `Result::unwrap()` on an `Err` value", message) + ": " + error,
      where, kName);
}

}  // namespace cli_parse::harness
