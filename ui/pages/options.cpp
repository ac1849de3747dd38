// The Options page of the device sheet: the optional units installed on the
// printer, its printer language and network address. Apply keeps them as the
// printer's settings and tells the directory service what the printer can do.
#include <algorithm>
#include <iterator>

#include "ui/dialogs/dialogs.h"
#include "ui/library/preview.h"
#include "ui/pages/option_bits.h"
#include "ui/pages/pagekit.h"
#include "ui/pages/pages.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/winspool.h"

namespace {

constexpr uint16_t kOptionPageId = 800;
constexpr uint32_t kOptionMaskAll = 0x1BFFBF;
constexpr uint32_t kOptionHelpContext = 2010;
constexpr uint32_t kPdlBit = 0x100000;
constexpr uint32_t kFormPageOverlayBit = 0x100;
constexpr uint16_t kNoOutputUnit = 1;
constexpr uint16_t kNoHardDisk = 1;
constexpr size_t kAddressUnits = 16;

struct OptionBlock {
  PageBlockHead head;
  WCHAR address[kAddressUnits];  // the network address until Apply
};

// The installed-option lists in the order the page refreshes them.
constexpr uint16_t kCombos[] = {802, 804, 806, 808, 810, 812, 820, 822, 824,
                                826, 828, 830, 832, 834, 836, 838, 840, 842};

// The list a combo shows (the settings object's cells are read one by one:
// its layout is packed).
OptionList* ListOf(UiContext* ctx, uint16_t control) {
  switch (control) {
    case 802: return ctx->lpSourceUnit;
    case 804: return ctx->lpOutputUnit;
    case 806: return ctx->lpHardDisk;
    case 808: return ctx->lpFAXUnit;
    case 810: return ctx->lpMemory;
    case 812: return ctx->lpNetworkCard;
    case 820: return ctx->lpFinisher;
    case 822: return ctx->lpLargeCapacityTray;
    case 824: return ctx->lpCoverSheetTray;
    case 826: return ctx->lpTrimmer;
    case 828: return ctx->lpPunchKit;
    case 830: return ctx->lpPunchZFold;
    case 832: return ctx->lpFoldUnit;
    case 834: return ctx->lpEngine;
    case 836: return ctx->lpTandem;
    case 838: return ctx->lpCopierHardDisk;
    case 840: return ctx->lpAutoDuplexUnit;
    case 842: return ctx->lpSaddleUnit;
  }
  return nullptr;
}

// Controls disabled when the caller gave no permission to change settings.
constexpr uint16_t kInputControls[] = {801, 802, 803, 804, 805, 806, 809, 810, 815, 816, 817, 821, 822, 823,
                                       824, 825, 826, 827, 828, 829, 830, 831, 832, 835, 836, 837, 838, 843,
                                       844, 845};

OptionBlock* Block(HWND page) { return GetPageBlock<OptionBlock>(page); }
uint32_t& OptionMask(UiContext* ctx) { return ctx->pageRefresh[7]; }
uint32_t& FormPageMask(UiContext* ctx) { return ctx->pageRefresh[3]; }
uint16_t Current(const OptionListHeader* list) { return list ? list->current : 0; }

bool IsOptionCombo(uint16_t control) {
  return std::find(std::begin(kCombos), std::end(kCombos), control) != std::end(kCombos);
}

void Resolve(HWND page, UiContext* ctx, uint16_t id) {
  ResolveAfterChange(page, ctx, id);
  MarkSheetChanged(page);
}

void OptionPageRefresh(HWND page) {
  OptionBlock* b = Block(page);
  if (!b) return;
  UiContext* ctx = b->head.ctx;
  uint32_t& mask = OptionMask(ctx);
  for (uint16_t control : kCombos) {
    const uint32_t bit = GetOptionRefreshBit(control);
    if (!(mask & bit)) continue;
    mask &= ~bit;
    FillOptionCombo(page, ctx, ComboFill{control, ListOf(ctx, control)});
    // Without a hard disk no job can be kept under a password.
    if (control == 806 && Current(ctx->lpHardDisk) == kNoHardDisk) {
      std::fill(std::begin(ctx->confidentialPassword), std::end(ctx->confidentialPassword), u'\0');
      ctx->UnDisplayPassword_Check.current = ctx->UnDisplayPassword_Check.defaultValue;
    }
  }
  if (mask & kPdlBit) {
    mask &= ~kPdlBit;
    const uint16_t pdl = Current(ctx->lpPDLType);
    CheckDlgButton(page, 844, pdl == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, 845, pdl == 2 || pdl == 3 ? BST_CHECKED : BST_UNCHECKED);
    FormPageMask(ctx) |= kFormPageOverlayBit;
  }
}

void OptionPageMarkDirty(HWND page, uint16_t control, uint16_t) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  OptionMask(ctx) = 0;
  if (const uint32_t bit = GetOptionRefreshBit(control)) {
    OptionMask(ctx) = bit;
    OptionPageRefresh(page);
  }
}

void OptionPageInit(HWND page, UiContext* ctx) {
  OptionBlock* b = ctx ? AllocPageBlock<OptionBlock>(page, ctx) : nullptr;
  if (!b) return;
  if (ctx->networkAddress[0]) std::copy(std::begin(ctx->networkAddress), std::end(ctx->networkAddress), b->address);
  SetMarkDirtyRoutine(kOptionPageId, OptionPageMarkDirty);
  CheckSheetTitle(page, ctx);
  OptionMask(ctx) = kOptionMaskAll;
  BindItems(ctx);
  ctx->ActiveDialogId = kOptionPageId;
  EvaluateEnableRules(page, ctx);
  ApplyEnableStates(page, ctx);
  OptionPageRefresh(page);
  if (!ctx->mayChange) EnablePageControls(page, kInputControls, std::size(kInputControls), FALSE);
  InvalidateLayoutPreview(page, 816, ctx);
}

