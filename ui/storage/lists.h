// The five list settings kept per user and printer in the registry: the list
// objects in memory and their members. Every list offers the same set of
// members (the ListSetting pattern, see listgroup.h):
//   GetField     locate a field by schema item and entry index(es): 1 and the
//                field's address, size and FieldType (each output optional);
//                0 for an unknown item, an index outside the list, a null
//                object or a missing block
//   GetValue     GetField, then the field copied out converted to the wanted
//                type (CopyTypedValueOut's result; -1 when GetField fails)
//   Create       a new zero-filled object with all its blocks; null when the
//                list is switched off or memory is short
//   Free         frees the object through its cell and clears the cell
//   Copy         deep copy into the target's own blocks
//   RegRead/RegWrite   the registry walk over the list's schema slice;
//                0 for a null object, printer name or empty slice, else 1
//   SetDefaults  the factory content; 0 for a null object or missing block
//   WriteDefaults     the factory content into the registry
//   SchemaCount/SchemaCreate/SchemaFree   the list's run-time schema rows
// On a switched-off list every member does nothing: Create gives null, Free
// and Copy leave everything as it is, the others return 1.
#pragma once
#include <cstdint>

#include "settings/listrecords.h"
#include "settings/uiparam_rt.h"
#include "win/windef.h"

// ---- Inter-sheet lists (4097) ----------------------------------------------

inline constexpr int kISListCount = 10;
inline constexpr int kISPageRows = 128;
inline constexpr int kISNameUnits = 17;
inline constexpr uint32_t kISWorkSize = 540;

struct ISNamedList {
  WCHAR name[kISNameUnits];    // InterSheetListName, at most 16 characters
  uint16_t pageCount;          // ISPageListNum, 0..128
  InsertEntry* rows;           // kISPageRows rows
  uint16_t Mixplex;
  TabSettingRec* tabSetting;
  TabTextSetting* tabText;
  uint8_t* work;               // kISWorkSize bytes of the page's working state
  uint16_t storedNumber;       // the list's number (1..10) when the working copy was last stored
  uint16_t storedCount;        // the row count stored with it
};

struct ISListTable {
  ISNamedList* lists;          // kISListCount lists
  uint32_t zero;
};

// n: list 0..9, p: row 0..127.
int ISListGetField(uint16_t item, int n, int p, uint8_t** addr, uint32_t* size, uint16_t* type, ISListTable* t);
int ISListGetValue(uint16_t item, void* buf, uint32_t* sizeCell, uint16_t wantType, int n, int p, uint8_t** addr,
                   uint32_t* size, uint16_t* type, ISListTable* t);
ISListTable* ISListCreate(void);
void ISListFree(ISListTable** t);
int ISListCopy(ISListTable* dst, const ISListTable* src);
// Copies all 128 rows of a row block.
void ISListCopyPages(InsertEntry* dst, const InsertEntry* src);
int ISListRegRead(ISListTable* t, const SchemaSlice* slice, LPCWSTR printerName);
int ISListRegWrite(ISListTable* t, const SchemaSlice* slice, LPCWSTR printerName);
int ISListSetDefaults(ISListTable* t);
int ISListWriteDefaults(const SchemaSlice* slice, LPCWSTR printerName);
uint16_t ISListSchemaCount(SchemaSlice* out);
void ISListSchemaCreate(SchemaSlice* out);
void ISListSchemaFree(RegSchemaRt** rows);

// ---- Form overlays (4098) --------------------------------------------------

inline constexpr int kFormNameUnits = 260;
inline constexpr int kFormNames = 100;
inline constexpr int kFormTexts = 3;
inline constexpr int kFormTextUnits = 278;
inline constexpr uint32_t kFormAreaSize = 524;

// A prompt shown at print time: record 1 before printing with a form, record
// 2 before creating one. Message takes the form file's name as its argument.
struct FormText {
  WCHAR Caption[kFormTextUnits];
  WCHAR Message[kFormTextUnits];
  uint32_t Style;              // message-box flags
};
static_assert(sizeof(FormText) == 1116);

