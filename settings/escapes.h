// The private escapes between the user-interface module and the graphics
// module of the same job (ExtEscape on the printer DC), and the page-state
// image that one of them carries. Both modules include this header; the codes
// and the image are the whole contract.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/byteimage.h"
#include "settings/nupstate.h"
#include "win/wingdi.h"

// Job settings and job state.
inline constexpr ULONG ESC_GET_JOB_SETTINGS = 0x6FFFFF00;       // out 9071
inline constexpr ULONG ESC_GET_JOB_STATE = 0x6FFFFF01;          // out 28044
inline constexpr ULONG ESC_SET_USER_NAME = 0x6FFFFF02;          // in 510
inline constexpr ULONG ESC_SET_OUTPUT_SUPPRESSED = 0x6FFFFF03;  // in 1
inline constexpr ULONG ESC_CANCEL_FORM_MODE = 0x6FFFFF04;       // none
inline constexpr ULONG ESC_SET_USER_PAPER_SIZES = 0x6FFFFF05;   // in 80
inline constexpr ULONG ESC_SET_PAGE_SETUP_FLAG = 0x6FFFFF06;    // in 1
// Fax jobs.
inline constexpr ULONG ESC_FAX_SET_PAGE_STATE = 0x6FFFFE00;      // in 1972
inline constexpr ULONG ESC_FAX_GET_DEST_FILE_ID = 0x6FFFFE02;    // out 4
inline constexpr ULONG ESC_FAX_CLEAR_DEST_FILE_ID = 0x6FFFFE03;  // none
inline constexpr ULONG ESC_FAX_SET_DESTINATIONS = 0x6FFFFE04;    // in 18004
inline constexpr ULONG ESC_FAX_SET_BATCH_FIRST = 0x6FFFFE05;     // in 4
inline constexpr ULONG ESC_FAX_SET_BATCH_END = 0x6FFFFE06;       // in 4
inline constexpr ULONG ESC_FAX_SET_DEST_COUNT = 0x6FFFFE07;      // in 4
inline constexpr ULONG ESC_FAX_SET_BATCH_COUNT = 0x6FFFFE08;     // in 4
inline constexpr ULONG ESC_FAX_SET_BATCH_INDEX = 0x6FFFFE09;     // in 4
inline constexpr ULONG ESC_FAX_START_BATCH = 0x6FFFFE0A;         // in 520
inline constexpr ULONG ESC_FAX_SELECT_OUTPUT = 0x6FFFFE0C;       // in 1
inline constexpr ULONG ESC_FAX_RESET_JOB = 0x6FFFFE0D;           // none
inline constexpr ULONG ESC_FAX_GET_DOC_NAME = 0x6FFFFE0E;        // out 520
inline constexpr ULONG ESC_FAX_SET_DOC_NAME = 0x6FFFFE0F;        // in 520
inline constexpr ULONG ESC_FAX_GET_STATUS = 0x6FFFFE10;          // out 16
inline constexpr ULONG ESC_FAX_SET_SEND_TIME = 0x6FFFFE11;       // in 10
inline constexpr ULONG ESC_FAX_DROP_DESTINATIONS = 0x6FFFFE12;   // none
inline constexpr ULONG ESC_FAX_GET_CONFIRM_TEXT = 0x6FFFFE13;    // out 88
inline constexpr ULONG ESC_FAX_GET_SEND_TIME = 0x6FFFFE14;       // out 10
inline constexpr ULONG ESC_FAX_END_DOC = 0x6FFFFE15;             // none
inline constexpr ULONG ESC_FAX_CLEAR_BATCH_FILE = 0x6FFFFE16;    // in 2
inline constexpr ULONG ESC_FAX_CLEAR_COMMON_FILE = 0x6FFFFE17;   // none
inline constexpr ULONG ESC_SET_RESERVATION_TIME = 0x6FFFFE18;    // in 10
inline constexpr ULONG ESC_FAX_SET_FILE_DIR = 0x6FFFFE19;        // in 520
inline constexpr ULONG ESC_FAX_SET_BATCH_FILE = 0x6FFFFE1A;      // in 64
inline constexpr ULONG ESC_FAX_SET_COMMON_FILE = 0x6FFFFE1B;     // in 60
inline constexpr ULONG ESC_FAX_SAVE_PAGE_STATE = 0x6FFFFE1C;     // out 48
inline constexpr ULONG ESC_FAX_RESTORE_PAGE_STATE = 0x6FFFFE1D;  // in 48
// Page plan, inserted sheets and index tabs.
inline constexpr ULONG ESC_SET_INSERT_TABLE = 0x6FFFFD00;        // in 1..60928
inline constexpr ULONG ESC_SET_INSERT_COUNT = 0x6FFFFD01;        // in 4
inline constexpr ULONG ESC_SET_INSERT_LIST_HEADER = 0x6FFFFD02;  // in 1..8
inline constexpr ULONG ESC_SET_INSERT_LIST_VALUE = 0x6FFFFD03;   // in 4
inline constexpr ULONG ESC_QUERY_PAGE_PLAN = 0x6FFFFD04;         // in 2, out 2
inline constexpr ULONG ESC_TAB_CAPTURE_BEGIN = 0x6FFFFD05;       // none
inline constexpr ULONG ESC_TAB_CAPTURE_END = 0x6FFFFD06;         // none
inline constexpr ULONG ESC_TAB_SET_ROW_COUNT = 0x6FFFFD08;       // in 4
inline constexpr ULONG ESC_TAB_GET_ROW_COUNT = 0x6FFFFD09;       // out 4
inline constexpr ULONG ESC_TAB_HAS_TABLE = 0x6FFFFD0A;           // out 4
inline constexpr ULONG ESC_TAB_FREE = 0x6FFFFD0B;                // none
inline constexpr ULONG ESC_TAB_STORE_PASS1 = 0x6FFFFD0C;         // none
inline constexpr ULONG ESC_TAB_STORE_PASS2 = 0x6FFFFD0D;         // none
inline constexpr ULONG ESC_TAB_SET_READY = 0x6FFFFD0E;           // none
inline constexpr ULONG ESC_TAB_GET_READY = 0x6FFFFD0F;           // out 4
inline constexpr ULONG ESC_GET_IMAGE_SHIFT = 0x6FFFFD10;         // out 8
inline constexpr ULONG ESC_TAB_SET_ROW_NUMBER = 0x6FFFFD11;      // in 4
inline constexpr ULONG ESC_TAB_NEXT_ROW = 0x6FFFFD12;            // none
inline constexpr ULONG ESC_BUILD_PAGE_PLAN = 0x6FFFFD13;         // none
// Job user check and job options.
inline constexpr ULONG ESC_CHECK_USER_NAME = 0x6FFFFC00;    // none
inline constexpr ULONG ESC_GET_TIMER_TIME = 0x6FFFFC01;     // out 10
inline constexpr ULONG ESC_GET_OUTPUT_METHOD = 0x6FFFFC02;  // out 1
// Page staging file.
inline constexpr ULONG ESC_CLEAR_PAGE_STAGE_PATH = 0x6FFFFB00;  // none
inline constexpr ULONG ESC_SET_PAGE_STAGE_PATH = 0x6FFFFB01;    // in 520
// The base driver's family.
inline constexpr ULONG ESC_SET_WATERMARK_GREY = 0x7FFFFFF7;    // any
inline constexpr ULONG ESC_SET_FONT_SUBST_TABLE = 0x7FFFFFF8;  // in n x 132
inline constexpr ULONG ESC_FLUSH_BAND = 0x7FFFFFF9;            // any
inline constexpr ULONG ESC_SET_DEVMODE = 0x7FFFFFFA;           // in 2615
inline constexpr ULONG ESC_END_WATERMARK = 0x7FFFFFFB;         // any
inline constexpr ULONG ESC_BEGIN_WATERMARK = 0x7FFFFFFC;       // in 4
inline constexpr ULONG ESC_GET_PAGE_NUMBER = 0x7FFFFFFD;       // any
inline constexpr ULONG ESC_GET_ORIENTATION = 0x7FFFFFFE;       // any
inline constexpr ULONG ESC_GET_DEVMODE = 0x7FFFFFFF;           // out 2615

