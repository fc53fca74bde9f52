// The texts of the front end's failures, as GoogleTest writes them.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>

#include "gtest/gtest.h"

namespace testing::internal {
namespace {

// Builds the number from its last digit forward: 26 gives A, then 1 before it, so "1A". The
// do-while makes 0 come out as "0", and nothing is padded.
std::string hex(unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  return out;
}

// `c` is unsigned so that bytes from 0x80 up do not turn negative and pass for control characters.
void escape_into(std::string& out, unsigned char c, char quote) {
  switch (c) {
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\0':
      out += "\\0";
      return;
    default:
      break;
  }
  // Only the quote that surrounds the text is escaped: a double quote inside single quotes stays
  // as it is.
  if (c == static_cast<unsigned char>(quote)) {
    out += '\\';
    out += quote;
  } else if (c < 0x20 || c == 0x7f) {
    // Other control characters are written in hexadecimal without padding, so 0x1B becomes \x1B
    // and 0x07 becomes \x7. Bytes above 0x7F are copied unchanged, which leaves UTF-8 text
    // readable.
    out += "\\x" + hex(c);
  } else {
    out += static_cast<char>(c);
  }
}

std::string c_string_text(const char* text) {
  return text == nullptr ? "NULL" : quoted(text);
}

bool equal_ignoring_case(const char* left, const char* right) {
  // A null pointer equals only another null pointer, not an empty string.
  if (left == nullptr || right == nullptr) return left == right;
  for (; *left != '\0' && *right != '\0'; ++left, ++right) {
    // The casts are needed because tolower is undefined for negative values, which a plain char
    // can hold.
    if (std::tolower(static_cast<unsigned char>(*left)) !=
        std::tolower(static_cast<unsigned char>(*right))) {
      return false;
    }
  }
  // The loop stops at the end of the shorter string, so this is true only if both ended: "ab"
  // against "abc" compares the null with 'c'.
  return *left == *right;
}

// Two floating-point values are equal within 4 units in the last place,
// as GoogleTest's FLOAT_EQ and DOUBLE_EQ take them; NaN equals nothing.
template <class Float, class Bits>
bool almost_equal(Float left, Float right) {
  // Tested first, because the bit patterns of two NaNs could lie close together or be the same.
  if (std::isnan(left) || std::isnan(right)) return false;
  // Maps the sign-and-magnitude bits onto one rising unsigned scale, on which neighbouring values
  // differ by 1. For a float, +0 and -0 both become 0x80000000, the smallest positive value
  // 0x80000001 and the smallest negative one 0x7FFFFFFF. Bits must be as wide as Float for the
  // copy to be right.
  const auto biased = [](Float value) {
    Bits bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    constexpr Bits kSign = Bits{1} << (sizeof(Bits) * 8 - 1);
    return (bits & kSign) != 0 ? ~bits + 1 : kSign | bits;
  };
  const Bits a = biased(left);
  const Bits b = biased(right);
  // The smaller is taken from the larger, as an unsigned difference would otherwise wrap around to
  // a huge number.
  return (a >= b ? a - b : b - a) <= 4;
}

template <class Float, class Bits>
AssertionResult compare_floating(const char* left_expression, const char* right_expression,
                                 Float left, Float right) {
  if (almost_equal<Float, Bits>(left, right)) return AssertionSuccess();
  // 8 significant digits for float and 17 for double, so that values which differ slightly also
  // look different in the message.
  constexpr int kDigits = std::numeric_limits<Float>::digits10 + 2;
  return AssertionFailure() << equality_failure(left_expression, right_expression,
                                                float_text(left, kDigits),
                                                float_text(right, kDigits));
}

// Must be called while an exception is being handled, since it rethrows that exception to look at
// it.
std::string described(const char* prefix, const char* otherwise) {
  try {
    throw;
  } catch (const std::exception& error) {
    // typeid of the reference names the type actually thrown, such as std::out_of_range, not
    // std::exception.
    return std::string(prefix) + type_name(typeid(error)) + " with description \"" + error.what() +
           "\".";
  } catch (...) {
    return otherwise;
  }
}

}  // namespace

// Goes by the view's length, so a null inside the text is shown as \0 and does not end it.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) escape_into(out, static_cast<unsigned char>(c), '"');
  return out + "\"";
}

// 'A' becomes 'A' (65, 0x41). Up to 9 the hexadecimal form would repeat the decimal one and is
// left out, as it is for negative codes.
std::string character_text(int code, char shown) {
  std::string out = "'";
  escape_into(out, static_cast<unsigned char>(shown), '\'');
  out += "' (" + std::to_string(code);
  if (code > 9) out += ", 0x" + hex(static_cast<unsigned>(code));
  return out + ")";
}

std::string bytes_text(const unsigned char* bytes, std::size_t size) {
  std::string out = std::to_string(size) + "-byte object <";
  // Long objects show their first and last bytes, as GoogleTest's do.
  constexpr std::size_t kShown = 64;
  for (std::size_t i = 0; i < size; ++i) {
    // Up to 128 bytes are shown whole. At 200 bytes, i jumps from 64 to 136, so bytes 0 to 63 and
    // 136 to 199 appear.
    if (size > 2 * kShown && i == kShown) {
      out += " ...";
      i = size - kShown;
    }
    // Bytes are joined in pairs: 01, AB and 02 give "3-byte object <01-AB 02>".
    if (i != 0) out += i % 2 == 0 ? ' ' : '-';
    const std::string digits = hex(bytes[i]);
    out += (digits.size() == 1 ? "0" : "") + digits;
  }
  return out + ">";
}

