// The kill tests' knobs: ZT735_KILLS sets how many times a test kills
// (each test has a short default; 200 makes a full run), ZT735_KILL_SEED
// the seed of the random moments.
#pragma once
#include <cstdlib>

namespace zttest {

inline int EnvNumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

inline int KillCount(int fallback) { return EnvNumber("ZT735_KILLS", fallback); }
inline unsigned KillSeed() { return static_cast<unsigned>(EnvNumber("ZT735_KILL_SEED", 735)); }

}  // namespace zttest
