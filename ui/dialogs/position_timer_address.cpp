// Three small dialogs: the print position of wide and custom-size sheets
// (2355), the print start time of timer printing with a clock of the local
// time (2770), and the printer's network address (1810).
#include <algorithm>

#include "settings/strres.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dlgframe.h"
#include "ui/dialogs/tplkit.h"
#include "ui/ids/dialogs.h"
#include "ui/library/preview.h"
#include "ui/rules/pagelist_entry.h"
#include "ui/rules/slotvalue.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

using namespace tpl;

namespace {

// ---- Print position (2355) ------------------------------------------------------

const PLAT_DLGITEM kPrintPosItems[] = {
    Group(kIdcPositionGroup, u"ﾜｲﾄﾞ紙/不定形ｻｲｽﾞ 印刷位置", 7, 5, 186, 70),
    Radio(kIdcPositionLeading, u"先端(&F)", 16, 20, 60, true), Radio(kIdcPositionCentre, u"中央(&C)", 16, 36, 60),
    Radio(kIdcPositionTrailing, u"後端(&E)", 16, 52, 60), Hidden(kIdcPositionPicture, 204, 12, 60, 40),
    Label(kIdcPositionFeedLabel, u"用紙送り方向", 204, 60, 60), Ok(160, 82), Cancel(216, 82),
};

// Indexed by the position value 0, 1 or 2, which is why the resource numbers are not in ascending
// order: position 1 draws 10232 and position 2 draws 10231.
constexpr UINT kPrintPosBitmaps[3] = {10230, 10232, 10231};  // leading edge, centre, trailing edge
constexpr UINT kPrintPosMask = 10233;

// A click on a radio button writes to the settings at once, so the position found at opening is
// kept here for Cancel to put back.
struct PrintPosState {
  DlgHead head;
  uint8_t savedPosition;
};

// Draws the picture in two passes at the place of the hidden picture control. The mask is ANDed
// onto the background first and the chosen bitmap is then ORed in; in the other order the mask
// would cut into the picture.
void PaintPrintPos(HWND dlg, HDC hdc, UiContext* ctx) {
  // Limits the table index to the three bitmaps: a stored 7 would be drawn as 2.
  const uint16_t pos = std::min<uint16_t>(Cur(ctx->lpWidePaperPos), 2);
  const RECT r = ControlRect(dlg, kIdcPositionPicture);
  PreviewBlitAt(hdc, r.left, r.top, kPrintPosMask, SRCAND);
  PreviewBlitAt(hdc, r.left, r.top, kPrintPosBitmaps[pos], SRCPAINT);
}

// ---- Timer (2770) ---------------------------------------------------------------

const PLAT_DLGITEM kTimerItems[] = {
    Label(kIdcTimerLabel, u"印刷開始時刻(&T)", 10, 12, 70), Edit(kIdcTimerHourEdit, 82, 10, 24),
    Spin(kIdcTimerHourSpin, 106, 10), Label(kIdcTimerColon, u"：", 118, 12, 8), Edit(kIdcTimerMinuteEdit, 126, 10, 24),
    Spin(kIdcTimerMinuteSpin, 150, 10), Group(kIdcTimerClockGroup, u"現在時刻", 10, 30, 90, 28),
    Label(kIdcTimerClock, u"00:00", 20, 42, 60),
    {kIdcTimerNowButton, u"Button", u"現在時刻を反映(&C)", WS_VISIBLE | WS_TABSTOP, 0, 106, 40, 80, 14}, Ok(80, 68),
    Cancel(136, 68),
};

// The same number is used to start the timer, to recognise its WM_TIMER and to stop it.
constexpr UINT_PTR kClockTimer = 1;
// In milliseconds. The clock shows whole minutes, so at 30 seconds it lags the local time by about
// half a minute at most.
constexpr UINT kClockPeriod = 30000;

// The limits are copied from the two number slots at opening and serve CheckTimerField. The saved
// values are for Cancel, because the slots follow the edits while the dialog is open.
struct TimerState {
  DlgHead head;
  uint16_t hourMax, hourMin, minuteMax, minuteMin, savedHour, savedMinute;
};

// Expects the id of an edit. Whatever is not the hour edit gets the minute slot, so the id of the
// hour spin would reach the wrong one.
NumberSlot& TimerSlot(UiContext* ctx, int edit) { return edit == kIdcTimerHourEdit ? ctx->p148 : ctx->p149; }

// Pads to two digits, so 7 becomes "07"; a longer number is not cut. Writing to an edit also
// raises EN_CHANGE, through which TimerOnEditChange stores the number in its slot.
void SetTwoDigits(HWND dlg, int id, unsigned value) {
  WCHAR text[16];
  wsprintfW(text, u"%02d", value);
  SetDlgItemTextW(dlg, id, text);
}

void UpdateTimerClock(HWND dlg) {
  WCHAR text[16] = {};
  uint16_t h = 0, m = 0;
  FormatCurrentTime(0, text, &h, &m);
  SetDlgItemTextW(dlg, kIdcTimerClock, text);
}

// Empty or non-digit text fails with the minimum to show, a number above the
// maximum with the maximum.
bool CheckTimeText(const std::u16string& text, uint16_t maximum, uint16_t minimum, uint16_t* show) {
  // The digit test has to come before the conversion, since std::stoul throws on text that starts
  // with no number. all_of holds for an empty string, so that case needs its own test.
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigitUnit)) {
    *show = minimum;
    return false;
  }
  // With a maximum of 23, "23" passes, while "24" fails and hands back 23 as the value to show.
  if (std::stoul(std::string(text.begin(), text.end())) > maximum) {
    *show = maximum;
    return false;
  }
  return true;
}