// `digits` counts significant digits, not decimals: the double 0.1 at 17 digits reads
// 0.10000000000000001.
std::string float_text(long double value, int digits) {
  std::ostringstream os;
  os.precision(digits);
  os << value;
  return os.str();
}

std::string operand_lines(const char* expression, const std::string& value) {
  std::string out = "  " + std::string(expression);
  // The value gets its own line only when it differs from the source text: the literal 5 stands
  // alone, while a variable n shows "Which is: 5".
  if (value != expression) out += "\n    Which is: " + value;
  return out;
}

std::string equality_failure(const char* left_expression, const char* right_expression,
                             const std::string& left, const std::string& right,
                             bool ignoring_case) {
  std::string out = "Expected equality of these values:\n" + operand_lines(left_expression, left) +
                    "\n" + operand_lines(right_expression, right);
  if (ignoring_case) out += "\nIgnoring case";
  return out;
}

// Serves the equal and the not-equal assertions alike, with `equal` saying which result is wanted.
AssertionResult compare_c_strings(const char* left_expression, const char* right_expression,
                                  const char* left, const char* right, bool equal,
                                  bool ignoring_case) {
  // strcmp must not be given a null pointer, so with one present the pointers themselves are
  // compared; null and "" therefore differ.
  const bool same =
      ignoring_case
          ? equal_ignoring_case(left, right)
          : (left == nullptr || right == nullptr ? left == right : std::strcmp(left, right) == 0);
  if (same == equal) return AssertionSuccess();
  if (equal) {
    return AssertionFailure() << equality_failure(left_expression, right_expression,
                                                  c_string_text(left), c_string_text(right),
                                                  ignoring_case);
  }
  // Reached only when a difference was wanted and the strings matched.
  return AssertionFailure() << "Expected: (" << left_expression << ") != (" << right_expression
                            << ")" << (ignoring_case ? " (ignoring case)" : "")
                            << ", actual: " << c_string_text(left) << " vs "
                            << c_string_text(right);
}

AssertionResult compare_float(const char* left_expression, const char* right_expression, float left,
                              float right) {
  // The unsigned type has to have the width of the floating-point one, as here 32 bits for float.
  return compare_floating<float, std::uint32_t>(left_expression, right_expression, left, right);
}

AssertionResult compare_double(const char* left_expression, const char* right_expression,
                               double left, double right) {
  return compare_floating<double, std::uint64_t>(left_expression, right_expression, left, right);
}

AssertionResult compare_near(const char* left_expression, const char* right_expression,
                             const char* error_expression, double left, double right,
                             double error) {
  const double difference = std::fabs(left - right);
  // The bound is included: 1.0 and 1.5 pass with an error of 0.5. If a value is NaN the comparison
  // is false, and the assertion fails.
  if (difference <= error) return AssertionSuccess();
  constexpr int kDigits = std::numeric_limits<double>::digits10 + 2;
  return AssertionFailure() << "The difference between " << left_expression << " and "
                            << right_expression << " is " << float_text(difference, kDigits)
                            << ", which exceeds " << error_expression << ", where\n"
                            << left_expression << " evaluates to " << float_text(left, kDigits)
                            << ",\n"
                            << right_expression << " evaluates to " << float_text(right, kDigits)
                            << ", and\n"
                            << error_expression << " evaluates to " << float_text(error, kDigits)
                            << ".";
}

// Meant for a check that has already failed, so the actual value is taken as the opposite of
// `expected` and not read from `result`.
std::string boolean_failure(const char* expression, const AssertionResult& result, bool expected) {
  std::string out = "Value of: " + std::string(expression) + "\n  Actual: ";
  out += expected ? "false" : "true";
  if (*result.message() != '\0') out += " (" + std::string(result.message()) + ")";
  out += "\nExpected: ";
  out += expected ? "true" : "false";
  return out;
}

// For IsNear with a = 1 and b = 2 the text is "IsNear(a, b) evaluates to false, where", then one
// line for each argument.
std::string predicate_failure(const char* predicate,
                              const std::vector<std::pair<const char*, std::string>>& arguments) {
  std::string out = std::string(predicate) + "(";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    out += (i == 0 ? "" : ", ") + std::string(arguments[i].first);
  }
  out += ") evaluates to false, where";
  for (const auto& [expression, value] : arguments) {
    out += "\n" + std::string(expression) + " evaluates to " + value;
  }
  return out;
}

// To be called from a handler. The second text is for an exception not derived from
// std::exception, which carries no description to show.
std::string thrown_other_type() {
  return described("it throws ", "it throws a different type.");
}

// Differs from thrown_other_type only in that second text, and needs a current exception in the
// same way.
std::string thrown_unexpectedly() {
  return described("it throws ", "it throws.");
}

}  // namespace testing::internal
