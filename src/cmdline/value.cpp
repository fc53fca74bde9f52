// Reading and checking one value word by its argument.
#include "value.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "cli_parse/cmdline/suggest.hpp"
#include "cli_parse/text/decimal.hpp"
#include "cli_parse/text/utf8.hpp"

namespace cli_parse::cmdline::detail {

// Turns one command-line word into the value its argument declares, or into a Refusal that says
// why not. read_value is the way in: it reads the word by type, then runs the range, path and
// program checks if the argument has any. Results that are numbers share one std::uint64_t: signed
// values in two's complement, doubles as their bit pattern, choices as an index, so the number
// means something only together with its ValueType. Text and Path leave it untouched. Among the
// checks, an empty reason means the value is accepted.
std::uint64_t max_of(ValueType type) noexcept {
  return type == ValueType::U32 ? std::numeric_limits<std::uint32_t>::max()
                                : std::numeric_limits<std::uint64_t>::max();
}

namespace {

// The reason of a decimal reading that failed, for numbers up to `limit`
// ("larger than") or, read after a '-', down to `-limit` ("smaller than").
std::string decimal_reason(text::DecimalError error, std::string_view limit, bool negative) {
  switch (error) {
    case text::DecimalError::Empty:
      return "expected a decimal number, found nothing";
    case text::DecimalError::InvalidDigit:
      return "expected a decimal number, found a character that is not a digit";
    case text::DecimalError::None:
    case text::DecimalError::TooLarge:
      break;
  }
  // The limit arrives as a bare magnitude and the minus sign is part of the message: for an I32
  // below its minimum, limit is 2147483648 and the text ends in -2147483648.
  return (negative ? "number is smaller than -" : "number is larger than ") + std::string(limit);
}

// A decimal with an optional leading '-', from `min` to `max`.
bool parse_signed(std::string_view word, std::int64_t min, std::int64_t max, std::int64_t& out,
                  std::string& reason) {
  const bool negative = word.starts_with('-');
  // Negating the lowest value directly would overflow, so one is added before the negation and
  // again after it, unsigned. For the I32 minimum, -2147483648 becomes -2147483647, then
  // 2147483647, then the limit 2147483648.
  const std::uint64_t limit =
      negative ? static_cast<std::uint64_t>(-(min + 1)) + 1 : static_cast<std::uint64_t>(max);
  std::uint64_t magnitude = 0;
  const text::DecimalError error =
      text::read_decimal(word.substr(negative ? 1 : 0), magnitude, limit);
  if (error != text::DecimalError::None) {
    reason = decimal_reason(error, std::to_string(limit), negative);
    return false;
  }
  // Negates in unsigned arithmetic, where wrapping is defined: magnitude 5 becomes 2^64 - 5, which
  // casts to -5. A magnitude of 2^63 gives the I64 minimum, which has no positive counterpart to
  // negate.
  out = negative ? static_cast<std::int64_t>(~magnitude + 1) : static_cast<std::int64_t>(magnitude);
  return true;
}

bool parse_double(std::string_view word, double& out, std::string& reason) {
  if (word.empty()) {
    reason = "expected a number, found nothing";
    return false;
  }
  double value = 0;
  // from_chars ignores the locale and takes neither leading spaces nor a leading '+', so the same
  // word reads alike on any system setting.
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec == std::errc::result_out_of_range) {
    reason = "number is too large or too close to zero to hold";
    return false;
  }
  // A number followed by something else is refused as well: for "1.5x" the reading stops at the x,
  // short of the word's end.
  if (ec != std::errc() || end != word.data() + word.size()) {
    reason = "expected a number";
    return false;
  }
  // from_chars accepts "inf" and "nan" as numbers, so they have to be turned away here.
  if (!std::isfinite(value)) {
    reason = "expected a finite number";
    return false;
  }
  out = value;
  return true;
}

// Whether `value` lies within the range; compared as long doubles, which
// hold every bound and every whole number of up to 2^53 exactly.
bool within(const NumberRange& range, long double value) {
  // An open bound excludes its own value: with min 0, a value of 0 passes when the bound is closed
  // and fails when it is open. The negated comparisons also make a NaN fail.
  if (range.has_min && (range.min_open ? !(value > range.min) : !(value >= range.min))) {
    return false;
  }
  return !range.has_max || (range.max_open ? value < range.max : value <= range.max);
}

std::string range_reason(const NumberRange& range) {
  return (range.is_closed() ? "must be from " : "must be ") + range_text(range);
}

// Returns an empty string when the path leads to the wanted kind. status follows symbolic links,
// so a link to a folder counts as a folder, and the error_code overload reports failures without
// throwing.
std::string path_reason(std::string_view word, PathKind kind) {
  std::error_code ec;
  const std::filesystem::file_status status =
      std::filesystem::status(std::filesystem::path(std::string(word)), ec);
  const bool file = kind == PathKind::File;
  // The system's own reason, but for a path that leads nowhere: a path
  // through a file ("photo.jpg/") reads as not found too, yet is not one.
  if (ec == std::errc::no_such_file_or_directory) return file ? "no such file" : "no such folder";
  if (ec) return ec.message();
  // Existing is not enough: a folder, a device or a pipe is refused where a file is wanted.
  if (file && status.type() != std::filesystem::file_type::regular) return "not a regular file";
  if (!file && status.type() != std::filesystem::file_type::directory) return "not a folder";
  return {};
}

// The program's own check on the value as stored; empty when it accepts it
// or has none that fits the type (find_defects reports one that does not).
std::string own_check(const Arg& arg, std::string_view word, std::uint64_t number) {
  const ValueCheck check = arg.check();
  // The kinds must agree because the switch below decodes number by the check's kind. An unsigned
  // check run on an F64 would be handed the double's bit pattern.
  if (check.kind() != check_kind_for(arg.value_type())) return {};
  switch (check.kind()) {
    case ValueCheck::Kind::Text:
      // For a Choice, number must be the index read_number has just stored. The check then gets
      // the declared word, which equals the one typed.
      return check.text()(arg.value_type() == ValueType::Choice ? arg.choices()[number].word
                                                                : word);
    case ValueCheck::Kind::Signed:
      return check.signed_check()(static_cast<std::int64_t>(number));
    case ValueCheck::Kind::Unsigned:
      return check.unsigned_check()(number);
    case ValueCheck::Kind::Float:
      return check.float_check()(std::bit_cast<double>(number));
    case ValueCheck::Kind::None:
      break;
  }
  return {};
}

// A stored number (see read_value) as a range compares it.
long double number_value(ValueType type, std::uint64_t number) {
  if (type == ValueType::F64) return std::bit_cast<double>(number);
  // The cast restores the sign. A stored -5 would otherwise compare as 2^64 - 5 and fail nearly
  // any upper bound.
  if (takes_negative(type)) return static_cast<long double>(static_cast<std::int64_t>(number));
  return static_cast<long double>(number);
}

// The checks beyond the type, on a value read by it.
std::optional<Refusal> checked(const Arg& arg, std::string_view word, std::uint64_t number,
                               bool ask_file_system) {
  // The first refusal wins, so the program's own check sees only values that passed the range and
  // path tests.
  const NumberRange range = arg.range();
  if (range.is_bounded() && is_number(arg.value_type()) &&
      !within(range, number_value(arg.value_type(), number))) {
    return Refusal{false, range_reason(range), {}, {}};
  }
  // With ask_file_system false the disk is not touched, but the program's own check still runs.
  if (ask_file_system && arg.path_kind() != PathKind::Any && arg.value_type() == ValueType::Path) {
    std::string reason = path_reason(word, arg.path_kind());
    if (!reason.empty()) return Refusal{false, std::move(reason), {}, {}};
  }
  std::string reason = own_check(arg, word, number);
  if (!reason.empty()) return Refusal{false, std::move(reason), {}, {}};
  return std::nullopt;
}

// Gives no reason text, only two lists: the accepted words in declared order, and those similar to
// the typed word, closest first, which may be none.
Refusal wrong_choice(const Arg& arg, std::string_view word) {
  Refusal refusal;
  std::vector<std::string_view> words;
  for (const Choice& choice : arg.choices()) {
    words.push_back(choice.word);
    refusal.valid.emplace_back(choice.word);
  }
  refusal.suggested = suggestions(word, words);
  return refusal;
}

// A value of a type stored as a number.
std::optional<Refusal> read_number(const Arg& arg, std::string_view word, std::uint64_t& number) {
  // A failed reading fills this in and breaks out to the shared Refusal at the end; a successful
  // one returns from inside its case.
  std::string reason;
  switch (arg.value_type()) {
    case ValueType::Bool: {
      bool value = false;
      if (!parse_bool(word, value, reason)) break;
      number = value ? 1 : 0;
      return std::nullopt;
    }
    case ValueType::U32:
    case ValueType::U64:
      if (!parse_unsigned(word, max_of(arg.value_type()), number, reason)) break;
      return std::nullopt;
    case ValueType::I32:
    case ValueType::I64: {
      const bool narrow = arg.value_type() == ValueType::I32;
      std::int64_t value = 0;
      if (!parse_signed(word,
                        narrow ? std::numeric_limits<std::int32_t>::min()
                               : std::numeric_limits<std::int64_t>::min(),
                        narrow ? std::numeric_limits<std::int32_t>::max()
                               : std::numeric_limits<std::int64_t>::max(),
                        value, reason)) {
        break;
      }
      // Widening through std::int64_t gives both signed types one stored form: -1 is 2^64 - 1 for
      // I32 and I64 alike, so later decoding needs no width.
      number = static_cast<std::uint64_t>(value);
      return std::nullopt;
    }
    case ValueType::F64: {
      double value = 0;
      if (!parse_double(word, value, reason)) break;
      number = std::bit_cast<std::uint64_t>(value);
      return std::nullopt;
    }
    case ValueType::Choice: {
      const std::span<const Choice> choices = arg.choices();
      std::size_t i = 0;
      while (i < choices.size() && choices[i].word != word) ++i;
      // The match is exact, including case, and the first of two equal words wins. With choices
      // red, green and blue, "green" stores 1 while "Green" is refused with the list of valid
      // words.
      if (i == choices.size()) return wrong_choice(arg, word);
      number = i;
      return std::nullopt;
    }
    case ValueType::Text:
    case ValueType::Path:
      return std::nullopt;
  }
  return Refusal{false, std::move(reason), {}, {}};
}

}  // namespace