// Runs when an edit loses the focus and again for both edits on OK. A good entry is stored in its
// slot; a bad one is reported, replaced by the nearest limit that CheckTimeText names, and gets
// the focus back. False tells the caller to stop what it was doing.
bool CheckTimerField(HWND dlg, int edit) {
  TimerState* s = DlgState<TimerState>(dlg);
  // Without state there are no limits to test against, so the focus change is not held up.
  if (!s) return true;
  const bool hour = edit == kIdcTimerHourEdit;
  uint16_t show = 0;
  if (CheckTimeText(DlgItemText(dlg, edit, 2), hour ? s->hourMax : s->minuteMax, hour ? s->hourMin : s->minuteMin,
                    &show)) {
    TimerSlot(s->head.ctx, edit).current = static_cast<uint16_t>(GetDlgItemInt(dlg, edit, nullptr, FALSE));
    return true;
  }
  MessageBeep(MB_ICONEXCLAMATION);
  // The message is made of three string resources in a row. The first is turned into a u16string
  // so that + joins texts.
  std::u16string text = std::u16string(StrGet(25901)) + StrGet(25902) + StrGet(25903);
  MessageBoxW(dlg, text.c_str(), StrGet(25900), MB_ICONEXCLAMATION);
  // The replacement goes in before the focus returns, so the user comes back to a field that
  // already holds an acceptable value.
  SetTwoDigits(dlg, edit, show);
  RefocusInvalidEdit(dlg, static_cast<uint32_t>(edit));
  return false;
}

// Serves both the hour and the minute edit; the control id of the window tells CheckTimerField
// which one it is.
LRESULT CALLBACK TimerEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  // A refused character never reaches the edit's own procedure, so the text stays as it was and no
  // EN_CHANGE follows.
  if (msg == WM_CHAR && !IsPassingControlChar(wp) && !IsDigitUnit(static_cast<WCHAR>(wp))) return RefuseKey();
  // For WM_KILLFOCUS wp is the window that receives the focus, and LeaveCheckApplies decides from
  // it whether the entry is tested at all. After a failed test the message ends here, because
  // CheckTimerField has already asked for the focus to come back.
  if (msg == WM_KILLFOCUS && LeaveCheckApplies(edit, wp) && !CheckTimerField(GetParent(edit), GetDlgCtrlID(edit)))
    return 0;
  return CallSavedEditProc(edit, msg, wp, lp);
}

