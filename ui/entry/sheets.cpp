// The property-sheet bodies: the device sheet (installed options, stored as
// the printer's default DEVMODE) and the document sheet (job settings, written
// to the caller's DEVMODE), each alive from INIT to DESTROY in a SheetContext;
// the no-sheet path of DrvDocumentPropertySheets; and the export's first layer.
#include "ui/entry/sheets.h"

#include <algorithm>
#include <cstring>

#include "settings/devmode_default.h"
#include "settings/devmode_writer.h"
#include "settings/geometry.h"
#include "settings/locked_block.h"
#include "settings/oswrap.h"
#include "settings/paper.h"
#include "settings/userkey.h"
#include "ui/dialogs/setup_steps.h"
#include "ui/entry/uictx_services.h"
#include "ui/pages/page_templates.h"
#include "ui/pages/pages.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/availability.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardrules.h"
#include "ui/rules/items.h"
#include "ui/rules/rules.h"
#include "ui/rules/slotvalue.h"
#include "ui/rules/zoom.h"
#include "ui/storage/islistwork.h"
#include "win/advapi32.h"
#include "win/resource.h"

namespace {

// CreatePropertyPages compares the document sheet's mode with this for equality, not bit by bit: a
// mode with one more bit, such as DM_UPDATE (1), is 79 and counts as different.
constexpr DWORD kTitleSuffixOffMode = DM_USER_DEFAULT | DM_MODIFY | DM_PROMPT | DM_COPY;  // 78

struct PageDef {
  WORD templateId;
  DLGPROC proc;
};
// The order here is the order in which the pages are added to the sheet. The count also sizes the
// table in CreatePropertyPages, so a new page needs both changed.
constexpr PageDef kDocumentPages[kDocumentPageCount] = {
    {100, SetupPageDlgProc}, {200, CoverPageDlgProc}, {300, FinishingPageDlgProc}, {400, FormPageDlgProc},
    {500, WatermarkPageDlgProc}, {600, ImagePageDlgProc}, {700, FontPageDlgProc}, {1000, VersionPageDlgProc},
};
constexpr PageDef kDevicePage = {800, OptionPageDlgProc};

// UserData is set in CreatePropertyPages and put back to 0 at DESTROY, so a later reason gets null
// here and has to allow for it.
SheetContext* ContextOf(PPROPSHEETUI_INFO info) { return reinterpret_cast<SheetContext*>(info->UserData); }

// Sets a list's current and committed value (and the index of that value).
void SetListValue(OptionList* list, uint16_t value) {
  // A list can be absent from the context. A value that no entry holds still becomes current and
  // committed, while currentIndex stays where it was; if several entries hold it, the last one
  // gives the index.
  if (!list) return;
  list->current = value;
  list->committed = value;
  for (uint16_t i = 0; i < list->count; ++i)
    if (list->Items()[i].value == value) list->currentIndex = i;
}

// Both values move together, so the reset does not stand as an edit that still waits to be
// applied.
void ResetCheck(CheckSlot& slot) {
  slot.current = slot.defaultValue;
  slot.committed = slot.defaultValue;
}

// Taking the array by reference makes sizeof cover the whole buffer, so no tail of an old password
// or id remains behind the terminator.
template <size_t N>
void ClearText(WCHAR (&text)[N]) {
  std::memset(text, 0, sizeof text);
}

void FillInfoHeader(PPROPSHEETUI_INFO_HEADER header, LPWSTR printerName) {
  header->Flags = PSUIHDRF_PROPTITLE;
  header->pTitle = printerName;
  header->hInst = UiModuleHandle();
  header->IconID = kSheetIconId;
}

// Frees whatever a sheet holds; safe on a half-made one.
void FreeSheet(SheetContext* ctx, bool device) {
  if (!ctx) return;
  StrDllClose(ctx->strDll);
  if (ctx->ui) {
    // The change lists hang on the UI context, so they go before UiContextDestroy takes the
    // context away.
    FreeDeferredChange(nullptr, ctx->ui);
    FreeDialogChangeList(ctx->ui);
    FreeRecallChangeList(ctx->ui);
  }
  UiContextDestroy(&ctx->ui);
  // Only a document sheet has a request. Its string handle is normally null by now, because
  // DocumentSheetInit hands it over to the sheet; otherwise the handle closed above would be
  // closed twice.
  if (ctx->request) {
    StrDllClose(ctx->request->strDll);
    FreeLockedBlock(ctx->request);
  }
  // The device sheet's DEVMODE is a block of its own. The document sheet's lies right behind the
  // SheetContext in the same block and goes with it, so freeing it here would pass a pointer into
  // the middle of a block.
  if (device) FreeLockedBlock(ctx->devmode);
  FreeLockedBlock(ctx);
}

// Both sheets' reasons after INIT.
LONG SheetReason(PPROPSHEETUI_INFO info, LPARAM lParam, LPWSTR printerName, bool device) {
  SheetContext* ctx = ContextOf(info);
  switch (info->Reason) {
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      if (lParam) FillInfoHeader(reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam), printerName);
      return 1;
    case PROPSHEETUI_REASON_DESTROY:
      FreeSheet(ctx, device);
      info->UserData = 0;
      return 1;
    case PROPSHEETUI_REASON_SET_RESULT: {
      auto* result = reinterpret_cast<PSETRESULT_INFO>(lParam);
      if (!result) return 1;
      // The user's choice is passed on whatever it is, but only CPSUI_OK goes on to store
      // anything; after a cancel the edited values stay in the context and are dropped at DESTROY.
      info->Result = static_cast<ULONG_PTR>(result->Result);
      if (result->Result != CPSUI_OK || !ctx || !ctx->ui) return 1;
      if (device) {
        // The edits live in the UI context until now; this writes them into the sheet's DEVMODE,
        // which is then stored as the printer's default with its public part and driver extra
        // together.
        UiContextToDevmode(ctx->ui, ctx->devmode, ctx->strDll);
        const DEVMODEW& pub = ctx->devmode->pub;
        // A store that failed is no success: the host learns it from the
        // result of the call (its Result stays the user's).
        if (!WritePrinterData(ctx->printer, 0, kPrinterDefaultValue, reinterpret_cast<const BYTE*>(ctx->devmode),
                              static_cast<DWORD>(pub.dmSize) + pub.dmDriverExtra, REG_BINARY))
          return -1;
      } else if (ctx->request->fMode & (DM_UPDATE | DM_COPY)) {
        // Without DM_UPDATE or DM_COPY the caller asked for no result, so the edits are not
        // written back. With one of them, the sheet's DEVMODE is brought up to date first and then
        // copied to the caller's buffer, if there is one.
        UiContextToDevmode(ctx->ui, ctx->devmode, ctx->strDll);
        if (ctx->request->output) CopyDevmode(ctx->request->output, &ctx->devmode->pub);
      }
      return 1;
    }
    // INIT does not arrive here, since both entry points handle it before they call this function.
    default:
      return -1;
  }
}

