// Waits for what another process or thread does: polls until it has happened
// or a generous deadline has passed, never a fixed sleep.
#pragma once
#include <chrono>
#include <thread>

namespace zttest {

// True once done() holds; false when `seconds` passed first. Looks again
// after each pause (longer for a look that costs the machine more).
template <class Done>
bool WaitUntil(Done done, double seconds = 60, std::chrono::milliseconds pause = std::chrono::milliseconds(5)) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(pause);
  }
  return true;
}

}  // namespace zttest
