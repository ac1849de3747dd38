// The pattern every property page follows, in one place.
#include "ui/library/recallmenu.h"
#include "ui/library/usetdlg.h"
#include "ui/pages/pagekit.h"

#include <algorithm>
#include <cstring>

#include "settings/locked_block.h"
#include "ui/library/preview.h"
#include "ui/helpids.h"
#include "ui/ids/pages.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/availability.h"
#include "ui/rules/changelists.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "win/compstui.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace {
// Carries the shared work of the property pages: block storage, common message answers, option
// combo boxes, numeric input and the Save/Recall commands. A page allocates its block at
// WM_INITDIALOG; the window's DWL_USER slot then leads each later message to the settings object,
// until FreePageBlock clears it. FillOptionCombo writes states and positions into the option list
// itself, and AllowedOptionAt relies on those states to turn a position back into an option. At
// Apply, a page's stored-or-not result goes through AnswerApply, which alone decides whether the
// host is told.
constexpr int kPictureItemHeight = 25;
constexpr UINT kRefusedKeyBeep = 10;
}  // namespace

// The pointer is fetched through the sheet's own variable at the time of the call, so that
// variable must still be alive when the page is created.
UiContext* PageContextFromInit(LPARAM lParam) {
  auto* psp = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
  if (!psp || !psp->lParam) return nullptr;
  return *reinterpret_cast<UiContext* const*>(psp->lParam);
}

// The size is raised to at least one head, because ctx is written in any case. On failure the slot
// is left as it was, so GetPageBlock still finds nothing on a new page.
void* AllocPageBlockBytes(HWND page, UiContext* ctx, size_t size) {
  auto* block = static_cast<PageBlockHead*>(AllocLockedBlock(std::max(size, sizeof(PageBlockHead))));
  if (!block) return nullptr;
  block->ctx = ctx;
  SetWindowLongPtrW(page, DWL_USER, reinterpret_cast<LONG_PTR>(block));
  return block;
}

void FreePageBlock(HWND page) {
  void* block = GetPageBlock(page);
  // The slot is cleared before the memory goes, so a message handled in between finds no block
  // instead of a freed one.
  SetWindowLongPtrW(page, DWL_USER, 0);
  FreeLockedBlock(block);
}

void ShowPageHelp(HWND page, uint32_t context) {
  WCHAR path[MAX_PATH + 64];
  if (HelpFilePath(path, MAX_PATH + 64)) WinHelpW(page, path, HELP_CONTEXT, context);
}

INT_PTR AnswerHelpMessage(HWND page, UINT message, LPARAM lParam) {
  AnswerContextHelp(page, message, lParam);
  return TRUE;
}

bool AnswerPlainPageMessage(HWND page, UINT message, LPARAM lParam) {
  switch (message) {
    case WM_HELP:
    case WM_CONTEXTMENU:
      AnswerHelpMessage(page, message, lParam);
      return true;
    case WM_DESTROY:
      FreePageBlock(page);
      return true;
  }
  return false;
}

INT_PTR InitPreviewPage(HWND page, LPARAM lParam, void (*init)(HWND page, UiContext* ctx)) {
  UiContext* ctx = PageContextFromInit(lParam);
  init(page, ctx);
  // The context in the slot shows that init did allocate the block; a page that failed to set up
  // draws no previews. init itself is called even with a null ctx and has to cope with it.
  if (ctx && PageContext(page)) PreviewInvalidateAll(page, ctx);
  return TRUE;
}

// The item must not be null. Id 0 is tested first because it means a menu item, not a control of
// the page.
INT_PTR DrawPreviewPageItem(HWND page, UiContext* ctx, DRAWITEMSTRUCT* item, uint16_t messageTrigger) {
  if (item->CtlID == 0) return UsetDrawMenuItem(item);
  if (item->CtlID == kIdcLayoutPreview) PreviewDrawPaperOrDevice(page, item, ctx);
  else if (item->CtlID == kIdcMachinePreview) PreviewDrawMachine(page, item, ctx);
  else if (item->CtlID == messageTrigger) ShowPendingSolverMessage(page, ctx);
  else return FALSE;
  return TRUE;
}

INT_PTR AnswerViewRadio(HWND page, UiContext* ctx, uint16_t control, MarkDirtyRoutine markDirty) {
  const uint16_t view = control == kIdcViewPaper ? 1 : 2;
  // A click on the view already shown stops here, so it neither redraws the pictures nor marks the
  // page dirty.
  if (!ctx || !ctx->p100 || ctx->p100->current == view) return TRUE;
  PreviewInvalidateAll(page, ctx);
  ctx->p100->current = view;
  if (markDirty) markDirty(page, control, view);
  return TRUE;
}