// Until CreatePropertyPages stores the context in UserData, DESTROY cannot find it, so each
// earlier failure has to free the sheet itself before it returns -1.
LONG DeviceSheetInit(PPROPSHEETUI_INFO info, DEVICEPROPERTYHEADER* header) {
  auto* ctx = static_cast<SheetContext*>(AllocLockedBlock(sizeof(SheetContext)));
  if (!ctx) return -1;
  ctx->printer = header->hPrinter;
  ctx->strDll = StrDllOpen();
  ctx->devmode = static_cast<DriverDevmode*>(AllocLockedBlock(kDmTotalSize));
  if (!ctx->strDll || !ctx->devmode) {
    FreeSheet(ctx, true);
    return -1;
  }
  PrinterDefaultDevmode(ctx->printer, ctx->devmode, header->pszPrinterName, ctx->strDll);
  InstallUiContextServices();
  if (!UiContextCreate(ctx->strDll, &ctx->ui, ctx->devmode, 0, ctx->printer)) {
    FreeSheet(ctx, true);
    return -1;
  }
  // This writes through ctx->ui, so it must come after UiContextCreate.
  SetSheetPermission(ctx, header->Flags, true);
  return CreatePropertyPages(ctx, info, true, 0);
}

LONG DocumentSheetInit(PPROPSHEETUI_INFO info, DOCUMENTPROPERTYHEADER* header) {
  // One block holds the request and, directly behind it, the DEVMODE that BuildOutputDevmode
  // fills; req + 1 is the address of that DEVMODE. Freeing the request frees both.
  auto* req = static_cast<DocPropRequest*>(AllocLockedBlock(sizeof(DocPropRequest) + kDmTotalSize));
  if (!req) return -1;
  *req = DocPropRequest{header->hPrinter, header->pszPrinterName, nullptr, header->pdmIn,
                        header->pdmOut,   header->fMode,          reinterpret_cast<DriverDevmode*>(req + 1),
                        nullptr};
  if (BuildOutputDevmode(req) != 1) {
    FreeLockedBlock(req);
    return -1;
  }
  auto* ctx = static_cast<SheetContext*>(AllocLockedBlock(sizeof(SheetContext) + kDmTotalSize));
  if (!ctx) {
    // There is no sheet yet to own the string handle, so it is closed by hand here instead of
    // through FreeSheet.
    StrDllClose(req->strDll);
    FreeLockedBlock(req);
    return -1;
  }
  ctx->printer = header->hPrinter;
  ctx->request = req;
  ctx->strDll = req->strDll;  // the sheet owns the handle from here
  req->strDll = nullptr;
  ctx->devmode = reinterpret_cast<DriverDevmode*>(ctx + 1);
  // The sheet edits its own copy; the DEVMODE in the request stays as it was built.
  std::memcpy(ctx->devmode, req->result, kDmTotalSize);
  InstallUiContextServices();
  if (!UiContextCreate(ctx->strDll, &ctx->ui, ctx->devmode, 0, ctx->printer)) {
    FreeSheet(ctx, false);
    return -1;
  }
  SetSheetPermission(ctx, header->fMode, false);
  ctx->ui->sheetWords[kSheetWordDocumentSheet] = 1;
  return CreatePropertyPages(ctx, info, false, header->fMode);
}

