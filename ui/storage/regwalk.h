// The registry schema engine: one walk turns a list's schema rows into key
// paths and value names under the printer's key in HKEY_CURRENT_USER, finds
// each value's field in the list object through the list's GetField member
// and moves it with the registry type its FieldType calls for (numbers
// REG_DWORD, blocks REG_BINARY, texts REG_SZ). Also the list default table
// that settings files take list defaults from, and the decimal parser of
// default texts and settings-file values.
#pragma once
#include <cstdint>

#include "settings/listgroup.h"
#include "settings/uiparam_rt.h"
#include "win/windef.h"

// Where the walk stands: the rows (indexes in the slice) that give the names
// of levels 1 to 3, the level of the current row's own name, and the repeat
// indexes of levels 2 and 3.
struct RegWalkPos {
  uint16_t row1;
  uint16_t row2;
  uint16_t row3;
  uint16_t depth;
  uint16_t i2;
  uint16_t i3;
};

enum RegWalkMode : int {
  REGWALK_READ = 1,
  REGWALK_WRITE = 2,
  REGWALK_WRITE_DEFAULTS = 3,  // as 2; the list object holds the factory content
};

// 1 when the item's row has a name and its levels were found; 0 when the item
// is not in the slice, has no name or has no key above it. pos is cleared first.
int RegListFindLevels(uint16_t item, RegWalkPos* pos, ListGroup* group, const SchemaSlice* slice);
// Last repeat index of a counted row at the position: the count item read as
// a four-byte signed value; count - 1 for a count of 1 or more, first - 1 for
// less (nothing is visited). The result never passes the row's last index.
// 0 when the row is not found or the count cannot be read.
int RegListRepeatEnd(uint16_t item, uint16_t countItem, const RegWalkPos* pos, ListGroup* group,
                     const SchemaSlice* slice);
// Reads (two passes: counts first) or writes every row of the slice whose list
// is switched on and matches the filter (0: every list). Keys are created by
// key rows in the write modes; missing keys and values are passed over. A
// count read above its rows' capacity is cut to it (a negative one to 0).
// 0 for a null group, slice or printer name or an unknown mode, or when a
// key or value of a write mode was not written; else 1.
int RegListWalk(ListGroup* group, const SchemaSlice* slice, uint16_t listFilter, LPCWSTR printerName, int mode);
// Moves one item's field at the position.
int RegListItemIo(uint16_t item, LPCWSTR keyPath, LPCWSTR valueName, const RegWalkPos* pos, ListGroup* group,
                  const SchemaSlice* slice, int mode);
// Moves one value of HKEY_CURRENT_USER\keyPath. 1, or 0 when a read fails
// (the field is then unchanged), a write fails or the type is not handled.
// A block must be stored with exactly the field's size; a text read fills the
// field, terminated, and clears the rest of it.
int RegListValueIo(uint16_t item, LPCWSTR keyPath, LPCWSTR valueName, uint8_t* field, uint16_t type,
                   uint32_t size, int mode);

// ---- List default table ----------------------------------------------------

struct ListDefaultDef {
  uint32_t itemId;             // 0 ends the table
  const WCHAR* text;
  uint32_t zero;
};
inline constexpr size_t kListDefaultRows = 75;
extern const ListDefaultDef kListDefaults[kListDefaultRows + 1];
const ListDefaultDef* FindListDefault(uint16_t item);

// Size of the table; stores each row's slot offset and has-default flag in
// its run-time row (a row gets a slot when it has a default text and a field
// of non-zero size).
uint32_t ListDefaultsSize(ListGroup* group, SchemaSlice* all);
// Converts each default into its slot (numbers through ParseSignedValue,
// texts copied and left terminated; blocks get none).
void ListDefaultsFill(ListGroup* group, const SchemaSlice* all, uint8_t* table, uint32_t tableSize);
// A new zero-filled table (GlobalAlloc), filled; null when the group or slice
// is missing or nothing could be allocated.
uint8_t* ListDefaultsBuild(ListGroup* group, SchemaSlice* all);

struct ListDefaultRef {
  const uint8_t* ptr;          // the row's slot; null when it has none
  uint32_t hasDefault;
};
// 0 for missing arguments or a row outside the slice, else 1.
int ListDefaultsFind(const SchemaSlice* all, uint16_t row, ListDefaultRef* out, const uint8_t* table);

// ---- Decimal parser --------------------------------------------------------

// An optional leading sign and at least one digit (an empty text is 0).
// Stored by FieldType: 1 one byte, 2 and 4 two bytes, 8 and 16 four bytes,
// a negative value as its two's complement; 32 four bytes with the sign
// ignored. A value that does not fit the width is refused: signed types (4, 8)
// take their signed range, the others down to the signed minimum and up to
// the unsigned maximum. 1 and the value stored, or 0 and nothing stored.
int ParseSignedValue(void* target, uint16_t type, LPCWSTR text);
