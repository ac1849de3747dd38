// The image shift dialog (2320): direction and amount of the shift of the
// front and back images, the page interval, whether the machine's own values
// apply, and a back side that follows the front automatically.
#include <algorithm>

#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dlgframe.h"
#include "ui/dialogs/tplkit.h"
#include "ui/ids/dialogs.h"
#include "ui/rules/slotvalue.h"

using namespace tpl;

namespace {

// The "(0-2500)" labels are fixed text. The checks use the minimum and maximum of each NumberSlot,
// so new bounds there need new label texts here too.
const PLAT_DLGITEM kItems[] = {
    Radio(kIdcShiftDriverValues, u"ﾄﾞﾗｲﾊﾞの設定値を使用する(&D)", 10, 6, 140, true),
    Radio(kIdcShiftMachineValues, u"本体の設定値を使用する(&C)", 10, 18, 140),
    Group(kIdcShiftFrontGroup, u"ｵﾓﾃ面", 7, 32, 150, 112), Radio(kIdcShiftFrontLeft, u"左ｼﾌﾄ(&E)", 14, 46, 55, true),
    Radio(kIdcShiftFrontRight, u"右ｼﾌﾄ(&F)", 14, 58, 55), Edit(kIdcShiftFrontHorizontalEdit, 72, 50, 32),
    Spin(kIdcShiftFrontHorizontalSpin, 104, 50), Label(kIdcShiftFrontHorizontalRange, u"(0-2500)", 118, 52, 36),
    Radio(kIdcShiftFrontUp, u"上ｼﾌﾄ(&G)", 14, 74, 55, true), Radio(kIdcShiftFrontDown, u"下ｼﾌﾄ(&H)", 14, 86, 55),
    Edit(kIdcShiftFrontVerticalEdit, 72, 78, 32), Spin(kIdcShiftFrontVerticalSpin, 104, 78),
    Label(kIdcShiftFrontVerticalRange, u"(0-2500)", 118, 80, 36),
    Label(kIdcShiftFrontIntervalLabel, u"ﾍﾟｰｼﾞ間隔", 14, 110, 55), Edit(kIdcShiftFrontIntervalEdit, 72, 108, 32),
    Spin(kIdcShiftFrontIntervalSpin, 104, 108), Label(kIdcShiftFrontIntervalRange, u"(0-2500)", 118, 110, 36),
    Group(kIdcShiftBackGroup, u"ｳﾗ面", 163, 32, 150, 112), Radio(kIdcShiftBackLeft, u"左ｼﾌﾄ(&J)", 170, 46, 55, true),
    Radio(kIdcShiftBackRight, u"右ｼﾌﾄ(&K)", 170, 58, 55), Edit(kIdcShiftBackHorizontalEdit, 228, 50, 32),
    Spin(kIdcShiftBackHorizontalSpin, 260, 50), Label(kIdcShiftBackHorizontalRange, u"(0-2500)", 274, 52, 36),
    Radio(kIdcShiftBackUp, u"上ｼﾌﾄ(&L)", 170, 74, 55, true), Radio(kIdcShiftBackDown, u"下ｼﾌﾄ(&M)", 170, 86, 55),
    Edit(kIdcShiftBackVerticalEdit, 228, 78, 32), Spin(kIdcShiftBackVerticalSpin, 260, 78),
    Label(kIdcShiftBackVerticalRange, u"(0-2500)", 274, 80, 36),
    Label(kIdcShiftBackIntervalLabel, u"ﾍﾟｰｼﾞ間隔", 170, 110, 55), Edit(kIdcShiftBackIntervalEdit, 228, 108, 32),
    Spin(kIdcShiftBackIntervalSpin, 260, 108), Label(kIdcShiftBackIntervalRange, u"(0-2500)", 274, 110, 36),
    Check(kIdcShiftBackAutoCheck, u"ｳﾗ面を自動設定(&O)", 170, 128, 120),
    Label(kIdcShiftUnitNote, u"※ 設定値は 0.1mm 単位。", 10, 150, 160), Ok(206, 150), Cancel(262, 150),
};

// These follow the mode alone: ImgShiftControlEnabled enables them while the mode is 0. The
// automatic check box obeys the same rule but is handled by its own id. In kBackControls it would
// be disabled as soon as it was checked, and the user could not clear it again.
constexpr int kFrontControls[] = {
    kIdcShiftFrontGroup, kIdcShiftFrontLeft, kIdcShiftFrontRight, kIdcShiftFrontUp, kIdcShiftFrontDown,
    kIdcShiftFrontHorizontalRange, kIdcShiftFrontHorizontalEdit, kIdcShiftFrontHorizontalSpin,
    kIdcShiftFrontVerticalEdit, kIdcShiftFrontVerticalSpin, kIdcShiftFrontVerticalRange, kIdcShiftFrontIntervalLabel,
    kIdcShiftFrontIntervalEdit, kIdcShiftFrontIntervalSpin, kIdcShiftFrontIntervalRange, kIdcShiftUnitNote};
// These need mode 0 and an automatic check that is not 1, because a back side that follows the
// front takes no input of its own.
constexpr int kBackControls[] = {
    kIdcShiftBackGroup, kIdcShiftBackLeft, kIdcShiftBackRight, kIdcShiftBackUp, kIdcShiftBackDown,
    kIdcShiftBackHorizontalRange, kIdcShiftBackHorizontalEdit, kIdcShiftBackHorizontalSpin, kIdcShiftBackVerticalEdit,
    kIdcShiftBackVerticalSpin, kIdcShiftBackVerticalRange, kIdcShiftBackIntervalLabel, kIdcShiftBackIntervalEdit,
    kIdcShiftBackIntervalSpin, kIdcShiftBackIntervalRange};

// The six amount edits: front left/right, up/down, interval, then the back.
constexpr int kEdits[6] = {kIdcShiftFrontHorizontalEdit, kIdcShiftFrontVerticalEdit, kIdcShiftFrontIntervalEdit,
                           kIdcShiftBackHorizontalEdit,  kIdcShiftBackVerticalEdit,  kIdcShiftBackIntervalEdit};

// Returns a reference into the context, so assigning to the result changes the setting itself. An
// id that is not one of the first five falls to the back interval, so callers must pass only ids
// from kEdits.
NumberSlot& Amount(UiContext* ctx, int edit) {
  switch (edit) {
    case kIdcShiftFrontHorizontalEdit: return ctx->ImgShiftValueLRF;
    case kIdcShiftFrontVerticalEdit: return ctx->ImgShiftValueUDF;
    case kIdcShiftFrontIntervalEdit: return ctx->ImgShiftPageIntervalF;
    case kIdcShiftBackHorizontalEdit: return ctx->ImgShiftValueLRB;
    case kIdcShiftBackVerticalEdit: return ctx->ImgShiftValueUDB;
    default: return ctx->ImgShiftPageIntervalB;
  }
}

// Refresh bit of a control (0 for none).
uint32_t BitOf(int id) {
  // The two radios of a pair share a bit, and so do an edit and its spin. The twelve bits add up
  // to the 0xFFF set on opening, and ImgShiftRefresh tests the same values as literals, so a
  // change must be made in both places.
  switch (id) {
    case kIdcShiftFrontLeft: case kIdcShiftFrontRight: return 0x001;
    case kIdcShiftFrontHorizontalEdit: case kIdcShiftFrontHorizontalSpin: return 0x002;
    case kIdcShiftFrontUp: case kIdcShiftFrontDown: return 0x004;
    case kIdcShiftFrontVerticalEdit: case kIdcShiftFrontVerticalSpin: return 0x008;
    case kIdcShiftFrontIntervalEdit: case kIdcShiftFrontIntervalSpin: return 0x010;
    case kIdcShiftBackLeft: case kIdcShiftBackRight: return 0x020;
    case kIdcShiftBackHorizontalEdit: case kIdcShiftBackHorizontalSpin: return 0x040;
    case kIdcShiftBackUp: case kIdcShiftBackDown: return 0x080;
    case kIdcShiftBackVerticalEdit: case kIdcShiftBackVerticalSpin: return 0x100;
    case kIdcShiftBackIntervalEdit: case kIdcShiftBackIntervalSpin: return 0x200;
    case kIdcShiftDriverValues: case kIdcShiftMachineValues: return 0x400;
    case kIdcShiftBackAutoCheck: return 0x800;
    default: return 0;
  }
}

// Values as they stood when the dialog opened. Input goes into the context while the dialog is
// still open, so Cancel needs this copy to go back to.
struct Saved {
  uint16_t mode, lrf, udf, lrb, udb, backAuto;
  // In the order of kEdits.
  uint16_t amounts[6];
};

// Per-dialog data, allocated in WM_INITDIALOG and released just before EndDialog.
struct ImgShiftState {
  DlgHead head;
  Saved saved;
};

// Takes the current values only, not the bounds. The initializer fills Saved by position, so it
// must keep the order in which the fields are declared.
Saved ReadValues(UiContext* ctx) {
  Saved v{Cur(ctx->lpImgShiftMode), Cur(ctx->lpImgShiftDirectLRF), Cur(ctx->lpImgShiftDirectUDF),
          Cur(ctx->lpImgShiftDirectLRB), Cur(ctx->lpImgShiftDirectUDB), Cur(ctx->ImgShiftBackAuto_Check), {}};
  for (int i = 0; i < 6; ++i) v.amounts[i] = Amount(ctx, kEdits[i]).current;
  return v;
}

// Counterpart of ReadValues. It changes the context but no control and no refresh bit, which is
// enough because the dialog closes right after it.
void WriteValues(UiContext* ctx, const Saved& v) {
  SetCur(ctx->lpImgShiftMode, v.mode);
  SetCur(ctx->lpImgShiftDirectLRF, v.lrf);
  SetCur(ctx->lpImgShiftDirectUDF, v.udf);
  SetCur(ctx->lpImgShiftDirectLRB, v.lrb);
  SetCur(ctx->lpImgShiftDirectUDB, v.udb);
  ctx->ImgShiftBackAuto_Check.current = v.backAuto;
  for (int i = 0; i < 6; ++i) Amount(ctx, kEdits[i]).current = v.amounts[i];
}

// Derives the enabled states from the context, so a new mode or check value must be stored before
// this is called.
void ImgShiftEnable(HWND dlg, UiContext* ctx) {
  for (int id : kFrontControls) EnableWindow(GetDlgItem(dlg, id), ImgShiftControlEnabled(ctx, id));
  EnableWindow(GetDlgItem(dlg, kIdcShiftBackAutoCheck), ImgShiftControlEnabled(ctx, kIdcShiftBackAutoCheck));
  for (int id : kBackControls) EnableWindow(GetDlgItem(dlg, id), ImgShiftControlEnabled(ctx, id));
}

// An empty text or one of more than four units is refused. An emptied field therefore gets the
// range message when it is checked.
bool IsShortDigitText(const std::u16string& text) {
  if (text.empty() || text.size() > 4) return false;
  return std::all_of(text.begin(), text.begin() + std::min<size_t>(text.size(), 3), IsDigitUnit);
}

// 1 valid, 0 refused (range message, the nearer bound put into the edit).
bool ImgShiftCheckRange(HWND dlg, int edit) {
  ImgShiftState* s = DlgState<ImgShiftState>(dlg);
  // Without state there are no bounds to check against, and answering true keeps the dialog
  // closable.
  if (!s) return true;
  const NumberSlot& slot = Amount(s->head.ctx, edit);
  BOOL ok = FALSE;
  const UINT n = GetDlgItemInt(dlg, edit, &ok, FALSE);
  if (IsShortDigitText(DlgItemText(dlg, edit, 8)) && ok && n >= slot.minimum && n <= slot.maximum) return true;
  ShowRangeErrorBox(dlg, 25601, slot.minimum, slot.maximum, 20231, false);
  // With bounds 0 and 2500, 3000 becomes 2500, while an empty field becomes 0 because ok is false.
  // The new text raises EN_CHANGE, and through it OnAmountChange brings the slot into line.
  SetDlgItemInt(dlg, edit, ok && n > slot.maximum ? slot.maximum : slot.minimum, FALSE);
  SetFocus(GetDlgItem(dlg, edit));
  SendDlgItemMessageW(dlg, edit, EM_SETSEL, 0, 8);
  // An end of -1 selects the whole text, so the next key typed replaces the number just put in.
  SendDlgItemMessageW(dlg, edit, EM_SETSEL, 0, -1);
  // This is the result the sender of a dialog message sees, and it counts only if the dialog
  // procedure returns TRUE, as the IDOK branch does after a refusal.
  SetWindowLongPtrW(dlg, DWLP_MSGRESULT, 1);
  return false;
}

LRESULT CALLBACK ImgShiftEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  HWND dlg = GetParent(edit);
  // After a refusal the focus is already back in this edit, so the message ends here and the
  // edit's own focus handling does not run.
  if (msg == WM_KILLFOCUS && LeaveCheckApplies(edit, wp) && !ImgShiftCheckRange(dlg, GetDlgCtrlID(edit))) return 0;
  if (msg == WM_CHAR && !IsPassingControlChar(wp)) {
    if (!IsDigitUnit(static_cast<WCHAR>(wp))) return RefuseKey();
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::u16string text = DlgItemText(dlg, GetDlgCtrlID(edit), 8);
    // Stops "0" from growing into "00": with the caret behind a leading zero another zero is
    // refused. Other digits pass, so "05" can be typed and reads as 5.
    if (wp == u'0' && start == 1 && !text.empty() && text[0] == u'0') return RefuseKey();
  }
  return CallSavedEditProc(edit, msg, wp, lp);
}

