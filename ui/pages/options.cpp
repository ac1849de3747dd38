// The Options page of the device sheet: the optional units installed on the
// printer, its printer language and network address. Apply keeps them as the
// printer's settings and tells the directory service what the printer can do.
#include <algorithm>
#include <iterator>

#include "ui/dialogs/dialogs.h"
#include "ui/ids/pages.h"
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

// Runs the Options page from WM_INITDIALOG to WM_DESTROY. A user's choice goes from OptionCommand
// to the solver; OptionPageMarkDirty, registered at init, turns a changed control into its refresh
// bit, and OptionPageRefresh redraws what the mask in ctx->pageRefresh asks for. The choices live
// in the shared settings object, while the network address is edited in the page's own block until
// Apply copies it back. The block must exist before anything else works, since the other steps
// find the settings through it.
constexpr uint32_t kOptionHelpContext = 2010;
// The lpOutputUnit value for which StaplingSupported answers false.
constexpr uint16_t kNoOutputUnit = 1;
// The lpHardDisk value that makes a refresh wipe the job password.
constexpr uint16_t kNoHardDisk = 1;
constexpr size_t kAddressUnits = 16;

// The head has to stay first: pagekit reads the same DWL_USER pointer as a PageBlockHead, and
// AllocPageBlock asserts offset 0.
struct OptionBlock {
  PageBlockHead head;
  WCHAR address[kAddressUnits];  // the network address until Apply
};

// The installed-option lists in the order the page refreshes them.
constexpr uint16_t kCombos[] = {kIdcOptionsSourceUnitList, kIdcOptionsOutputUnitList, kIdcOptionsHardDiskList,
                                kIdcOptionsFaxUnitList,    kIdcOptionsMemoryList,     kIdcOptionsNetworkCardList,
                                kIdcOptionsFinisherList,   kIdcOptionsLargeTrayList,  kIdcOptionsCoverFeederList,
                                kIdcOptionsTrimmerList,    kIdcOptionsPunchKitList,   kIdcOptionsPunchUnitList,
                                kIdcOptionsFoldUnitList,   kIdcOptionsEngineList,     kIdcOptionsTandemList,
                                kIdcOptionsCopierDiskList, kIdcOptionsAutoDuplexList, kIdcOptionsSaddleUnitList};

// The list a combo shows (the settings object's cells are read one by one:
// its layout is packed).
OptionList* ListOf(UiContext* ctx, uint16_t control) {
  // The result can be null, for an unknown control or for a list the settings object does not
  // have, so callers must test it or pass it to code that does.
  switch (control) {
    case kIdcOptionsSourceUnitList: return ctx->lpSourceUnit;
    case kIdcOptionsOutputUnitList: return ctx->lpOutputUnit;
    case kIdcOptionsHardDiskList: return ctx->lpHardDisk;
    case kIdcOptionsFaxUnitList: return ctx->lpFAXUnit;
    case kIdcOptionsMemoryList: return ctx->lpMemory;
    case kIdcOptionsNetworkCardList: return ctx->lpNetworkCard;
    case kIdcOptionsFinisherList: return ctx->lpFinisher;
    case kIdcOptionsLargeTrayList: return ctx->lpLargeCapacityTray;
    case kIdcOptionsCoverFeederList: return ctx->lpCoverSheetTray;
    case kIdcOptionsTrimmerList: return ctx->lpTrimmer;
    case kIdcOptionsPunchKitList: return ctx->lpPunchKit;
    case kIdcOptionsPunchUnitList: return ctx->lpPunchZFold;
    case kIdcOptionsFoldUnitList: return ctx->lpFoldUnit;
    case kIdcOptionsEngineList: return ctx->lpEngine;
    case kIdcOptionsTandemList: return ctx->lpTandem;
    case kIdcOptionsCopierDiskList: return ctx->lpCopierHardDisk;
    case kIdcOptionsAutoDuplexList: return ctx->lpAutoDuplexUnit;
    case kIdcOptionsSaddleUnitList: return ctx->lpSaddleUnit;
  }
  return nullptr;
}