struct FormListTable {
  WCHAR CreateFileName[kFormNameUnits];
  WCHAR PrintFileName[kFormNameUnits];
  uint16_t FormListNum;        // overlay names in use, 0..100
  WCHAR (*names)[kFormNameUnits];  // kFormNames names
  uint8_t area[kFormAreaSize]; // only copied
  FormText* texts;             // kFormTexts records
};

// k: overlay name 0..99, r: prompt record 0..2.
int FormListGetField(uint16_t item, int k, int r, uint8_t** addr, uint32_t* size, uint16_t* type,
                     FormListTable* t);
int FormListGetValue(uint16_t item, void* buf, uint32_t* sizeCell, uint16_t wantType, int k, int r, uint8_t** addr,
                     uint32_t* size, uint16_t* type, FormListTable* t);
FormListTable* FormListCreate(void);
void FormListFree(FormListTable** t);
int FormListCopy(FormListTable* dst, const FormListTable* src);
int FormListRegRead(FormListTable* t, const SchemaSlice* slice, LPCWSTR printerName);
int FormListRegWrite(FormListTable* t, const SchemaSlice* slice, LPCWSTR printerName);
int FormListSetDefaults(FormListTable* t);
int FormListWriteDefaults(const SchemaSlice* slice, LPCWSTR printerName);
uint16_t FormListSchemaCount(SchemaSlice* out);
void FormListSchemaCreate(SchemaSlice* out);
void FormListSchemaFree(RegSchemaRt** rows);

// ---- Watermarks (4099) -----------------------------------------------------

inline constexpr int kWmEntries = 51;
inline constexpr int kWmFactoryEntries = 16;

struct WmListTable {
  uint16_t count;              // WMarkListNum, 0..51
  WmItem* entries;             // kWmEntries entries
  WmItem* work;                // the editor's working watermark, never stored
};

// i: entry 0..50.
int WmListGetField(uint16_t item, int i, uint8_t** addr, uint32_t* size, uint16_t* type, WmListTable* t);
int WmListGetValue(uint16_t item, void* buf, uint32_t* sizeCell, uint16_t wantType, int i, uint8_t** addr,
                   uint32_t* size, uint16_t* type, WmListTable* t);
WmListTable* WmListCreate(void);
void WmListFree(WmListTable** t);
int WmListCopy(WmListTable* dst, const WmListTable* src);
int WmListRegRead(WmListTable* t, const SchemaSlice* slice, LPCWSTR printerName);
int WmListRegWrite(WmListTable* t, const SchemaSlice* slice, LPCWSTR printerName);
int WmListSetDefaults(WmListTable* t);
int WmListWriteDefaults(const SchemaSlice* slice, LPCWSTR printerName);
uint16_t WmListSchemaCount(SchemaSlice* out);
void WmListSchemaCreate(SchemaSlice* out);
void WmListSchemaFree(RegSchemaRt** rows);

// ---- Font substitution (4100) ----------------------------------------------

inline constexpr int kFontSubPairs = 500;
inline constexpr int kFontSubNameUnits = 32;

struct FontSubTable {
  uint16_t count;              // FontSubTblNum, 0..500
  uint16_t Index;              // row selected on the Font page
  FontSubEntry* pairs;         // kFontSubPairs pairs
};

// One row of the factory pair table.
struct FontSubDefault {
  WCHAR ttFace[kFontSubNameUnits];
  WCHAR devFace[kFontSubNameUnits];
};

// i: pair 0..499.
int FontSubGetField(uint16_t item, int i, uint8_t** addr, uint32_t* size, uint16_t* type, FontSubTable* t);
int FontSubGetValue(uint16_t item, void* buf, uint32_t* sizeCell, uint16_t wantType, int i, uint8_t** addr,
                    uint32_t* size, uint16_t* type, FontSubTable* t);
