// The watermark editor (1100): the user's watermarks with their text, face,
// style, size, angle, density and place on the page, on a live miniature of
// the job's paper where the text's centre follows the mouse. It edits the
// watermark list of the settings it is given (the page's copy) in place.
#include <algorithm>

#include "settings/strres.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dlgframe.h"
#include "ui/ids/dialogs.h"
#include "ui/library/wmpreview.h"
#include "settings/listgroup.h"
#include "ui/storage/lists.h"
#include "win/commctrl.h"
#include "win/kernel32.h"

namespace {

// Edits one row of the watermark list at a time and keeps a working copy of its values in
// WmEditState. Refresh carries data from the row to the controls for the bits set in the refresh
// word; the command, scroll and mouse handlers carry it back to the row. Writing an edit's text
// sends EN_CHANGE back to the dialog, so the state is set first wherever the handler must find
// nothing new. The font and pixel offset in the state are derived from the row, and Paint depends
// on them being up to date. Row 0 means "no watermark" and is never edited.
constexpr int kMinSize = 8, kMaxSize = 400;
constexpr int kMaxAngle = 900;  // tenths of a degree
constexpr int kTextChars = 32;
constexpr UINT kStrNoWatermark = 20403, kStrStyles = 21115, kStrSizeName = 30001, kStrSizeTitle = 30000;
constexpr WCHAR kStandardFace[] = u"ＭＳ Ｐゴシック";

// The editing controls, enabled together while a watermark is selected.
constexpr int kFields[] = {kIdcWmEditMessageGroup,
                           kIdcWmEditDelete,
                           kIdcWmEditText,
                           kIdcWmEditFaceLabel,
                           kIdcWmEditFaceList,
                           kIdcWmEditStyleLabel,
                           kIdcWmEditStyleList,
                           kIdcWmEditSizeLabel,
                           kIdcWmEditSizeMinLabel,
                           kIdcWmEditSizeMaxLabel,
                           kIdcWmEditSizeEdit,
                           kIdcWmEditSizeScroll,
                           kIdcWmEditSizeSpin,
                           kIdcWmEditAngleEdit,
                           kIdcWmEditAngleSpin,
                           kIdcWmEditAngleGroup,
                           kIdcWmEditAngleSlider,
                           kIdcWmEditAngleMinLabel,
                           kIdcWmEditAngleZeroLabel,
                           kIdcWmEditAngleMaxLabel,
                           kIdcWmEditDegreeLabel,
                           kIdcWmEditXLabel,
                           kIdcWmEditX,
                           kIdcWmEditYLabel,
                           kIdcWmEditY,
                           kIdcWmEditCentreYScroll,
                           kIdcWmEditCentreXScroll,
                           kIdcWmEditCentreButton,
                           kIdcWmEditDensitySlider,
                           kIdcWmEditDensityLight,
                           kIdcWmEditDensityDark,
                           kIdcWmEditDensityGroup,
                           kIdcWmEditFontGroup};

// Lives from InitDialog until Close or WM_DESTROY. The numbers repeat the selected row so that a
// change can be told from an echo, and the rest is what painting needs. Whoever changes the row
// must update both.
struct WmEditState {
  DlgHead head;
  uint16_t selected;                 // list position = row index
  // The angle is in tenths of a degree; density is a grey level from 0, black, to 255, white.
  int32_t size, angle, density;      // the selected row's values
  int32_t centerX, centerY;          // 0.1 mm from the page centre, Y downwards
  HCURSOR openHand, grabHand, arrow;
  WmPaperGeometry page;              // the miniature page
  RECT sample;                       // the density sample
  LOGFONTW font;                     // the preview font
  POINT offset;                      // the centre's offset in pixels
};

WmEditState* State(HWND dlg) { return DlgState<WmEditState>(dlg); }
uint32_t& Word(UiContext* ctx) { return RefreshWord(ctx, kRefreshWatermarkEdit); }

// One null answer covers an absent context, list group, table or entry array, so callers need a
// single test.
WmListTable* List(UiContext* ctx) {
  WmListTable* t = ctx && ctx->listGroup ? ctx->listGroup->watermark : nullptr;
  return t && t->entries ? t : nullptr;
}
// The stored count is capped at the array's capacity, so loops cannot run past the entries even if
// the count is too large.
int Count(const WmListTable* t) { return std::min<int>(t->count, kWmEntries); }

// The selected row; null when the list does not hold it.
WmItem* Row(WmEditState* s) {
  WmListTable* t = List(s->head.ctx);
  return t && s->selected < Count(t) ? &t->entries[s->selected] : nullptr;
}
// The selected watermark: a row other than the "no watermark" row 0.
WmItem* Watermark(WmEditState* s) { return s->selected > 0 ? Row(s) : nullptr; }

// The row stores the centre as unsigned 32-bit numbers; the cast brings back values left of or
// above the middle, so 0xFFFFFFFF reads as -1.
int32_t Signed(const LeU32& v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
// Gives the preview height in pixels: 100 becomes 16 and 400 becomes 66. While a size is being
// typed it can be below 8; a size of 5 would divide to 0, which GDI takes as its default height,
// so 1 is used.
int32_t FontHeight(int32_t size) { return size < kMinSize ? 1 : size / 6; }
int32_t PaperWidthPx(const WmEditState* s) { return s->page.paper.right - s->page.paper.left; }
int32_t PaperLengthPx(const WmEditState* s) { return s->page.paper.bottom - s->page.paper.top; }

// Cuts to whole millimetres towards zero: 57 shows "5mm" and -57 shows "-5mm".
void SetMillimetres(HWND dlg, int id, int32_t tenths) {
  WCHAR text[24] = {};
  wsprintfW(text, u"%dmm", tenths / 10);
  SetDlgItemTextW(dlg, id, text);
}

void RepaintPage(HWND dlg, WmEditState* s) { InvalidateRect(dlg, &s->page.inset, FALSE); }
void RepaintSample(HWND dlg, WmEditState* s) { InvalidateRect(dlg, &s->sample, FALSE); }

void EnableFields(HWND dlg, bool on) {
  for (int id : kFields)
    if (HWND c = GetDlgItem(dlg, id)) EnableWindow(c, on);
}

// The centre's place from a value in 0.1 mm, on the scroll bars and labels.
void ShowCentreX(HWND dlg, WmEditState* s) {
  // Scales from tenths of a millimetre on the real page to pixels on the miniature, so the page
  // must have been measured before.
  s->offset.x = WmOffsetToPixels(s->centerX, PaperWidthPx(s), s->page.width);
  SetScrollPos(GetDlgItem(dlg, kIdcWmEditCentreXScroll), SB_CTL, s->centerX, TRUE);
  SetMillimetres(dlg, kIdcWmEditX, s->centerX);
}
void ShowCentreY(HWND dlg, WmEditState* s) {
  s->offset.y = WmOffsetToPixels(s->centerY, PaperLengthPx(s), s->page.length);
  SetScrollPos(GetDlgItem(dlg, kIdcWmEditCentreYScroll), SB_CTL, s->centerY, TRUE);
  // The stored value grows downwards but the label counts upwards: 250 is shown as "-25mm".
  SetMillimetres(dlg, kIdcWmEditY, -s->centerY);
}

// Styles are 1 plain, 2 bold, 3 italic and 4 bold italic; any other number is drawn plain.
void SetStyleFont(WmEditState* s, uint32_t style) {
  s->font.lfWeight = style == 2 || style == 4 ? FW_BOLD : FW_NORMAL;
  s->font.lfItalic = style == 3 || style == 4 ? 1 : 0;
}

void ResolveFace(HWND dlg, WmEditState* s, const WCHAR* face) {
  HDC dc = GetDC(dlg);
  WmResolveFace(dc, &s->font, face);
  ReleaseDC(dlg, dc);
}

void FillList(HWND dlg, WmListTable* t) {
  HWND list = GetDlgItem(dlg, kIdcWmEditList);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (int i = 1; i < Count(t); ++i) {
    WCHAR text[kTextChars + 2] = {};
    t->entries[i].text.Get(text, kTextChars + 2);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  if (t->count >= kWmEntries) EnableWindow(GetDlgItem(dlg, kIdcWmEditNew), FALSE);
  // Row 0 goes in at the top after the others, which makes a list box index equal to the index in
  // the entries. The selection, deletion and text code all rely on that match.
  SendMessageW(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(StrGet(kStrNoWatermark)));
  const LRESULT extent = SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0);
  SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent + 2), 0);
}

