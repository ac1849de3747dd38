// The owner check shared by the property sheet and the graphics module.
#include "settings/userkey.h"

namespace {
bool SameName(const WCHAR* a, const WCHAR* b) {
  for (size_t i = 0; i < kUserKeyNameUnits; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
  return true;
}
}  // namespace

USHORT CompareUserKeys(const WCHAR* stored, uint32_t storedSum, uint32_t storedLength, const WCHAR* current,
                       uint32_t currentSum, uint32_t currentLength) {
  if (SameName(stored, current) && storedSum == currentSum && storedLength == currentLength)
    return (stored[0] != 0 || current[0] != 0) ? 2 : 1;
  if (stored[0] == 0) return 3;
  return current[0] != 0 ? 5 : 4;
}
