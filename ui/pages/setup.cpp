// The Setup page: paper, quick finishing and output of the job, with the
// previews, the restore-defaults button and the Save/Recall menu.
#include "ui/pages/setup.h"

#include <iterator>

#include "settings/strres.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/setup_steps.h"
#include "ui/ids/pages.h"
#include "ui/library/preview.h"
#include "ui/pages/pages.h"
#include "ui/library/recallmenu.h"
#include "ui/rules/apply.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "ui/rules/zoom.h"
#include "win/kernel32.h"

namespace {

// Runs one property sheet page over a settings object held in a per-page block. Edits and clicks
// change the `current` half of a setting, directly or through the rules solver and the feature
// steps; the page then redraws the groups named in a refresh mask, and apply copies `current` to
// `committed`. SetupPageInit must create the block before other messages do anything, since the
// dialog procedure answers FALSE without it. The block's `guard` flag silences the zoom range
// message during initialization, after apply or reset, and while the message is already up.
constexpr uint32_t kSetupHelpContext = 2002;
// A wsprintf format that is given a string and then two ints: field name, minimum, maximum. Its
// text has to keep that order and those types.
constexpr uint32_t kStrRangeText = 21017;
constexpr uint32_t kStrZoomName = 21016;

// Controls disabled when the caller gave no permission to change settings.
constexpr uint16_t kInputControls[] = {
    kIdcSetupCopiesLabel, kIdcSetupCopiesRange, kIdcSetupCopiesEdit, kIdcSetupCopiesSpin, kIdcSetupOrientationLabel,
    kIdcSetupPortrait, kIdcSetupLandscape, kIdcSetupOrientationArea, kIdcSetupDocumentSizeLabel,
    kIdcSetupDocumentSizeList, kIdcSetupOutputPaperLabel, kIdcSetupOutputPaperList, kIdcSetupZoomLabel,
    kIdcSetupZoomEdit, kIdcSetupZoomSpin, kIdcSetupZoomPercent, kIdcSetupPaperTrayLabel, kIdcSetupPaperTrayList,
    kIdcSetupPaperTypeLabel, kIdcSetupPaperTypeList, kIdcSetupQuickFinishingCheck, kIdcSetupNupCheck,
    kIdcSetupLayoutList, kIdcSetupOrderLabel, kIdcSetupOrderList, kIdcSetupBorderLabel, kIdcSetupBorderList,
    kIdcSetupStapleCheck, kIdcSetupStapleList, kIdcSetupDuplexCheck, kIdcSetupDuplexList, kIdcSetupPunchCheck,
    kIdcSetupPunchList, kIdcSetupOutputTrayLabel, kIdcSetupOutputTrayList, kIdcSetupOutputModeLabel,
    kIdcSetupOutputModeList, kIdcSetupSortCheck, kIdcSetupGroupCheck, kIdcSetupConfidentialCheck,
    kIdcSetupUserSettingsButton, kIdcSetupSortArea, kIdcSetupGroupArea, kIdcSetupPaperGroup, kIdcSetupOutputGroup,
    kIdcSetupDefaultsButton, kIdcSetupBindMarginCheck, kIdcSetupBindMarginList, kIdcSetupBlankPageCheck,
    kIdcSetupBlankPageArea, kIdcViewPaper, kIdcViewMachine, kIdcPreviewFrame, kIdcLayoutPreview, kIdcMachinePreview,
    kIdcViewLabel, kIdcSetupRecallButton, kIdcSetupOutputMethodLabel, kIdcSetupOutputMethodList,
};
constexpr uint16_t kZoomControls[] = {kIdcSetupZoomLabel, kIdcSetupZoomEdit, kIdcSetupZoomSpin, kIdcSetupZoomPercent};

// The mark-dirty table: control id -> bits.
struct DirtyBits {
  uint16_t control;
  uint32_t bits;
};
// A control can carry several bits. The layout, order and border lists also carry the N-up bit
// because RefreshLayoutGroups looks at their own bits only inside its N-up branch; with
// kSetupRefreshLayout alone, the layout list would not be refilled.
constexpr DirtyBits kDirtyBits[] = {
    {kIdcSetupCopiesEdit, kSetupRefreshCopies},
    {kIdcSetupPortrait, kSetupRefreshOrientation},
    {kIdcSetupLandscape, kSetupRefreshOrientation},
    {kIdcSetupDocumentSizeList, kSetupRefreshDocumentSize},
    {kIdcSetupOutputPaperList, kSetupRefreshOutputPaper},
    {kIdcSetupZoomEdit, kSetupRefreshZoom},
    {kIdcSetupPaperTrayList, kSetupRefreshPaperTray},
    {kIdcSetupQuickFinishingCheck, kSetupRefreshQuickFinishing},
    {kIdcSetupLayoutList, kSetupRefreshNup | kSetupRefreshLayout},
    {kIdcSetupOrderList, kSetupRefreshNup | kSetupRefreshOrder},
    {kIdcSetupBorderList, kSetupRefreshNup | kSetupRefreshBorder},
    {kIdcSetupStapleCheck, kSetupRefreshStaple},
    {kIdcSetupStapleList, kSetupRefreshStaple},
    {kIdcSetupDuplexCheck, kSetupRefreshDuplex},
    {kIdcSetupDuplexList, kSetupRefreshDuplex},
    {kIdcSetupOutputTrayList, kSetupRefreshOutputTray},
    {kIdcSetupSortCheck, kSetupRefreshSort},
    {kIdcSetupGroupCheck, kSetupRefreshGroup},
    {kIdcSetupConfidentialCheck, kSetupRefreshConfidential},
    {kIdcSetupPaperTypeList, kSetupRefreshPaperType},
    {kIdcSetupNupCheck, kSetupRefreshNup},
    {kIdcSetupBookletCheck, kSetupRefreshBooklet},
    {kIdcSetupBookletList, kSetupRefreshBooklet},
    {kIdcSetupPunchCheck, kSetupRefreshPunch},
    {kIdcSetupPunchList, kSetupRefreshPunch},
    {kIdcSetupOutputModeList, kSetupRefreshOutputMode},
    {kIdcSetupBlankPageCheck, kSetupRefreshBlankPage},
    {kIdcSetupBindMarginCheck, kSetupRefreshBindMargin},
    {kIdcSetupBindMarginList, kSetupRefreshBindMargin},
    {kIdcSetupEngBookletCheck, kSetupRefreshEngBooklet},
    {kIdcSetupEngBookletList, kSetupRefreshEngBooklet},
    {kIdcSetupCenterFinishCheck, kSetupRefreshCenterFinish},
    {kIdcSetupCenterFinishList, kSetupRefreshCenterFinish},
    {kIdcViewPaper, kSetupRefreshView},
    {kIdcViewMachine, kSetupRefreshView},
    {kIdcSetupOutputMethodList, kSetupRefreshOutputMethod},
};

SetupBlock* Block(HWND page) { return GetPageBlock<SetupBlock>(page); }

// A missing list reads as 0, the same answer as a list whose current value is 0, so callers can't
// tell the two apart.
uint16_t Current(const OptionListHeader* list) { return list ? list->current : 0; }
void SetCurrent(OptionListHeader* list, uint16_t value) {
  if (list) list->current = value;
}
void SetCheck(HWND page, int id, uint16_t value) {
  if (HWND c = GetDlgItem(page, id)) SendMessageW(c, BM_SETCHECK, value, 0);
}
uint16_t ViewOf(const UiContext* ctx) { return Current(ctx->p100); }

// Editing touches only `current`; these overloads make the value permanent and are called from
// SetupPageApply. The list overload accepts null because a list may be absent from the settings
// object.
void Commit(CheckSlot& s) { s.committed = s.current; }
void Commit(NumberSlot& s) { s.committed = s.current; }
void Commit(OptionListHeader* l) {
  if (l) l->committed = l->current;
}


// The layout pair (Layout_Check, lpLayout_Select) that follows the N-up and
// booklet choices.
void SetLayoutPair(UiContext* ctx, uint16_t check, uint16_t select) {
  ctx->Layout_Check.current = check;
  SetCurrent(ctx->lpLayout_Select, select);
}

// The block is looked up through the parent on each message, so the original procedure stored by
// SetupPageInit is found without a global. It is null if the block is gone, which is why
// SetupPageFreeState unhooks the edits before freeing the block.
LRESULT CALLBACK CopiesEditSubclassProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  SetupBlock* b = Block(GetParent(edit));
  return FilterNumericEdit(edit, message, wParam, lParam, b ? b->copiesProc : nullptr);
}

