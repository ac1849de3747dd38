// The Setup page's choices that open a feature dialog first: custom and
// wide paper sizes, OHP interleave, booklet, punch, binding margin, the
// output method, confidential output and the user settings; and the checks
// of the identity those dialogs leave.
#include "settings/destlist.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "ui/pages/setup.h"
#include "ui/rules/availability.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/rules_seams.h"
#include "ui/rules/solver.h"
#include "ui/rules/uictx_words.h"
#include "ui/rules/zoom.h"

namespace {

// Carries out the Setup page choices that need more than storing a value: it reads the chosen
// option, opens the matching dialog if there is one, then keeps the result or puts the old choice
// back. Choices that stand mostly go through ResolveAfterChange and MarkSheetChanged; after some
// dialogs RefreshAfterDialog redraws the page instead. The steps share the page's UiContext, where
// ActiveDialogId names the dialog being edited and must return to kSetupPageId. The password and
// box number are checked after the dialogs, and a choice that lacks its identity is switched off.
constexpr uint16_t kCustomSize = 512;
constexpr uint16_t kPrintPosition = 511;
constexpr uint16_t kOhpPaperType = 127;

SetupBlock* Block(HWND page) { return GetPageBlock<SetupBlock>(page); }

// The value of the option the combo box shows; 65535 when none matches.
uint16_t ChosenValue(HWND page, uint16_t control, const OptionList* list) {
  // The match is by the text shown, not by position, because the combo box can hold fewer entries
  // than the list.
  const uint16_t i = FindOptionByComboText(GetDlgItem(page, control), list);
  return list && i < list->count ? list->Items()[i].value : 65535;
}

// Puts the list's current value back into its combo box.
void Reselect(HWND page, uint16_t control, const OptionList* list) {
  if (!list) return;
  // A current value that the combo box does not show gives a negative position, and -1 clears the
  // selection. CB_SETCURSEL sends no selection-change notification, so this does not start the
  // step again.
  const int16_t position = FindComboIndex(list, static_cast<int16_t>(list->current));
  SendDlgItemMessageW(page, control, CB_SETCURSEL, position < 0 ? static_cast<WPARAM>(-1) : position, 0);
}

void RefreshAfterDialog(HWND page, UiContext* ctx) {
  // The mask must be set before the refresh that uses it, and the enable rules evaluated before
  // their states are applied to the controls.
  SetupMask(ctx) = kSetupMaskAfterDialog;
  SetupPageRefresh(page);
  EvaluateEnableRules(page, ctx);
  ApplyEnableStates(page, ctx);
}

// Opens a dialog that edits the settings while ActiveDialogId names it.
INT_PTR OpenAs(HWND page, UiContext* ctx, uint16_t id, DLGPROC proc) {
  ctx->ActiveDialogId = id;
  const INT_PTR r = OpenModuleDialog(page, id, proc, ctx);
  ctx->ActiveDialogId = kSetupPageId;
  return r;
}

bool PasswordEmpty(const UiContext* ctx) {
  WCHAR plain[12] = {};
  // The stored password is turned into readable form first, since its stored units cannot be
  // tested for emptiness directly. Unit 11 is forced to zero to end the text.
  ScramblePassword(ctx->confidentialPassword, plain);
  plain[11] = 0;
  return plain[0] == 0;
}

void ShowNotice(HWND page, uint32_t text, uint32_t caption) {
  MessageBoxW(page, StrGet(text), StrGet(caption), MB_ICONINFORMATION);
}

// The refusal of the output-method checks: a beep, the message, focus to 172.
void RefuseOutputMethod(HWND page, uint32_t text, uint32_t caption) {
  MessageBeep(MB_ICONEXCLAMATION);
  ShowNotice(page, text, caption);
  if (HWND list = GetDlgItem(page, 172)) SetFocus(list);
}

bool PasswordCheck(HWND page, const UiContext* ctx) {
  if (!PasswordEmpty(ctx)) return true;
  RefuseOutputMethod(page, 25202, 20023);
  return false;
}

bool BoxNumberCheck(HWND page, const UiContext* ctx, uint16_t method) {
  if (ctx->boxNumber[0] != 0) return true;
  RefuseOutputMethod(page, 25302, method == 4 ? 20021 : 20020);
  return false;
}

// Turns confidential output off again when no password is stored.
void DropConfidentialWithoutPassword(HWND page, UiContext* ctx) {
  if (!PasswordEmpty(ctx) || ctx->Password_Check.current != 1) return;
  ShowNotice(page, 25201, 20023);
  ctx->Password_Check.current = 0;
  SetupPageMarkDirty(page, 144, 0);
}

// Writes the value straight into the settings and the combo box without resolving conflicts;
// callers that need the rest of the page updated call RefreshAfterDialog afterwards.
void SetOutputMethod(HWND page, UiContext* ctx, uint16_t value) {
  if (!ctx->lpOutputMethod) return;
  ctx->lpOutputMethod->current = value;
  Reselect(page, 172, ctx->lpOutputMethod);
}

// The custom-size dialog on a working copy: true when it was confirmed, with
// the user paper it left current in *chosen.
bool EditCustomSize(HWND page, SetupBlock* b, uint16_t control, uint16_t* chosen) {
  UiContext* ctx = SetupContext(b);
  UiContext* copy = UiContextClone(ctx);
  if (!copy) return false;
  // From here the page works on the copy, so what the dialog changes can be thrown away. The
  // original pointer must be back in the block before the copy is freed, or the page would keep a
  // dangling context.
  SetupContext(b) = copy;
  SetCustomSizeSet(copy, control == 111 ? 1 : 0);
  OptionList* paper = control == 111 ? copy->lpMediaSize : copy->lpOutputPaper;
  OptionList* user = control == 111 ? copy->lpUDPaperType : copy->lpUDMediaType;
  // If the paper in use is already a user paper, the dialog starts on that one.
  if (paper && user && IsUdPaperCode(static_cast<int16_t>(paper->current)))
    user->current = static_cast<uint16_t>(GetUdPaperIndex(static_cast<int16_t>(paper->current)));
  const INT_PTR r = OpenModuleDialog(page, 2200, CustomSizeDlgProc, copy);
  SetupContext(b) = ctx;
  // A failed copy back counts as a cancel, so the caller puts the old paper back in the combo box.
  const bool confirmed = r == IDOK && UiContextCopy(ctx, copy);
  UiContextFree(&copy);
  if (!confirmed) return false;
  const OptionList* index = control == 111 ? ctx->lpUDPaperType : ctx->lpUDMediaType;
  // User paper 3 gives code 515, but user paper 10 gives 256 and not 522. A missing list or index
  // 0 leaves plain 512.
  const uint16_t n = index ? index->current : 0;
  *chosen = n == 10 ? 256 : static_cast<uint16_t>(kCustomSize + n);
  return true;
}

void PaperMargins(UiContext* ctx, uint16_t media, uint16_t output) {
  if (IsUdPaperCode(static_cast<int16_t>(media))) CalcPaperMargins(ctx, 111, media);
  if (IsUdPaperCode(static_cast<int16_t>(output))) CalcPaperMargins(ctx, 114, output);
}

}  // namespace

