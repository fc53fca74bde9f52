// Output capture: each test thread's std::cout, std::cerr and std::clog into a buffer of its own.
#include "execution/capture.hpp"

#include <algorithm>
#include <iostream>
#include <streambuf>

namespace cli_parse::harness {
namespace {

// Null sends this thread's output on to the stream's original buffer. A thread started inside a
// CaptureScope begins with null, so its output is not captured until it opens a scope itself.
thread_local CapturedOutput* t_target = nullptr;

bool is_continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of the UTF-8 character `lead` begins; 1 for any other byte.
std::size_t sequence_length(char lead) {
  const auto byte = static_cast<unsigned char>(lead);
  if (byte >= 0xF0) return 4;
  if (byte >= 0xE0) return 3;
  if (byte >= 0xC0) return 2;
  return 1;
}

// Unbuffered, so every write reaches xsputn/overflow on the writing thread and
// is routed by that thread's target; it holds no state of its own to race on.
class RoutingBuf final : public std::streambuf {
 public:
  explicit RoutingBuf(std::streambuf* original) : original_(original) {}
  std::streambuf* original() const noexcept { return original_; }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (CapturedOutput* target = t_target) {
      target->append(std::string_view(s, static_cast<std::size_t>(n)));
      return n;
    }
    return original_->sputn(s, n);
  }
  int_type overflow(int_type c) override {
    // Called with eof there is no byte to store, only a flush: 0 differs from eof and reports
    // success, while c is eof and reports failure.
    if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? 0 : c;
    if (CapturedOutput* target = t_target) {
      const char byte = traits_type::to_char_type(c);
      target->append(std::string_view(&byte, 1));
      return c;
    }
    return original_->sputc(traits_type::to_char_type(c));
  }
  int sync() override { return t_target != nullptr ? 0 : original_->pubsync(); }

 private:
  std::streambuf* original_;
};

struct Installed {
  RoutingBuf out;
  RoutingBuf err;
  RoutingBuf log;
};

Installed* g_installed = nullptr;

}  // namespace

// An odd limit gives its spare byte to the tail: 5 splits into 2 and 3.
CapturedOutput::CapturedOutput(std::size_t limit)
    : head_limit_(limit / 2), tail_limit_(limit - limit / 2) {}

// With a limit of 8, "abcdefgh" fills head "abcd" and tail "efgh". Then "ij" turns the tail into
// "ijgh" with tail_start_ at 2, the oldest byte, and omitted_ at 2.
void CapturedOutput::append(std::string_view bytes) {
  const std::size_t to_head = std::min(bytes.size(), head_limit_ - head_.size());
  head_.append(bytes.substr(0, to_head));
  bytes.remove_prefix(to_head);
  if (bytes.empty()) return;
  // This branch also takes every write when tail_limit_ is 0, which keeps the modulo below from
  // dividing by zero.
  if (bytes.size() >= tail_limit_) {
    // Only the last tail_limit_ bytes of these can stay.
    omitted_ += tail_.size() + (bytes.size() - tail_limit_);
    tail_.assign(bytes.substr(bytes.size() - tail_limit_));
    tail_start_ = 0;
    return;
  }
  if (tail_.size() < tail_limit_) {
    if (tail_.capacity() < tail_limit_) tail_.reserve(tail_limit_);
    const std::size_t room = std::min(bytes.size(), tail_limit_ - tail_.size());
    tail_.append(bytes.substr(0, room));
    bytes.remove_prefix(room);
  }
  // The ring is full: each new byte takes the place of the oldest.
  omitted_ += bytes.size();
  // At most two rounds: one up to the end of the ring, one from its beginning.
  while (!bytes.empty()) {
    const std::size_t run = std::min(bytes.size(), tail_limit_ - tail_start_);
    tail_.replace(tail_start_, run, bytes.substr(0, run));
    bytes.remove_prefix(run);
    tail_start_ = (tail_start_ + run) % tail_limit_;
  }
}

std::string CapturedOutput::text() const {
  // tail_start_ moves only when bytes are omitted, so here the tail is already in order.
  if (omitted_ == 0) return head_ + tail_;
  std::string_view head = head_;
  // A character the cut went through is left out whole.
  for (std::size_t back = 1; back <= std::min<std::size_t>(4, head.size()); ++back) {
    const char byte = head[head.size() - back];
    if (is_continuation(byte)) continue;
    // A head ending in E2 82 has its lead byte at back 2 but needs 3 bytes, so both go.
    if (sequence_length(byte) > back) head.remove_suffix(back);
    break;
  }
  std::string tail = tail_.substr(tail_start_) + tail_.substr(0, tail_start_);
  // Leading continuation bytes lost their lead byte to the omitted part; a character has at most
  // three.
  std::size_t skipped = 0;
  while (skipped < 3 && skipped < tail.size() && is_continuation(tail[skipped])) ++skipped;
  const std::size_t left_out = omitted_ + (head_.size() - head.size()) + skipped;
  std::string text(head);
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += "[... " + std::to_string(left_out) + " bytes of output left out ...]\n";
  text.append(tail, skipped);
  return text;
}

// Views into this object, without allocating: the next append() may invalidate them. The tail
// comes as two pieces, oldest first.
std::array<std::string_view, 3> CapturedOutput::parts() const noexcept {
  const std::string_view tail = tail_;
  return {head_, tail.substr(tail_start_), tail.substr(0, tail_start_)};
}

CapturedParts captured_here() noexcept {
  const CapturedOutput* const target = t_target;
  if (target == nullptr) return {};
  return target->parts();
}

OutputCapture::OutputCapture() {
  // Each original buffer is read before rdbuf() replaces it below.
  g_installed = new Installed{RoutingBuf(std::cout.rdbuf()), RoutingBuf(std::cerr.rdbuf()),
                              RoutingBuf(std::clog.rdbuf())};
  std::cout.rdbuf(&g_installed->out);
  std::cerr.rdbuf(&g_installed->err);
  std::clog.rdbuf(&g_installed->log);
}

OutputCapture::~OutputCapture() {
  // The streams must let go of the routing buffers before these are deleted.
  std::cout.rdbuf(g_installed->out.original());
  std::cerr.rdbuf(g_installed->err.original());
  std::clog.rdbuf(g_installed->log.original());
  delete g_installed;
  g_installed = nullptr;
}

// An enclosing CaptureScope still restores its own previous target when it ends.
void end_capture_here() noexcept {
  t_target = nullptr;
}

// Scopes nest and must end in reverse order on the same thread; the target must outlive its scope.
CaptureScope::CaptureScope(CapturedOutput& target) noexcept : previous_(t_target) {
  t_target = &target;
}

CaptureScope::~CaptureScope() {
  t_target = previous_;
}

}  // namespace cli_parse::harness
