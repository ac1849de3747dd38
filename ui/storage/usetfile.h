// The settings-file engine: the key table of settings files and the walk that
// writes a settings object into a file, reads a file into it, or copies one
// settings object into another, key group by key group, followed by a check
// of every value read against the option tables.
#pragma once
#include <cstdint>

#include "settings/uiparam_rt.h"
#include "ui/storage/usettext.h"
#include "win/windef.h"

struct UiContext;

// Key groups: which settings a walk takes (0 every group).
enum UsetKeyGroup : uint16_t {
  USETGROUP_ALL = 0,  // also the fax job and receiver keys, taken only by a walk over every group
  USETGROUP_GENERAL = 1,
  USETGROUP_PAPER = 2,       // copies, orientation and document size
  USETGROUP_USER_PAPER = 3,
  USETGROUP_WATERMARK = 4,
  USETGROUP_INTERSHEET = 5,
  USETGROUP_FAX_COVER = 6,
  USETGROUP_FORM = 7,
  USETGROUP_OPTIONS = 8,
};

enum UsetWalkMode : int {
  USETWALK_READ = 1,   // file into settings object (counts first)
  USETWALK_WRITE = 2,  // settings object into file
  USETWALK_COPY = 3,   // second settings object into settings object (counts first)
};

// The key table (kUsetKeyRowCount rows and a zero row).
const UsetKeyDef* UsetKeyTable(void);

// Reads the file into the settings object for the group, then checks the
// group's values; paths of the lists that lead outside the driver's places
// are dropped (ConfineListPaths) and named in a warning message box. 0 when
// the file cannot be loaded (nothing changed), else 1.
int UsetReadFile(UiContext* ctx, LPCWSTR path, uint16_t group);
// 1 when at least one value was handed to the file, else 0; 0 also when a
// value was refused by the file (the last error says why).
int UsetWriteFile(UiContext* ctx, LPCWSTR path, uint16_t group);
// Copies the group from source to target, then checks the target's values.
int UsetCopyContext(UiContext* target, UiContext* source, uint16_t group);
// Fresh empty lists, then every group of the file.
int UsetReadAll(UiContext* ctx, LPCWSTR path);
int UsetWriteAll(UiContext* ctx, LPCWSTR path);

// The walk itself, with the resource module loaded around it.
int UsetWalkKeys(UiContext* ctx, LPCWSTR path, UiContext* source, uint16_t group, int mode);

// The key's row and its section row (the nearest row at or above it with a
// section name). 0 when the key is unknown or its row has no key name.
int UsetFindKeyLevels(uint16_t keyId, UsetKeyPos* pos, const UiContext* ctx);

// The storage behind a key at a position: address, size, FieldType and the
// default (null when there is none). 0 when the key is not bound or the
// position lies outside its list.
struct UsetKeyField {
  uint8_t* addr;
  uint32_t size;
  uint16_t type;
  const uint8_t* def;
};
int UsetLocateKeyField(uint16_t keyRow, const UsetKeyPos* pos, UiContext* ctx, UsetKeyField* out);

// Sets every parameter of the group whose value its option (or its range)
// does not offer to the default.
void UsetValidate(UiContext* ctx, uint16_t group);

// A value of a settings file that the driver would not take as it stands.
enum UsetValueFaultKind : int {
  USETFAULT_NONE = 0,
  USETFAULT_NOT_A_NUMBER = 1,  // a number that does not parse into its field
  USETFAULT_OUT_OF_RANGE = 2,  // a number outside the range of its setting
  USETFAULT_TOO_LONG = 3,      // a text longer than its field
  // Lines the reader would not take as they stand (UsetFindLineFault), with
  // their line numbers: what the reader would drop is never dropped unsaid.
  USETFAULT_LINE_TOO_LONG = 4,  // a value longer than the reader takes
  USETFAULT_KEY_TWICE = 5,      // a key given twice in its section
  USETFAULT_SECTION_TWICE = 6,  // a section given twice
  USETFAULT_LINE_UNENDED = 7,   // a line not ended by CR LF
  USETFAULT_NUL = 8,            // a NUL byte in a line
  USETFAULT_LONE_CR = 9,        // a CR inside a line
  USETFAULT_BOM = 10,           // a byte-order mark in a key or before a header
  // No section "ZD_SETTING LIBRARY UIPARAM": none of the file's settings
  // would be read. `line` and `section`: the first header that no reader
  // reads (a misspelt one, one without its ']'), when there is one.
  USETFAULT_NO_SETTINGS = 11,
};
inline constexpr int kUsetFaultValueUnits = 64;
struct UsetValueFault {
  int kind;
  WCHAR section[kUsetSectionNameUnits];
  WCHAR key[kUsetSectionNameUnits];
  WCHAR value[kUsetFaultValueUnits];  // as the file holds it, cut to the field
  uint32_t line;         // the number of the fault's line (1 for the first line); 0 when it has none
  uint32_t earlierLine;  // a key or section given twice: the line of its first
};

// Checks every value of a settings file as a read into a copy of `model`
// would take it (the copy is freed again; model does not change). 1 when
// every line and value is taken as it stands; 0 with the first line, else
// a missing settings section, else the first value, that is not in `fault`
// with its line (kind 0 when the file cannot be read at all).
int UsetCheckFileValues(UiContext* model, LPCWSTR path, UsetValueFault* fault);