// Copies the number of one edit into another and answers it.
UINT CopyEditNumber(HWND dlg, int from, int to) {
  // No success flag is asked for, so an empty or unreadable source counts as 0 and the target then
  // shows 0.
  const UINT n = GetDlgItemInt(dlg, from, nullptr, FALSE);
  SetDlgItemInt(dlg, to, n, FALSE);
  return n;
}

// Choosing the value already in force does nothing. Otherwise the context is set first, because
// ImgShiftMarkDirty redraws from it at once.
void SetDirection(HWND dlg, CompactOptionList* list, uint16_t value, int control) {
  if (Cur(list) == value) return;
  SetCur(list, value);
  ImgShiftMarkDirty(dlg, static_cast<uint16_t>(control), value);
}

// Answers 0 for anything but a front amount, which the callers use as the test for whether there
// is a back edit to fill.
int FrontToBack(int edit) {
  return edit == kIdcShiftFrontHorizontalEdit ? kIdcShiftBackHorizontalEdit
         : edit == kIdcShiftFrontVerticalEdit ? kIdcShiftBackVerticalEdit
         : edit == kIdcShiftFrontIntervalEdit ? kIdcShiftBackIntervalEdit
                                              : 0;
}

// EN_CHANGE of an amount: a number above the maximum becomes the maximum at
// once, selected; one below the minimum or an empty field waits for the
// field's leave check or OK. A front amount with the back following is
// copied into the back after the clamp, so that the back edit never holds
// a number out of range (its own clamp would take the focus from the field
// being typed in, whose leave check would then report the half-typed number).
void OnAmountChange(HWND dlg, UiContext* ctx, int edit) {
  NumberSlot& slot = Amount(ctx, edit);
  BOOL ok = FALSE;
  UINT n = GetDlgItemInt(dlg, edit, &ok, FALSE);
  // The slot keeps its last accepted number while the field is empty or too low.
  if (!ok || n < slot.minimum) return;
  const bool above = n > slot.maximum;
  if (above) n = slot.maximum;
  const int back = FrontToBack(edit);
  if (back && Cur(ctx->ImgShiftBackAuto_Check) == 1) {
    // Set before the text, so that the EN_CHANGE raised by the back edit finds its slot already
    // equal and returns without further work.
    Amount(ctx, back).current = static_cast<uint16_t>(n);
    SetDlgItemInt(dlg, back, n, FALSE);
  }
  // A number above the maximum goes on even if the slot needs no change. With a maximum and
  // current value of 2500, typing 3000 gives n = 2500, but the edit still shows 3000 and must be
  // rewritten.
  if (n == slot.current && !above) return;
  // Stored before the edit is rewritten, because SetDlgItemInt calls back into this function
  // through EN_CHANGE and that inner call must find nothing left to do.
  slot.current = static_cast<uint16_t>(n);
  if (!above) return;
  SetDlgItemInt(dlg, edit, n, FALSE);
  // A disabled edit must not get the keyboard focus, and the back edits are disabled while the
  // back follows the front.
  if (IsWindowEnabled(GetDlgItem(dlg, edit))) SetFocus(GetDlgItem(dlg, edit));
  SendDlgItemMessageW(dlg, edit, EM_SETSEL, 0, 8);
}