// Controls disabled when the caller gave no permission to change settings.
constexpr uint16_t kInputControls[] = {kIdcOptionsSourceUnitLabel, kIdcOptionsSourceUnitList,
                                       kIdcOptionsOutputUnitLabel, kIdcOptionsOutputUnitList,
                                       kIdcOptionsHardDiskLabel,   kIdcOptionsHardDiskList,
                                       kIdcOptionsMemoryLabel,     kIdcOptionsMemoryList,
                                       kIdcOptionsDefaultsButton,  kIdcOptionsDevicePreview,
                                       kIdcOptionsGroup,           kIdcOptionsLargeTrayLabel,
                                       kIdcOptionsLargeTrayList,   kIdcOptionsCoverFeederLabel,
                                       kIdcOptionsCoverFeederList, kIdcOptionsTrimmerLabel,
                                       kIdcOptionsTrimmerList,     kIdcOptionsPunchKitLabel,
                                       kIdcOptionsPunchKitList,    kIdcOptionsPunchUnitLabel,
                                       kIdcOptionsPunchUnitList,   kIdcOptionsFoldUnitLabel,
                                       kIdcOptionsFoldUnitList,    kIdcOptionsTandemLabel,
                                       kIdcOptionsTandemList,      kIdcOptionsCopierDiskLabel,
                                       kIdcOptionsCopierDiskList,  kIdcOptionsLanguageLabel,
                                       kIdcOptionsPcl5e,           kIdcOptionsPclXl};

OptionBlock* Block(HWND page) { return GetPageBlock<OptionBlock>(page); }
// Returned by reference, so that callers set and clear bits directly in the settings object.
uint32_t& OptionMask(UiContext* ctx) { return ctx->pageRefresh[kOptionsRefreshSlot]; }
uint32_t& FormPageMask(UiContext* ctx) { return ctx->pageRefresh[kFormRefreshSlot]; }
// A missing list reads as 0, which the language code below treats as neither radio's value.
uint16_t Current(const OptionListHeader* list) { return list ? list->current : 0; }

bool IsOptionCombo(uint16_t control) {
  return std::find(std::begin(kCombos), std::end(kCombos), control) != std::end(kCombos);
}

// The common path of a user's change: the solver settles the other settings first, then the sheet
// learns that there is something to apply.
void Resolve(HWND page, UiContext* ctx, uint16_t id) {
  ResolveAfterChange(page, ctx, id);
  MarkSheetChanged(page);
}

// Redraws just the controls whose bits are set and clears those bits, so a second call without new
// bits does nothing. The caller sets the mask beforehand.
void OptionPageRefresh(HWND page) {
  OptionBlock* b = Block(page);
  if (!b) return;
  UiContext* ctx = b->head.ctx;
  uint32_t& mask = OptionMask(ctx);
  for (uint16_t control : kCombos) {
    const uint32_t bit = GetOptionRefreshBit(control);
    if (!(mask & bit)) continue;
    mask &= ~bit;
    // The fill comes before the hard disk test because it can replace a current value that is not
    // shown with the list's default. With current 2 prohibited and default 1, the list holds 1
    // afterwards and the password below is wiped.
    FillOptionCombo(page, ctx, ComboFill{control, ListOf(ctx, control)});
    // Without a hard disk no job can be kept under a password.
    if (control == kIdcOptionsHardDiskList && Current(ctx->lpHardDisk) == kNoHardDisk) {
      // The whole array is overwritten, not just its first character, so no rest of the password
      // stays in the settings.
      std::fill(std::begin(ctx->confidentialPassword), std::end(ctx->confidentialPassword), u'\0');
      ctx->UnDisplayPassword_Check.current = ctx->UnDisplayPassword_Check.defaultValue;
    }
  }
  if (mask & kOptionsRefreshLanguage) {
    mask &= ~kOptionsRefreshLanguage;
    const uint16_t pdl = Current(ctx->lpPDLType);
    // Value 1 checks the first radio, 2 and 3 both check the second, and anything else, such as 0
    // for a missing list, leaves both unchecked.
    CheckDlgButton(page, kIdcOptionsPcl5e, pdl == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, kIdcOptionsPclXl, pdl == 2 || pdl == 3 ? BST_CHECKED : BST_UNCHECKED);
    // The Form page has its own mask; the bit is left there for that page's refresh to pick up.
    FormPageMask(ctx) |= kFormRefreshLanguage;
  }
}

// Called with the control of a changed item. The mask is replaced, not added to, so this call
// redraws one control, or the radio pair, and drops bits still pending; PSN_SETACTIVE asks for
// everything again. A control without a bit leaves the mask empty and draws nothing.
void OptionPageMarkDirty(HWND page, uint16_t control, uint16_t) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  OptionMask(ctx) = 0;
  if (const uint32_t bit = GetOptionRefreshBit(control)) {
    OptionMask(ctx) = bit;
    OptionPageRefresh(page);
  }
}