void TimerInitDialog(HWND dlg, UiContext* ctx) {
  TimerState* s = AllocDlgState<TimerState>(dlg, ctx);
  // The dialog still opens in this case, without limits, spins or clock timer; TimerDlgProc then
  // only lets OK and Cancel close it.
  if (!s) return;
  RefreshWord(ctx, kRefreshTimer) = 0;
  // The values have to be saved before TimerRefresh fills the edits below: the EN_CHANGE this
  // raises goes to TimerOnEditChange, which may bring a slot into its range.
  s->savedHour = ctx->p148.current;
  s->savedMinute = ctx->p149.current;
  s->hourMax = ctx->p148.maximum;
  s->hourMin = ctx->p148.minimum;
  s->minuteMax = ctx->p149.maximum;
  s->minuteMin = ctx->p149.minimum;
  for (int edit : {kIdcTimerHourEdit, kIdcTimerMinuteEdit}) {
    const NumberSlot& slot = TimerSlot(ctx, edit);
    // Relies on each spin having the id that follows its edit.
    SendDlgItemMessageW(dlg, edit + 1, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dlg, edit)), 0);
    // UDM_SETRANGE takes the upper limit in the low word and the lower limit in the high word,
    // hence the maximum first.
    SendDlgItemMessageW(dlg, edit + 1, UDM_SETRANGE, 0, MAKELPARAM(slot.maximum, slot.minimum));
    SendDlgItemMessageW(dlg, edit, EM_LIMITTEXT, 2, 0);
  }
  UpdateTimerClock(dlg);
  // Bits 0x02 and 0x04 make TimerRefresh write the hour and the minute from their slots.
  RefreshWord(ctx, kRefreshTimer) = 0x07;
  TimerRefresh(dlg, ctx);
  SubclassDlgEdit(dlg, kIdcTimerHourEdit, TimerEditProc);
  SubclassDlgEdit(dlg, kIdcTimerMinuteEdit, TimerEditProc);
  // With no callback given, the ticks arrive as WM_TIMER in TimerDlgProc. EndTimerDialog stops
  // them.
  SetTimer(dlg, kClockTimer, kClockPeriod, nullptr);
}

// Keeps the slot in step with the edit at every change, whether typed, spun or set by the program.
// GetDlgItemInt gives 0 for an empty field, so clearing one counts as entering 0.
void TimerOnEditChange(HWND dlg, UiContext* ctx, int edit) {
  NumberSlot& slot = TimerSlot(ctx, edit);
  unsigned n = GetDlgItemInt(dlg, edit, nullptr, FALSE);
  if (n < slot.minimum || n > slot.maximum) {
    n = n < slot.minimum ? slot.minimum : slot.maximum;
    // Stored before the text is replaced, because SetTwoDigits raises EN_CHANGE and enters this
    // function again. That inner call finds a number in range and ends the recursion: with a
    // maximum of 23, typing 24 writes "23", which the inner call simply stores.
    slot.current = static_cast<uint16_t>(n);
    SetTwoDigits(dlg, edit, n);
    RefocusInvalidEdit(dlg, static_cast<uint32_t>(edit));
  }
  slot.current = static_cast<uint16_t>(n);
}

// The shared way out for OK and Cancel. The saved values go with the state, so Cancel has to put
// them back into the slots before calling this.
void EndTimerDialog(HWND dlg, INT_PTR result) {
  KillTimer(dlg, kClockTimer);
  FreeDialogState(dlg);
  EndDialog(dlg, result);
}

// ---- Network address (1810) -----------------------------------------------------

const PLAT_DLGITEM kNetItems[] = {
    Label(kIdcAddressLabel, u"IPｱﾄﾞﾚｽ(&I)", 10, 12, 50), Edit(kIdcAddressOctet1, 62, 10, 22),
    Label(kIdcAddressDot1, u".", 85, 12, 4), Edit(kIdcAddressOctet2, 90, 10, 22),
    Label(kIdcAddressDot2, u".", 113, 12, 4), Edit(kIdcAddressOctet3, 118, 10, 22),
    Label(kIdcAddressDot3, u".", 141, 12, 4), Edit(kIdcAddressOctet4, 146, 10, 22), Ok(64, 34), Cancel(120, 34),
};

// In the order of the address, which NetAddressOk follows when it joins the parts. The ids must
// also be consecutive, since NetOctetEditProc finds the next edit by adding 1.
constexpr int kOctetEdits[4] = {kIdcAddressOctet1, kIdcAddressOctet2, kIdcAddressOctet3, kIdcAddressOctet4};
constexpr size_t kAddressUnits = 16;

// The text is the caller's own buffer. It is read at opening and written only when OK accepts all
// four parts, so it must outlive the dialog.
struct NetState {
  DlgHead head;
  WCHAR* text;
};