void SetupPaperStep(HWND page, uint16_t control) {
  SetupBlock* b = Block(page);
  if (!b) return;
  UiContext* ctx = SetupContext(b);
  OptionList* list = control == 111 ? ctx->lpMediaSize : ctx->lpOutputPaper;
  uint16_t chosen = ChosenValue(page, control, list);
  // Three choices open a dialog. Custom size is replaced by the code of the user paper picked, and
  // a cancel ends the step. Value 511 is an action, not a paper: the combo box goes back to the
  // current paper whatever the dialog returns. For a value with bit 0x2000 the paper stands even
  // when the dialog is cancelled; only the change list depends on IDOK. The test for 65535 is
  // needed because that value has bit 0x2000 set as well.
  if (chosen == kCustomSize) {
    if (!EditCustomSize(page, b, control, &chosen)) {
      Reselect(page, control, list);
      return;
    }
    RememberPaperSize(control, static_cast<int16_t>(chosen));
  } else if (control == 114 && chosen == kPrintPosition) {
    const INT_PTR r = OpenModuleDialog(page, 2355, PrintPosDlgProc, ctx);
    Reselect(page, 114, list);
    if (r == 1) MarkSheetChanged(page);
    return;
  } else if (control == 114 && chosen != 65535 && (chosen & 0x2000)) {
    ctx->ActiveDialogId = 2355;
    SnapshotUiItems(ctx);
    if (OpenModuleDialog(page, 2355, PrintPosDlgProc, ctx) == IDOK) BuildDialogChangeList(ctx, 2355);
    ctx->ActiveDialogId = kSetupPageId;
  }
  const uint16_t media = ctx->lpMediaSize ? ctx->lpMediaSize->current : 0;
  const uint16_t output = ctx->lpOutputPaper ? ctx->lpOutputPaper->current : 0;
  // This step has not stored the choice itself, so it is passed in place of the changed list's
  // value, while the other paper comes from the settings.
  if (control == 111) PaperMargins(ctx, chosen, output);
  else PaperMargins(ctx, media, chosen);
  ResolveAfterChange(page, ctx, control);
  CustomSizeCheckLimits(page, ctx);
  MarkSheetChanged(page);
}