LRESULT CALLBACK ZoomEditSubclassProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND page = GetParent(edit);
  SetupBlock* b = Block(page);
  // wParam of WM_KILLFOCUS is the window about to get the focus, or null if there is none; with
  // null the check is skipped too. The range is tested here because a number below the minimum has
  // to be allowed while it is still being typed.
  if (message == WM_KILLFOCUS && b) {
    // Leaving for Cancel, the help button (5) or restore defaults skips the check.
    HWND next = reinterpret_cast<HWND>(wParam);
    int id = next ? GetDlgCtrlID(next) : 0;
    if (next && id != IDCANCEL && id != 5 && id != kIdcSetupDefaultsButton) {
      b->zoomRefused = CheckZoomRange(page, b);
      // The original procedure does not see this WM_KILLFOCUS, because the edit has already
      // regained the focus inside the check.
      if (b->zoomRefused) return 0;  // the check put the focus back
    }
  }
  return FilterNumericEdit(edit, message, wParam, lParam, b ? b->zoomProc : nullptr);
}

SetupBlock* SetupPageAllocState(HWND page, UiContext* ctx) {
  // If allocation fails the page has no block: SetupPageInit stops, and from then on the dialog
  // procedure answers FALSE.
  SetupBlock* b = AllocPageBlock<SetupBlock>(page, ctx);
  if (!b) return nullptr;
  auto buddy = [&](int updown, int edit, const NumberSlot& slot, int digits) {
    if (HWND ud = GetDlgItem(page, updown)) {
      SendMessageW(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(page, edit)), 0);
      // UDM_SETRANGE takes the upper limit in the low word and the lower in the high word, so a
      // range of 1 to 99 is packed as MAKELPARAM(99, 1).
      SendMessageW(ud, UDM_SETRANGE, 0, MAKELPARAM(slot.maximum, slot.minimum));
    }
    SendDlgItemMessageW(page, edit, EM_LIMITTEXT, digits, 0);
  };
  // The digit limits bound what can be typed: four digits give at most 9999 copies and three give
  // at most 999 for the zoom, so typed numbers fit the 16-bit slots before any clamping.
  buddy(kIdcSetupCopiesSpin, kIdcSetupCopiesEdit, ctx->Copies, 4);
  buddy(kIdcSetupZoomSpin, kIdcSetupZoomEdit, ctx->Zoom, 3);
  LoadSetupPictures(page, b);
  return b;
}