// 1 when the selected watermark's size lies in 8..400; else the size field
// is focused with a value in range (after the range message unless a slider
// or scroll bar has the focus) and 0.
bool CheckSize(HWND dlg) {
  WmEditState* s = State(dlg);
  WmItem* r = s ? Watermark(s) : nullptr;
  // With "no watermark" selected there is no size to judge, and OK may go on.
  if (!r) return true;
  // The row is judged, not the edit's text, because SizeEdited stores what is typed at once. An
  // emptied edit reads as 0, is stored as 0 and fails here, and the edit is then given 8.
  const auto size = static_cast<int32_t>(static_cast<uint32_t>(r->size));
  if (size >= kMinSize && size <= kMaxSize) return true;
  int32_t shown = size;
  HWND focus = GetFocus();
  const int focusId = focus ? GetDlgCtrlID(focus) : 0;
  if (focusId != kIdcWmEditAngleSlider && focusId != kIdcWmEditDensitySlider && focusId != kIdcWmEditSizeScroll &&
      focusId != kIdcWmEditCentreXScroll && focusId != kIdcWmEditCentreYScroll) {
    ShowRangeErrorBox(dlg, kStrSizeName, kMinSize, kMaxSize, kStrSizeTitle, false);
    shown = size < kMinSize ? kMinSize : kMaxSize;
  }
  SetFocus(GetDlgItem(dlg, kIdcWmEditSizeEdit));
  SetWindowLongPtrW(dlg, DWL_MSGRESULT, 1);
  // The EN_CHANGE this sends makes SizeEdited store the number shown in the row as well.
  SetDlgItemInt(dlg, kIdcWmEditSizeEdit, static_cast<UINT>(shown), FALSE);
  SendDlgItemMessageW(dlg, kIdcWmEditSizeEdit, EM_SETSEL, 0, -1);
  return false;
}

// ---- Character filters ----

struct EditView {
  WCHAR text[8];
  int length;
  DWORD start, end;
};
EditView ViewOf(HWND edit) {
  EditView v{};
  v.length = GetWindowTextW(edit, v.text, 8);
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&v.start), reinterpret_cast<LPARAM>(&v.end));
  return v;
}

// Digits only, three at most, no leading zero.
bool SizeCharRefused(HWND edit, WPARAM ch) {
  if (EditAtLimit(edit, 3, ch)) return true;
  const EditView v = ViewOf(edit);
  // A zero is refused at the very start and behind a leading zero: in front of "40" it would make
  // "040", while behind "4" it makes 40.
  if (ch == u'0' && (v.start == 0 || (v.start == 1 && v.text[0] == u'0'))) return true;
  return !IsDigitUnit(static_cast<WCHAR>(ch));
}