// Without settings or memory the page gets no block, and the dialog procedure then answers FALSE
// to later messages. The full mask must be set before OptionPageRefresh, which would otherwise
// draw nothing.
void OptionPageInit(HWND page, UiContext* ctx) {
  OptionBlock* b = ctx ? AllocPageBlock<OptionBlock>(page, ctx) : nullptr;
  if (!b) return;
  // An empty stored address needs no copy, because the block starts zero-filled.
  if (ctx->networkAddress[0]) std::copy(std::begin(ctx->networkAddress), std::end(ctx->networkAddress), b->address);
  SetMarkDirtyRoutine(kOptionsPageId, OptionPageMarkDirty);
  CheckSheetTitle(page, ctx);
  OptionMask(ctx) = kOptionsRefreshAll;
  BindItems(ctx);
  ctx->ActiveDialogId = kOptionsPageId;
  EvaluateEnableRules(page, ctx);
  ApplyEnableStates(page, ctx);
  OptionPageRefresh(page);
  // Comes after ApplyEnableStates, which could otherwise enable these controls again.
  // PSN_SETACTIVE skips the enable rules when mayChange is false, for the same lasting effect.
  if (!ctx->mayChange) EnablePageControls(page, kInputControls, std::size(kInputControls), FALSE);
  InvalidateLayoutPreview(page, kIdcOptionsDevicePreview, ctx);
}

// Answers TRUE for every command, handled or not. The lists are dealt with first, since they need
// the notification code; the radios and buttons go by id alone.
INT_PTR OptionCommand(HWND page, UiContext* ctx, WPARAM wParam) {
  const uint16_t id = LOWORD(wParam);
  const uint16_t code = HIWORD(wParam);
  if (IsOptionCombo(id)) {
    // Other combo notifications, such as opening the list or gaining focus, change no value and
    // must not start the solver.
    if (code == CBN_SELCHANGE) Resolve(page, ctx, id);
    return TRUE;
  }
  const uint16_t pdl = Current(ctx->lpPDLType);
  const bool checked = IsDlgButtonChecked(page, id) == BST_CHECKED;
  switch (id) {
    case kIdcOptionsPcl5e:
      // While the printer speaks its own language the two radios change nothing.
      if (checked && pdl != 1 && pdl != 0) Resolve(page, ctx, id);
      return TRUE;
    case kIdcOptionsPclXl:
      // Values 2 and 3 both show this radio as checked, so a click on it with either in force is
      // no change and starts no solver run.
      if (checked && pdl != 2 && pdl != 3 && pdl != 0) Resolve(page, ctx, id);
      return TRUE;
    // The dialog works on the block's copy of the address. Result 1 marks the sheet changed, but
    // ctx->networkAddress keeps its old value until Apply, so closing the sheet without Apply
    // drops the edit.
    case kIdcOptionsNetAddressButton:
      if (OptionBlock* b = Block(page);
          OpenFeatureDialog(page, kDlgNetAddress, reinterpret_cast<LPARAM>(b->address)) == 1)
        MarkSheetChanged(page);
      return TRUE;
    // Focus rests on the page while the defaults are worked out and then returns to the button, if
    // the page has it.
    case kIdcOptionsDefaultsButton:
      SetFocus(page);
      ResolveAfterChange(page, ctx, id);
      if (HWND button = GetDlgItem(page, id)) SetFocus(button);
      MarkSheetChanged(page);
      return TRUE;
  }
  return TRUE;
}

// Tells the directory service whether the printer staples and prints on both
// sides, where the spooler offers the call. False (the last error set) when
// the spooler could not store them.
bool PublishDirectoryValues(const UiContext* ctx) {
  // GetSystemDirectoryW returns fewer than MAX_PATH characters on success, so at most 259; the 13
  // appended ones and the terminator make 273, which fits in 276.
  WCHAR path[MAX_PATH + 16] = {};
  const UINT n = GetSystemDirectoryW(path, MAX_PATH);
  // If the directory, the library or the entry point cannot be had, the answer is true: there is
  // nothing to publish to, and Apply must not be refused for it.
  if (n == 0 || n >= MAX_PATH) return true;
  lstrcatW(path, u"\\WINSPOOL.DRV");
  HMODULE spooler = LoadLibraryW(path);
  if (!spooler) return true;
  DWORD rc = ERROR_SUCCESS;
  using SetDataEx = DWORD (*)(HANDLE, LPCWSTR, LPCWSTR, DWORD, LPBYTE, DWORD);
  if (auto set = reinterpret_cast<SetDataEx>(reinterpret_cast<void (*)()>(GetProcAddress(spooler, "SetPrinterDataExW")))) {
    BYTE staples = StaplingSupported(Current(ctx->lpOutputUnit)) ? 1 : 0;
    BYTE duplex = 1;
    rc = set(ctx->printer, u"DsDriver", u"printStaplingSupported", REG_BINARY, &staples, 1);
    // Skipped after a failure of the first call, so rc keeps the first error.
    if (rc == ERROR_SUCCESS) rc = set(ctx->printer, u"DsDriver", u"printDuplexSupported", REG_BINARY, &duplex, 1);
  }
  FreeLibrary(spooler);
  // Set after FreeLibrary, which could otherwise overwrite the error code the caller is to see.
  if (rc != ERROR_SUCCESS) SetLastError(rc);
  return rc == ERROR_SUCCESS;
}

