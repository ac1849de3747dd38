// The paper table of the driver and the small paper lookups around it: sizes,
// names, rotated pairs, user-defined paper codes, the custom-size limits of the
// paper sources and the printable rectangles of the fax cover-sheet papers.
//
// Units: table sizes are 0.01 mm (user-defined rows: thousandths of an inch),
// custom-size limits whole millimetres, margins 0.01 mm.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "win/windef.h"

// One row of the paper table (216 bytes; natural alignment gives the same
// layout as the packed form, so the fields can be addressed directly).
struct PaperEntry {
  int16_t code;              // DEVMODE paper code with its flag bits
  char16_t name[32];         // display name, filled by PaperLoadNames
  char16_t sizeText[33];     // "(210x297mm)"; user rows by FormatUserPaperSizes
  uint32_t width;            // 0.01 mm; user rows: thousandths of an inch
  uint32_t length;
  char16_t shortCode[16];    // "A4R_F", read by the graphics module
  uint16_t number1;          // paper numbers written by the graphics module
  uint16_t number2;
  uint8_t family;            // 0 plain, 1 "_F" (0x1000), 2 "_W" (0x2000), 3 "_WF"
  uint8_t feed;              // 1 or 2
  char16_t baseName[16];     // "A4", "LETTER"
  uint16_t reserved;
  uint32_t stringId;         // display name in the resource module
};
static_assert(sizeof(PaperEntry) == 216);
static_assert(offsetof(PaperEntry, name) == 2);
static_assert(offsetof(PaperEntry, sizeText) == 66);
static_assert(offsetof(PaperEntry, width) == 132);
static_assert(offsetof(PaperEntry, length) == 136);
static_assert(offsetof(PaperEntry, shortCode) == 140);
static_assert(offsetof(PaperEntry, number1) == 172);
static_assert(offsetof(PaperEntry, number2) == 174);
static_assert(offsetof(PaperEntry, family) == 176);
static_assert(offsetof(PaperEntry, feed) == 177);
static_assert(offsetof(PaperEntry, baseName) == 178);
static_assert(offsetof(PaperEntry, reserved) == 210);
static_assert(offsetof(PaperEntry, stringId) == 212);

constexpr size_t kPaperRowCount = 100;

// A rotated paper and its unrotated twin; the last rows are all zero.
struct RotatedPaperPair {
  int16_t rotated;
  int16_t unrotated;
};
static_assert(sizeof(RotatedPaperPair) == 4);
constexpr size_t kRotatedPairCount = 24;

// The custom-size limits of one paper source (variant 0 matches any unit).
struct CustomSizeLimitRow {
  int16_t source;
  int16_t variant;
  int32_t nameStringId;
  int32_t minWidth, maxWidth, minLength, maxLength;  // whole mm
  int32_t printableWidth, printableLength;            // whole mm
  int32_t marginLeft, marginTop, marginRight, marginBottom;  // 0.01 mm
};
static_assert(sizeof(CustomSizeLimitRow) == 48);
static_assert(offsetof(CustomSizeLimitRow, minWidth) == 8);
static_assert(offsetof(CustomSizeLimitRow, marginLeft) == 32);
constexpr size_t kCustomSizeLimitCount = 7;

// A paper of the fax cover sheet with its page in 600-dpi pixels.
struct FaxPaperRow {
  uint16_t code;
  uint16_t one;
  uint16_t width, length;            // 0.1 mm
  uint16_t pixWidth, pixLength;      // 600 dpi
  uint16_t marginLeft, marginTop, marginRight, marginBottom;  // pixels
  uint16_t printWidth, printLength;  // pixels
  uint16_t nameStringId;
  uint16_t zero;
};
static_assert(sizeof(FaxPaperRow) == 28);
constexpr size_t kFaxPaperRowCount = 5;

// Static data (paper_data.cpp).
extern const std::array<PaperEntry, kPaperRowCount> kPaperTableStatic;
extern const std::array<RotatedPaperPair, kRotatedPairCount> kRotatedPaperPairs;
extern const std::array<CustomSizeLimitRow, kCustomSizeLimitCount> kCustomSizeLimits;
extern const std::array<FaxPaperRow, kFaxPaperRowCount> kFaxPaperRows;

// The process-wide paper table; names and user-defined rows change at run time.
PaperEntry* PaperTable();
// Puts the table back into its static state (names empty, user rows 0 x 0).
void PaperTableReset();

// The first row with the code, or null.
const PaperEntry* PaperFind(int16_t code);

// Largest width and, independently, largest length over all rows.
void PaperGetLargestSize(uint32_t* width, uint32_t* length);
// Size in 0.01 mm; user papers rounded up to whole millimetres. A side of 0
// becomes 10000. An unknown code leaves the outputs untouched.
void PaperGetSize(int16_t code, uint32_t* width, uint32_t* length);
// The same, user papers converted exactly (truncated to 0.01 mm).
void PaperGetSizeExact(int16_t code, uint32_t* width, uint32_t* length);
// Whole millimetres for a fixed paper, thousandths of an inch for a user
// paper; a side of 0 becomes 100.
void PaperGetSizeForDisplay(int16_t code, uint32_t* width, uint32_t* length);
// The row's name and size text, null for an unknown code.
const char16_t* PaperGetName(int16_t code);
const char16_t* PaperGetSizeText(int16_t code);

bool PaperIsRotated(int16_t code);
bool PaperHasRotated(int16_t code);
int16_t PaperGetUnrotated(int16_t code);  // -1 when there is none
int16_t PaperGetRotated(int16_t code);    // -1 when there is none

// User-defined paper codes: 513..521 are user papers 1..9, 256 is 10.
bool IsUdPaperCode(int16_t code);
int GetUdPaperIndex(int16_t code);   // 1..10, 0 for any other code
int16_t GetUdPaperCode(int index);   // 513 for an index outside 1..10

// Custom-size limits of a paper source: the first row of the source whose
// variant is 0 or equal; row 0 when none matches.
const CustomSizeLimitRow* GetCustomSizeLimits(int source, int variant);
// The row's four minimum margins (0.01 mm) as left, top, right, bottom.
RECT GetCustomSizeMargins(int source, int variant);
// Margins that centre a sheet of W x L (0.01 mm) in the source's printable area.
void CalcCenteringMargins(int source, int variant, LONG width, LONG length, LONG* left,
                          LONG* top, LONG* right, LONG* bottom);

// Printable rectangle (0.01 mm) of fax paper row `row` for the codes 1, 8, 9,
// 11, 12, 13, 70 and 88; 0 (rectangle untouched) for any other code or a row
// outside 0..4.
int PaperMargins(int16_t code, RECT* rect, int row);
// The same rectangle in pixels at 200, 400 or 600 dpi; 0 otherwise.
int PaperMarginsDevice(int resolution, int16_t code, RECT* rect, int row);

#if !ZT735_KERNEL_MODE
struct UiContext;

// Every row's name becomes the text of its string id (at most 31 characters).
void PaperLoadNames();
// The user-defined rows take the sizes (thousandths of an inch) and names of
// the settings object's user papers. Nothing without a settings object.
void LoadUserPaperSizes(const UiContext* ctx);
// The user-defined rows' size texts in each user paper's unit:
// "(210x297mm)" or "8.50x11.00inch".
void FormatUserPaperSizes(const UiContext* ctx);
#endif