// Digits and a leading minus sign, three characters at most, no leading zero.
bool AngleCharRefused(HWND edit, WPARAM ch) {
  if (EditAtLimit(edit, 3, ch)) return true;
  const EditView v = ViewOf(edit);
  const bool selection = v.start != v.end;
  // Without this a digit typed before the sign would make text such as "5-90".
  if (v.text[0] == u'-' && v.start == 0 && !selection) return true;  // nothing in front of the sign
  if (ch == u'-') {
    // A minus may start an empty edit or replace a selection that begins at the start.
    if (v.length == 0 || (selection && v.start == 0)) return false;
    const auto number = static_cast<int>(GetDlgItemInt(GetParent(edit), GetDlgCtrlID(edit), nullptr, FALSE));
    // Otherwise the caret must be at the start and the number at most 90: "45" can become "-45",
    // but "95" cannot become "-95".
    return !(v.start == 0 && number < 91);
  }
  // A zero may be the only character, but not come before other text or directly behind a leading
  // zero or minus, so "-05" cannot be typed.
  if (ch == u'0' && !selection &&
      ((v.start == 0 && v.length > 0) || (v.start == 1 && (v.text[0] == u'0' || v.text[0] == u'-'))))
    return true;
  return !IsDigitUnit(static_cast<WCHAR>(ch));
}

// The character filters see only typed keys. Pasted text gets past them and is cut or limited in
// the EN_CHANGE handlers instead.
LRESULT CALLBACK TextEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CHAR && !IsPassingControlChar(wp) && EditAtLimit(edit, kTextChars, wp)) return RefuseKey();
  return CallSavedEditProc(edit, msg, wp, lp);
}

LRESULT CALLBACK SizeEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CHAR && !IsPassingControlChar(wp) && SizeCharRefused(edit, wp)) return RefuseKey();
  if (msg == WM_KILLFOCUS) {
    HWND dlg = GetParent(edit);
    // WM_KILLFOCUS names the window that gets the focus; it is null when the focus leaves for
    // another program, and then no check runs.
    HWND to = reinterpret_cast<HWND>(wp);
    const int id = to ? GetDlgCtrlID(to) : 0;
    WmEditState* s = State(dlg);
    // Cancel, the defaults button and Delete drop or replace the size, so a bad one must not block
    // them. The busy test keeps the check from starting again while OK is already running it.
    if (s && s->head.busy == 0 && id != IDCANCEL && id != 0 && id != kIdcWmEditDefaultsButton && id != kIdcWmEditDelete)
      RunBusy(dlg, [&] { return CheckSize(dlg); });
  }
  return CallSavedEditProc(edit, msg, wp, lp);
}

LRESULT CALLBACK AngleEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CHAR && !IsPassingControlChar(wp) && AngleCharRefused(edit, wp)) return RefuseKey();
  return CallSavedEditProc(edit, msg, wp, lp);
}

// ---- Refresh ----

void Refresh(HWND dlg, WmEditState* s) {
  UiContext* ctx = s->head.ctx;
  uint32_t& word = Word(ctx);
  WmItem* r = Row(s);
  if (!r) {
    word = 0;
    return;
  }
  // Tests and clears a bit in one step before its control is loaded, so a nested refresh does not
  // serve it twice.
  auto take = [&](uint32_t bit) {
    const bool set = (word & bit) != 0;
    word &= ~bit;
    return set;
  };
  take(kWmEditRefreshList);  // the command handlers keep the list
  if (take(kWmEditRefreshText)) {
    WCHAR text[kTextChars + 2] = {};
    r->text.Get(text, kTextChars + 2);
    // The EN_CHANGE sent here reaches TextEdited, which rewrites the row at s->selected. The
    // selection must therefore be set to the new row before Refresh is called.
    SetDlgItemTextW(dlg, kIdcWmEditText, text);
  }
  if (take(kWmEditRefreshFace)) {
    WCHAR face[LF_FACESIZE] = {};
    r->font.Get(face, LF_FACESIZE);
    HWND combo = GetDlgItem(dlg, kIdcWmEditFaceList);
    LRESULT pos = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face));
    if (pos < 0)
      pos = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kStandardFace));
    // Falls back to the standard face and then to the first row for display only; the watermark
    // keeps its own face name, and the preview font is resolved from that name.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(pos < 0 ? 0 : pos), 0);
    ResolveFace(dlg, s, face);
  }
  if (take(kWmEditRefreshStyle)) {
    const uint32_t style = r->style;
    SendDlgItemMessageW(dlg, kIdcWmEditStyleList, CB_SETCURSEL, style >= 1 && style <= 4 ? style - 1 : 0, 0);
    SetStyleFont(s, style);
  }
  if (take(kWmEditRefreshSize)) {
    const int32_t size = std::clamp(static_cast<int32_t>(static_cast<uint32_t>(r->size)), kMinSize, kMaxSize);
    r->size = static_cast<uint32_t>(size);
    // Set before the edit, so that SizeEdited finds the same number and returns.
    s->size = size;
    SetDlgItemInt(dlg, kIdcWmEditSizeEdit, static_cast<UINT>(size), FALSE);
    SetScrollPos(GetDlgItem(dlg, kIdcWmEditSizeScroll), SB_CTL, size, TRUE);
    s->font.lfHeight = FontHeight(size);
  }
  if (take(kWmEditRefreshAngle)) {
    const int32_t angle = std::clamp<int32_t>(r->angle, -kMaxAngle, kMaxAngle);
    r->angle = angle;
    s->angle = angle;
    // Whole degrees survive the trip through the edit: 450 is shown as 45 and read back as 450.
    SetDlgItemInt(dlg, kIdcWmEditAngleEdit, static_cast<UINT>(angle / 10), TRUE);
    SendDlgItemMessageW(dlg, kIdcWmEditAngleSlider, TBM_SETPOS, TRUE, angle / 10);
    s->font.lfEscapement = angle;
  }
  if (take(kWmEditRefreshColour)) {
    SendDlgItemMessageW(dlg, kIdcWmEditColourList, CB_SETCURSEL, r->selectColor, 0);
    RepaintSample(dlg, s);
  }
  if (take(kWmEditRefreshDensity)) {
    s->density = static_cast<int32_t>(static_cast<uint32_t>(r->color) & 0xFF);
    // The slider runs from light to dark while the stored grey runs from black to white, so one is
    // 255 minus the other: a density of 200 puts the slider at 55.
    SendDlgItemMessageW(dlg, kIdcWmEditDensitySlider, TBM_SETPOS, TRUE, 255 - s->density);
    RepaintSample(dlg, s);
  }
  if (take(kWmEditRefreshCentreX)) {
    s->centerX = Signed(r->centerX);
    ShowCentreX(dlg, s);
  }
  if (take(kWmEditRefreshCentreY)) {
    s->centerY = Signed(r->centerY);
    ShowCentreY(dlg, s);
  }
}

