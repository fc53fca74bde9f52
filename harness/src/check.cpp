#include "cli_parse/harness/check.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/text/escape.hpp"
#include "execution/thrown.hpp"
#include "system/backtrace.hpp"

namespace cli_parse::harness {
namespace detail {

void fail_at(std::string message, failure::Location where, std::string_view name) {
  failure::fail(std::move(message), at_name(where, name));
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
                   std::string_view name) {
  fail_at(comparison_message("==", left, right, message), where, name);
}

std::string address_text(const volatile void* address) {
  std::string text;
  text::write_address(text, address);
  return text;
}

std::string byte_text(int value) {
  std::string text;
  text::write_character(text, static_cast<char>(value));
  return text + " (" + std::to_string(value) + ")";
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

std::string type_name(const std::type_info& type) {
  return demangle(type.name());
}

void fail_nothing_thrown(std::string_view expected, failure::Location where) {
  failure::fail("expected " + std::string(expected) + ", but nothing was thrown", where);
}

void fail_other_thrown(std::string_view expected, failure::Location where) {
  const Thrown thrown = current_thrown();
  failure::fail("expected " + std::string(expected) + ", but " + thrown.name() + " was thrown" +
                    (thrown.what ? ": " + *thrown.what : ""),
                where);
}

void fail_near(const std::string& left, const std::string& right, const std::string& difference,
               const std::string& limit, double absolute, double relative,
               failure::Location where) {
  failure::fail("assertion `|left - right| <= limit` failed\n  left: " + left + "\n right: " +
                    right + "\n  diff: " + difference + "\n limit: " + limit + " (absolute " +
                    text::debug(absolute) + ", relative " + text::debug(relative) + ")",
                where);
}

void fail_tolerance(double absolute, double relative, failure::Location where) {
  failure::fail("check_near needs tolerances of zero or more: absolute " + text::debug(absolute) +
                    ", relative " + text::debug(relative),
                where);
}

namespace {

// The distance in units in the last place between two finite or infinite
// values: their bit patterns taken as sign and magnitude, mapped onto one
// unsigned scale on which neighbouring values are one apart.
template <class Bits, class T>
Bits ulp_distance(T left, T right) {
  const auto biased = [](T value) {
    const Bits bits = std::bit_cast<Bits>(value);
    constexpr Bits kSign = Bits{1} << (8 * sizeof(Bits) - 1);
    return (bits & kSign) != 0 ? static_cast<Bits>(~bits + 1) : static_cast<Bits>(bits | kSign);
  };
  const Bits a = biased(left);
  const Bits b = biased(right);
  return a > b ? a - b : b - a;
}

constexpr unsigned kMaxUlps = 4;

template <class Bits, class T>
void check_ulps_of(T left, T right, failure::Location where) {
  const bool nan = std::isnan(left) || std::isnan(right);
  const Bits distance = nan ? 0 : ulp_distance<Bits>(left, right);
  const bool infinite = std::isinf(left) || std::isinf(right);
  if (!nan && (infinite ? left == right : distance <= kMaxUlps)) return;
  failure::fail("assertion `left == right` (within " + std::to_string(kMaxUlps) +
                    " ULP) failed\n  left: " + text::debug(left) +
                    "\n right: " + text::debug(right) +
                    "\n  ulps: " + (nan ? std::string("NaN") : std::to_string(distance)),
                where);
}

}  // namespace

void check_ulps(double left, double right, failure::Location where) {
  check_ulps_of<std::uint64_t>(left, right, where);
}

void check_ulps(float left, float right, failure::Location where) {
  check_ulps_of<std::uint32_t>(left, right, where);
}

void fail_defect_message(const std::string& message, std::string_view expected,
                         failure::Location where) {
  failure::fail("the defect's message does not contain the expected text\n      message: `" +
                    message + "`,\nexpected text: `" + std::string(expected) + "`",
                where);
}

}  // namespace detail

void Unwrap::fail_none(failure::Location where) {
  detail::fail_at("called `Option::unwrap()` on a `None` value", where, kName);
}

}  // namespace cli_parse::harness
