// A test's result as bytes, and back.
#include "results/result_record.hpp"

#include <cstring>
#include <mutex>
#include <set>

namespace cli_parse::harness {
namespace {

// Source paths read back: a result's positions point into this, and a
// program names only so many files.
std::string_view kept_path(std::string_view path) {
  // Results may be decoded on more than one thread, and they share this set.
  static std::mutex mutex;
  // Set nodes stay put as others are added, so earlier views remain valid; the set is never
  // destroyed, so they hold during process exit too.
  static auto* const paths = new std::set<std::string, std::less<>>();
  const std::lock_guard lock(mutex);
  // For a path already stored, emplace adds nothing and gives the existing entry.
  return *paths->emplace(path).first;
}

void put_failure(std::string& out, const TestFailure& failure) {
  put_text(out, failure.report);
  put_text(out, failure.message);
  put_text(out, failure.file);
  put_number(out, failure.line);
  put_number(out, failure.column);
  put_number(out, failure.errored ? 1 : 0);
}

bool take_small(std::string_view& in, std::uint32_t& value) {
  std::uint64_t wide = 0;
  // Numbers travel as 64 bits; one too wide is refused, since the cast would turn 4294967296 into
  // 0.
  if (!take_number(in, wide) || wide > UINT32_MAX) return false;
  value = static_cast<std::uint32_t>(wide);
  return true;
}

bool take_flag(std::string_view& in, bool& value) {
  std::uint64_t wide = 0;
  // Only 0 and 1 are ever written for a flag, so another value means the bytes are not a record.
  if (!take_number(in, wide) || wide > 1) return false;
  value = wide == 1;
  return true;
}

bool take_string(std::string_view& in, std::string& value) {
  std::string_view text;
  if (!take_text(in, text)) return false;
  value = text;
  return true;
}

bool take_path(std::string_view& in, std::string_view& value) {
  if (!take_text(in, value)) return false;
  // Up to here the view points into the record's bytes, which the result may outlive.
  value = kept_path(value);
  return true;
}

bool take_failure(std::string_view& in, TestFailure& failure) {
  // Must read in the order put_failure writes; && stops at the first field that does not fit.
  return take_string(in, failure.report) && take_string(in, failure.message) &&
         take_path(in, failure.file) && take_small(in, failure.line) &&
         take_small(in, failure.column) && take_flag(in, failure.errored);
}

}  // namespace

void put_number(std::string& out, std::uint64_t value) {
  char bytes[8];
  // Copied in the machine's own byte order, so writer and reader must share it.
  std::memcpy(bytes, &value, sizeof bytes);
  out.append(bytes, sizeof bytes);
}

bool take_number(std::string_view& in, std::uint64_t& value) {
  if (in.size() < 8) return false;
  std::memcpy(&value, in.data(), 8);
  in.remove_prefix(8);
  return true;
}

void put_text(std::string& out, std::string_view text) {
  // "abc" becomes 11 bytes: the length 3 in 8 bytes, then the text. The length lets a text hold
  // any byte, NUL included.
  put_number(out, text.size());
  out.append(text);
}

bool take_text(std::string_view& in, std::string_view& text) {
  std::uint64_t size = 0;
  // The size is compared with what is left after the length itself; a longer one would make
  // remove_prefix run past the end.
  if (!take_number(in, size) || size > in.size()) return false;
  text = in.substr(0, size);
  in.remove_prefix(size);
  return true;
}

// The order of the calls is the whole format, with no field names or markers, so a field added or
// moved here needs the same change in decode.
std::string encode_result(const CompletedTest& result, bool with_output) {
  std::string out;
  put_number(out, result.id);
  put_number(out, static_cast<std::uint64_t>(result.outcome));
  // An output left out is still written as an empty text, which keeps the later fields in place.
  put_text(out, with_output ? std::string_view(result.output) : std::string_view());
  put_number(out, result.failures.size());
  for (const TestFailure& failure : result.failures) put_failure(out, failure);
  put_text(out, result.failure_report);
  put_text(out, result.harness_note);
  put_number(out, result.time_limit_exceeded ? 1 : 0);
  put_text(out, result.failure_file);
  put_number(out, result.failure_line);
  put_number(out, result.failure_column);
  put_text(out, result.failure_message);
  put_number(out, result.errored ? 1 : 0);
  put_text(out, result.skip_reason);
  put_number(out, static_cast<std::uint64_t>(result.duration.count()));
  // The tries before the last, whose failures a flaky or failed test shows.
  put_number(out, result.failed_tries.size());
  // Each try is a complete record wrapped as one text, and keeps its output even when
  // `with_output` is false.
  for (const CompletedTest& failed : result.failed_tries)
    put_text(out, encode_result(failed, true));
  return out;
}

namespace {

// `tries_allowed`: whether the record may hold earlier tries (a try holds none).
std::optional<CompletedTest> decode(std::string_view in, const TestEntry& test,
                                    bool tries_allowed) {
  CompletedTest result;
  result.test = test;
  std::uint64_t id = 0;
  std::uint64_t outcome = 0;
  std::uint64_t failures = 0;
  // The outcome is checked before it is cast to the enum. A failure takes at least 48 bytes, so a
  // count above the bytes left cannot be genuine, and refusing it keeps the resize below from
  // asking for huge memory.
  if (!take_number(in, id) || !take_number(in, outcome) ||
      outcome > static_cast<std::uint64_t>(Outcome::Skipped) || !take_string(in, result.output) ||
      !take_number(in, failures) || failures > in.size()) {
    return std::nullopt;
  }
  result.id = id;
  result.outcome = static_cast<Outcome>(outcome);
  result.failures.resize(failures);
  for (TestFailure& failure : result.failures) {
    if (!take_failure(in, failure)) return std::nullopt;
  }
  std::uint64_t duration = 0;
  if (!take_string(in, result.failure_report) || !take_string(in, result.harness_note) ||
      !take_flag(in, result.time_limit_exceeded) || !take_path(in, result.failure_file) ||
      !take_small(in, result.failure_line) || !take_small(in, result.failure_column) ||
      !take_string(in, result.failure_message) || !take_flag(in, result.errored) ||
      !take_string(in, result.skip_reason) || !take_number(in, duration)) {
    return std::nullopt;
  }
  // Undoes the cast to unsigned in encode_result, so a negative count would come back unchanged as
  // well.
  result.duration = std::chrono::nanoseconds(static_cast<std::int64_t>(duration));
  std::uint64_t tries = 0;
  // The same bound on the count, before memory is reserved for it.
  if (!take_number(in, tries) || tries > in.size() || (tries != 0 && !tries_allowed)) {
    return std::nullopt;
  }
  result.failed_tries.reserve(tries);
  for (std::uint64_t i = 0; i < tries; ++i) {
    std::string_view bytes;
    if (!take_text(in, bytes)) return std::nullopt;
    // Passing false refuses tries within a try, so recursion goes one level deep whatever the
    // bytes say.
    std::optional<CompletedTest> failed = decode(bytes, test, false);
    if (!failed) return std::nullopt;
    result.failed_tries.push_back(std::move(*failed));
  }
  // Bytes left over mean the input was not laid out as encode_result does it, even if each field
  // could be read.
  if (!in.empty()) return std::nullopt;
  return result;
}

}  // namespace

std::optional<CompletedTest> decode_result(std::string_view in, const TestEntry& test) {
  return decode(in, test, true);
}

}  // namespace cli_parse::harness