// ---- Life cycle ----

BOOL InitDialog(HWND dlg, UiContext* ctx) {
  WmListTable* t = List(ctx);
  // Leaves the window without state; the dialog procedure then only lets OK and Cancel close it.
  if (!t) return TRUE;
  WmEditState* s = AllocDlgState<WmEditState>(dlg, ctx);
  if (!s) return TRUE;
  // A stored choice beyond the end of the list falls back to row 0.
  s->selected = ctx->bWatermarkCurrent < Count(t) ? ctx->bWatermarkCurrent : 0;
  const WmItem& r = t->entries[s->selected];
  auto slider = [&](int id, int low, int high, int ticks, int pos) {
    SendDlgItemMessageW(dlg, id, TBM_SETPAGESIZE, 0, 10);
    SendDlgItemMessageW(dlg, id, TBM_SETLINESIZE, 0, 1);
    SendDlgItemMessageW(dlg, id, TBM_SETTICFREQ, ticks, 0);
    SendDlgItemMessageW(dlg, id, TBM_SETRANGEMIN, FALSE, low);
    SendDlgItemMessageW(dlg, id, TBM_SETRANGEMAX, FALSE, high);
    SendDlgItemMessageW(dlg, id, TBM_SETPOS, TRUE, pos);
  };
  slider(kIdcWmEditAngleSlider, -90, 90, 10, std::clamp<int32_t>(r.angle, -kMaxAngle, kMaxAngle) / 10);
  slider(kIdcWmEditDensitySlider, 0, 255, 32, 255 - static_cast<int>(static_cast<uint32_t>(r.color) & 0xFF));
  auto spin = [&](int updown, int edit, int low, int high) {
    SendDlgItemMessageW(dlg, updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dlg, edit)), 0);
    // The limits travel as 16-bit halves, upper one in the low word; -90 keeps its sign because
    // the control reads them as signed.
    SendDlgItemMessageW(dlg, updown, UDM_SETRANGE, 0, MAKELPARAM(high, low));
    // Three characters are enough for both edits, "400" and "-90".
    SendDlgItemMessageW(dlg, edit, EM_LIMITTEXT, 3, 0);
  };
  spin(kIdcWmEditSizeSpin, kIdcWmEditSizeEdit, kMinSize, kMaxSize);
  spin(kIdcWmEditAngleSpin, kIdcWmEditAngleEdit, -90, 90);
  SendDlgItemMessageW(dlg, kIdcWmEditText, EM_LIMITTEXT, kTextChars, 0);
  SetScrollRange(GetDlgItem(dlg, kIdcWmEditSizeScroll), SB_CTL, kMinSize, kMaxSize, FALSE);
  s->head.busy = 0;
  // No class cursor: the cursor set on WM_MOUSEMOVE stays.
  SetClassLongW(dlg, GCL_HCURSOR, 0);

  Word(ctx) = kWmEditRefreshAll;
  FillList(dlg, t);
  SendDlgItemMessageW(dlg, kIdcWmEditList, LB_SETCURSEL, s->selected, 0);
  HDC dc = GetDC(dlg);
  EnumFontFamiliesW(dc, nullptr, FontFaceEnumProc, reinterpret_cast<LPARAM>(GetDlgItem(dlg, kIdcWmEditFaceList)));
  ReleaseDC(dlg, dc);
  // The four names are added in style order, so row 0 stands for style 1 and row 3 for style 4.
  for (UINT i = 0; i < 4; ++i)
    SendDlgItemMessageW(dlg, kIdcWmEditStyleList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StrGet(kStrStyles + i)));
  EnableFields(dlg, s->selected > 0);

  // Must come before Refresh, which needs the measured page to turn the centre into pixels. The
  // scroll ranges below must also be set first, because a scroll position is cut to the range in
  // force.
  WmMeasurePaper(dlg, kIdcWmEditPagePlace, ctx, &s->page);
  s->sample = ControlRect(dlg, kIdcWmEditDensitySample);
  // Half the page in the centre's unit of 0.1 mm: a page width of 21000 gives -1050 to 1050, which
  // is 105 mm to either side.
  const int32_t halfW = s->page.width / 20, halfL = s->page.length / 20;
  SetScrollRange(GetDlgItem(dlg, kIdcWmEditCentreXScroll), SB_CTL, -halfW, halfW, FALSE);
  SetScrollRange(GetDlgItem(dlg, kIdcWmEditCentreYScroll), SB_CTL, -halfL, halfL, FALSE);

  const HMODULE res = StrDllModule();
  // These cursors belong to the module and LoadCursorW shares them, so they are not destroyed when
  // the dialog closes.
  s->openHand = LoadCursorW(reinterpret_cast<HINSTANCE>(res), MAKEINTRESOURCEW(11000));
  s->grabHand = LoadCursorW(reinterpret_cast<HINSTANCE>(res), MAKEINTRESOURCEW(11001));
  s->arrow = LoadCursorW(nullptr, IDC_ARROW);
  Refresh(dlg, s);
  SubclassDlgEdit(dlg, kIdcWmEditText, TextEditProc);
  SubclassDlgEdit(dlg, kIdcWmEditSizeEdit, SizeEditProc);
  SubclassDlgEdit(dlg, kIdcWmEditAngleEdit, AngleEditProc);
  return TRUE;
}

