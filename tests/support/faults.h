// The fault sweeps' knob: a sweep fails the writes of a run (or the changes
// of an apply) one at a time, each where there are up to 16 of them, else 16
// spread from the first to the last; ZT735_FULL_DISK=all fails each of them.
#pragma once
#include <cstdlib>
#include <cstring>

namespace zttest {

// Whether every fault of a sweep is to be tried (ZT735_FULL_DISK=all).
inline bool EveryFault() {
  const char* all = std::getenv("ZT735_FULL_DISK");
  return all && std::strcmp(all, "all") == 0;
}

// The step from one failing write to the next among `count` writes.
inline long FaultStep(long count) { return EveryFault() || count <= 16 ? 1 : (count + 15) / 16; }

}  // namespace zttest