// DrvDocumentPropertySheets without a sheet: the DEVMODE the caller's buffer
// receives, or the size it must have. A buffer too small for the whole
// DEVMODE gets nothing; the caller learns the size it needs.
LONG DocumentPropertiesWithoutSheet(DOCUMENTPROPERTYHEADER* header) {
  // The caller's buffer size has to be read before the next line replaces it with the size needed.
  const DWORD room = header->cbOut;
  header->cbOut = kDmTotalSize;
  if (header->fMode == 0 || !header->pdmOut) return kDmTotalSize;
  // The room matters only when something will be copied. A mode with neither bit goes on, builds
  // the DEVMODE and returns 1 or -1 without touching the buffer.
  if ((header->fMode & (DM_UPDATE | DM_COPY)) && room < kDmTotalSize) return kDmTotalSize;
  auto* area = static_cast<DriverDevmode*>(AllocLockedBlock(kDmTotalSize));
  if (!area) return -1;
  DocPropRequest req{header->hPrinter, header->pszPrinterName, nullptr, header->pdmIn, header->pdmOut,
                     header->fMode,    area,                     nullptr};
  if (BuildOutputDevmode(&req) != 1) {
    FreeLockedBlock(area);
    return -1;
  }
  if (header->fMode & (DM_UPDATE | DM_COPY)) {
    const DEVMODEW* in = header->pdmIn;
    // Input that belongs to another driver is given back as it came instead of being replaced by
    // ours. With dmSize 220 and dmDriverExtra 100, 320 bytes are copied and the rest of the output
    // stays untouched; the cap keeps larger sizes within the room checked above.
    if (in && !DevmodeSameDriver(in, &area->pub)) {
      size_t n = std::min<size_t>(static_cast<size_t>(in->dmSize) + in->dmDriverExtra, kDmTotalSize);
      std::memcpy(header->pdmOut, in, n);
    } else {
      std::memcpy(header->pdmOut, area, kDmTotalSize);
    }
  }
  StrDllClose(req.strDll);
  FreeLockedBlock(area);
  return 1;
}

}  // namespace