// Frees the state before ending the dialog, so a caller must not use its state pointer afterwards.
void Close(HWND dlg, INT_PTR result) {
  FreeDialogState(dlg);
  EndDialog(dlg, result);
}

// ---- Commands ----

void SelectRow(HWND dlg, WmEditState* s, uint32_t word) {
  // Selecting by message sends no LBN_SELCHANGE, so the refresh has to be asked for here.
  SendDlgItemMessageW(dlg, kIdcWmEditList, LB_SETCURSEL, s->selected, 0);
  Word(s->head.ctx) = word;
  Refresh(dlg, s);
}

void AddEntry(HWND dlg, WmEditState* s) {
  WmListTable* t = List(s->head.ctx);
  if (!t || t->count >= kWmEntries) return;  // the list is full
  if (t->count == 0) t->count = 1;            // row 0, "no watermark", is always there
  SendDlgItemMessageW(dlg, kIdcWmEditList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""));
  // The new row takes the old count as its index, the same place the list box has just given it:
  // with a count of 3 it becomes row 3 and the count 4.
  const uint16_t index = t->count++;
  s->selected = index;
  // Starts from the default watermark when there is one, else from an empty item; the text is then
  // cleared for the user to type.
  t->entries[index] = t->work ? *t->work : WmItem{};
  t->entries[index].text.Set(u"");
  SelectRow(dlg, s, kWmEditRefreshAll);
  SetDlgItemTextW(dlg, kIdcWmEditText, u"");
  SetFocus(GetDlgItem(dlg, kIdcWmEditText));
  EnableFields(dlg, true);
  if (s->selected + 1 >= kWmEntries) EnableWindow(GetDlgItem(dlg, kIdcWmEditNew), FALSE);
  InvalidateRect(dlg, nullptr, FALSE);
}

void DeleteEntry(HWND dlg, WmEditState* s) {
  WmListTable* t = List(s->head.ctx);
  const int r = s->selected;
  if (!t || r <= 0 || r >= Count(t)) return;  // only a listed watermark goes
  SendDlgItemMessageW(dlg, kIdcWmEditList, LB_DELETESTRING, static_cast<WPARAM>(r), 0);
  const int count = Count(t);
  // Closes the gap by moving later rows down one. With 5 rows and row 2 deleted, rows 3 and 4
  // become 2 and 3, the last slot is blanked, the count becomes 4 and row 1 is selected.
  std::copy(t->entries + r + 1, t->entries + count, t->entries + r);
  t->entries[count - 1] = WmItem{};
  t->count = static_cast<uint16_t>(count - 1);
  s->selected = static_cast<uint16_t>(r - 1);
  SelectRow(dlg, s, kWmEditRefreshAll);
  // Deleting the first watermark selects "no watermark", and that row has nothing to edit.
  if (s->selected == 0) EnableFields(dlg, false);
  if (t->count < kWmEntries) EnableWindow(GetDlgItem(dlg, kIdcWmEditNew), TRUE);
  InvalidateRect(dlg, nullptr, FALSE);
}

void TextEdited(HWND dlg, WmEditState* s) {
  WmItem* r = Watermark(s);
  if (!r) return;
  // The row holds 32 characters: a longer text (a paste) is cut there.
  WCHAR text[kTextChars + 1] = {};
  GetDlgItemTextW(dlg, kIdcWmEditText, text, kTextChars + 1);
  HWND list = GetDlgItem(dlg, kIdcWmEditList);
  // A list box cannot change a row's text, so the row is removed and put back at the same index.
  // Removing it loses the selection, which is why it is set again.
  SendMessageW(list, LB_DELETESTRING, s->selected, 0);
  SendMessageW(list, LB_INSERTSTRING, s->selected, reinterpret_cast<LPARAM>(text));
  SendMessageW(list, LB_SETCURSEL, s->selected, 0);
  r->text.Set(u"");
  r->text.Set(text);
  RepaintPage(dlg, s);
}