// Standard escapes (QUERYESCSUPPORT, SETCOPYCOUNT, BEGIN_PATH, CLIP_TO_PATH,
// END_PATH) are those of win/wingdi.h.

// Sizes of the payloads.
inline constexpr ULONG kEscUserNameBytes = 510;     // 255 UTF-16 units
inline constexpr ULONG kEscUserPaperBytes = 80;     // ten (width, length) dword pairs
inline constexpr ULONG kEscPathBytes = 520;         // 260 UTF-16 units
inline constexpr ULONG kEscSendTimeBytes = 10;      // five u16: year, month, day, hour, minute
inline constexpr ULONG kEscJobFileNameBytes = 60;   // ANSI
inline constexpr ULONG kEscConfirmTextBytes = 88;   // 44 UTF-16 units
inline constexpr ULONG kEscFaxStatusBytes = 16;
inline constexpr ULONG kEscSavedPageStateBytes = 48;
inline constexpr ULONG kEscInsertRowBytes = 476;
inline constexpr ULONG kEscInsertTableBytes = 60928;  // 128 rows
inline constexpr ULONG kEscTabRowsMax = 128;
inline constexpr ULONG kEscFontSubRowBytes = 132;
inline constexpr ULONG kEscFontSubRowsMax = 500;      // the rows the font substitution list holds

