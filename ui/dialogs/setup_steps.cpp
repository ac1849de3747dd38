// The Setup page's feature steps.
#include "ui/dialogs/setup_steps.h"

#include <cstdlib>

#include "settings/destlist.h"
#include "settings/geometry.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/feature_words.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/rules/availability.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/slotvalue.h"
#include "ui/rules/solver.h"
#include "ui/rules/zoom.h"

namespace {

// This list value and the next one name no paper: they are entries of the paper lists that open a
// dialog.
constexpr uint16_t kCustomSizeChoice = 512;
constexpr uint16_t kPrintPositionChoice = 511;
// Set in the output-paper values that ask for a print position. The two entries above, 0x200 and
// 0x1FF, do not contain it.
constexpr uint16_t kWidePaperBit = 0x2000;
constexpr long kSizeTolerance = 1;  // 0.1 mm

// Puts the combo box back to the value the settings hold, after the user has picked an entry that
// was not taken. CB_SETCURSEL sends no selection notice, so the step does not start again.
void Reselect(HWND page, uint16_t control, OptionList* list) {
  if (!list) return;
  SendDlgItemMessageW(page, control, CB_SETCURSEL,
                      static_cast<WPARAM>(FindComboIndex(list, static_cast<int16_t>(list->current))), 0);
}

// The order matters: the rules are evaluated after the refresh, and applyEnableStates then shows
// their outcome on the controls.
void Redisplay(HWND page, UiContext* ctx, const SetupStepHooks& hooks) {
  if (hooks.refresh) hooks.refresh(page, ctx, kSetupRefreshAll);
  EvaluateEnableRules(page, ctx);
  if (hooks.applyEnableStates) hooks.applyEnableStates(page, ctx);
}

void Previews(HWND page, UiContext* ctx, const SetupStepHooks& hooks) {
  if (hooks.invalidatePreviews) hooks.invalidatePreviews(page, ctx);
}

// The identity checks' one message routine.
void IdentityNotice(HWND page, DWORD text, DWORD caption) {
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBoxW(page, StrGet(text), StrGet(caption), MB_ICONINFORMATION);
  SetFocus(GetDlgItem(page, kIdcSetupOutputMethodList));
}

// Turns the confidential check box off when no password is stored.
void DropConfidentialWithoutPassword(HWND page, UiContext* ctx, const SetupStepHooks& hooks) {
  // Nothing to do while a password is stored or the check box is already off.
  if (!StoredPasswordEmpty(ctx) || Cur(ctx->Password_Check) != 1) return;
  MessageBoxW(page, StrGet(25201), StrGet(20023), MB_ICONINFORMATION);
  ctx->Password_Check.current = 0;
  // The value is already 0 at this point, so the redisplay shows the box unchecked.
  if (hooks.markDirty) hooks.markDirty(page, kIdcSetupConfidentialCheck, 0);
}

// Runs the dialog on a copy of the settings, so cancelling needs no undoing. The page's pointer
// shows the copy only while the dialog is open and is set back before the result is looked at. On
// OK chosen becomes the code of the user paper.
bool CustomSizeStep(HWND page, UiContext** pageCtx, uint16_t control, uint16_t* chosen) {
  UiContext* ctx = *pageCtx;
  OptionList* list = control == kIdcSetupDocumentSizeList ? ctx->lpMediaSize : ctx->lpOutputPaper;
  UiContext* copy = UiContextClone(ctx);
  if (!copy) return false;
  *pageCtx = copy;
  // Set 1 is the document size, set 0 the output paper.
  SetCustomSizeSet(copy, control == kIdcSetupDocumentSizeList ? 1 : 0);
  const int16_t current =
      static_cast<int16_t>(Cur(control == kIdcSetupDocumentSizeList ? copy->lpMediaSize : copy->lpOutputPaper));
  // When the list already stands on a user paper, the dialog starts from that one.
  if (IsUdPaperCode(current))
    SetCur(control == kIdcSetupDocumentSizeList ? copy->lpUDPaperType : copy->lpUDMediaType,
           static_cast<uint16_t>(GetUdPaperIndex(current)));
  const INT_PTR result = OpenFeatureDialog(page, kDlgCustomSize, reinterpret_cast<LPARAM>(copy));
  *pageCtx = ctx;
  if (result == IDOK) {
    // The contents are copied back into the page's own object, not the pointer exchanged, so
    // pointers to it and to its lists remain valid.
    UiContextCopy(ctx, copy);
    UiContextFree(&copy);
    const uint16_t index = Cur(control == kIdcSetupDocumentSizeList ? ctx->lpUDPaperType : ctx->lpUDMediaType);
    *chosen = static_cast<uint16_t>(GetUdPaperCode(index));
    RememberPaperSize(control, static_cast<int16_t>(*chosen));
    return true;
  }
  // Reached on Cancel and also when the dialog could not be opened. The settings are unchanged, so
  // the list returns to its former paper.
  UiContextFree(&copy);
  Reselect(page, control, list);
  return false;
}

}  // namespace