void SizeEdited(HWND dlg, WmEditState* s) {
  WmItem* r = Watermark(s);
  if (!r) return;
  auto n = static_cast<int32_t>(GetDlgItemInt(dlg, kIdcWmEditSizeEdit, nullptr, FALSE));
  // Ends the echo of a size that Refresh or the scroll bar has just put into the edit.
  if (n == s->size) return;
  // Typing 450 turns into 400 at once. A size below 8 is stored as it is, since "1" may be on its
  // way to "12"; CheckSize deals with it later.
  if (n > kMaxSize) {
    n = kMaxSize;
    SetDlgItemInt(dlg, kIdcWmEditSizeEdit, kMaxSize, FALSE);
    SetFocus(GetDlgItem(dlg, kIdcWmEditSizeEdit));
    SendDlgItemMessageW(dlg, kIdcWmEditSizeEdit, EM_SETSEL, 0, 8);
  }
  SetScrollPos(GetDlgItem(dlg, kIdcWmEditSizeScroll), SB_CTL, n, TRUE);
  s->size = n;
  r->size = static_cast<uint32_t>(n);
  s->font.lfHeight = FontHeight(n);
  RepaintPage(dlg, s);
}

void AngleEdited(HWND dlg, WmEditState* s) {
  WmItem* r = Watermark(s);
  if (!r) return;
  // The edit holds whole degrees and the row tenths. A lone minus sign reads as 0, so typing "-45"
  // passes through 0.
  int32_t a = static_cast<int32_t>(GetDlgItemInt(dlg, kIdcWmEditAngleEdit, nullptr, TRUE)) * 10;
  if (a == s->angle) return;
  if (a > kMaxAngle || a < -kMaxAngle) {
    // Beyond a quarter turn the value goes to the limit on the same side: 95 is read as 950 and
    // becomes 900, shown as 90.
    a = a > 0 ? kMaxAngle : -kMaxAngle;
    SetDlgItemInt(dlg, kIdcWmEditAngleEdit, static_cast<UINT>(a / 10), TRUE);
    SetFocus(GetDlgItem(dlg, kIdcWmEditAngleEdit));
    SendDlgItemMessageW(dlg, kIdcWmEditAngleEdit, EM_SETSEL, 0, 8);
  }
  SendDlgItemMessageW(dlg, kIdcWmEditAngleSlider, TBM_SETPOS, TRUE, a / 10);
  s->angle = a;
  r->angle = a;
  s->font.lfEscapement = a;
  RepaintPage(dlg, s);
}

// The button, the scroll bars and the mouse all move the centre through here. The state is written
// first because ShowCentreX and ShowCentreY read it to set the bars, labels and pixel offset.
void SetCentre(HWND dlg, WmEditState* s, WmItem* r, int32_t x, int32_t y) {
  s->centerX = x;
  s->centerY = y;
  r->centerX = static_cast<uint32_t>(x);
  r->centerY = static_cast<uint32_t>(y);
  ShowCentreX(dlg, s);
  ShowCentreY(dlg, s);
  RepaintPage(dlg, s);
}

// The default watermark's fields into row r (face, size, angle, style,
// colour choice, density, centre); its text stays.
void RestoreFields(WmEditState* s, WmItem* r) {
  WmListTable* t = List(s->head.ctx);
  if (!t || !t->work || !r) return;
  const WmItem& d = *t->work;
  r->font = d.font;
  r->size = d.size;
  r->angle = d.angle;
  r->style = d.style;
  r->selectColor = d.selectColor;
  r->color = d.color;
  r->centerX = d.centerX;
  r->centerY = d.centerY;
}