// The page set-up of a running job (ESC_FAX_SET_PAGE_STATE): selected fields
// of the job-settings record (the first 9071 bytes of the graphics module's
// device block, DEVMODE at record byte 6456), each at a fixed payload offset.
inline constexpr size_t kPageStateSize = 1972;
// The record's document orientation before the N-up turn (base/pdev.h asserts it).
inline constexpr size_t kJobRecordDocOrientationOffset = 5916;

#pragma pack(push, 1)

// The payload. A DEVMODE field of 2 bytes takes a slot of 4; the comments
// give where a field comes from in the record.
struct PageState {
  LeU32 signature;               // 0    "DLXP", travels but is not read
  LeU32 flags;                   // 4    device block flags
  LeU32 pageCounter;             // 8    logical page counter
  LeU16 openCopies;              // 12   OPEN copies
  uint8_t reserved14[2];         // 14
  LeI32 nupOffsetX;              // 16   N-up x offset
  LeI32 nupOffsetY;              // 20   N-up y offset
  uint8_t fileMode;              // 24   SplFileMode of the job
  uint8_t nextCommand;           // 25   command of the next record
  LeU16 openOutputMode;          // 26   OPEN output mode
  LeU16 sectionKind;             // 28   section of the next SECTION record
  uint8_t reserved30[2];         // 30
  LeU32 nupScale;                // 32   N-up scale, 1/10000
  LeU16 dmOrientation;           // 36   public DEVMODE fields
  uint8_t reserved38[2];
  LeU16 dmPaperSize;             // 40
  uint8_t reserved42[2];
  LeU16 dmPaperLength;           // 44
  uint8_t reserved46[2];
  LeU16 dmPaperWidth;            // 48
  uint8_t reserved50[2];
  LeU16 dmScale;                 // 52
  uint8_t reserved54[2];
  LeU16 dmCopies;                // 56
  uint8_t reserved58[2];
  LeU16 dmDefaultSource;         // 60
  uint8_t reserved62[2];
  LeU16 dmDuplex;                // 64
  uint8_t reserved66[2];
  LeU16 dmCollate;               // 68
  uint8_t reserved70[2];
  LeU16 dmYResolution;           // 72
  uint8_t reserved74[2];
  uint8_t toneConversion;        // 76
  uint8_t watermarkDrawing;      // 77
  LeU16 docOrientation;          // 78   record byte 5916
  LeU16 mirrorOrientation;       // 80   the DEVMODE's mirror of its public part
  uint8_t reserved82[2];
  LeU16 mirrorPaperSize;         // 84
  uint8_t reserved86[2];
  LeU16 mirrorPaperLength;       // 88
  uint8_t reserved90[2];
  LeU16 mirrorPaperWidth;        // 92
  uint8_t reserved94[2];
  LeU16 mirrorScale;             // 96
  uint8_t reserved98[2];
  LeU16 mirrorCopies;            // 100
  uint8_t reserved102[2];
  LeU16 mirrorDefaultSource;     // 104
  uint8_t reserved106[2];
  LeU16 mirrorDuplex;            // 108
  uint8_t reserved110[2];
  LeU16 mirrorCollate;           // 112
  uint8_t reserved114[2];
  LeU16 mirrorYResolution;       // 116  travels but is not read
  uint8_t reserved118[2];
  LeI32 outputPrintDots[4];      // 120  output printable area in dots: left, top, right, bottom
  LeI32 outputPrintMm[4];        // 136  the same in 0.01 mm
  LeI32 printDots[4];            // 152  printable area in dots
  LeI32 printMm[4];              // 168  printable area in 0.01 mm
  LeI32 documentPrintCopy[4];    // 184  document printable area copy
  LeU16 outputPaper;             // 200  lpOutputPaper
  LeU16 defaultSourceCopy;       // 202
  LeI32 paperDots[2];            // 204  paper width and length in dots
  LeI32 outputPaperDots[2];      // 212  output paper width and length in dots
  LeU16 outputTray;              // 220  lpOutputTray
  LeU16 outputWidth;             // 222  output paper width, 0.1 mm
  LeU16 outputLength;            // 224  output paper length, 0.1 mm
  uint8_t layoutCheck;           // 226  Layout_Check
  uint8_t layout;                // 227  lpLayout
  uint8_t order;                 // 228  lpOrder
  uint8_t splOutputMode;         // 229  spooler output mode
  uint8_t bookletCheck;          // 230  Booklet_Check
  uint8_t zoomCheck;             // 231  ZoomCheck
  LeU16 zoom;                    // 232  Zoom
  uint8_t layoutSelect;          // 234  lpLayout_Select
  uint8_t overlay;               // 235  lpOverlay
  uint8_t overlayIndex;          // 236  bOverlayIndex
  uint8_t overlayPrompt;         // 237  OverlayPrompt
  uint8_t watermark[4];          // 238  watermark fields
  uint8_t pdlType;               // 242  lpPDLType
  uint8_t reserved243;           // 243
  NupState nup;                  // 244  the N-up record
};