void FillPropSheetPage(PROPSHEETPAGEW* entry, WORD templateId, HICON icon, DLGPROC proc, HINSTANCE instance,
                       LPARAM lParam) {
  // Fields that are not set below must be zero, because the page entry comes from an uninitialised
  // local table.
  std::memset(entry, 0, sizeof *entry);
  entry->dwSize = kPageEntrySize;
  entry->dwFlags = PSP_HASHELP;
  entry->hInstance = instance;
  entry->pszTemplate = MAKEINTRESOURCEW(templateId);
  entry->hIcon = icon;
  entry->pfnDlgProc = proc;
  entry->lParam = lParam;
}

size_t FillPageTable(SheetContext* ctx, PPROPSHEETUI_INFO, bool device, PROPSHEETPAGEW* table) {
  const PageDef* pages = device ? &kDevicePage : kDocumentPages;
  size_t count = device ? 1 : kDocumentPageCount;
  HINSTANCE module = UiModuleHandle();
  for (size_t i = 0; i < count; ++i) {
    const WORD id = pages[i].templateId;
    // A page receives the address of the ui member, not the UI context itself, so the SheetContext
    // must stay in place for as long as the pages exist.
    FillPropSheetPage(&table[i], id, nullptr, pages[i].proc, module, reinterpret_cast<LPARAM>(&ctx->ui));
    // A page whose template the module does not carry shows as an empty page
    // under its caption, so that the sheet keeps all its tabs.
    const PLAT_DLGTEMPLATE* empty = EmptyPageTemplate(id);
    if (!FindResourceW(reinterpret_cast<HMODULE>(module), MAKEINTRESOURCEW(id), RT_DIALOG) && empty) {
      // pResource shares its storage with pszTemplate, so the flag is what tells Windows to read a
      // template from memory there rather than a resource id. When the template is found, the id
      // stays.
      table[i].dwFlags |= PSP_DLGINDIRECT;
      table[i].pResource = empty;
    }
  }
  return count;
}

// Changing is allowed unless the caller's no-permission bit is set. The bit differs by sheet:
// DPS_NOPERMISSION in the device header's Flags, DM_NOPERMISSION in the document header's fMode.
// Returns 1 when changes are denied.
int SetSheetPermission(SheetContext* ctx, DWORD bits, bool device) {
  ctx->ui->mayChange = 1;
  ctx->mayChange = 1;
  if (bits & (device ? DPS_NOPERMISSION : DM_NOPERMISSION)) {
    ctx->ui->mayChange = 0;
    ctx->mayChange = 0;
    return 1;
  }
  return 0;
}

LONG CreatePropertyPages(SheetContext* ctx, PPROPSHEETUI_INFO info, bool device, DWORD fMode) {
  UiContext* ui = ctx->ui;
  StrDllLoad();  // stays loaded while the pages run
  PaperLoadNames();

  // Sized for the document sheet; the device sheet fills only the first entry.
  PROPSHEETPAGEW table[kDocumentPageCount];
  size_t count = FillPageTable(ctx, info, device, table);
  // The host calls DESTROY after a refused page: from here the sheet is its.
  info->UserData = reinterpret_cast<ULONG_PTR>(ctx);
  for (size_t i = 0; i < count; ++i) {
    HPROPSHEETPAGE page = CreatePropertySheetPageW(&table[i]);
    LONG_PTR added =
        page ? info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_HPROPSHEETPAGE, reinterpret_cast<LPARAM>(page), 0)
             : 0;
    if (!added) {
      // A page the host did not take still belongs to this code and is destroyed here. Pages added
      // before it are the host's and are left alone.
      if (page) DestroyPropertySheetPage(page);
      info->Result = 0;
      return 0;
    }
    // Each page overwrites this, so after the loop it holds the host's answer for the last page,
    // which becomes the UI context's sheetHandle.
    ctx->hostPage = added;
  }
  ctx->hComPropSheet = info->hComPropSheet;
  ctx->pfnComPropSheet = info->pfnComPropSheet;
  ui->sheetHandle = reinterpret_cast<HANDLE>(ctx->hostPage);
  ui->hostContext = info->hComPropSheet;
  ui->hostCallback = reinterpret_cast<UiHostCallback>(info->pfnComPropSheet);
  info->Result = 1;

  // The sheet-open steps.
  SaveListsOnApply(ui, 1);
  RestoreOutputPaperChoice(ui);
  OpenSettingsAsTheSheet(ui, device);
  // The flag is 0 only for a document sheet opened with exactly mode 78; mode 79 gives 1, and the
  // device sheet gives 1 for any mode.
  ui->titleSuffixFlag = (!device && fMode == kTitleSuffixOffMode) ? 0 : 1;
  return 1;
}