void SetupPaperTypeStep(HWND page) {
  UiContext* ctx = PageContext(page);
  if (!ctx || !ctx->lpMediaType) return;
  const uint16_t oldType = ctx->lpMediaType->current;
  const uint16_t oldTray = ctx->lpOIPaperTray ? ctx->lpOIPaperTray->current : 0;
  bool stands = true;
  if (ChosenValue(page, 122, ctx->lpMediaType) == kOhpPaperType) {
    // Item 2024 is enabled only for the time of the dialog, so that it can be given an allowed
    // value and edited there; its earlier state returns whether the dialog is confirmed or
    // cancelled.
    const uint32_t wasEnabled = IsItemEnabled(2024);
    SetItemEnabled(2024, 1);
    EnsureAllowedValue(page, ctx, 2024);
    ctx->ActiveDialogId = 2020;
    SnapshotUiItems(ctx);
    const INT_PTR r = OpenModuleDialog(page, 2020, OhpInterleaveDlgProc, ctx);
    SetItemEnabled(2024, wasEnabled);
    stands = r != IDCANCEL;
    if (stands) BuildDialogChangeList(ctx, 2020);
    ctx->ActiveDialogId = kSetupPageId;
  }
  if (stands) {
    ResolveAfterChange(page, ctx, 122);
    MarkSheetChanged(page);
    return;
  }
  // The tray goes back along with the paper type, since both may have changed before the cancel.
  ctx->lpMediaType->current = oldType;
  if (ctx->lpOIPaperTray) ctx->lpOIPaperTray->current = oldTray;
  Reselect(page, 122, ctx->lpMediaType);
  PreviewInvalidateAll(page, ctx);
}

void SetupBookletPunchStep(HWND page, uint16_t control) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  OptionList* list = control == 135 ? ctx->lpBooklet2 : control == 160 ? ctx->lpEngBooklet : ctx->lpPunch;
  if (!list) return;
  const uint16_t old = list->current;
  const uint16_t chosen = ChosenValue(page, control, list);
  const bool punch = control == 137;
  // Only value 4 of the punch list and value 3 of the two booklet lists open a dialog. Punch value
  // 3, for example, is resolved at once like any plain choice.
  if (chosen != (punch ? 4 : 3)) {
    ResolveAfterChange(page, ctx, control);
    MarkSheetChanged(page);
    return;
  }
  const INT_PTR r = punch ? OpenAs(page, ctx, 2790, PunchDlgProc) : OpenAs(page, ctx, 2760, BookletDlgProc);
  if (r == IDCANCEL) {
    list->current = old;
    Reselect(page, control, list);
  } else {
    RefreshAfterDialog(page, ctx);
    if (!punch) ApplyZoomRule(page, ctx, true);
    MarkSheetChanged(page);
  }
  PreviewInvalidateAll(page, ctx);
}

