// The user-defined paper sizes of a printer: ten entries kept as printer data
// "UDPaper1" .. "UDPaper10" (REG_BINARY, 44 bytes each), sizes in thousandths
// of an inch.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/byteimage.h"

#pragma pack(push, 1)
struct UdPaperEntry {
  LeU32 width;     // thousandths of an inch
  LeU32 length;
  LeU16 unit;      // 1 millimetres, 2 inches
  WText<17> name;  // terminated
};
#pragma pack(pop)
static_assert(sizeof(UdPaperEntry) == 44);
static_assert(offsetof(UdPaperEntry, length) == 4);
static_assert(offsetof(UdPaperEntry, unit) == 8);
static_assert(offsetof(UdPaperEntry, name) == 10);

inline constexpr int kUdPaperCount = 10;
inline constexpr size_t kUdPaperListSize = kUdPaperCount * sizeof(UdPaperEntry);  // 440

// The ten entries of user papers 1..10 in order.
struct UdPaperList {
  UdPaperEntry entry[kUdPaperCount];
};
static_assert(sizeof(UdPaperList) == 440);

// Factory content of every user paper: 210 x 210 mm, shown in millimetres,
// named by string 21550 + (n - 1).
inline constexpr uint32_t kUdPaperFactoryWidth = 8267;
inline constexpr uint32_t kUdPaperFactoryLength = 8267;
inline constexpr uint16_t kUdPaperFactoryUnit = 1;
inline constexpr uint32_t kUdPaperFactoryNameId = 21550;

// One row of the factory table: u32 width, u32 length, u16 unit, u16 0, u32
// name string id.
struct UdPaperDefault {
  uint32_t width;
  uint32_t length;
  uint16_t unit;
  uint16_t zero;
  uint32_t nameId;
};
static_assert(sizeof(UdPaperDefault) == 16);

// The factory table, rows for user papers 1..10.
const UdPaperDefault* GetUdPaperDefaults(void);

// List id of the user papers and the schema items of its fields.
inline constexpr uint16_t kUdPaperListId = 8198;
inline constexpr uint16_t kUdItemList = 93;    // the whole list, 440 bytes
inline constexpr uint16_t kUdItemWidth = 94;   // u32
inline constexpr uint16_t kUdItemLength = 95;  // u32
inline constexpr uint16_t kUdItemUnit = 96;    // u16
inline constexpr uint16_t kUdItemName = 97;    // 17 UTF-16 units
inline constexpr uint16_t kUdPaperSchemaRows = 5;

// Locates a field of entry `index` (0..9): its address, size and FieldType
// (each output may be null). 1, or 0 for a missing list, an item outside
// 93..97 or an index outside 0..9. Returns 1 and touches nothing when the list
// is switched off.
int UdPaperGetField(uint16_t item, int index, uint8_t** addr, uint32_t* size, uint16_t* type, UdPaperList* list);
// UdPaperGetField, then the typed copy of the field into the caller's buffer
// (*sizeCell bytes; the copy may write the size back). The copy's result, or
// -1 when the field is not found or the list is switched off.
int UdPaperGetValue(uint16_t item, void* buffer, uint32_t* sizeCell, uint16_t wantType, int index, uint8_t** addr,
                    uint32_t* size, uint16_t* type, UdPaperList* list);
// 440 when all bytes were copied; 1 (nothing copied) when either list is
// missing; 0 when the list is switched off.
uint32_t UdPaperCopy(UdPaperList* dst, const UdPaperList* src);

#if !ZT735_KERNEL_MODE
#include "settings/uiparam_rt.h"
#include "win/windef.h"

struct UiContext;

// A new zeroed list (global memory), or null; UdPaperFree frees it and clears
// the cell.
UdPaperList* UdPaperCreate(void);
void UdPaperFree(UdPaperList** list);

// Printer data of user paper n (1..10): "UDPaper<n>" into `name` (16 units).
void UdPaperValueName(int n, WCHAR* name, size_t units);

// Reads the ten "UDPaper<n>" values; a value that cannot be read or is not
// exactly one 44-byte record gives the factory entry. 1, or 0 for a missing
// list or printer.
int UdPaperReadPrinterData(UdPaperList* list, ULONG_PTR ctx, HANDLE printer);
// Writes every entry that differs from what a read gives (the stored record,
// or the factory entry where none is stored; width, length, unit, name as
// text). 1, or 0 (the last error set) at the first write that fails, and for
// a missing list or printer.
int UdPaperWritePrinterData(const UdPaperList* list, ULONG_PTR ctx, HANDLE printer);
// The list's read and write members of the list group: 0 for a missing list,
// schema table or printer, or a write that failed; else 1.
int UdPaperDataRead(UdPaperList* list, SchemaSlice* schema, HANDLE printer);
int UdPaperDataWrite(UdPaperList* list, SchemaSlice* schema, HANDLE printer);

// False only for a printer reached over the network (name beginning with two
// backslashes) while the settings object's title-suffix flag is set.
BOOL CanWriteUdPapers(const UiContext* ctx);

// The list's run-time schema rows (items 93..97) in the form of the list
// schemas; nothing (a count of 0) when the list is switched off.
void UdPaperSchemaCount(SchemaSlice* slice);
void UdPaperSchemaCreate(SchemaSlice* slice);
void UdPaperSchemaFree(RegSchemaRt** rows);
#endif