// The order matters. The block comes first because the refresh finds everything through it, and
// the items are bound and the enable rules evaluated before their states are applied. A null
// context leaves the page without a block.
void SetupPageInit(HWND page, UiContext* ctx) {
  SetupBlock* b = ctx ? SetupPageAllocState(page, ctx) : nullptr;
  if (!b) return;
  SetMarkDirtyRoutine(kSetupPageId, SetupPageMarkDirty);
  CheckSheetTitle(page, ctx);
  SetupMask(ctx) = kSetupRefreshPage;
  // Keeps CheckZoomRange from showing its message while the fields are being filled for the first
  // time.
  b->guard = 1;
  BindItems(ctx);
  EvaluateEnableRules(page, ctx);
  ApplyEnableStates(page, ctx);
  SetupPageRefresh(page);
  b->guard = 0;
  auto subclass = [&](int id, WNDPROC proc) -> WNDPROC {
    HWND edit = GetDlgItem(page, id);
    return edit ? reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)))
                : nullptr;
  };
  // SetWindowLongPtrW returns the previous procedure, which must be kept: the subclass procedure
  // forwards to it and SetupPageFreeState puts it back. If the edit is missing, null is stored and
  // nothing is restored later.
  b->copiesProc = subclass(kIdcSetupCopiesEdit, CopiesEditSubclassProc);
  b->zoomProc = subclass(kIdcSetupZoomEdit, ZoomEditSubclassProc);
  ApplyZoomRule(page, ctx, false);
  // This has to stay last. The enable states and the zoom rule above set controls individually and
  // could turn some back on for a caller without permission.
  if (!ctx->mayChange) EnablePageControls(page, kInputControls, std::size(kInputControls), FALSE);
}

// Runs on WM_DESTROY, which reaches the page while its child windows still exist, so the edits can
// still be given their original procedures. The block goes last, since the stored procedures and
// the pictures are read from it.
void SetupPageFreeState(HWND page) {
  SetupBlock* b = Block(page);
  if (!b) return;
  auto restore = [&](int id, WNDPROC proc) {
    HWND edit = GetDlgItem(page, id);
    if (edit && proc) SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  };
  restore(kIdcSetupCopiesEdit, b->copiesProc);
  restore(kIdcSetupZoomEdit, b->zoomProc);
  FreeSetupPictures(b);
  FreePageBlock(page);
}

// A new number typed into the copies or zoom edit.
void NumberEdited(HWND page, UiContext* ctx, int id) {
  NumberSlot& slot = id == kIdcSetupCopiesEdit ? ctx->Copies : ctx->Zoom;
  const auto n = static_cast<uint16_t>(GetDlgItemInt(page, id, nullptr, FALSE));
  const bool changed = n != slot.current;
  if (changed) slot.current = n;
  if (id == kIdcSetupCopiesEdit) {
    if (changed) MarkSheetChanged(page);
    ClampCopies(page, ctx, 1);
    if (changed) PreviewInvalidateAll(page, ctx);
  } else {
    ClampZoom(page, 1);
    if (changed) {
      PreviewInvalidateAll(page, ctx);
      MarkSheetChanged(page);
    }
  }
}

// For changes the rules solver can work out from the control id alone. Changes needing the chosen
// value or extra steps go through the Setup...Step functions instead.
void Resolve(HWND page, UiContext* ctx, uint16_t id) {
  ResolveAfterChange(page, ctx, id);
  MarkSheetChanged(page);
}

// The list that shows a control of the page.
OptionList* ListOf(UiContext* ctx, uint16_t control) {
  switch (control) {
    case kIdcSetupDocumentSizeList: return ctx->lpMediaSize;
    case kIdcSetupOutputPaperList: return ctx->lpOutputPaper;
    case kIdcSetupPaperTypeList: return ctx->lpMediaType;
    case kIdcSetupBookletList: return ctx->lpBooklet2;
    case kIdcSetupPunchList: return ctx->lpPunch;
    case kIdcSetupBindMarginList: return ctx->lpBindMargin;
    case kIdcSetupEngBookletList: return ctx->lpEngBooklet;
  }
  return nullptr;
}

// The value of the option a list shows now (its item data); 65535 when none.
uint16_t Chosen(HWND page, uint16_t control) {
  const OptionList* list = ListOf(PageContext(page), control);
  const uint16_t i = FindOptionByComboItem(GetDlgItem(page, control), list);
  return list && i < list->count ? list->Items()[i].value : 65535;
}

