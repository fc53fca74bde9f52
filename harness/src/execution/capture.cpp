#include "execution/capture.hpp"

#include <iostream>
#include <streambuf>

namespace harness {
namespace {

thread_local std::string* t_target = nullptr;

// Unbuffered, so every write reaches xsputn/overflow on the writing thread and
// is routed by that thread's target; it holds no state of its own to race on.
class RoutingBuf final : public std::streambuf {
 public:
  explicit RoutingBuf(std::streambuf* original) : original_(original) {}
  std::streambuf* original() const noexcept { return original_; }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (std::string* target = t_target) {
      target->append(s, static_cast<std::size_t>(n));
      return n;
    }
    return original_->sputn(s, n);
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? 0 : c;
    if (std::string* target = t_target) {
      target->push_back(traits_type::to_char_type(c));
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

OutputCapture::OutputCapture() {
  g_installed = new Installed{RoutingBuf(std::cout.rdbuf()), RoutingBuf(std::cerr.rdbuf()),
                              RoutingBuf(std::clog.rdbuf())};
  std::cout.rdbuf(&g_installed->out);
  std::cerr.rdbuf(&g_installed->err);
  std::clog.rdbuf(&g_installed->log);
}

OutputCapture::~OutputCapture() {
  std::cout.rdbuf(g_installed->out.original());
  std::cerr.rdbuf(g_installed->err.original());
  std::clog.rdbuf(g_installed->log.original());
  delete g_installed;
  g_installed = nullptr;
}

void end_capture_here() noexcept {
  t_target = nullptr;
}

CaptureScope::CaptureScope(std::string& target) noexcept : previous_(t_target) {
  t_target = &target;
}

CaptureScope::~CaptureScope() {
  t_target = previous_;
}

}  // namespace harness