void OnCommand(HWND dlg, ImgShiftState* s, int id, int code) {
  UiContext* ctx = s->head.ctx;
  // Read before the switch, so in the check box case this is the state before the click.
  const bool backAuto = Cur(ctx->ImgShiftBackAuto_Check) == 1;
  switch (id) {
    case kIdcShiftDriverValues:
    case kIdcShiftMachineValues:
      SetDirection(dlg, ctx->lpImgShiftMode, id == kIdcShiftMachineValues ? 1 : 0, id);
      return;
    case kIdcShiftFrontLeft:
    case kIdcShiftFrontRight:
      SetDirection(dlg, ctx->lpImgShiftDirectLRF, id == kIdcShiftFrontRight ? 1 : 0, id);
      if (backAuto) {
        // ImgShiftBackFollows changes the context only and sets no refresh bit, so the back radios
        // have to be set here by hand.
        ImgShiftBackFollows(ctx, id);
        CheckRadioButton(dlg, kIdcShiftBackLeft, kIdcShiftBackRight,
                         Cur(ctx->lpImgShiftDirectLRB) == 1 ? kIdcShiftBackRight : kIdcShiftBackLeft);
      }
      return;
    case kIdcShiftFrontUp:
    case kIdcShiftFrontDown:
      SetDirection(dlg, ctx->lpImgShiftDirectUDF, id == kIdcShiftFrontDown ? 1 : 0, id);
      if (backAuto) {
        ImgShiftBackFollows(ctx, id);
        CheckRadioButton(dlg, kIdcShiftBackUp, kIdcShiftBackDown,
                         Cur(ctx->lpImgShiftDirectUDB) == 1 ? kIdcShiftBackDown : kIdcShiftBackUp);
      }
      return;
    case kIdcShiftBackLeft:
    case kIdcShiftBackRight:
      SetDirection(dlg, ctx->lpImgShiftDirectLRB, id == kIdcShiftBackRight ? 1 : 0, id);
      return;
    case kIdcShiftBackUp:
    case kIdcShiftBackDown:
      SetDirection(dlg, ctx->lpImgShiftDirectUDB, id == kIdcShiftBackDown ? 1 : 0, id);
      return;
    case kIdcShiftBackAutoCheck:
      // The new value must be stored before the calls below, since ImgShiftBackFollows does
      // nothing unless it reads 1. Turning the check off leaves the back values as they are and
      // only enables their controls again.
      ctx->ImgShiftBackAuto_Check.current = backAuto ? 0 : 1;
      ImgShiftMarkDirty(dlg, kIdcShiftBackAutoCheck, ctx->ImgShiftBackAuto_Check.current);
      if (!backAuto) {
        // Either id of a pair would do, as it only selects which direction is carried over. A
        // front shift of 0 (left) makes the back 1 (right), while up and down are taken over
        // unchanged.
        ImgShiftBackFollows(ctx, kIdcShiftFrontRight);
        ImgShiftBackFollows(ctx, kIdcShiftFrontDown);
        CheckRadioButton(dlg, kIdcShiftBackLeft, kIdcShiftBackRight,
                         Cur(ctx->lpImgShiftDirectLRB) == 1 ? kIdcShiftBackRight : kIdcShiftBackLeft);
        CheckRadioButton(dlg, kIdcShiftBackUp, kIdcShiftBackDown,
                         Cur(ctx->lpImgShiftDirectUDB) == 1 ? kIdcShiftBackDown : kIdcShiftBackUp);
        // The amounts are read from the front edits rather than from the slots, so the back shows
        // the same numbers the user sees on the front. The value goes into both the back edit and
        // its slot.
        for (int front : {kIdcShiftFrontHorizontalEdit, kIdcShiftFrontVerticalEdit, kIdcShiftFrontIntervalEdit})
          Amount(ctx, FrontToBack(front)).current = static_cast<uint16_t>(CopyEditNumber(dlg, front, FrontToBack(front)));
      }
      return;
    default:
      // Only text changes of the six amounts matter here. Other ids and notifications are ignored.
      if (code == EN_CHANGE && std::find(std::begin(kEdits), std::end(kEdits), id) != std::end(kEdits))
        OnAmountChange(dlg, ctx, id);
  }
}

}  // namespace