// *answer is written only when the result is true; the caller must not read it otherwise.
bool AnswerMenuPageMessage(HWND page, UINT message, LPARAM lParam, INT_PTR* answer) {
  switch (message) {
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      *answer = item && item->CtlID == 0 ? UsetMeasureMenuItem(page, item) : FALSE;
      return true;
    }
    case WM_HELP:
    case WM_CONTEXTMENU:
      *answer = AnswerHelpMessage(page, message, lParam);
      return true;
  }
  return false;
}

// The check and the recall flags run either way. Without lists the result is true, so only
// SaveListsOnApply can make this fail.
bool RunCommonApplySteps(UiContext* ctx, bool withLists) {
  CheckSettingsOnApply(ctx);
  SaveRecallFlags(ctx);
  return !withLists || SaveListsOnApply(ctx, 2);
}

void ReportPageApplied(UiContext* ctx) {
  if (ctx && ctx->hostCallback)
    ctx->hostCallback(ctx->hostContext, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(ctx->sheetHandle), CPSUI_OK);
}

INT_PTR AnswerApply(HWND page, UiContext* ctx, bool stored) {
  // This result refuses the Apply and keeps the current page in front, so the user can try again.
  if (!stored) return SetPageResult(page, PSNRET_INVALID_NOCHANGEPAGE);
  ReportPageApplied(ctx);
  return SetPageResult(page, PSNRET_NOERROR);
}

INT_PTR SetPageResult(HWND page, LONG_PTR value) {
  // A dialog procedure's return value only says that the message was handled; the property sheet
  // reads the real answer from DWL_MSGRESULT.
  SetWindowLongPtrW(page, DWL_MSGRESULT, value);
  return TRUE;
}

// Works in two passes: the first settles each option's state, the second adds the allowed ones to
// the box. The list is updated even when the page lacks the control, so its current value still
// falls back to the default.
uint16_t FillOptionCombo(HWND page, UiContext* ctx, const ComboFill& fill) {
  OptionList* list = fill.list;
  if (!ctx || !list) return kOptionItemHidden;
  OptionItem* items = list->Items();
  for (uint16_t i = 0; i < list->count; ++i) {
    items[i].listIndex = i;
    items[i].state = OPTSTATE_ALLOWED;
    UpdateOptionAvailability(ctx, fill.control, i);
    // The page's rule comes last and receives the availability result, so it can confirm or
    // override it.
    if (fill.rule) items[i].state = fill.rule(ctx, list, i, items[i].state);
    if (items[i].state == OPTSTATE_PROHIBITED) items[i].listIndex = kOptionItemHidden;
  }
  HWND combo = GetDlgItem(page, fill.control);
  if (combo) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    if (fill.pictures) SendMessageW(combo, CB_SETITEMHEIGHT, 0, kPictureItemHeight);
    int position = 0;
    for (uint16_t i = 0; i < list->count; ++i) {
      if (items[i].state != OPTSTATE_ALLOWED) continue;
      if (fill.name) fill.name(ctx, items[i]);
      // The stored name may fill all its units without a terminator; the extra zero unit of this
      // buffer supplies one.
      WCHAR name[kOptionNameUnits + 1] = {};
      std::copy(items[i].name, items[i].name + kOptionNameUnits, name);
      // Each item carries its option's value, by which the page reads the
      // choice back.
      if (fill.pictures) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      else SendMessageW(combo, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
      // For an owner-drawn box that keeps no strings, the item data would still be the address of
      // the local name buffer; this replaces it with the value. The counter matches the box only
      // while items are appended in list order.
      SendMessageW(combo, CB_SETITEMDATA, position, items[i].value);
      ++position;
    }
  }
  int16_t position = FindComboIndex(list, static_cast<int16_t>(list->current));
  // The current value is not shown, so the default takes its place in the settings, not just on
  // screen. If the default is hidden too, the position stays negative and nothing is selected.
  if (position < 0) {
    list->current = list->defaultValue;
    position = FindComboIndex(list, static_cast<int16_t>(list->defaultValue));
  }
  const uint16_t shown = position < 0 ? kOptionItemHidden : static_cast<uint16_t>(position);
  list->currentIndex = shown;
  // CB_SETCURSEL sends no CBN_SELCHANGE, so filling a box does not start the solver; -1 clears the
  // selection.
  if (combo) SendMessageW(combo, CB_SETCURSEL, shown == kOptionItemHidden ? static_cast<WPARAM>(-1) : shown, 0);
  return shown;
}