#pragma pack(pop)

static_assert(sizeof(PageState) == kPageStateSize);
static_assert(alignof(PageState) == 1);
static_assert(offsetof(PageState, pageCounter) == 8);
static_assert(offsetof(PageState, openCopies) == 12);
static_assert(offsetof(PageState, nupOffsetX) == 16);
static_assert(offsetof(PageState, fileMode) == 24);
static_assert(offsetof(PageState, nextCommand) == 25);
static_assert(offsetof(PageState, openOutputMode) == 26);
static_assert(offsetof(PageState, sectionKind) == 28);
static_assert(offsetof(PageState, nupScale) == 32);
static_assert(offsetof(PageState, dmOrientation) == 36);
static_assert(offsetof(PageState, dmYResolution) == 72);
static_assert(offsetof(PageState, toneConversion) == 76);
static_assert(offsetof(PageState, docOrientation) == 78);
static_assert(offsetof(PageState, mirrorOrientation) == 80);
static_assert(offsetof(PageState, mirrorPaperWidth) == 92);
static_assert(offsetof(PageState, mirrorCopies) == 100);
static_assert(offsetof(PageState, mirrorYResolution) == 116);
static_assert(offsetof(PageState, outputPrintDots) == 120);
static_assert(offsetof(PageState, outputPrintMm) == 136);
static_assert(offsetof(PageState, printDots) == 152);
static_assert(offsetof(PageState, printMm) == 168);
static_assert(offsetof(PageState, documentPrintCopy) == 184);
static_assert(offsetof(PageState, outputPaper) == 200);
static_assert(offsetof(PageState, paperDots) == 204);
static_assert(offsetof(PageState, outputPaperDots) == 212);
static_assert(offsetof(PageState, outputTray) == 220);
static_assert(offsetof(PageState, outputWidth) == 222);
static_assert(offsetof(PageState, outputLength) == 224);
static_assert(offsetof(PageState, layoutCheck) == 226);
static_assert(offsetof(PageState, order) == 228);
static_assert(offsetof(PageState, bookletCheck) == 230);
static_assert(offsetof(PageState, zoomCheck) == 231);
static_assert(offsetof(PageState, zoom) == 232);
static_assert(offsetof(PageState, layoutSelect) == 234);
static_assert(offsetof(PageState, overlay) == 235);
static_assert(offsetof(PageState, overlayPrompt) == 237);
static_assert(offsetof(PageState, watermark) == 238);
static_assert(offsetof(PageState, pdlType) == 242);
static_assert(offsetof(PageState, nup) == 244);

// The record field each payload field mirrors.
struct PageStateField {
  uint16_t payload;  // offset in the page state
  uint16_t record;   // offset in the job-settings record
  uint16_t width;    // bytes
};
// The fields written into a running job, in payload order (the signature at
// payload 0 and the mirror y resolution at 116 travel but are not read).
extern const PageStateField kPageStateFields[];
extern const size_t kPageStateFieldCount;

// Copies the listed fields of a job-settings record into a page state; the
// rest of the state is left as it is (the caller zero-fills it first).
void PageStateFromRecord(const uint8_t* record, uint8_t* state);
// Writes the listed fields of a page state into a job-settings record.
void PageStateToRecord(const uint8_t* state, uint8_t* record);