std::optional<Refusal> read_value(const Arg& arg, std::string_view word, std::uint64_t& number,
                                  bool ask_file_system) {
  if (arg.value_type() == ValueType::Text) {
    // The true sets malformed UTF-8 apart from the refusals below, which pass false and a reason.
    if (!text::is_valid_utf8(word)) return Refusal{true, {}, {}, {}};
    // A conversion of the program's own is the reading of its type.
    if (arg.converter()) {
      // Only the verdict is used here, not the converted value. The conversion must answer alike
      // for the same word later, since Matches::refused_again treats a second, different answer as
      // a failure.
      if (std::optional<std::string> reason = arg.converter().refuse(word)) {
        return Refusal{false, std::move(*reason), {}, {}};
      }
    }
  } else if (arg.value_type() != ValueType::Path) {
    // A Path gets neither this reading nor the UTF-8 test, so file names of arbitrary bytes get
    // through.
    if (std::optional<Refusal> refusal = read_number(arg, word, number)) return refusal;
    // A bound variable narrower than the type refuses what it cannot hold,
    // as the type refuses what it cannot.
    if (std::string reason = arg.refuse_unfit(number); !reason.empty()) {
      return Refusal{false, std::move(reason), {}, {}};
    }
  }
  // For Text and Path, number still holds whatever the caller passed; the checks work from word
  // for those types.
  if (!arg.has_checks()) return std::nullopt;
  return checked(arg, word, number, ask_file_system);
}

