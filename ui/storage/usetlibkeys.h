// The keys of the library's own sections of a settings file, besides the
// setting values of the key table: what the library reads and writes there.
#pragma once
#include <cstdint>

#include "ui/storage/usetlibrary.h"

struct UsetLibraryKey {
  const WCHAR* section;
  const WCHAR* key;      // may hold "%d" for the key's index
  uint16_t first, last;  // the index range (1 and 1 when the key has none)
};

inline constexpr UsetLibraryKey kUsetLibraryKeys[] = {
    {kUsetNameSection, u"name", 1, 1},
    {kUsetCommentSection, u"%d", 0, 0xFFFF},  // one key per comment line
    {kUsetCommentSection, u"commentX", 1, 1},
    {kUsetDriverSection, u"manufacture", 1, 1},
    {kUsetDriverSection, u"product", 1, 1},
    {kUsetDriverSection, u"system", 1, 1},
    {kUsetDriverSection, u"model", 1, 1},
    {kUsetDriverSection, u"version", 1, 1},
    {kUsetDriverSection, u"versionnum", 1, 1},
    {kUsetDriverSection, u"usetversion", 1, 1},
    {kUsetDriverSection, u"attributes", 1, 1},
    {kUsetDriverSection, u"reserved%d", 0, 4},
};
