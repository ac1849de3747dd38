// Page set-up of the QUILM2 stream: the commands that open every page ("org",
// "pps", "ppt", "ppd", "htn", "brc"), the job's "ini", the page end with its
// eject "prn" and inserted sheets, and the paper and tray tables behind them.
//
// The job's language type (`lpPDLType`, DEVMODE byte 1410) decides the values
// written: 0 is native QUILM2, 1 the PCL dialect (which repeats only what
// changed since the last page), 2 and 3 the PCL XL dialect.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pdev.h"
#include "settings/byteimage.h"
#include "win/winddi.h"

// Flag bits of a page set-up record: the fields that are valid / to be written.
inline constexpr uint32_t PS_ORIGIN = 0x001;
inline constexpr uint32_t PS_PAPER = 0x002;
inline constexpr uint32_t PS_ORIENT = 0x004;
inline constexpr uint32_t PS_TRAY = 0x008;
inline constexpr uint32_t PS_WIDTH = 0x010;
inline constexpr uint32_t PS_LENGTH = 0x020;
inline constexpr uint32_t PS_MARGINS = 0x040;
inline constexpr uint32_t PS_DUPLEX = 0x080;
inline constexpr uint32_t PS_COPIES = 0x100;
inline constexpr uint32_t PS_PRINTED_PAGE = 0x1FF;  // a page of the document
inline constexpr uint32_t PS_INSERTED_SHEET = 0x1FE; // an inserted sheet: no origin

#pragma pack(push, 1)

// The set-up of one page. The last one written is kept in the `JobState`
// (byte 36) and travels by the fax page-state escapes, so it is an image.
struct PageSetupParams {
  LeU32 flags;       // 0   PS_* bits
  LeI32 originX;     // 4   0.01 mm
  LeI32 originY;     // 8
  LeU16 paper;       // 12  paper id or the language type's paper code
  LeU16 orientation; // 14
  LeI32 width;       // 16  0.01 mm, user sizes
  LeI32 length;      // 20
  LeI32 margins[4];  // 24  left, top, right, bottom minimum margins, 0.01 mm
  LeU16 tray;        // 40  tray id or the language type's tray code
  LeU16 duplex;      // 42  0, 1, 2, or 0xFFFF where the type has none
  LeU16 copies;      // 44  recorded, never written
  LeU16 zero;        // 46
};

#pragma pack(pop)

// One row of the tray table.
struct PdlTrayRow {
  int16_t id;
  char16_t name[32];
  int16_t pclCode;
  int16_t pclXlCode;
};

static_assert(sizeof(PageSetupParams) == 48);
static_assert(offsetof(PageSetupParams, originX) == 4);
static_assert(offsetof(PageSetupParams, originY) == 8);
static_assert(offsetof(PageSetupParams, paper) == 12);
static_assert(offsetof(PageSetupParams, orientation) == 14);
static_assert(offsetof(PageSetupParams, width) == 16);
static_assert(offsetof(PageSetupParams, length) == 20);
static_assert(offsetof(PageSetupParams, margins) == 24);
static_assert(offsetof(PageSetupParams, tray) == 40);
static_assert(offsetof(PageSetupParams, duplex) == 42);
static_assert(offsetof(PageSetupParams, copies) == 44);
static_assert(sizeof(PageSetupParams) == sizeof(JobState::pageState));
static_assert(sizeof(PageSetupParams) == sizeof(JobState::stagedPageState));
static_assert(sizeof(PdlTrayRow) == 70);

inline constexpr size_t kPdlTrayRowCount = 8;
extern const PdlTrayRow kPdlTrayTable[kPdlTrayRowCount];

// Description of one inserted blank side or tab sheet, as the page plan
// hands it out; only its first fields are read here.
struct InsertSheetSpec {
  uint16_t paper;
  uint16_t orientation;
  uint8_t duplexMode;   // 1 one-sided, 2 two-sided
  uint8_t binding;      // 0 none, 2 long edge, 3 short edge
  uint16_t tray;
  uint16_t tabNumber;   // 0: no tab text
  uint8_t tabSettings[8];
  WCHAR tabText[65];
  uint16_t tabIndexNo;
  uint16_t tabTextOrient;
  uint16_t tabTextAlign;
  WCHAR tabFontName[32];
  uint16_t tabFontStyle;
  uint16_t tabFontSize;
};

// ---- Language type and conversions --------------------------------------------

