#include "harness/check.hpp"

#include <utility>

#include "failure/assertion.hpp"

namespace harness {
namespace detail {

void fail_at(std::string message, failure::Location where, std::string_view name) {
  failure::fail(std::move(message), at_name(where, name));
}

void fail_equality(const std::string& left, const std::string& right,
                   std::optional<std::string_view> message, failure::Location where,
                   std::string_view name) {
  std::string text = "assertion `left == right` failed";
  if (message) {
    text += ": ";
    text += *message;
  }
  text += "\n  left: ";
  text += left;
  text += "\n right: ";
  text += right;
  fail_at(std::move(text), where, name);
}

}  // namespace detail

void Unwrap::fail_none(failure::Location where) {
  detail::fail_at("called `Option::unwrap()` on a `None` value", where, kName);
}

}  // namespace harness