void SetupBindMarginStep(HWND page) {
  UiContext* ctx = PageContext(page);
  if (!ctx || !ctx->lpBindMargin) return;
  const uint16_t old = ctx->lpBindMargin->current;
  bool stands = true;
  if (ChosenValue(page, 156, ctx->lpBindMargin) == 10) {
    ctx->ActiveDialogId = 2300;
    SnapshotUiItems(ctx);
    stands = OpenModuleDialog(page, 2300, BindMarginDlgProc, ctx) != IDCANCEL;
    if (stands) {
      // The list is filled again first, so the combo box shows what the dialog left before the
      // change is resolved.
      FillSetupCombo(page, 156);
      BuildDialogChangeList(ctx, 2300);
    }
    ctx->ActiveDialogId = kSetupPageId;
  }
  if (stands) {
    ResolveAfterChange(page, ctx, 156);
    MarkSheetChanged(page);
    return;
  }
  ctx->lpBindMargin->current = old;
  Reselect(page, 156, ctx->lpBindMargin);
  PreviewInvalidateAll(page, ctx);
}

void SetupOutputMethodStep(HWND page) {
  UiContext* ctx = PageContext(page);
  if (!ctx || !ctx->lpOutputMethod) return;
  const uint16_t old = ctx->lpOutputMethod->current;
  // The position read as the value: the list shows the five methods in order.
  const LRESULT position = SendDlgItemMessageW(page, 172, CB_GETCURSEL, 0, 0);
  // Position 0 is method 1 and position 4 is method 5. No selection (-1) also falls to method 1.
  const uint16_t chosen = position >= 1 && position <= 4 ? static_cast<uint16_t>(position + 1) : 1;
  // Stored before the dialog opens, so the dialog already sees the new method; a cancel writes the
  // old one back.
  ctx->lpOutputMethod->current = chosen;
  INT_PTR r = IDOK;
  switch (chosen) {
    case 2:
      SetConfidentialMode(ctx, 1);
      r = OpenAs(page, ctx, 2000, UserSettingsDlgProc);
      break;
    case 3:
    case 4:
      SetConfidentialMode(ctx, 1);
      r = OpenAs(page, ctx, 2001, BoxSaveDlgProc);
      break;
    case 5: r = OpenAs(page, ctx, 2770, TimerDlgProc); break;
  }
  if (chosen != 1 && r == IDCANCEL) {
    SetOutputMethod(page, ctx, old);
    return;
  }
  const bool accepted = chosen == 2 ? PasswordCheck(page, ctx)
                        : chosen == 3 || chosen == 4 ? BoxNumberCheck(page, ctx, chosen)
                                                     : true;
  // A confirmed dialog can still leave no password or box number. Method 3 with an empty box
  // number, for example, shows the message and drops to method 1, and the page is refreshed all
  // the same.
  if (!accepted) SetOutputMethod(page, ctx, 1);
  RefreshAfterDialog(page, ctx);
  MarkSheetChanged(page);
}

void SetupConfidentialStep(HWND page) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  // Resolved first, so that the test below sees the check box's new state.
  ResolveAfterChange(page, ctx, 144);
  if (ctx->Password_Check.current == 1) {
    SetConfidentialMode(ctx, 1);
    OpenModuleDialog(page, 2000, UserSettingsDlgProc, ctx);
    // The dialog's result is not looked at: confidential output stays on only if a password is
    // stored, so a cancel with an earlier password keeps it.
    DropConfidentialWithoutPassword(page, ctx);
  }
  MarkSheetChanged(page);
}

void SetupUserSettingsStep(HWND page) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  SetConfidentialMode(ctx, 0);
  if (OpenModuleDialog(page, 1800, UserSettingsDlgProc, ctx) != IDOK) return;
  // The dialog may have removed the password, so everything that relies on it is tested in turn:
  // output method 2, the confidential check and JobComb_Check. Each is switched off with its own
  // message.
  if (ctx->lpOutputMethod && ctx->lpOutputMethod->current == 2 && !PasswordCheck(page, ctx)) {
    SetOutputMethod(page, ctx, 1);
    RefreshAfterDialog(page, ctx);
    MarkSheetChanged(page);
  }
  DropConfidentialWithoutPassword(page, ctx);
  if (PasswordEmpty(ctx) && ctx->JobComb_Check.current == 1) {
    ShowNotice(page, 25402, 25401);
    ctx->JobComb_Check.current = 0;
  }
  MarkSheetChanged(page);
}