// The single rule for what can be used, with mode 0 meaning the driver's values. Back controls are
// tested first because they have the extra condition. Ids in neither list, such as the two mode
// radios, stay enabled.
bool ImgShiftControlEnabled(const UiContext* ctx, int control) {
  const bool driver = Cur(ctx->lpImgShiftMode) == 0;
  if (std::find(std::begin(kBackControls), std::end(kBackControls), control) != std::end(kBackControls))
    return driver && Cur(ctx->ImgShiftBackAuto_Check) != 1;
  if (control == kIdcShiftBackAutoCheck ||
      std::find(std::begin(kFrontControls), std::end(kFrontControls), control) != std::end(kFrontControls))
    return driver;
  return true;
}

// Works on the context without needing a window, so a caller with the dialog open must update the
// back controls itself.
void ImgShiftBackFollows(UiContext* ctx, int control) {
  if (Cur(ctx->ImgShiftBackAuto_Check) != 1) return;
  switch (control) {
    case kIdcShiftFrontLeft:
    case kIdcShiftFrontRight:
      // Left and right are swapped for the back: 0 becomes 1, and anything else becomes 0.
      SetCur(ctx->lpImgShiftDirectLRB, Cur(ctx->lpImgShiftDirectLRF) == 0 ? 1 : 0);
      return;
    case kIdcShiftFrontUp:
    case kIdcShiftFrontDown:
      SetCur(ctx->lpImgShiftDirectUDB, Cur(ctx->lpImgShiftDirectUDF));
      return;
    case kIdcShiftBackAutoCheck:
      // The check box id stands for the whole back side: the function calls itself once for each
      // direction pair and each amount.
      for (int c : {kIdcShiftFrontRight, kIdcShiftFrontDown, kIdcShiftFrontHorizontalEdit, kIdcShiftFrontVerticalEdit,
                    kIdcShiftFrontIntervalEdit})
        ImgShiftBackFollows(ctx, c);
      return;
    default:
      // Copies the front slot's number. Ids without a back counterpart give 0 and change nothing.
      if (const int back = FrontToBack(control)) Amount(ctx, back).current = Amount(ctx, control).current;
  }
}

