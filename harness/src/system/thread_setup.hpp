#pragma once
// Threads as the operating system sees them: names, ids, how many run at
// once, the stack size of new ones.

#include <cstddef>
#include <string_view>

namespace cli_parse::harness {

// Names the calling thread after `name`, cut to the first 15 bytes that the
// kernel keeps; reports always use the full name.
void set_thread_name(std::string_view name) noexcept;

// For its life, names the calling thread after `name` (as set_thread_name);
// the thread's earlier name comes back at its end.
class ThreadNameScope {
 public:
  explicit ThreadNameScope(std::string_view name) noexcept;
  ~ThreadNameScope();
  ThreadNameScope(const ThreadNameScope&) = delete;
  ThreadNameScope& operator=(const ThreadNameScope&) = delete;

 private:
  char previous_[16] = {};
  bool known_ = false;
};

// The operating system's id of the calling thread.
long current_thread_id() noexcept;

// The number of hardware threads this process may run on; 0 when unknown.
unsigned available_parallelism() noexcept;

// Makes the stacks of threads created from now on at least `bytes` large
// (never smaller than the current default). False, changing nothing, when
// the system refuses, or when a thread with such a stack cannot be created
// (tried once): a size no thread can use would fail every test.
bool raise_default_stack_size(std::size_t bytes) noexcept;

}  // namespace cli_parse::harness
