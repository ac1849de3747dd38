// The fax destination list file and password scrambling.
#include "settings/destlist.h"

#include <cstring>

namespace {
constexpr int kScrambleUnits = 11;
}

void ScramblePassword(const WCHAR* src, WCHAR* dst) {
  if (!src || !dst) return;
  for (int i = 0; i < kScrambleUnits; ++i) {
    const WCHAR u = src[i];
    if (u == 0) {
      dst[i] = 0;
      // A text of 11 units or more never gets here, so dst then has no terminator.
      return;
    }
    // 0x0041 becomes 0xFFBE, and a second pass restores 0x0041.
    dst[i] = static_cast<WCHAR>(u ^ 0xFFFF);
  }
}

BOOL CheckDestListImage(const void* bytes, size_t size) {
  if (!bytes || size != kDestListFileSize) return FALSE;
  return ImgGetU32(bytes, offsetof(DestListFile, count)) <= kDestListMax;
}