const PLAT_DLGTEMPLATE kTplImageShift = Dialog(u"ｲﾒｰｼﾞｼﾌﾄ設定", 320, 170, kItems);

// Brings the controls whose bits are set into line with the context, then clears the bits. A null
// context means the one held in the dialog's state.
void ImgShiftRefresh(HWND dlg, UiContext* ctx) {
  ImgShiftState* s = DlgState<ImgShiftState>(dlg);
  if (!dlg || !s) return;
  if (!ctx) ctx = s->head.ctx;
  uint32_t& word = RefreshWord(ctx, kRefreshImageShift);
  auto radio = [&](uint32_t bit, int first, const CompactOptionList* list) {
    // Relies on the second radio of each pair having the id right after the first.
    if (word & bit) CheckRadioButton(dlg, first, first + 1, Cur(list) == 1 ? first + 1 : first);
  };
  radio(0x001, kIdcShiftFrontLeft, ctx->lpImgShiftDirectLRF);
  radio(0x004, kIdcShiftFrontUp, ctx->lpImgShiftDirectUDF);
  radio(0x020, kIdcShiftBackLeft, ctx->lpImgShiftDirectLRB);
  radio(0x080, kIdcShiftBackUp, ctx->lpImgShiftDirectUDB);
  // Runs parallel to kEdits and must match the bits BitOf gives for those edits.
  constexpr uint32_t kEditBits[6] = {0x002, 0x008, 0x010, 0x040, 0x100, 0x200};
  for (int i = 0; i < 6; ++i)
    if (word & kEditBits[i]) SetDlgItemInt(dlg, kEdits[i], Amount(ctx, kEdits[i]).current, FALSE);
  // The mode decides the enabled state of both sides, so a change of it also runs ImgShiftEnable.
  if (word & 0x400) {
    ImgShiftEnable(dlg, ctx);
    CheckRadioButton(dlg, kIdcShiftDriverValues, kIdcShiftMachineValues,
                     Cur(ctx->lpImgShiftMode) == 1 ? kIdcShiftMachineValues : kIdcShiftDriverValues);
  }
  if (word & 0x800) {
    ImgShiftEnable(dlg, ctx);
    CheckDlgButton(dlg, kIdcShiftBackAutoCheck, Cur(ctx->ImgShiftBackAuto_Check) == 1 ? BST_CHECKED : BST_UNCHECKED);
  }
  word = 0;
}

