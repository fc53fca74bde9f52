// The progress line: drawn after the console report's text, erased before more.
#include "reports/progress_line.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace cli_parse::harness {
namespace {

// A name as the line shows it: printable ASCII as it is, a control
// character '?', a character of several bytes whole (wide ones count as
// two columns, so the line never wraps). Stops before `room` is passed;
// returns the columns taken.
std::size_t append_shown(std::string& line, std::string_view name, std::size_t room) {
  std::size_t used = 0;
  for (std::size_t i = 0; i < name.size();) {
    const auto byte = static_cast<unsigned char>(name[i]);
    std::size_t length = 1;
    if (byte >= 0xc0) {
      while (i + length < name.size() &&
             (static_cast<unsigned char>(name[i + length]) & 0xc0) == 0x80) {
        ++length;
      }
    }
    const std::size_t columns = byte >= 0x80 ? 2 : 1;
    if (used + columns > room) break;
    if (byte < 0x20 || byte == 0x7f || (byte >= 0x80 && byte < 0xc0)) {
      line += '?';
    } else {
      line.append(name.substr(i, length));
    }
    used += columns;
    i += length;
  }
  return used;
}

}  // namespace

ProgressLine::ProgressLine(std::unique_ptr<Formatter> console, ReportStream& out, std::size_t width,
                           std::function<Clock::time_point()> now)
    : console_(std::move(console)), out_(out), width_(width), now_(std::move(now)) {
  started_ = now_();
}

void ProgressLine::tests_listed(std::span<const TestEntry> tests) {
  console_->tests_listed(tests);
}

void ProgressLine::run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) {
  erase();
  console_->run_started(test_count, shuffle_seed);
  total_ = test_count;
  done_ = 0;
  running_.clear();
  draw();
}

void ProgressLine::test_started(const TestEntry& test) {
  erase();
  console_->test_started(test);
  running_.emplace_back(test.name);
  draw();
}

void ProgressLine::test_slow(const TestEntry& test, std::chrono::milliseconds limit) {
  erase();
  console_->test_slow(test, limit);
  draw();
}

void ProgressLine::test_finished(const CompletedTest& result) {
  erase();
  console_->test_finished(result);
  ++done_;
  const auto it = std::find(running_.begin(), running_.end(), result.test.name);
  if (it != running_.end()) running_.erase(it);
  draw();
}

void ProgressLine::run_finished(const RunSummary& summary) {
  erase();
  finished_ = true;
  console_->run_finished(summary);
}

void ProgressLine::tick() {
  erase();
  draw();
}

void ProgressLine::erase() {
  if (drawn_ == 0) return;
  // Back over the line, blank it, and back again: no escape sequence, so
  // that any terminal, a dumb one too, shows the report as it is.
  std::string text(drawn_, '\b');
  text.append(drawn_, ' ');
  text.append(drawn_, '\b');
  drawn_ = 0;
  out_.write(text);
  out_.flush();
}

void ProgressLine::draw() {
  if (finished_ || width_ == 0) return;
  // What the report left open on its last line stays; the line takes the
  // rest, short of the last column, where a terminal would wrap.
  const std::size_t column = out_.column() % width_;
  constexpr std::size_t kLeast = 16;  // "[12/43 5s]" and a name's start
  if (column + 1 + kLeast > width_) return;
  std::string shown;
  drawn_ = compose(shown, width_ - column - 1);
  out_.write(shown);
  out_.flush();
}

// "[<done>/<total> <seconds>s] <name>, <name>, ...": as much as `room`
// columns hold, a name cut short ending in "...". Returns the columns taken.
std::size_t ProgressLine::compose(std::string& line, std::size_t room) const {
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now_() - started_);
  line = "[" + std::to_string(done_) + "/" + std::to_string(total_) + " " +
         std::to_string(elapsed.count()) + "s]";
  if (line.size() > room) line.resize(room);
  std::size_t used = line.size();
  constexpr std::string_view kCut = "...";
  for (std::size_t i = 0; i < running_.size(); ++i) {
    const std::string_view separator = i == 0 ? " " : ", ";
    if (used + separator.size() + kCut.size() > room) break;
    line += separator;
    used += separator.size();
    std::string name;
    const std::size_t whole = append_shown(name, running_[i], SIZE_MAX);
    // A name shows whole when "..." still fits after it for the names left.
    const bool last = i + 1 == running_.size();
    if (used + whole + (last ? 0 : 2 + kCut.size()) <= room) {
      line += name;
      used += whole;
      continue;
    }
    // Cut here: the rest does not fit.
    name.clear();
    used += append_shown(name, running_[i], room - used - kCut.size());
    line += name;
    line += kCut;
    used += kCut.size();
    break;
  }
  return used;
}

}  // namespace cli_parse::harness