bool StoredPasswordEmpty(const UiContext* ctx) {
  WCHAR clear[12] = {};
  // The same scrambling that made the stored form turns it back into clear text.
  ScramblePassword(ctx->confidentialPassword, clear);
  // Ends the text after ten units at the latest, whatever the conversion left behind them.
  clear[10] = u'\0';
  return clear[0] == u'\0';
}

void SetupPaperMargins(UiContext* ctx, uint16_t control, uint16_t chosen) {
  // The list being changed counts with chosen, since its own value may not be stored yet; the
  // other list counts with its current value.
  CalcUserPaperMargins(ctx, control == kIdcSetupDocumentSizeList ? chosen : Cur(ctx->lpMediaSize),
                       control == kIdcSetupOutputPaperList ? chosen : Cur(ctx->lpOutputPaper));
}

void SetupDocumentSizeGiven(UiContext* ctx) {
  if (Cur(ctx->lpMediaSize) != kUserPaper10) return;
  // The margins go first because the zoom is worked out from them. No page is involved, so
  // UpdateAutoZoom gets a null window.
  SetupPaperMargins(ctx, kIdcSetupDocumentSizeList, kUserPaper10);
  UpdateAutoZoom(nullptr, ctx, kIdcSetupDocumentSizeList);
}

void KeptUserPaperSize(HANDLE printer, uint16_t code, long* width, long* length) {
  // Starts at 0, so a lookup that fills in nothing yields 0 x 0.
  LONG w = 0, l = 0;
  GetUdPaperSize(static_cast<int16_t>(code), &w, &l, printer);
  *width = w;
  *length = l;
}

bool OtherPaperSize(long width, long length, long otherWidth, long otherLength) {
  // Against a width of 2100, a width of 2101 is the same size and 2102 another. One differing side
  // is enough.
  return std::abs(width - otherWidth) > kSizeTolerance || std::abs(length - otherLength) > kSizeTolerance;
}

bool SaysOtherThanKept(HANDLE printer, uint16_t code, long width, long length) {
  // Only 0 x 0 counts as no size; with a single side at 0 the comparison still takes place.
  if (!IsUdPaperCode(static_cast<int16_t>(code)) || (width == 0 && length == 0)) return false;
  long keptWidth = 0, keptLength = 0;
  KeptUserPaperSize(printer, code, &keptWidth, &keptLength);
  return OtherPaperSize(width, length, keptWidth, keptLength);
}

bool FitZoomToKeptUserPaper(UiContext* ctx) {
  const uint16_t code = Cur(ctx->lpOutputPaper);
  // The printer is not asked for the paper when the zoom check is off.
  if (ctx->ZoomCheck.current == 0 ||
      !SaysOtherThanKept(ctx->printer, code, ctx->UDMediaWidth.current, ctx->UDMediaLength.current))
    return false;
  SetupPaperMargins(ctx, kIdcSetupOutputPaperList, code);
  UpdateAutoZoom(nullptr, ctx, kIdcSetupOutputPaperList);
  return true;
}

bool SetupPaperStep(HWND page, UiContext** pageCtx, uint16_t control, uint16_t chosen, const SetupStepHooks&) {
  if (!pageCtx || !*pageCtx) return false;
  // Remembered now because CustomSizeStep overwrites chosen with the paper's code, while the
  // solver below still needs to know which entry was picked.
  const bool customSize = chosen == kCustomSizeChoice;
  if (customSize && !CustomSizeStep(page, pageCtx, control, &chosen)) return false;
  UiContext* ctx = *pageCtx;
  // This entry only opens the dialog. The paper stays as it is, so the list is set back to it and
  // the solver does not run.
  if (control == kIdcSetupOutputPaperList && chosen == kPrintPositionChoice) {
    const INT_PTR result = OpenFeatureDialog(page, kDlgPrintPosition, reinterpret_cast<LPARAM>(ctx));
    Reselect(page, kIdcSetupOutputPaperList, ctx->lpOutputPaper);
    if (result == IDOK) MarkSheetChanged(page);
    return false;
  }
  // A wide paper asks for its print position first. Cancelling that dialog does not cancel the
  // paper: the steps below run either way, only without a change list from the dialog.
  if (control == kIdcSetupOutputPaperList && (chosen & kWidePaperBit)) {
    ctx->ActiveDialogId = kDlgPrintPosition;
    SnapshotUiItems(ctx);
    if (OpenFeatureDialog(page, kDlgPrintPosition, reinterpret_cast<LPARAM>(ctx)) == IDOK)
      BuildDialogChangeList(ctx, kDlgPrintPosition);
    ctx->ActiveDialogId = kSetupPageId;
  }
  // Has to precede the solver, which fits the zoom with these margins.
  SetupPaperMargins(ctx, control, chosen);
  // The list still shows the custom-size entry: the solver puts the size just
  // remembered in its place and asks whether to take it (No keeps the paper).
  ResolveAfterChangeTo(page, ctx, control, customSize ? kCustomSizeChoice : chosen);
  CustomSizeCheckLimits(page, ctx);
  MarkSheetChanged(page);
  return true;
}

