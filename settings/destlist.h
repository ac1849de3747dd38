// The fax destination list file and password scrambling.
//
// The destinations of a fax job (up to 100) do not fit into the DEVMODE,
// which carries only their count (byte 2209) and the id of a temporary file
// that holds them (byte 2211). The file, a DestListFile image of exactly
// 18004 bytes, lies in the user's temporary folder under the name that
// GetTempFileNameW forms from the prefix "zpb" and the id. At print time its
// whole contents go to the graphics module by escape.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/byteimage.h"
#include "win/windef.h"

struct DriverDevmode;

inline constexpr size_t kDestListMax = 100;
inline constexpr size_t kDestTextBytes = 44;       // system code page, no terminator needed
inline constexpr size_t kDestTextCount = 4;
inline constexpr size_t kDestOptionCount = 3;
inline constexpr size_t kDestSourceTextUnits = 45; // UTF-16 texts of the settings object
inline constexpr WCHAR kDestListPrefix[] = u"zpb";

#pragma pack(push, 1)
// One destination, 180 bytes.
struct DestRecord {
  char text[kDestTextCount][kDestTextBytes];  // text 2 is what the send confirmation shows
  uint8_t option[kDestOptionCount];
  uint8_t reserved;                           // 0
};

// The whole file: a count and 100 records; records at and beyond the count
// are all zero.
struct DestListFile {
  LeU32 count;  // 0..100
  DestRecord records[kDestListMax];
};
#pragma pack(pop)

static_assert(sizeof(DestRecord) == 180);
static_assert(offsetof(DestRecord, text) == 0);
static_assert(offsetof(DestRecord, text[1]) == 44);
static_assert(offsetof(DestRecord, text[2]) == 88);
static_assert(offsetof(DestRecord, text[3]) == 132);
static_assert(offsetof(DestRecord, option) == 176);
static_assert(offsetof(DestRecord, reserved) == 179);
static_assert(sizeof(DestListFile) == 18004);
static_assert(offsetof(DestListFile, records) == 4);
inline constexpr size_t kDestListFileSize = sizeof(DestListFile);

// Scrambles (or unscrambles: it is its own inverse) a password or ID text:
// each unit becomes unit XOR 0xFFFF, for at most 11 units; the terminator is
// written only when the text ends within those 11 units. dst may be src and
// must have room for 11 units.
void ScramblePassword(const WCHAR* src, WCHAR* dst);

// Whether bytes hold a destination list: exactly 18004 bytes with a count of
// at most 100.
BOOL CheckDestListImage(const void* bytes, size_t size);

#if !ZT735_KERNEL_MODE

// The destinations of a settings object, read where they lie: four arrays of
// 100 UTF-16 texts of 45 units, and three arrays whose entries, optionStride
// bytes apart, begin with the option byte.
struct DestListSource {
  uint32_t count;
  const WCHAR (*text[kDestTextCount])[kDestSourceTextUnits];
  const uint8_t* option[kDestOptionCount];
  size_t optionStride;
};

// Builds the file image of the destinations: texts converted to the system
// code page (cut at a character boundary to 44 bytes), option bytes, the rest
// zero. 0 for a count above 100 or a missing text array.
BOOL BuildDestListImage(const DestListSource& src, DestListFile* out);

// Forms the file name of a list id in the user's temporary folder (MAX_PATH
// units); 0 for the id 0, which would create a new file instead.
BOOL DestListFileName(DWORD id, LPWSTR name);

// Writes the destinations into the list file named by the DEVMODE's id (a new
// file when the id is 0) and keeps the id in the DEVMODE and in the printer's
// ring of recent ids. With no destinations it deletes the file of the id and
// clears the id. Returns 1, or 0 when the list could not be written whole: a
// file that cannot be created, or bad destinations, clear the id.
BOOL SaveDestListFile(LPCWSTR printerName, const DestListSource& src, DriverDevmode* dm);

// Reads the list file of an id; 0 when it is missing, not exactly 18004
// bytes, or holds a count above 100 (out is then all zero).
BOOL ReadDestListFile(DWORD id, DestListFile* out);

// Converts text which (0..3) of a record to UTF-16 (at most 44 units and the
// terminator); returns the units written.
int DestRecordText(const DestRecord& record, size_t which, LPWSTR out, size_t cchOut);

#endif  // !ZT735_KERNEL_MODE