// What the feature steps need of the page.
const SetupStepHooks kSetupHooks = {
    [](HWND page, UiContext* ctx, uint32_t mask) {
      SetupMask(ctx) = mask;
      SetupPageRefresh(page);
    },
    SetupPageMarkDirty,
    ApplyEnableStates,
    [](HWND page, UiContext*) { FillSetupCombo(page, kIdcSetupBindMarginList); },
    PreviewInvalidateAll,
    [](HWND page, UiContext* ctx) { ApplyZoomRule(page, ctx, true); },
};

INT_PTR SetupCommand(HWND page, UiContext* ctx, WPARAM wParam) {
  const uint16_t id = LOWORD(wParam);
  const uint16_t code = HIWORD(wParam);
  const bool selChange = code == CBN_SELCHANGE;
  switch (id) {
    case kIdcSetupCopiesEdit: case kIdcSetupZoomEdit:
      if (code == EN_CHANGE) NumberEdited(page, ctx, id);
      return TRUE;
    case kIdcSetupPortrait: case kIdcSetupLandscape: {
      const uint16_t value = id == kIdcSetupPortrait ? 1 : 2;
      // Radio buttons can send a click when they merely gain the focus, so the rules run only if
      // the button is checked and the orientation really differs. With orientation 1, a click on
      // Portrait does nothing and a click on Landscape resolves to 2.
      if (IsDlgButtonChecked(page, id) == BST_CHECKED && Current(ctx->lpOrientation) != value) Resolve(page, ctx, id);
      return TRUE;
    }
    case kIdcSetupQuickFinishingCheck: case kIdcSetupNupCheck: case kIdcSetupStapleCheck: case kIdcSetupDuplexCheck:
    case kIdcSetupBookletCheck: case kIdcSetupPunchCheck: case kIdcSetupSortCheck: case kIdcSetupGroupCheck:
    case kIdcSetupBindMarginCheck: case kIdcSetupBlankPageCheck: case kIdcSetupEngBookletCheck:
    case kIdcSetupCenterFinishCheck:
      Resolve(page, ctx, id);
      return TRUE;
    case kIdcSetupLayoutList: case kIdcSetupOrderList: case kIdcSetupBorderList: case kIdcSetupStapleList:
    case kIdcSetupDuplexList: case kIdcSetupOutputTrayList: case kIdcSetupOutputModeList:
    case kIdcSetupCenterFinishList:
      if (selChange) Resolve(page, ctx, id);
      return TRUE;
    case kIdcSetupPaperTrayList:
      if (selChange) {
        // Spelled out rather than calling Resolve so that the custom size limits are checked
        // against the resolved tray before the sheet is marked as changed.
        ResolveAfterChange(page, ctx, kIdcSetupPaperTrayList);
        CustomSizeCheckLimits(page, ctx);
        MarkSheetChanged(page);
      }
      return TRUE;
    case kIdcSetupDocumentSizeList: case kIdcSetupOutputPaperList:
      // Unlike the other steps, this one gets the address of the context pointer held by the
      // block, not the pointer itself. The local `ctx` is not used again after the call; keep it
      // so, as the step is able to replace the pointer.
      if (selChange) SetupPaperStep(page, &SetupContext(Block(page)), id, Chosen(page, id), kSetupHooks);
      return TRUE;
    case kIdcSetupPaperTypeList:
      if (selChange) SetupPaperTypeStep(page, ctx, Chosen(page, id), kSetupHooks);
      return TRUE;
    case kIdcSetupBookletList: case kIdcSetupPunchList: case kIdcSetupEngBookletList:
      if (selChange) SetupBookletPunchStep(page, ctx, id, Chosen(page, id), kSetupHooks);
      return TRUE;
    case kIdcSetupBindMarginList:
      if (selChange) SetupBindMarginStep(page, ctx, Chosen(page, id), kSetupHooks);
      return TRUE;
    case kIdcSetupOutputMethodList:
      if (selChange)
        SetupOutputMethodStep(
            page, ctx, static_cast<int>(SendDlgItemMessageW(page, kIdcSetupOutputMethodList, CB_GETCURSEL, 0, 0)),
            kSetupHooks);
      return TRUE;
    case kIdcSetupConfidentialCheck: SetupConfidentialStep(page, ctx, kSetupHooks); return TRUE;
    case kIdcSetupUserSettingsButton: SetupUserSettingsStep(page, ctx, kSetupHooks); return TRUE;
    case kIdcViewPaper: case kIdcViewMachine: return AnswerViewRadio(page, ctx, id, SetupPageMarkDirty);
    case kIdcSetupDefaultsButton:
      // The focus rests on the page while the defaults are put in and returns to the button
      // afterwards, provided the button exists.
      SetFocus(page);
      ResolveAfterChange(page, ctx, kIdcSetupDefaultsButton);
      if (HWND button = GetDlgItem(page, kIdcSetupDefaultsButton)) SetFocus(button);
      MarkSheetChanged(page);
      return TRUE;
    case kIdcSetupRecallButton:
      ShowRecallMenu(page, ctx, wParam);
      return TRUE;
  }
  return FALSE;
}