bool SetupPaperTypeStep(HWND page, UiContext* ctx, uint16_t chosen, const SetupStepHooks& hooks) {
  // Both are kept for Cancel, since the tray can be changed by EnsureAllowedValue as well as by
  // the dialog.
  const uint16_t type = Cur(ctx->lpMediaType), tray = Cur(ctx->lpOIPaperTray);
  if (chosen == 127) {
    const uint32_t enabled = IsItemEnabled(kIdcOhpTrayList);
    // The tray list counts as enabled only while its value is checked and the dialog is open;
    // afterwards it gets back the state read above.
    SetItemEnabled(kIdcOhpTrayList, 1);
    EnsureAllowedValue(page, ctx, kIdcOhpTrayList);
    ctx->ActiveDialogId = kDlgOhpInterleave;
    // Taken before the dialog opens, so that BuildDialogChangeList can work from the state the
    // user started with.
    SnapshotUiItems(ctx);
    const INT_PTR result = OpenFeatureDialog(page, kDlgOhpInterleave, reinterpret_cast<LPARAM>(ctx));
    SetItemEnabled(kIdcOhpTrayList, enabled);
    if (result != IDCANCEL) BuildDialogChangeList(ctx, kDlgOhpInterleave);
    ctx->ActiveDialogId = kSetupPageId;
    if (result == IDCANCEL) {
      SetCur(ctx->lpMediaType, type);
      SetCur(ctx->lpOIPaperTray, tray);
      Reselect(page, kIdcSetupPaperTypeList, ctx->lpMediaType);
      Previews(page, ctx, hooks);
      return false;
    }
  }
  ResolveAfterChangeTo(page, ctx, kIdcSetupPaperTypeList, chosen);
  MarkSheetChanged(page);
  return true;
}

// An entry that needs no dialog goes to the solver. One that does is settled by its dialog: Cancel
// puts the former value back, any other result redisplays the page without running the solver.
void SetupBookletPunchStep(HWND page, UiContext* ctx, uint16_t control, uint16_t chosen, const SetupStepHooks& hooks) {
  OptionList* list = control == kIdcSetupBookletList      ? ctx->lpBooklet2
                     : control == kIdcSetupEngBookletList ? ctx->lpEngBooklet
                                                          : ctx->lpPunch;
  const uint16_t before = Cur(list);
  // The punch dialog opens on value 4, the booklet dialogs on value 3.
  const bool opens = control == kIdcSetupPunchList ? chosen == 4 : chosen == 3;
  if (!opens) {
    ResolveAfterChangeTo(page, ctx, control, chosen);
    MarkSheetChanged(page);
    return;
  }
  const uint16_t dialog = control == kIdcSetupPunchList ? kDlgPunch : kDlgBooklet;
  ctx->ActiveDialogId = dialog;
  const INT_PTR result = OpenFeatureDialog(page, dialog, reinterpret_cast<LPARAM>(ctx));
  ctx->ActiveDialogId = kSetupPageId;
  if (result == IDCANCEL) {
    SetCur(list, before);
    Reselect(page, control, list);
  } else {
    Redisplay(page, ctx, hooks);
    // Only the booklet choices go on to the zoom controls; punching leaves them alone.
    if (control != kIdcSetupPunchList && hooks.applyZoomControls) hooks.applyZoomControls(page, ctx);
    MarkSheetChanged(page);
  }
  Previews(page, ctx, hooks);
}

bool BindMarginChoiceStep(HWND page, UiContext* ctx, uint16_t control, uint16_t pageId, uint16_t chosen,
                          const SetupStepHooks& hooks) {
  const uint16_t before = Cur(ctx->lpBindMargin);
  if (chosen == 10) {
    ctx->ActiveDialogId = kDlgBindMargin;
    SnapshotUiItems(ctx);
    const INT_PTR result = OpenFeatureDialog(page, kDlgBindMargin, reinterpret_cast<LPARAM>(ctx));
    if (result != IDCANCEL) {
      if (hooks.fillBindPositions) hooks.fillBindPositions(page, ctx);
      BuildDialogChangeList(ctx, kDlgBindMargin);
    }
    ctx->ActiveDialogId = pageId;
    if (result == IDCANCEL) {
      SetCur(ctx->lpBindMargin, before);
      Reselect(page, control, ctx->lpBindMargin);
      Previews(page, ctx, hooks);
      return false;
    }
    // The dialog may have set another value than 10, so the solver gets the one now in the
    // settings.
    chosen = Cur(ctx->lpBindMargin);
  }
  ResolveAfterChangeTo(page, ctx, control, chosen);
  MarkSheetChanged(page);
  return true;
}