// On failure the reason names max: a U32 argument passes 4294967295, so a word one larger is told
// "number is larger than 4294967295".
bool parse_unsigned(std::string_view word, std::uint64_t max, std::uint64_t& out,
                    std::string& reason) {
  const text::DecimalError error = text::read_decimal(word, out, max);
  if (error == text::DecimalError::None) return true;
  reason = decimal_reason(error, std::to_string(max), false);
  return false;
}

// Only the two lowercase words are accepted; "True", "1" and "yes" are refused, and out is then
// left unchanged.
bool parse_bool(std::string_view word, bool& out, std::string& reason) {
  if (word == "true") {
    out = true;
    return true;
  }
  if (word == "false") {
    out = false;
    return true;
  }
  reason = "expected 'true' or 'false'";
  return false;
}

// Both widths of an integer share a kind because their values are stored as 64 bits. This mapping
// has to agree with how own_check decodes number.
ValueCheck::Kind check_kind_for(ValueType type) noexcept {
  switch (type) {
    case ValueType::Text:
    case ValueType::Path:
    case ValueType::Choice:
      return ValueCheck::Kind::Text;
    case ValueType::I32:
    case ValueType::I64:
      return ValueCheck::Kind::Signed;
    case ValueType::U32:
    case ValueType::U64:
      return ValueCheck::Kind::Unsigned;
    case ValueType::F64:
      return ValueCheck::Kind::Float;
    // No check kind fits a Bool, so own_check returns an empty reason for one whatever check is
    // set.
    case ValueType::Bool:
      break;
  }
  return ValueCheck::Kind::None;
}

// These names appear in the messages Matches::checked builds. The views point at string literals,
// so they stay valid for the whole run.
std::string_view type_name(ValueType type) noexcept {
  switch (type) {
    case ValueType::Text:
      return "text";
    case ValueType::Path:
      return "path";
    case ValueType::Bool:
      return "bool";
    case ValueType::U32:
      return "u32";
    case ValueType::U64:
      return "u64";
    case ValueType::I32:
      return "i32";
    case ValueType::I64:
      return "i64";
    case ValueType::F64:
      return "f64";
    case ValueType::Choice:
      return "choice";
  }
  return "unknown";
}

std::string number_text(double value) {
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  return ec == std::errc() ? std::string(digits, end) : std::string("?");
}

// A closed range of 1 to 10 gives "1 to 10", to which range_reason adds "from". Otherwise each
// bound present gets its own words: an open min of 0 with an inclusive max of 1 gives "more than 0
// and at most 1". With no bounds the text is empty.
std::string range_text(const NumberRange& range) {
  if (range.is_closed()) {
    return number_text(range.min) + " to " + number_text(range.max);
  }
  std::string out;
  if (range.has_min) out += (range.min_open ? "more than " : "at least ") + number_text(range.min);
  if (range.has_min && range.has_max) out += " and ";
  if (range.has_max) out += (range.max_open ? "less than " : "at most ") + number_text(range.max);
  return out;
}

}  // namespace cli_parse::cmdline::detail