// PSN_SETACTIVE and PSN_KILLACTIVE pass their result through SetPageResult, as a dialog procedure
// must do for notifications whose value the property sheet reads.
INT_PTR SetupNotify(HWND page, SetupBlock* b, const NMHDR* hdr) {
  UiContext* ctx = SetupContext(b);
  switch (hdr->code) {
    case PSN_SETACTIVE:
      ctx->ActiveDialogId = kSetupPageId;
      BindItems(ctx);
      // Without permission the page stops here, so the enable passes below cannot undo the
      // disabling done in SetupPageInit.
      if (!ctx->mayChange) return SetPageResult(page, 0);
      // The slots are clamped before the refresh fills the edits from them. The enable rules then
      // run on the clamped values, and the previews are invalidated once everything is settled.
      ClampCopies(page, ctx, 1);
      ClampZoom(page, TRUE);
      SetupMask(ctx) = kSetupRefreshPage;
      SetupPageRefresh(page);
      EvaluateEnableRules(page, ctx);
      ApplyEnableStates(page, ctx);
      ApplyZoomRule(page, ctx, true);
      PreviewInvalidateAll(page, ctx);
      return SetPageResult(page, 0);
    case PSN_KILLACTIVE:
      ClampCopies(page, ctx, 1);
      ClampZoom(page, TRUE);
      // Clearing the guard lets the range message appear even if an earlier apply had set it. The
      // sheet sends PSN_KILLACTIVE to the active page before PSN_APPLY, so OK and Apply pass this
      // check as well.
      b->guard = 0;
      b->zoomRefused = CheckZoomRange(page, b);
      // TRUE keeps the page active, so the user stays with the refused zoom. A value above the
      // maximum was already lowered by ClampZoom, which leaves too small a number as the usual
      // cause.
      return SetPageResult(page, b->zoomRefused ? TRUE : FALSE);
    case PSN_APPLY: {
      const bool stored = SetupPageApply(ctx, page);
      // Later focus changes, such as those while the sheet closes, then raise no range message. If
      // the sheet stays open, the next PSN_KILLACTIVE clears the guard again.
      b->guard = 1;
      return AnswerApply(page, ctx, stored);
    }
    case PSN_RESET:
      b->guard = 1;
      return TRUE;
    case PSN_HELP:
      ShowPageHelp(page, kSetupHelpContext);
      return TRUE;
  }
  return FALSE;
}

INT_PTR SetupDrawItem(HWND page, UiContext* ctx, DRAWITEMSTRUCT* item) {
  switch (item->CtlID) {
    // These combos show pictures, so their items are drawn here; the other owner-drawn controls go
    // to the shared preview drawing.
    case kIdcSetupLayoutList: case kIdcSetupOrderList: case kIdcSetupBorderList: case kIdcSetupOutputMethodList:
      DrawPictureComboItem(page, item, ctx);
      return TRUE;
  }
  return DrawPreviewPageItem(page, ctx, item, kIdcSetupMessageTrigger);
}

}  // namespace

void ApplyZoomRule(HWND page, UiContext* ctx, bool withBindMargin) {
  EnablePageControls(page, kZoomControls, std::size(kZoomControls), ZoomFieldEnabled(ctx, withBindMargin));
}

// Selecting from 0 to 8 covers the longest number that can be typed, so the next digit replaces
// the corrected value instead of being appended to it. Callers must store the value in the slot
// first, because SetDlgItemInt makes NumberEdited run.
void ShowReset(HWND page, int id, uint16_t value) {
  SetDlgItemInt(page, id, value, FALSE);
  if (HWND edit = GetDlgItem(page, id)) {
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, 8);
  }
}

// Deliberately does not raise a small number to the minimum. With a range of 25 to 400, typing 1
// as the start of 150 is left alone, 500 becomes 400, and 0 or an empty field becomes 1 when
// `force` is set. The lower limit is enforced by CheckZoomRange on leaving, and by ShowClamped on
// a refresh.
void ClampZoom(HWND page, BOOL force) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  NumberSlot& zoom = ctx->Zoom;
  bool reset = false;
  if (zoom.current == 0 && force) {
    zoom.current = 1;
    reset = true;
  } else if (zoom.current > zoom.maximum) {
    zoom.current = zoom.maximum;
    reset = true;
  }
  if (reset) ShowReset(page, kIdcSetupZoomEdit, zoom.current);
}

// Returns 1 when the zoom is refused, 0 when it may stand. It tests the text in the edit, not the
// slot, and changes neither.
uint32_t CheckZoomRange(HWND page, SetupBlock* b) {
  UiContext* ctx = SetupContext(b);
  if (!GetDlgItem(page, kIdcSetupZoomEdit)) return 0;  // a page without the zoom field has nothing to check
  const int n = static_cast<int>(GetDlgItemInt(page, kIdcSetupZoomEdit, nullptr, TRUE));
  if (n >= ctx->Zoom.minimum && n <= ctx->Zoom.maximum) return 0;
  // The value is still refused, only silently. The message box moves the focus, and without this a
  // second WM_KILLFOCUS could open another box on top of the first.
  if (b->guard == 1) return 1;
  b->guard = 1;
  // wsprintfW writes at most 1024 characters, which is the size of `text`; lstrcpynW cuts the name
  // to 255 characters plus the terminator.
  WCHAR name[256] = {}, text[1024] = {};
  lstrcpynW(name, StrGet(kStrZoomName), 256);
  wsprintfW(text, StrGet(kStrRangeText), name, static_cast<int>(ctx->Zoom.minimum), static_cast<int>(ctx->Zoom.maximum));
  MessageBoxW(page, text, name, MB_ICONEXCLAMATION);
  if (HWND edit = GetDlgItem(page, kIdcSetupZoomEdit)) {
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
  }
  // Released only after the focus is back in the edit, so the focus changes above cannot re-enter
  // the message.
  b->guard = 0;
  return 1;
}