// Refuses a digit that would make a part larger than 255 and moves on by itself once a part has
// three digits. It looks at the text as it stands before the new character goes in.
LRESULT CALLBACK NetOctetEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_CHAR || IsPassingControlChar(wp)) return CallSavedEditProc(edit, msg, wp, lp);
  const auto ch = static_cast<WCHAR>(wp);
  if (!IsDigitUnit(ch)) return RefuseKey();
  HWND dlg = GetParent(edit);
  const int id = GetDlgCtrlID(edit);
  const std::u16string text = DlgItemText(dlg, id, 3);
  // Fewer than two digits plus one more make at most 99, so only the third digit needs the range
  // test.
  if (text.size() != 2) return CallSavedEditProc(edit, msg, wp, lp);
  const int first = (text[0] - u'0') * 10 + (text[1] - u'0');
  // After "25" the digits 0 to 5 pass and 6 is refused; after "26" every digit is refused, since
  // even 260 is too large.
  if (first > 25 || (first == 25 && ch > u'5')) return RefuseKey();
  // The digit has to be entered before the focus moves, as the part is complete only then.
  const LRESULT r = CallSavedEditProc(edit, msg, wp, lp);
  if (id == kIdcAddressOctet4) {
    SetFocus(GetDlgItem(dlg, IDOK));
  } else {
    FocusAndSelect(dlg, id + 1);
  }
  return r;
}

void NetAddressInitDialog(HWND dlg, WCHAR* text) {
  NetState* s = AllocDlgState<NetState>(dlg, nullptr);
  if (!s) return;
  s->text = text;
  if (text && text[0]) {
    // Stops at the terminator or after 16 units, whichever comes first, so a buffer without a
    // terminator is not read past its end.
    std::u16string copy(text, std::find(text, text + kAddressUnits, u'\0'));
    size_t part = 0, from = 0;
    while (part < 4 && from <= copy.size()) {
      const size_t dot = std::min(copy.find(u'.', from), copy.size());
      // Cut to three characters here because EM_LIMITTEXT limits what the user enters, not text
      // set by the program.
      SetDlgItemTextW(dlg, kOctetEdits[part++], copy.substr(from, std::min<size_t>(dot - from, 3)).c_str());
      from = dot + 1;
    }
  }
  for (int id : kOctetEdits) {
    SendDlgItemMessageW(dlg, id, EM_LIMITTEXT, 3, 0);
    SubclassDlgEdit(dlg, id, NetOctetEditProc);
  }
}

// Tests the parts from left to right and stops at the first bad one with the focus on it, leaving
// the dialog open. The caller's buffer is written only after all four have passed, so it never
// gets half an address.
void NetAddressOk(HWND dlg) {
  NetState* s = DlgState<NetState>(dlg);
  std::u16string joined;
  for (int id : kOctetEdits) {
    const std::u16string part = DlgItemText(dlg, id, 3);
    if (part.empty()) {
      SetFocus(GetDlgItem(dlg, id));
      return;
    }
    // Typing cannot make a part above 255 or of other characters, but a paste
    // can: such a part is not written either.
    if (!std::all_of(part.begin(), part.end(), IsDigitUnit) ||
        std::stoi(std::string(part.begin(), part.end())) > 255) {
      FocusAndSelect(dlg, id);
      return;
    }
    // Every accepted part has at least one digit, so joined is empty only before the first part
    // and no dot is put in front.
    if (!joined.empty()) joined += u'.';
    joined += part;
  }
  if (s && s->text) {
    const size_t n = std::min(joined.size(), kAddressUnits - 1);
    std::copy_n(joined.data(), n, s->text);
    s->text[n] = u'\0';
  }
  FreeDialogState(dlg);
  EndDialog(dlg, IDOK);
}

}  // namespace

const PLAT_DLGTEMPLATE kTplPrintPosition = Dialog(u"印刷位置設定", 274, 104, kPrintPosItems);
const PLAT_DLGTEMPLATE kTplTimer = Dialog(u"ﾀｲﾏｰ設定", 196, 90, kTimerItems);
const PLAT_DLGTEMPLATE kTplNetAddress = Dialog(u"IPｱﾄﾞﾚｽ設定", 180, 56, kNetItems);

// ---- Print position -------------------------------------------------------------

void PrintPosRefresh(HWND dlg, UiContext* ctx) {
  PrintPosState* s = DlgState<PrintPosState>(dlg);
  if (!dlg || !s) return;
  // A caller may pass no settings; the dialog's own are used then.
  if (!ctx) ctx = s->head.ctx;
  uint32_t& word = RefreshWord(ctx, kRefreshPrintPos);
  if (word & 0x01) {
    const uint16_t pos = Cur(ctx->lpWidePaperPos);
    // Also clears the other buttons between the two limits, which requires the three ids to be
    // consecutive.
    CheckRadioButton(dlg, kIdcPositionLeading, kIdcPositionTrailing,
                     pos == 1   ? kIdcPositionCentre
                     : pos == 2 ? kIdcPositionTrailing
                                : kIdcPositionLeading);
    word &= ~0x01u;
  }
}