FontSubTable* FontSubCreate(void);
void FontSubFree(FontSubTable** t);
int FontSubCopy(FontSubTable* dst, const FontSubTable* src);
int FontSubRegRead(FontSubTable* t, const SchemaSlice* slice, LPCWSTR printerName);
int FontSubRegWrite(FontSubTable* t, const SchemaSlice* slice, LPCWSTR printerName);
int FontSubSetDefaults(FontSubTable* t);
int FontSubWriteDefaults(const SchemaSlice* slice, LPCWSTR printerName);
uint16_t FontSubSchemaCount(SchemaSlice* out);
void FontSubSchemaCreate(SchemaSlice* out);
void FontSubSchemaFree(RegSchemaRt** rows);
// The factory pairs: the rows before the row with two empty names, and the
// table itself (that end row included).
int FontSubCountDefaults(void);
const FontSubDefault* FontSubGetDefaults(void);

// ---- Fax cover sheet (4101; switched off in this product) ------------------

inline constexpr int kFaxLineUnits = 41;

struct FaxCoverSettings {
  WCHAR Subject[65];
  WCHAR Fixedform[kFaxLineUnits];
  WCHAR ReceiptCompany1[kFaxLineUnits];
  WCHAR ReceiptCompany2[kFaxLineUnits];
  WCHAR ReceiptName[kFaxLineUnits];
  WCHAR ReceiptFaxnum[kFaxLineUnits];
  WCHAR SenderCompany1[kFaxLineUnits];
  WCHAR SenderCompany2[kFaxLineUnits];
  WCHAR SenderName[kFaxLineUnits];
  WCHAR SenderTelnum[kFaxLineUnits];
  WCHAR SenderFaxnum[kFaxLineUnits];
  WCHAR SenderEmail[kFaxLineUnits];
  uint32_t Pagenum;
  uint32_t Style;
  uint32_t FCSPaper;
  WCHAR Filename[261];
  uint32_t Zoom;
  uint32_t XPosition;
  uint32_t YPosition;
  uint32_t LineNum;            // comment lines
  WCHAR Text[641];             // the comment
};
static_assert(sizeof(FaxCoverSettings) == 2868);

int FaxCoverGetField(uint16_t item, uint8_t** addr, uint32_t* size, uint16_t* type, FaxCoverSettings* s);
int FaxCoverGetValue(uint16_t item, void* buf, uint32_t* sizeCell, uint16_t wantType, uint8_t** addr,
                     uint32_t* size, uint16_t* type, FaxCoverSettings* s);
FaxCoverSettings* FaxCoverCreate(void);
void FaxCoverFree(FaxCoverSettings** s);
int FaxCoverCopy(FaxCoverSettings* dst, const FaxCoverSettings* src);
int FaxCoverRegRead(FaxCoverSettings* s, const SchemaSlice* slice, LPCWSTR printerName);
int FaxCoverRegWrite(FaxCoverSettings* s, const SchemaSlice* slice, LPCWSTR printerName);
int FaxCoverSetDefaults(FaxCoverSettings* s);
int FaxCoverWriteDefaults(const SchemaSlice* slice, LPCWSTR printerName);
uint16_t FaxCoverSchemaCount(SchemaSlice* out);
void FaxCoverSchemaCreate(SchemaSlice* out);
void FaxCoverSchemaFree(RegSchemaRt** rows);

// The user's font-substitution pairs as the rows the graphics module takes
// (FontSubPair: the next row's index, 0 in the last, then the two faces).
// Marks the DEVMODE's link (byte 1412) with a token when rows are made and
// hands them out in *rows (free with std::free); the number of rows, 0 when
// nothing is exported.
int ExportFontSubList(uint8_t* devmode, uint8_t** rows);
// Saved insert lists of the printer, n 1..10, p 0..127; 1 read, 0 failed.
int ISListReadPageCount(LPCWSTR printerName, int n, uint32_t* count);
int ISListReadPage(LPCWSTR printerName, int n, int p, InsertEntry* row);
int ISListReadTabSettings(LPCWSTR printerName, int n, TabSettingRec* out);
int ISListReadMixplex(LPCWSTR printerName, int n, uint32_t* out);