// The mask is rebuilt from zero, so bits left over from an earlier refresh are dropped. A control
// without a row in kDirtyBits gives mask 0, and none of the groups is refilled. The signature is
// the one shared by SetMarkDirtyRoutine, the step hooks and AnswerViewRadio.
void SetupPageMarkDirty(HWND page, uint16_t control, uint16_t) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  SetupMask(ctx) = 0;
  for (const DirtyBits& row : kDirtyBits)
    if (row.control == control) SetupMask(ctx) |= row.bits;
  SetupPageRefresh(page);
}

namespace {

// Whether the refresh word holds the group's bit, which it then drops.
bool Take(uint32_t& mask, uint32_t bit) {
  const bool set = (mask & bit) != 0;
  mask &= ~bit;
  return set;
}

// A number slot clamped to its range and shown in its edit.
void ShowClamped(HWND page, int edit, NumberSlot& n) {
  if (n.current < n.minimum) n.current = n.minimum;
  if (n.current > n.maximum) n.current = n.maximum;
  SetDlgItemInt(page, edit, n.current, FALSE);
}

// A check box with a state picture beside it.
void ShowStateCheck(HWND page, SetupBlock* b, int id, const CheckSlot& slot, uint16_t area, uint32_t pictures) {
  CheckDlgButton(page, id, slot.current == 1 ? BST_CHECKED : BST_UNCHECKED);
  // The old picture is cleared before the new state is drawn over the same area.
  ClearPictureArea(page, area);
  DrawSetupStatePictures(page, b, pictures);
}

// A check box and the list it switches on.
void ShowCheckAndList(HWND page, int check, const CheckSlot& slot, uint16_t list) {
  SetCheck(page, check, slot.current);
  FillSetupCombo(page, list);
}

// Copies, orientation, the two papers and the zoom.
void RefreshPaperGroups(HWND page, SetupBlock* b, UiContext* ctx, uint32_t& mask) {
  if (Take(mask, kSetupRefreshCopies)) ShowClamped(page, kIdcSetupCopiesEdit, ctx->Copies);
  if (Take(mask, kSetupRefreshOrientation)) {
    const bool portrait = Current(ctx->lpOrientation) == 1;
    CheckDlgButton(page, kIdcSetupPortrait, portrait ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, kIdcSetupLandscape, portrait ? BST_UNCHECKED : BST_CHECKED);
    ClearPictureArea(page, kIdcSetupOrientationArea);
    DrawSetupStatePictures(page, b, kSetupPictureOrientation);
  }
  if (Take(mask, kSetupRefreshDocumentSize)) FillDocumentSizeCombo(page);
  if (Take(mask, kSetupRefreshOutputPaper)) {
    FillOutputPaperCombo(page);
    // The spin's range is set again with the output paper so that it matches the limits the slot
    // holds now. The zoom group comes after it and clamps to those same limits.
    if (HWND ud = GetDlgItem(page, kIdcSetupZoomSpin))
      SendMessageW(ud, UDM_SETRANGE, 0, MAKELPARAM(ctx->Zoom.maximum, ctx->Zoom.minimum));
  }
  if (Take(mask, kSetupRefreshZoom)) ShowClamped(page, kIdcSetupZoomEdit, ctx->Zoom);
}

// Trays, the sort, group and blank-page switches, the output method, the
// confidential check and the paper type.
void RefreshOutputGroups(HWND page, SetupBlock* b, UiContext* ctx, uint32_t& mask) {
  if (Take(mask, kSetupRefreshPaperTray)) FillSetupCombo(page, kIdcSetupPaperTrayList);
  if (Take(mask, kSetupRefreshOutputTray)) FillSetupCombo(page, kIdcSetupOutputTrayList);
  if (Take(mask, kSetupRefreshOutputMode)) FillSetupCombo(page, kIdcSetupOutputModeList);
  if (Take(mask, kSetupRefreshSort))
    ShowStateCheck(page, b, kIdcSetupSortCheck, ctx->Sort_Check, kIdcSetupSortArea, kSetupPictureSort);
  if (Take(mask, kSetupRefreshGroup))
    ShowStateCheck(page, b, kIdcSetupGroupCheck, ctx->Collate_Check, kIdcSetupGroupArea, kSetupPictureGroup);
  if (Take(mask, kSetupRefreshBlankPage))
    ShowStateCheck(page, b, kIdcSetupBlankPageCheck, ctx->PaperLess_Check, kIdcSetupBlankPageArea,
                   kSetupPictureBlankPage);
  if (Take(mask, kSetupRefreshOutputMethod)) FillSetupCombo(page, kIdcSetupOutputMethodList);
  if (Take(mask, kSetupRefreshConfidential)) {
    CheckDlgButton(page, kIdcSetupConfidentialCheck, ctx->Password_Check.current == 1 ? BST_CHECKED : BST_UNCHECKED);
    DrawSetupStatePictures(page, b, 0);
    InvalidateMachinePreview(page, kIdcMachinePreview, ctx);
  }
  if (Take(mask, kSetupRefreshPaperType)) FillPaperTypeCombo(page);
}

// The finishing switches with their lists.
void RefreshFinishingGroups(HWND page, UiContext* ctx, uint32_t& mask) {
  if (Take(mask, kSetupRefreshBooklet)) {
    SetCheck(page, kIdcSetupBookletCheck, ctx->Booklet_Check.current);
    // Booklet wins here: booklet on gives the pair (1, 2), otherwise N-up decides between (1, 1)
    // and (0, 0). RefreshLayoutGroups runs later and prefers N-up, so with both switches on and
    // both bits set the pair ends as (1, 1).
    if (ctx->Booklet_Check.current == 1) SetLayoutPair(ctx, 1, 2);
    else if (ctx->Nup_Check.current == 0) SetLayoutPair(ctx, 0, 0);
    else SetLayoutPair(ctx, 1, 1);
    FillSetupCombo(page, kIdcSetupBookletList);
    // The list on the page is lpBooklet2; its value is copied to lpBooklet after the combo is
    // filled, so the two agree when they are committed.
    SetCurrent(ctx->lpBooklet, Current(ctx->lpBooklet2));
  }
  if (Take(mask, kSetupRefreshEngBooklet))
    ShowCheckAndList(page, kIdcSetupEngBookletCheck, ctx->EngBooklet_Check, kIdcSetupEngBookletList);
  if (Take(mask, kSetupRefreshCenterFinish))
    ShowCheckAndList(page, kIdcSetupCenterFinishCheck, ctx->Set_CenterFinish_Check, kIdcSetupCenterFinishList);
  if (Take(mask, kSetupRefreshStaple)) ShowCheckAndList(page, kIdcSetupStapleCheck, ctx->Staple_Check, kIdcSetupStapleList);
  if (Take(mask, kSetupRefreshDuplex)) ShowCheckAndList(page, kIdcSetupDuplexCheck, ctx->Duplex_Check, kIdcSetupDuplexList);
  if (Take(mask, kSetupRefreshPunch)) ShowCheckAndList(page, kIdcSetupPunchCheck, ctx->Punch_Check, kIdcSetupPunchList);
  if (Take(mask, kSetupRefreshBindMargin))
    ShowCheckAndList(page, kIdcSetupBindMarginCheck, ctx->BindMargin_Check, kIdcSetupBindMarginList);
}

// N-up with its layout, order and border lists, and the quick finishing switch.
void RefreshLayoutGroups(HWND page, UiContext* ctx, uint32_t& mask) {
  if (Take(mask, kSetupRefreshNup)) {
    SetCheck(page, kIdcSetupNupCheck, ctx->Nup_Check.current);
    if (ctx->Nup_Check.current == 1) SetLayoutPair(ctx, 1, 1);
    else if (ctx->Booklet_Check.current == 0) SetLayoutPair(ctx, 0, 0);
    else SetLayoutPair(ctx, 1, 2);
    // These three bits are examined only when the N-up bit is set as well. On their own they stay
    // in the mask until it is next overwritten.
    if (Take(mask, kSetupRefreshLayout)) FillSetupCombo(page, kIdcSetupLayoutList);
    if (Take(mask, kSetupRefreshOrder)) FillSetupOrderCombo(page);
    if (Take(mask, kSetupRefreshBorder)) {
      FillSetupCombo(page, kIdcSetupBorderList);
      SetCurrent(ctx->lpBorder, Current(ctx->lpBorder2));
    }
  }
  if (Take(mask, kSetupRefreshQuickFinishing)) {
    // Comes last so that the quick finishing switch has the final say on the layout pair. Off
    // forces (0, 0) even with N-up on; on restores the pair from the switches, for example (1, 2)
    // for booklet without N-up.
    if (ctx->Layout_Check2.current == 1) {
      if (ctx->Nup_Check.current == 1) SetLayoutPair(ctx, 1, 1);
      else if (ctx->Booklet_Check.current == 1) SetLayoutPair(ctx, 1, 2);
      else SetLayoutPair(ctx, 0, 0);
    } else {
      SetLayoutPair(ctx, 0, 0);
    }
    CheckDlgButton(page, kIdcSetupQuickFinishingCheck, ctx->Layout_Check2.current == 1 ? BST_CHECKED : BST_UNCHECKED);
  }
}

}  // namespace

