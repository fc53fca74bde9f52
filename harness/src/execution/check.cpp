/*
 * Words the failure messages of checks and passes them, with the caller's location, to
 * failure::fail().
 */
#include "harness/check.hpp"

#include <utility>

#include "failure/assertion.hpp"

namespace harness {
namespace detail {

void fail_at(std::string message, failure::Location where, std::size_t name_length) {
  failure::fail(std::move(message), at_name(where, name_length));
}

void fail_equality(const std::string& left, const std::string& right,
                   std::optional<std::string_view> message, failure::Location where) {
  // Values 1 and 2 with message "sum" give "assertion `left == right` failed: sum", then "  left:
  // 1" and " right: 2" with the colons aligned.
  std::string text = "assertion `left == right` failed";
  if (message) {
    text += ": ";
    text += *message;
  }
  text += "\n  left: ";
  text += left;
  text += "\n right: ";
  text += right;
  failure::fail(std::move(text), where);
}

}  // namespace detail

void Unwrap::fail_none(failure::Location where) {
  detail::fail_at("called `Option::unwrap()` on a `None` value", where, 6);
}

}  // namespace harness