// `lpPDLType`; 0 for a null PDEV.
int GetPdlType(const PDEV* pdev);
// Type 0: native QUILM2.
BOOL IsNativePdl(PDEV* pdev);

// Paper id -> the language type's paper code: type 0 the id; type 1 the PCL
// code plus 100, 150 or 200 for the "_W", "_F" and "_WF" size classes; types
// 2 and 3 the PCL XL code. -1 for an unknown id (types 1 to 3), another type
// or a null PDEV.
int PaperCodeForPdl(const PDEV* pdev, int paper);
// Types 1 to 3: 0 portrait, 1 otherwise; other types unchanged.
int OrientationForPdl(const PDEV* pdev, int orientation);
// Tray id -> type 1 PCL code, types 2 and 3 PCL XL code, other types the id;
// an unknown tray stays as it is. -1 for a null PDEV.
int TrayCodeForPdl(const PDEV* pdev, int tray);
// Job duplex mode (1 simplex, 2 duplex) and binding (3 short edge) -> the
// type's duplex code; -1 where the type has none.
int DuplexCodeForPdl(const PDEV* pdev, int mode, int binding);
// Page origin (0.01 mm) as the type writes it; a null origin counts as (0, 0).
POINTL OriginForPdl(const PDEV* pdev, const POINTL* origin);

// ---- Table lookups (first matching row) -----------------------------------------

const char16_t* PaperNameById(int paper);     // short code, "A4" when unknown
const char16_t* PjlPaperNameById(int paper);  // PJL name, "A4" when unknown
const char16_t* TrayNameById(int tray);       // "A" when unknown
const char16_t* PjlTrayNameById(int tray);    // "AUTO" when unknown

// ---- Command writers (1 when written) -------------------------------------------

BOOL PdlInit(PDEV* pdev);  // "ini <y-resolution> <copies> S;"
// "org", "pps", "ppt", "ppd" as the record's flags ask; 0 for a null argument.
BOOL PdlPageSetup(PDEV* pdev, const PageSetupParams* ps);
BOOL PdlOrigin(PDEV* pdev, LONG x, LONG y);
BOOL PdlPaperSize(PDEV* pdev, int paper, int orientation, LONG width, LONG length, const LONG margins[4]);
BOOL PdlFixedValue(PDEV* pdev, LONG value);  // 0.01 mm as "%12.34", no trailing blank
BOOL PdlPaperTray(PDEV* pdev, int tray);
BOOL PdlDuplex(PDEV* pdev, int code);
BOOL PdlHalftone(PDEV* pdev, int ditherType, int dither, int errDiffMode);
BOOL PdlBaseColours(PDEV* pdev);
BOOL PdlPageEject(PDEV* pdev);
void PdlResetClip(PDEV* pdev);
// Fills `rect` (sheet pixels, no page transform) with an 8x8 pattern under
// the raster operation `rop`, clipped to `clipRect` without the page transform.
BOOL PdlPatternRect(PDEV* pdev, const RECTL* rect, ULONG rop, const uint8_t pattern[8], const RECTL* clipRect);

// Marks every cached drawing state as not yet written.
void ResetStateCache(PDEV* pdev);

// ---- Page operations -------------------------------------------------------------

// The tray id of the current page (before conversion).
int PageTrayParam(PDEV* pdev);
// The page's set-up as gathered from the job and the page plan.
PageSetupParams PageSetupGather(PDEV* pdev);
// Writes a record; a type-1 job writes only what differs from the last one.
void EmitPageSetup(PDEV* pdev, const PageSetupParams& ps);
// Page start: caches reset, set-up, halftone (type 0) and base colours.
void PageSetupStart(PDEV* pdev);
// Sheets the page plan puts before page 1.
void LeadingInserts(PDEV* pdev);
// Page end: the page's eject, then the sheets the plan inserts after it.
void PageEndWithInserts(PDEV* pdev);
void PageEnd(PDEV* pdev);
// The end of the document: a booklet, folded by the output module or by the
// printer, holds four of the sides written on each sheet.
void FinishSheetCount(PDEV* pdev);
void PageEject(PDEV* pdev);
void InsertPageSetup(PDEV* pdev, const InsertSheetSpec& spec);
void InsertOrigin(PDEV* pdev, LONG x, LONG y);

// The last page set-up of the job (JobState byte 36) as a record, and back.
PageSetupParams GetLastPageSetup(PDEV* pdev);
void SetLastPageSetup(PDEV* pdev, const PageSetupParams& ps);