// Redraws just the groups whose bits are set, so the caller must fill the mask first. The order of
// the groups counts: finishing, N-up and quick finishing each write the same layout pair, and the
// last one holding a bit decides it.
void SetupPageRefresh(HWND page) {
  SetupBlock* b = Block(page);
  if (!b) return;
  UiContext* ctx = SetupContext(b);
  uint32_t& mask = SetupMask(ctx);
  DrawSetupStatePictures(page, b, 0);
  RefreshPaperGroups(page, b, ctx, mask);
  RefreshOutputGroups(page, b, ctx, mask);
  RefreshFinishingGroups(page, ctx, mask);
  RefreshLayoutGroups(page, ctx, mask);
  // View value 1 checks the paper button; anything else, including the 0 read from a missing list,
  // checks the machine button.
  if (Take(mask, kSetupRefreshView))
    CheckRadioButton(page, kIdcViewPaper, kIdcViewMachine, ViewOf(ctx) == 1 ? kIdcViewPaper : kIdcViewMachine);
}

// Turns the edited values into the committed ones. A setting that is missing from these arrays
// would keep its old committed value, so each new slot the page edits needs an entry. A null
// context counts as success.
bool SetupPageApply(UiContext* ctx, HWND) {
  if (!ctx) return true;
  Commit(ctx->Copies);
  Commit(ctx->lpOrientation);
  Commit(ctx->lpMediaSize);
  Commit(ctx->Zoom);
  // The zoom switch and the output paper the user chose, kept for the next
  // sheet of this DEVMODE to put back.
  CommitOutputPaperChoice(ctx);
  OptionListHeader* lists[] = {
      ctx->lpMediaSource, ctx->lpLayout_Select, ctx->lpLayout,      ctx->lpBorder,       ctx->lpOrder,
      ctx->lpBooklet,     ctx->lpStaple,        ctx->lpDuplex,      ctx->lpOutputTray,   ctx->lpOutputOrder,
      ctx->lpOutputMethod, ctx->lpMediaType,    ctx->lpBorder2,     ctx->lpBooklet2,     ctx->lpPunch,
      ctx->lpPunchHoles,  ctx->lpBindMargin,    ctx->lpEngBooklet,  ctx->lpBookletMode,  ctx->lpCenterFinish,
      ctx->lpOhpIntlvType, ctx->lpOIPaperTray,  ctx->lpUDPaperType, ctx->lpUDPaperUnit,  ctx->lpUDMediaType,
      ctx->lpUDMediaUnit, ctx->lpWidePaperPos,  ctx->p100,
  };
  for (OptionListHeader* l : lists) Commit(l);
  CheckSlot* checks[] = {
      &ctx->Layout_Check,  &ctx->Sort_Check,     &ctx->Collate_Check,   &ctx->PaperLess_Check,
      &ctx->Password_Check, &ctx->UnDisplayPassword_Check, &ctx->Layout_Check2, &ctx->Booklet_Check,
      &ctx->Staple_Check,  &ctx->Duplex_Check,   &ctx->Nup_Check,       &ctx->Punch_Check,
      &ctx->BindMargin_Check, &ctx->EngBooklet_Check, &ctx->Set_CenterFinish_Check,
  };
  for (CheckSlot* c : checks) Commit(*c);
  NumberSlot* numbers[] = {&ctx->p148, &ctx->p149, &ctx->fMargin, &ctx->bMargin, &ctx->UDPaperWidth,
                           &ctx->UDPaperLength, &ctx->UDMediaWidth, &ctx->UDMediaLength};
  for (NumberSlot* n : numbers) Commit(*n);
  // Runs after the copying, so the common steps find the new committed values; their result
  // becomes the answer to PSN_APPLY.
  return RunCommonApplySteps(ctx, true);
}