bool SetupBindMarginStep(HWND page, UiContext* ctx, uint16_t chosen, const SetupStepHooks& hooks) {
  return BindMarginChoiceStep(page, ctx, kIdcSetupBindMarginList, kSetupPageId, chosen, hooks);
}

void SetupOutputMethodStep(HWND page, UiContext* ctx, int position, const SetupStepHooks& hooks) {
  const uint16_t before = Cur(ctx->lpOutputMethod);
  // Positions 1 to 4 become methods 2 to 5; position 0 and anything outside the list become method
  // 1.
  const uint16_t method = position >= 1 && position <= 4 ? static_cast<uint16_t>(position + 1) : 1;
  SetCur(ctx->lpOutputMethod, method);
  uint16_t dialog = 0;
  if (method == 2) dialog = kDlgConfidential;
  if (method == 3 || method == 4) dialog = kDlgBoxSave;
  if (method == 5) dialog = kDlgTimer;
  if (dialog) {
    ctx->ActiveDialogId = dialog;
    // The user settings step sets this mode to 0 before it opens its dialog.
    if (dialog != kDlgTimer) SetConfidentialMode(ctx, 1);
    const INT_PTR result = OpenFeatureDialog(page, dialog, reinterpret_cast<LPARAM>(ctx));
    ctx->ActiveDialogId = kSetupPageId;
    if (result == IDCANCEL) {
      SetCur(ctx->lpOutputMethod, before);
      Reselect(page, kIdcSetupOutputMethodList, ctx->lpOutputMethod);
      return;
    }
    // The dialog can be closed without Cancel and still leave the password or box number empty.
    // The method then falls back to 1, not to the former one, and the page is redisplayed and
    // marked as changed.
    const bool refused = (method == 2 && !CheckStoredPassword(page, ctx)) ||
                         ((method == 3 || method == 4) && !CheckBoxNumber(page, ctx, method));
    if (refused) {
      SetCur(ctx->lpOutputMethod, 1);
      Reselect(page, kIdcSetupOutputMethodList, ctx->lpOutputMethod);
    }
  }
  Redisplay(page, ctx, hooks);
  MarkSheetChanged(page);
}

void SetupConfidentialStep(HWND page, UiContext* ctx, const SetupStepHooks& hooks) {
  ResolveAfterChange(page, ctx, kIdcSetupConfidentialCheck);
  // Read after the solver has run, so the dialog opens only if the check box is still on.
  if (Cur(ctx->Password_Check) == 1) {
    SetConfidentialMode(ctx, 1);
    // The result is not used: what decides is whether a password is stored afterwards.
    OpenFeatureDialog(page, kDlgConfidential, reinterpret_cast<LPARAM>(ctx));
    DropConfidentialWithoutPassword(page, ctx, hooks);
  }
  MarkSheetChanged(page);
}

void SetupUserSettingsStep(HWND page, UiContext* ctx, const SetupStepHooks& hooks) {
  SetConfidentialMode(ctx, 0);
  if (OpenFeatureDialog(page, kDlgUserSettings, reinterpret_cast<LPARAM>(ctx)) != IDOK) return;
  // The dialog may have removed the password that output method 2 depends on, so the choice is
  // tested again and falls back to 1.
  if (Cur(ctx->lpOutputMethod) == 2 && !CheckStoredPassword(page, ctx)) {
    SetCur(ctx->lpOutputMethod, 1);
    Reselect(page, kIdcSetupOutputMethodList, ctx->lpOutputMethod);
    Redisplay(page, ctx, hooks);
    MarkSheetChanged(page);
  }
  DropConfidentialWithoutPassword(page, ctx, hooks);
  // JobComb_Check depends on a stored password too and is switched off with a message of its own.
  if (StoredPasswordEmpty(ctx) && Cur(ctx->JobComb_Check) == 1) {
    MessageBoxW(page, StrGet(25402), StrGet(25401), MB_ICONINFORMATION);
    ctx->JobComb_Check.current = 0;
  }
  MarkSheetChanged(page);
}

bool CheckStoredPassword(HWND page, UiContext* ctx) {
  if (!StoredPasswordEmpty(ctx)) return true;
  IdentityNotice(page, 25202, 20023);
  return false;
}

bool CheckBoxNumber(HWND page, UiContext* ctx, uint16_t method) {
  if (ctx->boxNumber[0]) return true;
  // Only the caption depends on the method: 20021 for method 4, otherwise 20020.
  IdentityNotice(page, 25302, method == 4 ? 20021 : 20020);
  return false;
}