INT_PTR OnCommand(HWND dlg, WmEditState* s, WPARAM wp) {
  UiContext* ctx = s->head.ctx;
  ctx->ActiveDialogId = kDlgWatermarkEdit;
  const int id = LOWORD(wp), code = HIWORD(wp);
  // Null for row 0, and the handlers below test it before they write to a watermark.
  WmItem* r = Watermark(s);
  switch (id) {
    case kIdcWmEditList:
      if (code == LBN_SELCHANGE) {
        const LRESULT pos = SendDlgItemMessageW(dlg, kIdcWmEditList, LB_GETCURSEL, 0, 0);
        WmListTable* t = List(ctx);
        if (pos >= 0 && t && pos < Count(t)) s->selected = static_cast<uint16_t>(pos);
        Word(ctx) = kWmEditRefreshRow;
        Refresh(dlg, s);
        EnableFields(dlg, s->selected > 0);
        RepaintPage(dlg, s);
        RepaintSample(dlg, s);
      }
      return TRUE;
    case kIdcWmEditNew: AddEntry(dlg, s); return TRUE;
    case kIdcWmEditDelete: DeleteEntry(dlg, s); return TRUE;
    case kIdcWmEditText:
      if (code == EN_CHANGE) TextEdited(dlg, s);
      return TRUE;
    case kIdcWmEditFaceList:
      if (code == CBN_SELCHANGE && r) {
        WCHAR face[LF_FACESIZE] = {};
        const LRESULT pos = SendDlgItemMessageW(dlg, kIdcWmEditFaceList, CB_GETCURSEL, 0, 0);
        // CB_GETLBTEXT is not told the size of the buffer, so the length is tested before the name
        // is copied.
        if (pos >= 0 &&
            SendDlgItemMessageW(dlg, kIdcWmEditFaceList, CB_GETLBTEXTLEN, static_cast<WPARAM>(pos), 0) < LF_FACESIZE)
          SendDlgItemMessageW(dlg, kIdcWmEditFaceList, CB_GETLBTEXT, static_cast<WPARAM>(pos),
                              reinterpret_cast<LPARAM>(face));
        r->font.Set(face);
        ResolveFace(dlg, s, face);
        WatermarkEditMarkDirty(dlg, kIdcWmEditFaceList, 0);
        RepaintPage(dlg, s);
      }
      return TRUE;
    case kIdcWmEditStyleList:
      if (code == CBN_SELCHANGE && r) {
        const LRESULT pos = SendDlgItemMessageW(dlg, kIdcWmEditStyleList, CB_GETCURSEL, 0, 0);
        if (pos >= 0 && pos < 4) {
          r->style = static_cast<uint32_t>(pos + 1);
          SetStyleFont(s, static_cast<uint32_t>(pos + 1));
        }
        WatermarkEditMarkDirty(dlg, kIdcWmEditStyleList, 0);
        RepaintPage(dlg, s);
      }
      return TRUE;
    case kIdcWmEditSizeEdit:
      if (code == EN_CHANGE) SizeEdited(dlg, s);
      return TRUE;
    case kIdcWmEditAngleEdit:
      if (code == EN_CHANGE) AngleEdited(dlg, s);
      return TRUE;
    case kIdcWmEditCentreButton:
      if (r) SetCentre(dlg, s, r, 0, 0);
      return TRUE;
    case kIdcWmEditDefaultsButton:
      if (r) {
        RestoreFields(s, r);
        // RestoreFields leaves the text alone, so its edit is not rewritten either.
        Word(ctx) = kWmEditRefreshRow & ~kWmEditRefreshText;
        Refresh(dlg, s);
        InvalidateRect(dlg, nullptr, FALSE);
      }
      return TRUE;
    case kIdcWmEditColourList:
      if (code == CBN_SELCHANGE && r) {
        const LRESULT pos = SendDlgItemMessageW(dlg, kIdcWmEditColourList, CB_GETCURSEL, 0, 0);
        if (pos >= 0) r->selectColor = static_cast<uint32_t>(pos);
        WatermarkEditMarkDirty(dlg, kIdcWmEditColourList, 0);
        RepaintPage(dlg, s);
      }
      return TRUE;
    case kIdcWmEditHelp:
      WinHelpW(dlg, DialogHelpFile().c_str(), HELP_CONTEXT, 3111);
      return TRUE;
    case IDOK: {
      // Keeps SizeEditProc from starting a second check when the message box takes the focus from
      // the size edit.
      s->head.busy = 2;
      const bool ok = CheckSize(dlg);
      s->head.busy = 0;
      if (ok) {
        // Only OK passes on which watermark is chosen. The rows themselves were changed in place
        // as the user worked, and Cancel does not put them back.
        ctx->bWatermarkCurrent = static_cast<uint8_t>(s->selected);
        Close(dlg, IDOK);
      }
      return TRUE;
    }
    case IDCANCEL:
      Close(dlg, IDCANCEL);
      return TRUE;
  }
  return FALSE;
}

// ---- Scroll bars, sliders and the mouse ----

int ScrollStep(int code, int position, int thumb, int page) {
  // Turns a scroll code into a relative step. Dragging gives an absolute place, so it becomes a
  // difference: 130 from 100 is 30. The left and right codes equal the up and down ones, so
  // vertical bars work too. Other codes, such as the end of scrolling, give 0.
  switch (code) {
    case SB_LINELEFT: return -1;
    case SB_LINERIGHT: return 1;
    case SB_PAGELEFT: return -page;
    case SB_PAGERIGHT: return page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return thumb - position;
  }
  return 0;
}

// Moves a scroll bar by the step (Home and End, SB_LEFT and SB_RIGHT, to
// its ends); answers the position the bar then holds.
int MoveBar(HWND bar, int code, int thumb, int page) {
  const int position = GetScrollPos(bar, SB_CTL);
  int low = position, high = position;
  GetScrollRange(bar, SB_CTL, &low, &high);
  const int to = code == SB_LEFT ? low : code == SB_RIGHT ? high : position + ScrollStep(code, position, thumb, page);
  SetScrollPos(bar, SB_CTL, to, TRUE);
  // The position is read back because the bar cuts it to its range: the size bar at 395 with a
  // page step of 10 asks for 405 and answers 400.
  return GetScrollPos(bar, SB_CTL);
}

void OnScroll(HWND dlg, WmEditState* s, WPARAM wp, HWND bar) {
  WmItem* r = Watermark(s);
  if (!r || !bar) return;
  const int code = LOWORD(wp);
  // The thumb position is a signed 16-bit value; without the cast, places left of or above the
  // middle would turn into large positive numbers.
  const int thumb = static_cast<int16_t>(HIWORD(wp));
  switch (GetDlgCtrlID(bar)) {
    case kIdcWmEditSizeScroll: {
      const int n = MoveBar(bar, code, thumb, 10);
      s->size = n;  // before the edit's EN_CHANGE, which then has nothing to store
      r->size = static_cast<uint32_t>(n);
      SetDlgItemInt(dlg, kIdcWmEditSizeEdit, static_cast<UINT>(n), FALSE);
      s->font.lfHeight = FontHeight(n);
      RepaintPage(dlg, s);
      break;
    }
    case kIdcWmEditAngleSlider: {
      // A trackbar has already moved itself when it sends the message, so its position is only
      // read.
      const auto p = static_cast<int32_t>(SendMessageW(bar, TBM_GETPOS, 0, 0));
      s->angle = p * 10;
      r->angle = p * 10;
      s->font.lfEscapement = p * 10;
      SetDlgItemInt(dlg, kIdcWmEditAngleEdit, static_cast<UINT>(p), TRUE);
      RepaintPage(dlg, s);
      break;
    }
    case kIdcWmEditDensitySlider: {
      const auto p = static_cast<int32_t>(SendMessageW(bar, TBM_GETPOS, 0, 0));
      // Position 55 stores a grey of 200; moving right makes the text darker.
      s->density = 255 - p;
      r->color = static_cast<uint32_t>(255 - p);
      RepaintPage(dlg, s);
      RepaintSample(dlg, s);
      break;
    }
    // A page step is 100, that is 10 mm, and the other coordinate is passed on unchanged.
    case kIdcWmEditCentreXScroll: SetCentre(dlg, s, r, MoveBar(bar, code, thumb, 100), s->centerY); break;
    case kIdcWmEditCentreYScroll: SetCentre(dlg, s, r, s->centerX, MoveBar(bar, code, thumb, 100)); break;
  }
}