INT_PTR OptionCommand(HWND page, UiContext* ctx, WPARAM wParam) {
  const uint16_t id = LOWORD(wParam);
  const uint16_t code = HIWORD(wParam);
  if (IsOptionCombo(id)) {
    if (code == CBN_SELCHANGE) Resolve(page, ctx, id);
    return TRUE;
  }
  const uint16_t pdl = Current(ctx->lpPDLType);
  const bool checked = IsDlgButtonChecked(page, id) == BST_CHECKED;
  switch (id) {
    case 844:
      // While the printer speaks its own language the two radios change nothing.
      if (checked && pdl != 1 && pdl != 0) Resolve(page, ctx, id);
      return TRUE;
    case 845:
      if (checked && pdl != 2 && pdl != 3 && pdl != 0) Resolve(page, ctx, id);
      return TRUE;
    case 813:
      if (OptionBlock* b = Block(page);
          OpenFeatureDialog(page, kDlgNetAddress, reinterpret_cast<LPARAM>(b->address)) == 1)
        MarkSheetChanged(page);
      return TRUE;
    case 815:
      SetFocus(page);
      ResolveAfterChange(page, ctx, id);
      if (HWND button = GetDlgItem(page, id)) SetFocus(button);
      MarkSheetChanged(page);
      return TRUE;
  }
  return TRUE;
}

// Tells the directory service whether the printer staples and prints on both
// sides. Only where the spooler offers the call; its answer is not needed.
void PublishDirectoryValues(const UiContext* ctx) {
  WCHAR path[MAX_PATH + 16] = {};
  const UINT n = GetSystemDirectoryW(path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  lstrcatW(path, u"\\WINSPOOL.DRV");
  HMODULE spooler = LoadLibraryW(path);
  if (!spooler) return;
  using SetDataEx = DWORD (*)(HANDLE, LPCWSTR, LPCWSTR, DWORD, LPBYTE, DWORD);
  if (auto set = reinterpret_cast<SetDataEx>(reinterpret_cast<void (*)()>(GetProcAddress(spooler, "SetPrinterDataExW")))) {
    BYTE staples = StaplingSupported(Current(ctx->lpOutputUnit)) ? 1 : 0;
    BYTE duplex = 1;
    set(ctx->printer, u"DsDriver", u"printStaplingSupported", REG_BINARY, &staples, 1);
    set(ctx->printer, u"DsDriver", u"printDuplexSupported", REG_BINARY, &duplex, 1);
  }
  FreeLibrary(spooler);
}

void OptionPageApply(HWND page, UiContext* ctx) {
  for (uint16_t control : kCombos)
    if (OptionList* list = ListOf(ctx, control)) list->committed = list->current;
  if (ctx->lpPDLType) ctx->lpPDLType->committed = ctx->lpPDLType->current;
  // The device sheet writes no list settings to the registry.
  RunCommonApplySteps(ctx, false);
  ctx->settingsApplied = 1;
  if (OptionBlock* b = Block(page)) std::copy(std::begin(b->address), std::end(b->address), ctx->networkAddress);
  ReportPageApplied(ctx);
  PublishDirectoryValues(ctx);
}

INT_PTR OptionNotify(HWND page, UiContext* ctx, const NMHDR* hdr) {
  switch (hdr->code) {
    case PSN_SETACTIVE:
      BindItems(ctx);
      OptionMask(ctx) = kOptionMaskAll;
      if (ctx->mayChange) {
        OptionPageRefresh(page);
        ctx->ActiveDialogId = kOptionPageId;
        EvaluateEnableRules(page, ctx);
        ApplyEnableStates(page, ctx);
        InvalidateLayoutPreview(page, 816, ctx);
      }
      return SetPageResult(page, 0);
    case PSN_KILLACTIVE:
    case PSN_RESET:
      return SetPageResult(page, 0);
    case PSN_APPLY:
      OptionPageApply(page, ctx);
      return SetPageResult(page, PSNRET_NOERROR);
    case PSN_HELP:
      ShowPageHelp(page, kOptionHelpContext);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

bool StaplingSupported(uint16_t outputUnit) { return outputUnit != kNoOutputUnit; }

INT_PTR CALLBACK OptionPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    OptionPageInit(page, PageContextFromInit(lParam));
    return TRUE;
  }
  OptionBlock* b = Block(page);
  if (!b) return FALSE;
  UiContext* ctx = b->head.ctx;
  switch (message) {
    case WM_COMMAND:
      ctx->ActiveDialogId = kOptionPageId;
      return OptionCommand(page, ctx, wParam);
    case WM_NOTIFY:
      return OptionNotify(page, ctx, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DRAWITEM: {
      ctx->ActiveDialogId = kOptionPageId;
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (!item) return FALSE;
      if (item->CtlID == 816) PreviewDrawDevice(page, item, ctx);
      else if (item->CtlID == 848) ShowPendingSolverMessage(page, ctx);
      else return FALSE;
      return TRUE;
    }
    case WM_HELP:
    case WM_CONTEXTMENU:
      return AnswerHelpMessage(page, message, lParam);
    case WM_DESTROY:
      FreePageBlock(page);
      return TRUE;
  }
  return FALSE;
}