// Sets the control's bit and refreshes at once, so the context must already hold the new value.
// Controls without a bit, or a dialog without state, are left alone.
void ImgShiftMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  ImgShiftState* s = DlgState<ImgShiftState>(dlg);
  const uint32_t bit = BitOf(control);
  if (!s || !bit) return;
  RefreshWord(s->head.ctx, kRefreshImageShift) |= bit;
  ImgShiftRefresh(dlg, s->head.ctx);
}

INT_PTR CALLBACK ImgShiftDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* ctx = reinterpret_cast<UiContext*>(lp);
    InstallFeatureDialogRoutines();
    ImgShiftState* s = AllocDlgState<ImgShiftState>(dlg, ctx);
    // The dialog stays open without state. Later code tests for that, so Cancel simply has nothing
    // to restore.
    if (!s) return TRUE;
    for (int edit : kEdits) {
      // The spin is addressed as edit + 1, so each spin id must directly follow the id of its
      // edit.
      SendDlgItemMessageW(dlg, edit + 1, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dlg, edit)), 0);
      // The low word is the upper limit. The spin may run past the slot's maximum, and
      // OnAmountChange then pulls the number back.
      SendDlgItemMessageW(dlg, edit + 1, UDM_SETRANGE, 0, MAKELPARAM(9999, 0));
      SendDlgItemMessageW(dlg, edit, EM_LIMITTEXT, 4, 0);
    }
    CheckDlgButton(dlg, kIdcShiftBackAutoCheck, Cur(ctx->ImgShiftBackAuto_Check) == 1 ? BST_CHECKED : BST_UNCHECKED);
    // Sets the twelve bits BitOf knows, so the first refresh fills in every setting.
    RefreshWord(ctx, kRefreshImageShift) = 0xFFF;
    EnableWindow(GetDlgItem(dlg, kIdcShiftDriverValues), TRUE);
    EnableWindow(GetDlgItem(dlg, kIdcShiftMachineValues), TRUE);
    ImgShiftEnable(dlg, ctx);
    // Must come before the refresh. Filling the edits raises EN_CHANGE, and with the back
    // following the front that handler can overwrite back amounts, which Cancel could then no
    // longer restore.
    s->saved = ReadValues(ctx);
    ImgShiftRefresh(dlg, ctx);
    for (int edit : kEdits) SubclassDlgEdit(dlg, edit, ImgShiftEditProc);
    return TRUE;
  }
  if (ServeDialogHelp(dlg, msg, lp)) return TRUE;
  if (msg != WM_COMMAND) return FALSE;
  ImgShiftState* s = DlgState<ImgShiftState>(dlg);
  const int id = LOWORD(wp);
  if (s) s->head.ctx->ActiveDialogId = kDlgImageShift;
  if (id == IDOK) {
    // The accepted input is already in the context, so OK only has to check it. The first refused
    // edit keeps the dialog open, and disabled edits are checked as well.
    for (int edit : kEdits)
      if (!RunBusy(dlg, [&] { return ImgShiftCheckRange(dlg, edit); })) return TRUE;
  } else if (id == IDCANCEL) {
    // Undoes what was written into the context since the dialog opened.
    if (s) WriteValues(s->head.ctx, s->saved);
  } else {
    if (s) OnCommand(dlg, s, id, HIWORD(wp));
    return TRUE;
  }
  // Reached by OK and Cancel only. The state is gone after this call, so nothing below may use s.
  FreeDialogState(dlg);
  EndDialog(dlg, id);
  return TRUE;
}
