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

// What the reading of the index found damaged (bits of UsetLibrary::indexDamage).
enum UsetIndexDamage : uint8_t {
  USETINDEX_COUNT = 1,    // "count" is no REG_DWORD of 4 bytes, or above 25
  USETINDEX_ORDER = 2,    // a position names no slot, a slot twice, or a slot without a record
  USETINDEX_UNNAMED = 4,  // a slot's record that no position names
  USETINDEX_GONE = 8,     // no index at all (no count, no record) in a library whose identity is there
};

// Why a slot's record was left out of the library as it was read
// (UsetLibrary::leftOut); a rebuilt index names it no more. (USETLEFT_FILE_NAME
// and USETLEFT_FILE_NAME_KEPT tell of a record kept under another name.)
enum UsetLeftOut : uint8_t {
  USETLEFT_NONE = 0,
  USETLEFT_NAME = 1,        // "Name" missing, empty, or no text of at most 40 characters
  USETLEFT_PATH = 2,        // "Path" missing, or no text of at most 259 characters
  USETLEFT_EXTENT = 3,      // "Extent" no text of at most 10 characters
  USETLEFT_OUTSIDE = 4,     // the file's path leads off the machine's drive C: (ConfineDriverPath)
  USETLEFT_MISSING = 5,     // the file is not there
  USETLEFT_SAME_FILE = 6,   // the file is that of an entry shown before it
  USETLEFT_UNREADABLE = 7,  // the file is there but does not load as an entry (UsetLibLoadEntryFile)
  USETLEFT_SAME_NAME = 8,   // the file's display name, and its file name, are shown by other entries
  USETLEFT_FILE_NAME = 9,   // not left out: shown under its file's name, since another entry shows the file's
  USETLEFT_FILE_NAME_KEPT = 10,  // as 9, and its file now carries the name it is shown by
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
  uint8_t indexDamage;                   // UsetIndexDamage bits of the index as it was read
  uint8_t leftOut[kUsetLibMaxEntries];   // UsetLeftOut of each slot's record left out at the opening
  WCHAR leftOutName[kUsetLibMaxEntries][kUsetNameUnits];  // its "Name" as far as it reads, for the telling
  uint32_t indexSaveError;  // why the opening could not store the index as it read it; 0 when stored
  uint8_t madeAnew;  // 1 when the opening found no library of this driver at its keys and made one
};