// The user paper sizes are loaded first, so that the margins are worked out with them in place.
void OpenUserPapersAsTheSheet(UiContext* ui) {
  LoadUserPaperSizes(ui);
  CalcUserPaperMargins(ui, Cur(ui->lpMediaSize), Cur(ui->lpOutputPaper));
}

void OpenSettingsAsTheSheet(UiContext* ui, bool device) {
  OpenUserPapersAsTheSheet(ui);
  // The two change words are up only while the steps below run; the end of this function clears
  // them again.
  if (ui->lpPDLType && ui->lpPDLType->current != ui->p235) ui->sheetWords[kSheetWordPdlTypeChanged] = 1;
  if (ui->lpCopierHardDisk && ui->lpCopierHardDisk->current != ui->p239) ui->sheetWords[kSheetWordHardDiskChanged] = 1;
  CopyInsertListNames(nullptr, ui);
  LoadInsertList(nullptr, ui);
  // Items are bound to their storage before the enable rules and the option availability go over
  // them, the same order as in ResolveSettingsByName.
  BindItems(ui);
  EvaluateEnableRules(nullptr, ui);
  UpdateAllOptionAvailability(ui);
  // Only job settings go through the start resolution and the zoom fit; the device sheet skips
  // them.
  if (!device) {
    ResolveAtStart(nullptr, ui);
    FitZoomToKeptUserPaper(ui);
    ui->deferredMessageFlag = 1;
    ui->sheetWords[kSheetWordStartResolved] = 1;
  }
  // ResetConfidentialFields reads this word, so the user check must come first.
  ui->sheetWords[kSheetWordUserCheck] = CheckUserChanged(nullptr, ui);
  ResetConfidentialFields(nullptr, ui);
  CheckInsertEntries(nullptr, ui, 1);
  ui->sheetWords[kSheetWordPdlTypeChanged] = 0;
  ui->sheetWords[kSheetWordHardDiskChanged] = 0;
}

// Compares the logged-on user with the one kept in the settings, then stores the new one. The key
// is the name's first units, its length and the sum of its UTF-16 units: "ab" gives length 2 and
// sum 97 + 98 = 195. If the name cannot be read, all three are empty or zero.
USHORT CheckUserChanged(HWND, UiContext* ui) {
  WCHAR name[256] = {};
  DWORD count = 256;
  uint32_t length = 0, sum = 0;
  if (GetUserNameW(name, &count) && count > 0) {
    // On success GetUserNameW counts the terminating null too.
    length = count - 1;
    for (uint32_t i = 0; i < length && i < 256; ++i) sum += name[i];
  } else {
    name[0] = 0;
  }
  // Length and sum were taken from the whole name before this cut, so long names with the same
  // beginning can still be told apart.
  std::fill(name + kUserKeyNameUnits, name + 256, WCHAR{0});  // the settings keep 32 units
  WCHAR stored[kUserKeyNameUnits + 1] = {};
  std::memcpy(stored, ui->userName, kUserKeyNameUnits * sizeof(WCHAR));
  // The comparison has to come before the stored name, sum and length are overwritten below; a
  // second call would compare the user with itself.
  USHORT result = CompareUserKeys(stored, ui->userNameSum, ui->userNameLength, name, sum, length);
  ClearText(ui->userName);
  std::memcpy(ui->userName, name, kUserKeyNameUnits * sizeof(WCHAR));
  ui->userNameSum = sum;
  ui->userNameSumCommitted = sum;
  ui->userNameLength = static_cast<uint8_t>(std::min<uint32_t>(length, 255));
  ui->userNameLengthCommitted = ui->userNameLength;
  return result;
}

