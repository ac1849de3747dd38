// The two property sheets of the module (device and document) as the common
// property-sheet host runs them, and the first layer of the document sheet's
// export.
#pragma once
#include <cstdint>

#include "settings/uicontext.h"
#include "ui/entry/entry.h"
#include "win/compstui.h"

inline constexpr DWORD kSheetIconId = 64062;
inline constexpr char16_t kPrinterDefaultValue[] = u"TAMOR NT";

// The sheet's words kept in UiContext::sheetWords.
enum SheetWord : size_t {
  kSheetWordDocumentSheet = 0,   // 1 for a document sheet's object
  kSheetWordUserCheck = 1,       // CheckUserChanged's result, 1..5
  kSheetWordPdlTypeChanged = 2,  // raised while the sheet opens
  kSheetWordHardDiskChanged = 3,
  kSheetWordStartResolved = 4,   // the start resolution ran
};

// One open sheet, from INIT to DESTROY. A document sheet's working DEVMODE
// follows the block (devmode points at it); a device sheet's is a block of its own.
struct SheetContext {
  HANDLE printer;
  uint32_t mayChange;
  DocPropRequest* request;       // document sheet only
  LONG_PTR hostPage;             // the host's value for the last page added
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  StrDllHandle strDll;
  DriverDevmode* devmode;
  UiContext* ui;                 // every page's lParam is the address of this field
};

// A page description of the sheet's table.
inline constexpr size_t kDocumentPageCount = 8;
inline constexpr DWORD kPageEntrySize = 40;
void FillPropSheetPage(PROPSHEETPAGEW* entry, WORD templateId, HICON icon, DLGPROC proc, HINSTANCE instance,
                       LPARAM lParam);
// The 8 document pages or the one device page; answers how many were filled.
size_t FillPageTable(SheetContext* ctx, PPROPSHEETUI_INFO info, bool device, PROPSHEETPAGEW* table);
// Adds the pages to the host and runs the sheet-open steps: 1, or 0 when the
// host refuses a page (Result 0).
LONG CreatePropertyPages(SheetContext* ctx, PPROPSHEETUI_INFO info, bool device, DWORD fMode);
// The steps a sheet takes on its settings when it opens, after its output
// paper choice was put back: the user papers and their margins, the insert
// lists, the enable rules and option states, the solver's start pass (a
// document sheet's; its message waits for the first page drawn) and the zoom
// of a user output paper fitted again where it was fitted to another size
// than the printer keeps for that paper (a document sheet's), the check
// of the Windows user with the confidential fields it clears, and the insert
// entries' conflicts.
void OpenSettingsAsTheSheet(UiContext* ui, bool device);
// Its first step: the printer's user papers loaded into the paper table and
// the size and margins of the document's and the output's user-defined
// paper worked out, which the zoom that fits one onto the other needs.
void OpenUserPapersAsTheSheet(UiContext* ui);
// 1 when the user may not change the settings (DPS_NOPERMISSION for the
// device sheet, DM_NOPERMISSION for the document sheet), else 0.
int SetSheetPermission(SheetContext* ctx, DWORD bits, bool device);

// The Windows user against the one recorded in the settings (result 1..5,
// stored in the object with the current user's name, sum and length).
USHORT CheckUserChanged(HWND hwnd, UiContext* ui);
// Another user (result 3, 4 or 5): the output method back to its default and
// the user ID, box number, confidential ID, password and job ID cleared.
void ResetConfidentialFields(HWND hwnd, UiContext* ui);

// A DEVMODE of this driver built from any program's DEVMODE, in a block the
// caller frees with FreeLockedBlock; null on failure.
DriverDevmode* MakeOwnDevmode(HANDLE hPrinter, LPWSTR printerName, const DEVMODEW* foreign);
// The export's first layer: printer name and the spreadsheet workaround.
LONG CallDocumentPropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam);