// The value parameter is ignored: the refresh reads the position from the settings, so the caller
// must have stored it there first.
void PrintPosMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  PrintPosState* s = DlgState<PrintPosState>(dlg);
  if (!s || control < kIdcPositionLeading || control > kIdcPositionTrailing) return;
  RefreshWord(s->head.ctx, kRefreshPrintPos) |= 0x01;
  PrintPosRefresh(dlg, s->head.ctx);
}

INT_PTR CALLBACK PrintPosDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* ctx = reinterpret_cast<UiContext*>(lp);
    InstallFeatureDialogRoutines();
    PrintPosState* s = AllocDlgState<PrintPosState>(dlg, ctx);
    if (!s) return TRUE;
    s->savedPosition = static_cast<uint8_t>(Cur(ctx->lpWidePaperPos));
    RefreshWord(ctx, kRefreshPrintPos) = 0x01;
    PrintPosRefresh(dlg, ctx);
    // With image shift and POD both on, the centre position cannot be chosen.
    if (Cur(ctx->ImageShift_Check) == 1 && Cur(ctx->POD_Check) == 1)
      EnableWindow(GetDlgItem(dlg, kIdcPositionCentre), FALSE);
    // When the settings may not be changed, the group and its radio buttons are disabled by id
    // range, so their ids must follow one another. OK and Cancel stay usable.
    if (ctx->mayChange == 0)
      for (int id = kIdcPositionGroup; id <= kIdcPositionTrailing; ++id) EnableWindow(GetDlgItem(dlg, id), FALSE);
    return TRUE;
  }
  if (ServeDialogHelp(dlg, msg, lp)) return TRUE;
  PrintPosState* s = DlgState<PrintPosState>(dlg);
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even without state, since an area that is not validated would
    // bring WM_PAINT again and again.
    HDC hdc = BeginPaint(dlg, &ps);
    if (s) PaintPrintPos(dlg, hdc, s->head.ctx);
    EndPaint(dlg, &ps);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  const int id = LOWORD(wp);
  if (id == IDOK || id == IDCANCEL) {
    // Has to come before the state is freed, because the saved position is part of it. OK needs no
    // counterpart, as the clicks have already stored the choice.
    if (s && id == IDCANCEL) SetCur(s->head.ctx->lpWidePaperPos, s->savedPosition);
    FreeDialogState(dlg);
    EndDialog(dlg, id);
  } else if (s && id >= kIdcPositionLeading && id <= kIdcPositionTrailing) {
    // The distance from the leading-edge id is the position value: 0, 1 or 2.
    const uint16_t value = static_cast<uint16_t>(id - kIdcPositionLeading);
    if (Cur(s->head.ctx->lpWidePaperPos) != value) {
      SetCur(s->head.ctx->lpWidePaperPos, value);
      PrintPosMarkDirty(dlg, static_cast<uint16_t>(id), value);
      // The background is erased as well, because the picture is combined with what is already on
      // the screen.
      InvalidateRect(dlg, nullptr, TRUE);
    }
  }
  return TRUE;
}

// ---- Timer ----------------------------------------------------------------------

int FormatCurrentTime(uint32_t, WCHAR* text, uint16_t* hour, uint16_t* minute) {
  // Without a text buffer nothing is filled in, not even the hour and the minute.
  if (!text) return 0;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (hour) *hour = now.wHour;
  if (minute) *minute = now.wMinute;
  // Text, hour and minute come from one reading of the clock and so agree. The result is the
  // length, 5 for "09:05", so the buffer needs at least 6 units.
  return wsprintfW(text, u"%02d:%02d", now.wHour, now.wMinute);
}

void TimerRefresh(HWND dlg, UiContext* ctx) {
  TimerState* s = DlgState<TimerState>(dlg);
  if (!dlg || !s) return;
  if (!ctx) ctx = s->head.ctx;
  uint32_t& word = RefreshWord(ctx, kRefreshTimer);
  if (word & 0x02) SetTwoDigits(dlg, kIdcTimerHourEdit, ctx->p148.current);
  if (word & 0x04) SetTwoDigits(dlg, kIdcTimerMinuteEdit, ctx->p149.current);
  word = 0;
}