// Keeps one user's ids, passwords and job data from showing up for another: unless the user check
// found the same user, the output method and these fields return to default or empty.
void ResetConfidentialFields(HWND, UiContext* ui) {
  if (UserKeySameUser(static_cast<USHORT>(ui->sheetWords[kSheetWordUserCheck]))) return;
  if (ui->lpOutputMethod) SetListValue(ui->lpOutputMethod, ui->lpOutputMethod->defaultValue);
  ClearText(ui->userId);
  ClearText(ui->boxNumber);
  ResetCheck(ui->Password_Check);
  ResetCheck(ui->UnDisplayPassword_Check);
  ClearText(ui->confidentialId);
  ClearText(ui->confidentialPassword);
  ResetCheck(ui->JobComb_Check);
  ResetCheck(ui->UnDisplayJob_Check);
  ClearText(ui->jobId);
}

LONG QX_DrvDevicePropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam) {
  WriteEntryLine(u"QX_DrvDevicePropertySheets");
  auto* header = info ? reinterpret_cast<DEVICEPROPERTYHEADER*>(info->lParamInit) : nullptr;
  if (!header) return -1;
  SetUserModeDriverName(header->hPrinter);
  if (info->Reason == PROPSHEETUI_REASON_INIT) return DeviceSheetInit(info, header);
  return SheetReason(info, lParam, header->pszPrinterName, true);
}

LONG QX_DrvDocumentPropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam) {
  WriteEntryLine(u"QX_DrvDocumentPropertySheets");
  // Without an info block this is the call for no sheet, and lParam itself is the header; with
  // one, the header is what the sheet was started with.
  auto* header = reinterpret_cast<DOCUMENTPROPERTYHEADER*>(info ? info->lParamInit : lParam);
  if (!header) return -1;
  SetUserModeDriverName(header->hPrinter);
  if (!info) return DocumentPropertiesWithoutSheet(header);
  if (info->Reason == PROPSHEETUI_REASON_INIT) return DocumentSheetInit(info, header);
  return SheetReason(info, lParam, header->pszPrinterName, false);
}

// Builds a DEVMODE of this driver from a foreign one. The caller owns the returned block and
// releases it with FreeLockedBlock; null means a missing argument or a failed build.
DriverDevmode* MakeOwnDevmode(HANDLE hPrinter, LPWSTR printerName, const DEVMODEW* foreign) {
  if (!hPrinter || !printerName) return nullptr;
  SetUserModeDriverName(hPrinter);
  auto* area = static_cast<DriverDevmode*>(AllocLockedBlock(2 * kDmTotalSize));
  if (!area) return nullptr;
  DocPropRequest req{hPrinter, printerName, nullptr, const_cast<DEVMODEW*>(foreign), nullptr, DM_COPY, area, nullptr};
  if (BuildOutputDevmode(&req) != 1) {
    FreeLockedBlock(area);
    return nullptr;
  }
  StrDllClose(req.strDll);
  return area;
}

LONG CallDocumentPropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam) {
  auto* header = reinterpret_cast<DOCUMENTPROPERTYHEADER*>(info ? info->lParamInit : lParam);
  if (!header) return -1;
  WCHAR name[CCHDEVICENAME] = {};
  const bool fillName = !header->pszPrinterName && GetPrinterNameByHandle(header->hPrinter, name, CCHDEVICENAME);
  if (fillName) header->pszPrinterName = name;
  // A spreadsheet program's own DEVMODE would come back unchanged from the
  // no-sheet path; it gets one of ours built from it instead.
  DEVMODEW* callerInput = header->pdmIn;
  DriverDevmode* own = nullptr;
  // The replacement is made only without a sheet, when output is wanted and the input is not valid
  // for this driver. If it cannot be made, the original input goes on and comes back unchanged.
  if (!info && (header->fMode & (DM_UPDATE | DM_COPY)) && callerInput && IsExcelProcess() &&
      !DevmodeValidate(callerInput)) {
    own = MakeOwnDevmode(header->hPrinter, header->pszPrinterName, callerInput);
    if (own) header->pdmIn = &own->pub;
  }
  LONG r = QX_DrvDocumentPropertySheets(info, lParam);
  // The header belongs to the caller, so its input pointer is restored before the replacement it
  // pointed to is freed.
  header->pdmIn = callerInput;
  FreeLockedBlock(own);
  if (fillName && header->pszPrinterName == name) header->pszPrinterName = nullptr;
  return r;
}