INT_PTR CALLBACK SetupPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  NoteMenuDismissClick(message, lParam);
  // Handled before the block lookup because this message is what creates the block. Messages that
  // arrive earlier, or after WM_DESTROY has freed it, end at the null test below.
  if (message == WM_INITDIALOG) return InitPreviewPage(page, lParam, SetupPageInit);
  SetupBlock* b = Block(page);
  if (!b) return FALSE;
  UiContext* ctx = SetupContext(b);
  if (INT_PTR answer; AnswerMenuPageMessage(page, message, lParam, &answer)) return answer;
  switch (message) {
    case WM_COMMAND:
      ctx->ActiveDialogId = kSetupPageId;
      // The quick menu gets the command first; SetupCommand sees only what it declines.
      if (HandleQuickMenuCommand(page, ctx, LOWORD(wParam))) return TRUE;
      return SetupCommand(page, ctx, wParam);
    case WM_NOTIFY:
      return SetupNotify(page, b, reinterpret_cast<const NMHDR*>(lParam));
    case WM_PAINT:
      // The state pictures are painted straight onto the page, so all of them have to be drawn
      // again when the page is repainted.
      return PaintPage(page, [&] { DrawSetupStatePictures(page, b, kSetupPicturesAll); });
    case WM_DRAWITEM:
      return SetupDrawItem(page, ctx, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_VSCROLL:
      if (reinterpret_cast<HWND>(lParam) == GetDlgItem(page, kIdcSetupZoomSpin)) PreviewInvalidateAll(page, ctx);
      return TRUE;
    case WM_DESTROY:
      // `b` and `ctx` must not be used after this call, which frees the block.
      SetupPageFreeState(page);
      return TRUE;
  }
  return FALSE;
}

