// The read-only settings summary of the library dialogs: seven tabs that
// follow the sheet's pages, each a text built from a static table of rows,
// listing only the settings whose controls would be enabled for the settings
// object shown. Building a text never disturbs the enable states of the page
// that is open.
#pragma once
#include <cstddef>
#include <cstdint>

#include "win/user32.h"

struct UiContext;

// A handler row writes its setting's lines at `pos` and returns the new position.
typedef uint32_t (*SumHandler)(WCHAR* buffer, uint32_t pos, UiContext* ctx, uint16_t item);

enum SummaryRowKind : int16_t {
  kSumEnd = 0,
  kSumOnOff = 1,      // the ON/OFF text of the item
  kSumCaption = 2,    // the caption of the item's value
  kSumRadio = 3,      // the same, for radio-button items
  kSumNumber = 4,     // the item's value as a number
  kSumHandler = 5,    // the row's handler writes it
};

struct SummaryRow {
  int16_t kind;
  uint16_t item;
  const WCHAR* prefix;  // null: the value continues the line before; "" counts as a prefix
  uint16_t padding;     // padding text id, 0 for none
  const WCHAR* format;  // value format with one placeholder
  SumHandler handler;   // kind 5
};

struct SummaryTab {
  uint32_t caption;     // string id
  const SummaryRow* rows;
  size_t rowCount;      // rows before the end row
};

inline constexpr int kSummaryTabCount = 7;
extern const SummaryTab kSummaryTabs[kSummaryTabCount];

// Padding texts: {system class, id, text}; class 0 serves every system, the
// end row has class 0xFFFFFFFF and an empty text.
struct TabPadding {
  uint32_t osClass;
  uint16_t id;
  WCHAR text[65];
};
inline constexpr size_t kTabPaddingRows = 6;
extern const TabPadding kTabPaddings[kTabPaddingRows + 1];

// The text buffer of one build and where its writes wrap.
inline constexpr size_t kSummaryBufferUnits = 65536;
inline constexpr uint32_t kSummaryWrap = 64512;

// The edit that shows the text of a tab control (2701 for 2700, ...).
inline int SummaryEditOf(int tabControl) { return tabControl + 1; }

BOOL InitSummaryTabs(HWND dialog, int tabControl, UiContext* shown);
BOOL RefreshSummaryTab(HWND dialog, int tabControl, UiContext* shown);
BOOL ShowSummary(HWND dialog, int tabControl, UiContext* shown, int tab);
// Builds the text of tab 0..6 into a buffer of kSummaryBufferUnits units.
BOOL BuildSummaryText(WCHAR* buffer, UiContext* ctx, int tab);
BOOL SumTextWalkTable(WCHAR* buffer, UiContext* ctx, const SummaryRow* table);
uint32_t SumTextAppendItem(WCHAR* buffer, uint32_t pos, size_t row, const SummaryRow* table);
BOOL SumTextBuildLineFormat(const SummaryRow* table, size_t row, WCHAR* out /* 256 units */);
BOOL SumTextOnOff(uint16_t item, WCHAR* out, size_t capacity);
BOOL SumTextValueName(uint16_t item, WCHAR* out, size_t capacity);
BOOL SumTextValue(uint16_t item, uint16_t* value);
const WCHAR* SumTextLookupLabel(uint16_t paddingId);
BOOL IsSumItemEnabled(uint16_t item);

// Writes one formatted line (at most 1024 units) at pos mod kSummaryWrap;
// returns pos plus the units written.
uint32_t SumWrite(WCHAR* buffer, uint32_t pos, const WCHAR* format, ...);

// The two preview controls of a library dialog (kIdcLayoutPreview, kIdcMachinePreview).
BOOL PaintSummaryPreviews(HWND dialog, UiContext* shown);
void UsetDrawPreviewFrame(HWND dialog, int control);
BOOL UsetIsTabSelected(HWND dialog, int tabControl);

// The handlers.
uint32_t SumWriteOrientation(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteOriginalSize(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteOutputSize(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWritePrintPosition(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWritePaperType(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteSimpleFinishing(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteBindingMargin(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteSetupTail(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteFrontCover(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteBackCover(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteBypassPaperType(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteCoverInsert(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteInsertSheets(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteLayout(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteDuplex(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteChapters(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteStaple(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWritePunch(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteImageShift(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteForm(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteFormTail(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteWatermark(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWritePattern(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteDensity(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteSmoothing(WCHAR*, uint32_t, UiContext*, uint16_t);
uint32_t SumWriteFontPage(WCHAR*, uint32_t, UiContext*, uint16_t);

// A user paper's name and size: style 1 its own line, 2 and 3 after a caption.
uint32_t FormatUserPaperSummary(WCHAR* buffer, UiContext* ctx, uint32_t pos, int16_t paperCode, int style);
uint32_t SumWriteCurrentInsertList(WCHAR* buffer, UiContext* ctx, uint32_t pos, int list);
uint32_t SumWriteInsertListNames(WCHAR* buffer, UiContext* ctx, uint32_t pos, int list);
uint32_t SumWriteInsertListRows(WCHAR* buffer, UiContext* ctx, uint32_t pos, int list);