// Counts with the same state test as the fill. With states 1, 4, 1, position 1 skips index 1 and
// gives the option at index 2; a position past the last allowed option gives null.
const OptionItem* AllowedOptionAt(const OptionList* list, int position) {
  if (!list || position < 0) return nullptr;
  for (uint16_t i = 0; i < list->count; ++i)
    if (list->Items()[i].state == OPTSTATE_ALLOWED && position-- == 0) return &list->Items()[i];
  return nullptr;
}

void DrawOwnerItemBackground(const DRAWITEMSTRUCT* item, bool focus) {
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  // Disabled wins over focus, so a disabled item gets neither the highlight nor the focus
  // rectangle.
  int colour = disabled ? COLOR_BTNFACE : focus ? COLOR_HIGHLIGHT : COLOR_WINDOW;
  FillRect(item->hDC, &item->rcItem, GetSysColorBrush(colour));
  if (focus && !disabled) DrawFocusRect(item->hDC, &item->rcItem);
}

bool RefuseNumericChar(HWND edit, WCHAR ch) {
  WCHAR text[8] = {};
  int length = GetWindowTextW(edit, text, 8);
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // Four characters are the limit: with "1234" and a bare caret, 5 is refused, but with the 2
  // selected it replaces that digit. Control characters such as backspace lie below 0x20 and pass.
  if (length > 3 && start == end && ch >= 0x20) return true;
  if (ch == u'0' && start == 0) return true;  // no leading zero
  if (ch == u'0' && text[0] == u'0' && start == 1) return true;
  // This range holds the space and the punctuation just below the digit 0; with the next test,
  // only digits and control characters remain.
  if (ch >= 0x20 && ch <= 0x2F) return true;
  return ch > u'9';
}

LRESULT FilterNumericEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC saved) {
  if (message == WM_CHAR && RefuseNumericChar(edit, static_cast<WCHAR>(wParam))) {
    MessageBeep(kRefusedKeyBeep);
    // The message never reaches the edit control, so its text stays unchanged.
    return 1;
  }
  return saved ? CallWindowProcW(saved, edit, message, wParam, lParam) : DefWindowProcW(edit, message, wParam, lParam);
}

INT_PTR OpenModuleDialog(HWND owner, uint16_t templateId, DLGPROC proc, UiContext* ctx) {
  // The template is looked up in the module that owns the parent window.
  auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
  INT_PTR r = DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), owner, proc, reinterpret_cast<LPARAM>(ctx));
  // A dialog that did not open changed nothing: the caller treats it as cancelled.
  return r == -1 ? IDCANCEL : r;
}

bool HandleQuickMenuCommand(HWND page, UiContext* ctx, UINT command) {
  if (IsLibraryMenuEntryId(command)) {
    // The snapshot has to be taken before the recall overwrites the settings, as the earlier
    // values are gone afterwards. The change list is built next and the solver runs last, on the
    // recalled values.
    SnapshotUiItems(ctx);
    RecallByMenuId(page, ctx, command);
    BuildRecallChangeList(ctx);
    ResolveAfterRecall(page, ctx);
    MarkSheetChanged(page);
    return true;
  }
  switch (command) {
    case kMenuSave:
      if (OpenModuleDialog(page, kUsetSaveDlg, UsetSaveDlgProc, ctx) == 1) MarkSheetChanged(page);
      return true;
    case kMenuRecall:
      SnapshotUiItems(ctx);
      // Any result but 1 leaves the settings as they are, and the snapshot taken above goes
      // unused.
      if (OpenModuleDialog(page, kUsetRecallDlg, UsetRecallDlgProc, ctx) == 1) {
        BuildRecallChangeList(ctx);
        ResolveAfterRecall(page, ctx);
        MarkSheetChanged(page);
      }
      return true;
    case kMenuOrganise:
      OpenModuleDialog(page, kUsetEditDlg, UsetEditDlgProc, ctx);
      // Marks the sheet changed whatever the dialog returns, unlike the other dialogs here.
      MarkSheetChanged(page);
      return true;
    case kMenuDetails:
      if (OpenModuleDialog(page, kRecallDetailsDlg, RecallDetailsDlgProc, ctx) == 1) MarkSheetChanged(page);
      return true;
    case kMenuSaveFull: UsetShowLibraryFull(page); return true;
    case kMenuNotice: UsetShowMenuNotice(page); return true;
  }
  return false;
}

void EnablePageControls(HWND page, const uint16_t* ids, size_t count, BOOL enable) {
  for (size_t i = 0; i < count; ++i)
    if (HWND c = GetDlgItem(page, ids[i])) EnableWindow(c, enable);
}