void OnMouse(HWND dlg, WmEditState* s, UINT msg, WPARAM wp, LPARAM lp) {
  WmItem* r = Watermark(s);
  if (!r) return;
  // Client coordinates can be negative, so the halves are taken as signed.
  const POINT pt{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
  const RECT& p = s->page.paper;
  // Points on the paper's one-pixel frame or outside it do not move the centre, so a drag that
  // leaves the page stops at the last point inside.
  if (pt.x <= p.left || pt.x >= p.right - 1 || pt.y <= p.top || pt.y >= p.bottom - 1) {
    if (msg == WM_MOUSEMOVE) SetCursor(s->arrow);
    return;
  }
  // A press moves the centre at once, without waiting for a movement; a release just brings the
  // open hand back.
  const bool drag = msg == WM_LBUTTONDOWN || (msg == WM_MOUSEMOVE && (wp & MK_LBUTTON));
  if (!drag) {
    SetCursor(s->openHand);
    return;
  }
  const int32_t ox = pt.x - s->page.centre.x, oy = pt.y - s->page.centre.y;
  SetCentre(dlg, s, r, WmPixelsToOffset(ox, PaperWidthPx(s), s->page.width),
            WmPixelsToOffset(oy, PaperLengthPx(s), s->page.length));
  // The pixel offset is the point itself, not the value rounded back.
  s->offset = POINT{ox, oy};
  SetCursor(s->grabHand);
}

void Paint(HWND dlg, WmEditState* s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dlg, &ps);
  // Uses Row rather than Watermark, so the page and the sample are painted for "no watermark" too.
  WmItem* r = Row(s);
  if (dc && r) {
    FrameRect(dc, &s->page.paper, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const auto d = static_cast<uint8_t>(static_cast<uint32_t>(r->color) & 0xFF);
    HBRUSH grey = CreateSolidBrush(RGB(d, d, d));
    FillRect(dc, &s->sample, grey);
    // Only the brush created here is deleted; the black one is a stock object.
    DeleteObject(grey);
    FrameRect(dc, &s->sample, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    WCHAR text[kTextChars + 2] = {};
    r->text.Get(text, kTextChars + 2);
    const POINT at{s->page.centre.x + s->offset.x, s->page.centre.y + s->offset.y};
    WmDrawText(dc, s->font, RGB(d, d, d), s->page.inset, WmTextAnchor(at, s->font.lfHeight, s->angle), text);
    // With no text there is nothing to drag, so the centre mark is left out.
    if (text[0]) WmDrawCentreMark(dc, s->page.inset, at);
  }
  // Outside the test, because each BeginPaint needs its EndPaint.
  EndPaint(dlg, &ps);
}

}  // namespace

void WatermarkEditMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  WmEditState* s = State(dlg);
  if (!s) return;
  uint32_t bit = 0;
  switch (control) {
    case kIdcWmEditList: bit = kWmEditRefreshList; break;
    case kIdcWmEditFaceList: bit = kWmEditRefreshFace; break;
    case kIdcWmEditStyleList: bit = kWmEditRefreshStyle; break;
    case kIdcWmEditColourList: bit = kWmEditRefreshColour; break;
  }
  // Adds to the bits already pending instead of replacing them. A control without a bit of its own
  // just has the pending ones served.
  Word(s->head.ctx) |= bit;
  Refresh(dlg, s);
}

void WatermarkEditRefresh(HWND dlg, UiContext*) {
  // The context comes from the window state, so a window without state is left alone.
  if (WmEditState* s = State(dlg)) Refresh(dlg, s);
}

INT_PTR CALLBACK WatermarkEditDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) return InitDialog(dlg, reinterpret_cast<UiContext*>(lp));
  if (msg == WM_HELP || msg == WM_CONTEXTMENU) return ServeDialogHelp(dlg, msg, lp);
  WmEditState* s = State(dlg);
  if (!s) {
    // Without a watermark list there is nothing to edit: either button closes.
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
      EndDialog(dlg, IDCANCEL);
      return TRUE;
    }
    return FALSE;
  }
  switch (msg) {
    case WM_COMMAND: return OnCommand(dlg, s, wp);
    case WM_HSCROLL:
    case WM_VSCROLL:
      OnScroll(dlg, s, wp, reinterpret_cast<HWND>(lp));
      return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      OnMouse(dlg, s, msg, wp, lp);
      return TRUE;
    case WM_PAINT:
      Paint(dlg, s);
      return TRUE;
    case WM_DESTROY:  // closed without OK or Cancel (its owner went away)
      FreeDialogState(dlg);
      return FALSE;
  }
  return FALSE;
}
