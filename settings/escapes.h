// The private escapes between the user-interface module and the graphics
// module of the same job (ExtEscape on the printer DC), and the page-state
// image that one of them carries. Both modules include this header; the codes
// and the image are the whole contract.
#pragma once
#include <cstddef>
#include <cstdint>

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