// Commits the options; the directory values go first, so that the settings
// are stored (at the sheet's result) only with them. False when they were
// not stored.
bool OptionPageApply(HWND page, UiContext* ctx) {
  // The committed value is what the choice made on the page becomes at Apply; lists the settings
  // object lacks are skipped.
  for (uint16_t control : kCombos)
    if (OptionList* list = ListOf(ctx, control)) list->committed = list->current;
  if (ctx->lpPDLType) ctx->lpPDLType->committed = ctx->lpPDLType->current;
  // The device sheet writes no list settings to the registry.
  RunCommonApplySteps(ctx, false);
  ctx->settingsApplied = 1;
  // The counterpart of the copy in OptionPageInit: the edited address reaches the settings only
  // here.
  if (OptionBlock* b = Block(page)) std::copy(std::begin(b->address), std::end(b->address), ctx->networkAddress);
  // The result decides the fate of the Apply: false makes AnswerApply refuse it and keep the sheet
  // open.
  return PublishDirectoryValues(ctx);
}

// Only activation is special to this page. The rest goes to the shared answers, which run the
// lambda for PSN_APPLY alone.
INT_PTR OptionNotify(HWND page, UiContext* ctx, const NMHDR* hdr) {
  switch (hdr->code) {
    case PSN_SETACTIVE:
      BindItems(ctx);
      // Settings may have changed on another page since this one was last shown, so every control
      // is marked for redraw. Without mayChange the bits stay set and the page keeps its first
      // drawing and its disabled controls.
      OptionMask(ctx) = kOptionsRefreshAll;
      if (ctx->mayChange) {
        OptionPageRefresh(page);
        ctx->ActiveDialogId = kOptionsPageId;
        EvaluateEnableRules(page, ctx);
        ApplyEnableStates(page, ctx);
        InvalidateLayoutPreview(page, kIdcOptionsDevicePreview, ctx);
      }
      // Result 0 accepts the activation.
      return SetPageResult(page, 0);
  }
  return AnswerPlainPageNotify(page, ctx, hdr->code, kOptionHelpContext,
                               [page, ctx] { return OptionPageApply(page, ctx); });
}

}  // namespace

bool StaplingSupported(uint16_t outputUnit) { return outputUnit != kNoOutputUnit; }

// TRUE is returned for WM_INITDIALOG even when the setup failed; the missing block then makes the
// page inert.
INT_PTR CALLBACK OptionPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    OptionPageInit(page, PageContextFromInit(lParam));
    return TRUE;
  }
  // Messages also arrive before WM_INITDIALOG and after WM_DESTROY, when there is no block; FALSE
  // leaves them to the default handling.
  OptionBlock* b = Block(page);
  if (!b) return FALSE;
  UiContext* ctx = b->head.ctx;
  switch (message) {
    case WM_COMMAND:
      ctx->ActiveDialogId = kOptionsPageId;
      return OptionCommand(page, ctx, wParam);
    case WM_NOTIFY:
      return OptionNotify(page, ctx, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DRAWITEM: {
      ctx->ActiveDialogId = kOptionsPageId;
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (!item) return FALSE;
      // The message trigger is a control whose draw request serves as a signal: when Windows asks
      // for it to be painted, the waiting solver message is shown.
      if (item->CtlID == kIdcOptionsDevicePreview) PreviewDrawDevice(page, item, ctx);
      else if (item->CtlID == kIdcOptionsMessageTrigger) ShowPendingSolverMessage(page, ctx);
      else return FALSE;
      return TRUE;
    }
  }
  // WM_DESTROY frees the block here, so b must not be used after this call.
  return AnswerPlainPageMessage(page, message, lParam) ? TRUE : FALSE;
}
