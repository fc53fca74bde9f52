#pragma once
// A short busy wait before a thread sleeps on a condition variable: a run of
// many short tests hands work to and from the harness thread every few
// microseconds, and putting a thread to sleep and waking it again costs the
// kernel more than the test itself.

#include <chrono>

namespace cli_parse::harness {

// How long a thread looks for work before it sleeps.
inline constexpr std::chrono::microseconds kSpinFor{50};

// Whether `ready()` (a cheap look, with no lock) held before `until`.
template <class Ready>
bool spin_until(Ready ready, std::chrono::steady_clock::time_point until) {
  while (true) {
    for (int i = 0; i < 64; ++i) {
      if (ready()) return true;
    }
    if (std::chrono::steady_clock::now() > until) return false;
  }
}

// Whether `ready()` held within kSpinFor.
template <class Ready>
bool spin_until(Ready ready) {
  return ready() || spin_until(ready, std::chrono::steady_clock::now() + kSpinFor);
}

}  // namespace cli_parse::harness