// Starts from an empty word, so only the field that belongs to the control is rewritten. The
// number comes from the slot, which must be up to date by now.
void TimerMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  TimerState* s = DlgState<TimerState>(dlg);
  if (!s) return;
  uint32_t& word = RefreshWord(s->head.ctx, kRefreshTimer);
  word = 0;
  if (control == kIdcTimerHourEdit || control == kIdcTimerHourSpin) word |= 0x02;
  if (control == kIdcTimerMinuteEdit || control == kIdcTimerMinuteSpin) word |= 0x04;
  TimerRefresh(dlg, s->head.ctx);
}

INT_PTR CALLBACK TimerDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    TimerInitDialog(dlg, reinterpret_cast<UiContext*>(lp));
    return TRUE;
  }
  if (ServeDialogHelp(dlg, msg, lp)) return TRUE;
  TimerState* s = DlgState<TimerState>(dlg);
  switch (msg) {
    case WM_TIMER:
      if (wp == kClockTimer) UpdateTimerClock(dlg);
      return TRUE;
    case WM_VSCROLL: {
      // The spin that moved names its field; without one the focused control decides.
      int from = lp ? GetDlgCtrlID(reinterpret_cast<HWND>(lp)) : 0;
      if (!from && GetFocus()) from = GetDlgCtrlID(GetFocus());
      // Rewriting the field after a spin step brings the number back to two digits.
      if (from == kIdcTimerHourEdit || from == kIdcTimerHourSpin) TimerMarkDirty(dlg, kIdcTimerHourEdit, 0);
      if (from == kIdcTimerMinuteEdit || from == kIdcTimerMinuteSpin) TimerMarkDirty(dlg, kIdcTimerMinuteEdit, 0);
      return TRUE;
    }
    case WM_COMMAND:
      break;
    default:
      return FALSE;
  }
  const int id = LOWORD(wp);
  // Initialisation got no state, so there are no values to check or put back; the dialog can only
  // be closed.
  if (!s) {
    if (id == IDOK || id == IDCANCEL) EndTimerDialog(dlg, id);
    return TRUE;
  }
  UiContext* ctx = s->head.ctx;
  ctx->ActiveDialogId = kDlgTimer;
  if ((id == kIdcTimerHourEdit || id == kIdcTimerMinuteEdit) && HIWORD(wp) == EN_CHANGE) {
    TimerOnEditChange(dlg, ctx, id);
  } else if (id == kIdcTimerNowButton) {
    UpdateTimerClock(dlg);
    WCHAR text[16] = {};
    uint16_t h = 0, m = 0;
    FormatCurrentTime(0, text, &h, &m);
    // Only the edits are written here; the EN_CHANGE each one raises carries the number into its
    // slot.
    SetTwoDigits(dlg, kIdcTimerHourEdit, h);
    SetTwoDigits(dlg, kIdcTimerMinuteEdit, m);
  } else if (id == IDOK) {
    // The hour is tested first, and a failure in either field keeps the dialog open.
    if (!RunBusy(dlg, [&] { return CheckTimerField(dlg, kIdcTimerHourEdit); })) return TRUE;
    if (!RunBusy(dlg, [&] { return CheckTimerField(dlg, kIdcTimerMinuteEdit); })) return TRUE;
    EndTimerDialog(dlg, IDOK);
  } else if (id == IDCANCEL) {
    // Undoes what the edits stored while the dialog was open.
    ctx->p148.current = s->savedHour;
    ctx->p149.current = s->savedMinute;
    EndTimerDialog(dlg, IDCANCEL);
  }
  return TRUE;
}

// ---- Network address ------------------------------------------------------------

INT_PTR CALLBACK NetAddressDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    // Unlike the two dialogs above, this one is opened with a text buffer as its parameter, not
    // with the settings.
    NetAddressInitDialog(dlg, reinterpret_cast<WCHAR*>(lp));
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  if (LOWORD(wp) == IDOK) {
    NetAddressOk(dlg);
  } else if (LOWORD(wp) == IDCANCEL) {
    // The buffer has not been touched up to here, so there is nothing to put back.
    FreeDialogState(dlg);
    EndDialog(dlg, IDCANCEL);
  }
  return TRUE;
}
