// The settings-library context: one library of saved settings files per user
// and printer, opened for one settings object and closed again. The index of
// the library lives in the registry (usetreg.h).
#pragma once
#include <cstdint>

#include "win/windef.h"

struct UiContext;
struct UsetEntry;

inline constexpr int kUsetLibMaxEntries = 25;
inline constexpr int kUsetKeyPathUnits = 512;   // room of every key path of the library
inline constexpr int kUsetIdentityUnits = 65;   // identity texts: 64 characters + 0
inline constexpr int kUsetFolderUnits = 260;    // "Path": 259 characters + 0
inline constexpr int kUsetNameUnits = 41;       // "Name": 40 characters + 0
inline constexpr int kUsetExtentUnits = 11;     // "Extent": 10 characters + 0

// The identity of the driver that owns a library (or wrote a settings file).
struct UsetIdentity {
  WCHAR manufacturer[kUsetIdentityUnits];
  WCHAR product[kUsetIdentityUnits];
  WCHAR system[kUsetIdentityUnits];
  WCHAR model[kUsetIdentityUnits];
  WCHAR version[kUsetIdentityUnits];
  uint32_t versionNumber;
  uint32_t layoutVersion;
};

// One zero-filled block; fields in this order.
struct UsetLibrary {
  HWND owner;                 // parent of the library's message boxes
  UiContext* settings;        // the sheet's current settings object
  uint32_t ctx;               // 0; first argument of every Os wrapper
  uint8_t loadSettings;       // 1: each entry reads its own settings object
  UsetIdentity identity;      // this driver
  UsetIdentity formerIdentity;  // the product's earlier naming
  WCHAR formerProfileKey[kUsetKeyPathUnits];
  WCHAR formerIndexKey[kUsetKeyPathUnits];
  uint8_t oldLocation;        // 1 while the index is read from the former keys
  uint32_t count;             // display positions, 0 to 25
  uint16_t order[kUsetLibMaxEntries];       // slot shown at each position
  UsetEntry* entries[kUsetLibMaxEntries];   // entry of each slot, or null
  WCHAR profileKey[kUsetKeyPathUnits];
  WCHAR indexKey[kUsetKeyPathUnits];
};
