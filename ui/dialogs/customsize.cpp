// The custom paper size dialog (2200) and the user-paper operations other
// code calls. A user paper is stored in thousandths of an inch; the dialog
// shows and takes millimetres (whole) or inches (three decimals).
#include <algorithm>
#include <cstring>
#include <string_view>

#include "settings/custom_size.h"
#include "settings/listgroup.h"
#include "settings/oswrap.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/udpaper.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dlgframe.h"
#include "ui/dialogs/feature_words.h"
#include "ui/dialogs/tplkit.h"
#include "ui/ids/dialogs.h"
#include "ui/library/preview.h"
#include "ui/rules/availability.h"
#include "ui/rules/custom_size_fit.h"
#include "ui/rules/items.h"
#include "ui/rules/slotvalue.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/wingdi.h"
#include "win/winspool.h"

using namespace tpl;

namespace {

// Runs a modal dialog that edits one user paper at a time. Edits go two ways: name, size and unit
// are written to the chosen paper's entry at once, while the work list, slots and unit in
// FeatureWords reach the settings only on OK. Screen updates run through one refresh word:
// CustomSizeMarkDirty sets a control's bit and CustomSizeRefresh redraws what is set. Writing a
// field's text sends EN_CHANGE back into OnCommand, so the handlers compare with the remembered
// value before storing. The last part holds operations that work on a context without the dialog.
const PLAT_DLGITEM kItems[] = {
    Label(kIdcCustomPaperLabel, u"用紙(&P)", 10, 10, 44), Combo(kIdcCustomPaperList, 56, 8, 176),
    Label(kIdcCustomNameLabel, u"用紙名(&N)", 10, 28, 44), Edit(kIdcCustomNameEdit, 56, 26, 100),
    Group(kIdcCustomSizeGroup, u"ｻｲｽﾞ設定", 7, 44, 114, 52), Label(kIdcCustomWidthLabel, u"幅(&W)", 14, 58, 30),
    Edit(kIdcCustomWidthEdit, 46, 56, 52), Spin(kIdcCustomWidthSpin, 98, 56),
    Label(kIdcCustomLengthLabel, u"長さ(&L)", 14, 78, 30), Edit(kIdcCustomLengthEdit, 46, 76, 52),
    Spin(kIdcCustomLengthSpin, 98, 76), Hidden(kIdcCustomWidthRange, 126, 58, 110, 10),
    Hidden(kIdcCustomLengthRange, 126, 78, 110, 10), Group(kIdcCustomUnitGroup, u"単位", 7, 100, 114, 26),
    Radio(kIdcCustomMm, u"mm(&M)", 14, 112, 46, true), Radio(kIdcCustomInch, u"inch(&I)", 64, 112, 50),
    Hidden(kIdcCustomPicture, 140, 96, 60, 40), Hidden(kIdcCustomSourceCaption, 10, 132, 220, 12), Ok(128, 150),
    Cancel(184, 150),
};

// Unit 1 is millimetres and unit 2 is inches; in the inch unit the work values are whole
// thousandths, so 8268 means 8.268 inch.
constexpr uint32_t kMm = 1;
// Sixteen characters and the terminator, matching the limit of 16 set on the name edit.
constexpr size_t kNameUnits = 17;
constexpr const char16_t* kFace = u"ＭＳ Ｐゴシック";

// Index is zero-based. Null covers a missing context, list group or paper list as well as an index
// out of range, and the setters turn that null into the answer 0.
UdPaperEntry* UserPaper(UiContext* ctx, int index) {
  if (!ctx || !ctx->listGroup || !ctx->listGroup->udPaper || index < 0 || index >= kUdPaperCount) return nullptr;
  return &ctx->listGroup->udPaper->entry[index];
}

// lastName holds the name last loaded or stored, which lets the EN_CHANGE handler tell a real edit
// from text the dialog wrote itself. The limits stay in millimetres whatever unit is shown, so
// they can be converted afresh for each paper.
struct CustomState {
  DlgHead head;
  WCHAR lastName[260];
  uint32_t minWidth, maxWidth, minLength, maxLength;  // the source's limits, mm
};

CustomState* StateOf(HWND dlg) { return DlgState<CustomState>(dlg); }
FeatureDialogWords& W(UiContext* ctx) { return FeatureWords(ctx); }
// Turns the one-based list value into a zero-based entry index. The clamp keeps the index valid
// even when the list holds a value outside the range: 0 gives index 0, and a value above
// kUdPaperCount gives the last entry.
int Chosen(UiContext* ctx) { return std::clamp<int>(Cur(CustomSizeWorkList(ctx)), 1, kUdPaperCount) - 1; }

// Pointers into the context, not copies: writing through them changes the settings.
struct PaperSet {
  OptionList* type;
  NumberSlot* width;
  NumberSlot* length;
  CompactOptionList* unit;
};
// The paper and media settings have the same four parts, so load and store can be written once for
// both.
PaperSet SetOf(UiContext* ctx, bool paperSize) {
  if (paperSize) return {ctx->lpUDPaperType, &ctx->UDPaperWidth, &ctx->UDPaperLength, ctx->lpUDPaperUnit};
  return {ctx->lpUDMediaType, &ctx->UDMediaWidth, &ctx->UDMediaLength, ctx->lpUDMediaUnit};
}

// Fills the work block from the set in use. CustomSizeLoadEntry must follow, since it replaces the
// sizes, limits and unit copied here with those of the chosen entry.
void CustomSizeLoadWork(UiContext* ctx) {
  FeatureDialogWords& w = W(ctx);
  const PaperSet set = SetOf(ctx, GetCustomSizeSet(ctx) == 1);
  OptionList* list = CustomSizeWorkList(ctx);
  list->count = kUdPaperChoices;
  for (uint16_t i = 0; i < kUdPaperChoices; ++i) list->Items()[i].value = static_cast<uint16_t>(i + 1);
  list->defaultValue = 1;
  // Chosen reads this value, so it has to be in place before an entry is loaded.
  list->current = std::clamp<uint16_t>(Cur(set.type), 1, kUdPaperChoices);
  w.workWidth = *set.width;
  w.workLength = *set.length;
  w.workUnit = Cur(set.unit);
}

// Copies whole slots, limits included. On OK it runs after CustomSizeToTenthMm, so the current
// sizes it stores are tenths of a millimetre.
void CustomSizeStoreWork(UiContext* ctx, const PaperSet& set) {
  FeatureDialogWords& w = W(ctx);
  *set.width = w.workWidth;
  *set.length = w.workLength;
  SetCur(set.unit, w.workUnit);
  SetCur(set.type, Cur(CustomSizeWorkList(ctx)));
}

// Work values of the chosen user paper in its unit, limits included.
void CustomSizeLoadEntry(HWND dlg, UiContext* ctx) {
  CustomState* s = StateOf(dlg);
  FeatureDialogWords& w = W(ctx);
  const int i = Chosen(ctx);
  // Any unit other than 2 is treated as millimetres.
  const uint32_t unit = CustomSizeGetUnit(ctx, i) == 2 ? 2 : kMm;
  w.workUnit = static_cast<uint16_t>(unit);
  if (s) {
    // The source's limits are converted to the paper's own unit so that they compare directly with
    // the current value. A limit of 297 mm becomes 11692 for an inch paper and stays 297 for a
    // millimetre one.
    w.workWidth.minimum = static_cast<uint16_t>(CustomSizeToStoredAlt(unit, s->minWidth));
    w.workWidth.maximum = static_cast<uint16_t>(CustomSizeToStoredAlt(unit, s->maxWidth));
    w.workLength.minimum = static_cast<uint16_t>(CustomSizeToStoredAlt(unit, s->minLength));
    w.workLength.maximum = static_cast<uint16_t>(CustomSizeToStoredAlt(unit, s->maxLength));
  }
  w.workWidth.current = static_cast<uint16_t>(CustomSizeToDisplay(unit, CustomSizeGetValue(ctx, i, u"User Defined Width", 0)));
  w.workLength.current =
      static_cast<uint16_t>(CustomSizeToDisplay(unit, CustomSizeGetValue(ctx, i, u"User Defined Length", 0)));
  if (!dlg) return;
  // UDM_SETRANGE wants the maximum in the low word and the minimum in the high word; swapped, the
  // arrows would count the other way.
  SendDlgItemMessageW(dlg, kIdcCustomWidthSpin, UDM_SETRANGE, 0, MAKELPARAM(w.workWidth.maximum, w.workWidth.minimum));
  SendDlgItemMessageW(dlg, kIdcCustomLengthSpin, UDM_SETRANGE, 0,
                      MAKELPARAM(w.workLength.maximum, w.workLength.minimum));
  SendDlgItemMessageW(dlg, kIdcCustomWidthEdit, EM_LIMITTEXT, CustomSizeMaxChars(unit), 0);
  SendDlgItemMessageW(dlg, kIdcCustomLengthEdit, EM_LIMITTEXT, CustomSizeMaxChars(unit), 0);
}

// The three-digit padding keeps zeros after the point: 11005 gives "11.005inch", not "11.5inch".
std::u16string SizeText(uint32_t unit, uint32_t value) {
  WCHAR text[40];
  if (unit == kMm) wsprintfW(text, u"%dmm", value);
  else wsprintfW(text, u"%d.%03dinch", value / 1000, value % 1000);
  return text;
}

// Rebuilds every line of the combo box, because each shows the paper's name and size. That is why
// a change of name, size or unit marks the list dirty too.
void CustomSizeFillList(HWND dlg, UiContext* ctx) {
  OptionList* list = CustomSizeWorkList(ctx);
  SendDlgItemMessageW(dlg, kIdcCustomPaperList, CB_RESETCONTENT, 0, 0);
  for (uint16_t i = 0; i < list->count; ++i) {
    OptionItem& item = list->Items()[i];
    item.state = OPTSTATE_ALLOWED;
    item.listIndex = i;
    // Cleared on each pass: CustomSizeFormatName leaves the buffer untouched when it answers 0,
    // and the item then gets an empty name instead of the previous one.
    WCHAR name[kOptionNameUnits + 1] = {};
    CustomSizeFormatName(ctx, i + 1, name, kOptionNameUnits, 2);
    std::memcpy(item.name, name, sizeof item.name);
    SendDlgItemMessageW(dlg, kIdcCustomPaperList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  int16_t pos = FindComboIndex(list, static_cast<int16_t>(list->current));
  // A current value with no place in the list falls back to the default, so that the work list and
  // the shown selection agree.
  if (pos < 0) {
    list->current = list->defaultValue;
    pos = FindComboIndex(list, static_cast<int16_t>(list->current));
  }
  // CB_SETCURSEL sends no CBN_SELCHANGE, so refilling the list does not reload the entry.
  SendDlgItemMessageW(dlg, kIdcCustomPaperList, CB_SETCURSEL, static_cast<WPARAM>(pos), 0);
}

// Reads a number with or without its unit and answers thousandths. Characters before the first
// digit or point are skipped; after that, the first other character, or a second point, ends the
// number. "11.693inch" gives 11 * 1000 + 693 = 11693, "297mm" gives 297000, and an empty text
// gives 0.
uint32_t ParseThousandths(const std::u16string& text) {
  uint32_t whole = 0, fraction = 0, scale = 1;
  size_t i = 0;
  bool digits = false, point = false;
  for (; i < text.size() && i < 32; ++i) {
    const WCHAR c = text[i];
    if (IsDigitUnit(c)) {
      if (point) {
        // Five decimals are kept and later ones ignored, which also keeps fraction * 1000 within
        // 32 bits.
        if (scale < 100000) {
          fraction = fraction * 10 + static_cast<uint32_t>(c - u'0');
          scale *= 10;
        }
      } else {
        whole = whole * 10 + static_cast<uint32_t>(c - u'0');
      }
      digits = true;
    } else if (c == u'.' && !point) {
      point = true;
    } else if (digits || point) {
      break;
    }
  }
  // A scan that reaches 32 characters without finding an end counts as no number.
  if (i >= 32) return 0;
  // Scales the decimals to three places, rounding half up. "8.5" has fraction 5 and scale 10, so
  // (5000 + 5) / 10 = 500 and the result is 8500; "1.2345" gives 1235.
  return whole * 1000 + (fraction * 1000 + scale / 2) / scale;
}

// Each id is refreshed on its own, in the order given, since CustomSizeMarkDirty redraws at once.
void MarkIds(HWND dlg, std::initializer_list<uint16_t> ids) {
  for (uint16_t id : ids) CustomSizeMarkDirty(dlg, id, 0);
}

// Takes over the field's text after every change, typed or written by the refresh. The entry
// receives the value in thousandths of an inch, the work slot in the shown unit.
void OnSizeEdit(HWND dlg, UiContext* ctx, bool width) {
  FeatureDialogWords& w = W(ctx);
  NumberSlot& work = width ? w.workWidth : w.workLength;
  const WCHAR* key = width ? u"User Defined Width" : u"User Defined Length";
  const int edit = width ? kIdcCustomWidthEdit : kIdcCustomLengthEdit;
  uint32_t value = ParseThousandths(DlgItemText(dlg, edit, 260));
  // Millimetres are whole, so decimals are dropped: "297.6" parses to 297600 and becomes 297.
  if (w.workUnit == kMm) value /= 1000;
  // Ends the round trip when the refresh has written this same value into the edit and EN_CHANGE
  // comes back.
  if (value == work.current) return;
  // Only the maximum is enforced while typing. A value below the minimum is accepted for now,
  // because the first digits of a valid size are often too small; CheckSize tests the minimum when
  // the field is left or OK is pressed.
  if (value <= work.maximum) {
    work.current = static_cast<uint16_t>(value);
    CustomSizeSetValue(ctx, Chosen(ctx), key, CustomSizeToStored(w.workUnit, value));
  } else {
    work.current = work.maximum;
    CustomSizeSetValue(ctx, Chosen(ctx), key, CustomSizeToStored(w.workUnit, work.maximum));
    // The text still shows the larger number, so the edit is rewritten with the maximum. In the
    // ordinary case the edit is not marked, which leaves the user's text and caret alone.
    CustomSizeMarkDirty(dlg, static_cast<uint16_t>(edit), 0);
  }
  MarkIds(dlg, {static_cast<uint16_t>(width ? kIdcCustomWidthSpin : kIdcCustomLengthSpin), kIdcCustomPaperList});
}

// Tests the work value rather than the text, which OnSizeEdit has already parsed. On failure it
// shows a message, puts the focus back in the field and answers false, so the caller must not go
// on. Without dialog state there is nothing to test and it passes.
bool CheckSize(HWND dlg, bool width) {
  CustomState* s = StateOf(dlg);
  if (!s) return true;
  UiContext* ctx = s->head.ctx;
  FeatureDialogWords& w = W(ctx);
  const NumberSlot& work = width ? w.workWidth : w.workLength;
  const auto v = static_cast<int16_t>(work.current);
  if (v >= static_cast<int16_t>(work.minimum) && v <= static_cast<int16_t>(work.maximum)) return true;
  const int edit = width ? kIdcCustomWidthEdit : kIdcCustomLengthEdit;
  // Shows the rejected value in full with its unit. The EN_CHANGE this sends finds the value
  // unchanged and stores nothing.
  SetDlgItemTextW(dlg, edit, SizeText(w.workUnit, work.current).c_str());
  uint16_t trays = 0;
  // Text 25001 needs both a successful tray check and a count of at least 2; otherwise 25002 is
  // shown.
  const bool trayOk = CheckTrayForCustomSize(dlg, ctx, &trays) && trays >= 2;
  MessageBoxW(dlg, StrGet(trayOk ? 25001 : 25002), StrGet(21008), MB_ICONEXCLAMATION);
  FocusAndSelect(dlg, edit);
  SetWindowLongPtrW(dlg, DWLP_MSGRESULT, 1);
  return false;
}

// Refuses an empty name and one that exactly equals another paper's name. It reads the entries,
// not the edit, which works because every EN_CHANGE stores the name first.
bool CheckCustomSizeName(HWND dlg) {
  CustomState* s = StateOf(dlg);
  if (!s) return true;
  UiContext* ctx = s->head.ctx;
  const int chosen = Chosen(ctx);
  WCHAR name[kNameUnits] = {};
  CustomSizeGetName(ctx, chosen, name, kNameUnits);
  DWORD message = 0;
  if (!name[0]) {
    message = 25003;
  } else {
    for (int i = 0; i < kUdPaperCount && !message; ++i) {
      WCHAR other[kNameUnits] = {};
      // The chosen paper is left out, or its name would count as its own duplicate.
      if (i != chosen && CustomSizeGetName(ctx, i, other, kNameUnits) && std::u16string_view(other) == name)
        message = 25004;
    }
  }
  if (!message) return true;
  MessageBoxW(dlg, StrGet(message), StrGet(21008), MB_ICONEXCLAMATION);
  FocusAndSelect(dlg, kIdcCustomNameEdit);
  SetWindowLongPtrW(dlg, DWLP_MSGRESULT, 1);
  return false;
}

// Whether a typed character may go into the width or length edit.
bool SizeCharAllowed(HWND edit, WPARAM ch, uint32_t unit) {
  // One extra unit makes room for the terminator that GetWindowTextW writes; the resize after it
  // cuts the string to the characters really copied.
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const auto c = static_cast<WCHAR>(ch);
  // With a selection the new character replaces text instead of adding to it, so the length test
  // applies only to a bare caret.
  if (ch >= 32 && text.size() > CustomSizeMaxChars(unit) && start == end) return false;
  // These two tests stop a number from being typed with a leading zero or point, and from growing
  // into "00".
  if (c == u'0' && start == 1 && !text.empty() && text[0] == u'0') return false;
  if ((c == u'0' || c == u'.') && start == 0) return false;
  // Nothing may be typed behind a letter of the unit: with the caret at the end of "297mm" the
  // character before it is "m", so the key is refused.
  if (start > 0 && start <= text.size() && std::u16string_view(u"inchm").find(text[start - 1]) != std::u16string_view::npos)
    return false;
  if (unit == kMm) return IsDigitUnit(c);
  if (!IsDigitUnit(c) && c != u'.') return false;
  const size_t point = text.substr(0, 10).find(u'.');
  if (c == u'.') return point == std::u16string::npos;
  // At most three decimals: in "8.268" a fourth digit is refused after the point, while digits
  // before the point are still accepted.
  if (point != std::u16string::npos && start > point) {
    size_t after = 0;
    while (point + 1 + after < text.size() && IsDigitUnit(text[point + 1 + after])) ++after;
    if (after >= 3) return false;
  }
  return true;
}

// Serves both size edits: it filters typed characters and checks the value when the focus leaves.
LRESULT CALLBACK CustomSizeEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  HWND dlg = GetParent(edit);
  CustomState* s = StateOf(dlg);
  const int id = GetDlgCtrlID(edit);
  if (msg == WM_CHAR && s && !IsPassingControlChar(wp) && !SizeCharAllowed(edit, wp, W(s->head.ctx).workUnit))
    return RefuseKey();
  if (msg == WM_KILLFOCUS && LeaveCheckApplies(edit, wp)) {
    // CheckSize has already put the focus back here, so the message is not passed on to the edit's
    // own procedure.
    if (!CheckSize(dlg, id == kIdcCustomWidthEdit)) return 0;
    // A number that passed shows with its unit again, as the field opened.
    CustomSizeMarkDirty(dlg, static_cast<uint16_t>(id), 0);
  }
  return CallSavedEditProc(edit, msg, wp, lp);
}

LRESULT CALLBACK CustomNameEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  HWND dlg = GetParent(edit);
  if (msg == WM_CHAR && !IsPassingControlChar(wp) && EditAtLimit(edit, 16, wp)) return RefuseKey();
  // wp is the window that gets the focus; when it is null, as on a switch to another application,
  // the name is not checked.
  if (msg == WM_KILLFOCUS && wp && LeaveCheckApplies(edit, wp) && !CheckCustomSizeName(dlg)) return 0;
  return CallSavedEditProc(edit, msg, wp, lp);
}

// ---- Painting -------------------------------------------------------------------

HFONT MakeFont(int height) {
  // A negative height asks for the height of the characters rather than of the line cell. The
  // caller owns the font and has to delete it.
  return CreateFontW(-height, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0x32, kFace);
}

// Centres one line vertically and clips it to r: in a rectangle 20 high, text of height 12 starts
// 4 below the top.
void DrawCustomSizeText(HDC hdc, const RECT& r, const std::u16string& text, int height) {
  HFONT font = MakeFont(height);
  HGDIOBJ old = SelectObject(hdc, font);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, RGB(0, 0, 0));
  const int y = r.top + ((r.bottom - r.top) - height) / 2;
  ExtTextOutW(hdc, r.left, y, ETO_CLIPPED, &r, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  // The old font goes back first, since a font must not be deleted while it is selected into a
  // device context.
  SelectObject(hdc, old);
  DeleteObject(font);
}

// Both limits must already be in the given unit: 3937 and 11692 in inches give "( 3.937 -
// 11.692inch )".
std::u16string RangeText(uint32_t unit, uint32_t minimum, uint32_t maximum) {
  WCHAR text[64];
  if (unit == kMm) wsprintfW(text, u"( %d - %dmm )", minimum, maximum);
  else
    wsprintfW(text, u"( %d.%03d - %d.%03dinch )", minimum / 1000, minimum % 1000, maximum / 1000, maximum % 1000);
  return text;
}

void PaintCustomSize(HWND dlg, HDC hdc, UiContext* ctx) {
  const RECT pic = ControlRect(dlg, kIdcCustomPicture);
  // The order matters: the AND pass blacks out the picture's shape on the background, and the OR
  // pass then fills it in.
  PreviewBlitAt(hdc, pic.left, pic.top, 10217, SRCAND);
  PreviewBlitAt(hdc, pic.left, pic.top, 10216, SRCPAINT);
  {
    HFONT font = MakeFont(12);
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    // A band 14 high, two thirds of the way down the picture: for a height of 60 it runs from 34
    // to 48.
    RECT r{pic.left, pic.top + (pic.bottom - pic.top) * 2 / 3 - 6, pic.right, pic.top + (pic.bottom - pic.top) * 2 / 3 + 8};
    DrawTextW(hdc, StrGet(21590), -1, &r, DT_CENTER | DT_SINGLELINE);
    SelectObject(hdc, old);
    DeleteObject(font);
  }
  const FeatureDialogWords& w = W(ctx);
  if (CheckTrayForCustomSize(dlg, ctx, nullptr)) {
    const CustomSizeLimitRow* row = GetCustomSizeLimits(Cur(ctx->lpMediaSource), Cur(ctx->lpSourceUnit));
    std::u16string source = StrGet(static_cast<DWORD>(row->nameStringId));
    DrawCustomSizeText(hdc, ControlRect(dlg, kIdcCustomSourceCaption), FormatStr(25005, source.c_str()), 15);
  }
  // The ranges are painted on the dialog and are not control text, so a change of paper or unit
  // has to invalidate the window.
  DrawCustomSizeText(hdc, ControlRect(dlg, kIdcCustomWidthRange),
                     RangeText(w.workUnit, w.workWidth.minimum, w.workWidth.maximum), 12);
  DrawCustomSizeText(hdc, ControlRect(dlg, kIdcCustomLengthRange),
                     RangeText(w.workUnit, w.workLength.minimum, w.workLength.maximum), 12);
}

// Turns the work sizes from the shown unit into tenths of a millimetre for storing. Afterwards
// they no longer fit the shown unit, so this belongs after the last check and must not be followed
// by a refresh.
void CustomSizeToTenthMm(UiContext* ctx) {
  FeatureDialogWords& w = W(ctx);
  const int i = Chosen(ctx);
  uint32_t width = w.workWidth.current, length = w.workLength.current;
  // A millimetre work value is no longer in thousandths of an inch, so the entry is read again;
  // inch work values already have that scale.
  if (w.workUnit == kMm) {
    width = CustomSizeGetValue(ctx, i, u"User Defined Width", 0);
    length = CustomSizeGetValue(ctx, i, u"User Defined Length", 0);
  }
  // A tenth of a millimetre is 3.937 thousandths of an inch: 8268 * 1000 / 3937 gives 2100, which
  // is 210 mm.
  w.workWidth.current = static_cast<uint16_t>(width * 1000 / 3937);
  w.workLength.current = static_cast<uint16_t>(length * 1000 / 3937);
}

// The first check that fails leaves the dialog open with nothing copied to the settings.
// Conversion comes before storing, and the state is freed just before the dialog ends.
void OnOk(HWND dlg, UiContext* ctx) {
  if (!RunBusy(dlg, [&] { return CheckSize(dlg, true); })) return;
  if (!RunBusy(dlg, [&] { return CheckSize(dlg, false); })) return;
  if (!RunBusy(dlg, [&] { return CheckCustomSizeName(dlg); })) return;
  CustomSizeToTenthMm(ctx);
  const bool paperSize = GetCustomSizeSet(ctx) == 1;
  CustomSizeStoreWork(ctx, SetOf(ctx, paperSize));
  const PaperSet other = SetOf(ctx, !paperSize);
  // When the other set has the same user paper selected, it receives the same sizes, so the two do
  // not disagree about one paper.
  if (Cur(other.type) == Cur(CustomSizeWorkList(ctx))) CustomSizeStoreWork(ctx, other);
  LoadUserPaperSizes(ctx);
  FreeDialogState(dlg);
  EndDialog(dlg, IDOK);
}

void OnCommand(HWND dlg, CustomState* s, int id, int code) {
  UiContext* ctx = s->head.ctx;
  FeatureDialogWords& w = W(ctx);
  switch (id) {
    case kIdcCustomPaperList:
      if (code != CBN_SELCHANGE) return;
      {
        const LRESULT pos = SendDlgItemMessageW(dlg, kIdcCustomPaperList, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL answers a negative value when nothing is selected.
        if (pos < 0 || pos >= kUdPaperChoices) return;
        // Set before the entry is loaded, because CustomSizeLoadEntry and Chosen find the paper
        // through it.
        CustomSizeWorkList(ctx)->current = CustomSizeWorkList(ctx)->Items()[pos].value;
      }
      CustomSizeLoadEntry(dlg, ctx);
      // Done before the name edit is refreshed, so that the EN_CHANGE it causes matches lastName
      // and is ignored.
      CustomSizeGetName(ctx, Chosen(ctx), s->lastName, 260);
      MarkIds(dlg,
              {kIdcCustomPaperList, kIdcCustomNameEdit, kIdcCustomWidthEdit, kIdcCustomLengthEdit, kIdcCustomWidthSpin,
               kIdcCustomLengthSpin, static_cast<uint16_t>(w.workUnit == kMm ? kIdcCustomMm : kIdcCustomInch)});
      InvalidateRect(dlg, nullptr, TRUE);
      return;
    case kIdcCustomNameEdit: {
      if (code != EN_CHANGE) return;
      const std::u16string name = DlgItemText(dlg, kIdcCustomNameEdit, 259);
      if (name == s->lastName) return;
      CustomSizeSetName(ctx, Chosen(ctx), name.c_str());
      // Cleared first and filled with at most 259 characters, so the text stays terminated.
      std::fill(std::begin(s->lastName), std::end(s->lastName), u'\0');
      std::copy_n(name.data(), std::min<size_t>(name.size(), 259), s->lastName);
      CustomSizeMarkDirty(dlg, kIdcCustomPaperList, 0);
      return;
    }
    case kIdcCustomWidthEdit:
    case kIdcCustomLengthEdit:
      if (code == EN_CHANGE) OnSizeEdit(dlg, ctx, id == kIdcCustomWidthEdit);
      return;
    case kIdcCustomMm:
    case kIdcCustomInch: {
      const uint16_t unit = id == kIdcCustomMm ? 1 : 2;
      if (w.workUnit == unit) return;
      // The entry's unit changes first because CustomSizeLoadEntry reads it back. The stored size
      // is untouched; only its shown form and the limits are converted.
      CustomSizeSetUnit(ctx, Chosen(ctx), unit);
      CustomSizeLoadEntry(dlg, ctx);
      MarkIds(dlg, {static_cast<uint16_t>(id), kIdcCustomPaperList, kIdcCustomWidthEdit, kIdcCustomLengthEdit,
                    kIdcCustomWidthSpin, kIdcCustomLengthSpin});
      InvalidateRect(dlg, nullptr, TRUE);
      return;
    }
    case IDOK:
      OnOk(dlg, ctx);
      return;
    case IDCANCEL:
      FreeDialogState(dlg);
      EndDialog(dlg, IDCANCEL);
      return;
    default:
      return;
  }
}

// The order counts: state first, then the work list, then the limits, which CustomSizeLoadEntry
// reads from the state, and the first refresh once all values are ready.
void CustomSizeInitDialog(HWND dlg, UiContext* ctx) {
  CustomState* s = AllocDlgState<CustomState>(dlg, ctx);
  if (!s) return;
  CustomSizeLoadWork(ctx);
  const CustomSizeLimitRow* row = GetCustomSizeLimits(Cur(ctx->lpMediaSource), Cur(ctx->lpSourceUnit));
  s->minWidth = static_cast<uint32_t>(row->minWidth);
  s->maxWidth = static_cast<uint32_t>(row->maxWidth);
  s->minLength = static_cast<uint32_t>(row->minLength);
  s->maxLength = static_cast<uint32_t>(row->maxLength);
  CustomSizeLoadEntry(dlg, ctx);
  SendDlgItemMessageW(dlg, kIdcCustomNameEdit, EM_LIMITTEXT, 16, 0);
  SendDlgItemMessageW(dlg, kIdcCustomWidthSpin, UDM_SETBUDDY,
                      reinterpret_cast<WPARAM>(GetDlgItem(dlg, kIdcCustomWidthEdit)), 0);
  SendDlgItemMessageW(dlg, kIdcCustomLengthSpin, UDM_SETBUDDY,
                      reinterpret_cast<WPARAM>(GetDlgItem(dlg, kIdcCustomLengthEdit)), 0);
  CustomSizeGetName(ctx, Chosen(ctx), s->lastName, 260);
  // All seven bits that CustomSizeRefresh knows: 0x00F for list, name, width and length, 0x700 for
  // the unit buttons and both spins.
  RefreshWord(ctx, kRefreshCustomSize) = 0x70F;
  CustomSizeRefresh(dlg, ctx);
  SubclassDlgEdit(dlg, kIdcCustomNameEdit, CustomNameEditProc);
  SubclassDlgEdit(dlg, kIdcCustomWidthEdit, CustomSizeEditProc);
  SubclassDlgEdit(dlg, kIdcCustomLengthEdit, CustomSizeEditProc);
  if (ctx->mayChange == 0)
    for (int id : {kIdcCustomPaperList, kIdcCustomPaperLabel, kIdcCustomSizeGroup, kIdcCustomNameEdit,
                   kIdcCustomWidthEdit, kIdcCustomWidthSpin, kIdcCustomWidthLabel, kIdcCustomLengthEdit,
                   kIdcCustomLengthSpin, kIdcCustomLengthLabel, kIdcCustomLengthRange, kIdcCustomWidthRange,
                   kIdcCustomSourceCaption, kIdcCustomUnitGroup, kIdcCustomMm, kIdcCustomInch})
      EnableWindow(GetDlgItem(dlg, id), FALSE);
  // Here the paper list is not disabled, so the papers can still be looked through while their
  // values cannot be edited.
  if (!CanWritePrinterData(ctx->printer) || ctx->titleSuffixFlag)
    for (int id : {kIdcCustomNameEdit, kIdcCustomWidthEdit, kIdcCustomWidthSpin, kIdcCustomLengthEdit,
                   kIdcCustomLengthSpin, kIdcCustomMm, kIdcCustomInch})
      EnableWindow(GetDlgItem(dlg, id), FALSE);
}

}  // namespace

const PLAT_DLGTEMPLATE kTplCustomSize = Dialog(u"不定形ｻｲｽﾞ設定", 242, 172, kItems);

// Redraws the controls whose bits are set, from the work values and the entries. A null ctx means
// the dialog's own.
void CustomSizeRefresh(HWND dlg, UiContext* ctx) {
  CustomState* s = StateOf(dlg);
  if (!dlg || !s) return;
  if (!ctx) ctx = s->head.ctx;
  FeatureDialogWords& w = W(ctx);
  uint32_t& word = RefreshWord(ctx, kRefreshCustomSize);
  const uint32_t bits = word;
  // Cleared before any control is written: those writes can come back through EN_CHANGE, mark
  // other controls and refresh again. The inner call then neither repeats these bits nor loses its
  // own.
  word = 0;
  if (bits & 0x001) CustomSizeFillList(dlg, ctx);
  if (bits & 0x002) {
    WCHAR name[kNameUnits] = {};
    CustomSizeGetName(ctx, Chosen(ctx), name, kNameUnits);
    SetDlgItemTextW(dlg, kIdcCustomNameEdit, name);
  }
  if (bits & 0x004) SetDlgItemTextW(dlg, kIdcCustomWidthEdit, SizeText(w.workUnit, w.workWidth.current).c_str());
  if (bits & 0x008) SetDlgItemTextW(dlg, kIdcCustomLengthEdit, SizeText(w.workUnit, w.workLength.current).c_str());
  if (bits & 0x100)
    CheckRadioButton(dlg, kIdcCustomMm, kIdcCustomInch, w.workUnit == 2 ? kIdcCustomInch : kIdcCustomMm);
  if (bits & 0x200) SendDlgItemMessageW(dlg, kIdcCustomWidthSpin, UDM_SETPOS, 0, MAKELPARAM(w.workWidth.current, 0));
  if (bits & 0x400) SendDlgItemMessageW(dlg, kIdcCustomLengthSpin, UDM_SETPOS, 0, MAKELPARAM(w.workLength.current, 0));
}

// Sets the control's bit and refreshes immediately. An unknown control, or a dialog without state,
// does nothing; the last argument is ignored.
void CustomSizeMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  CustomState* s = StateOf(dlg);
  if (!s) return;
  uint32_t bit = 0;
  switch (control) {
    case kIdcCustomPaperList: bit = 0x001; break;
    case kIdcCustomNameEdit: bit = 0x002; break;
    case kIdcCustomWidthEdit: bit = 0x004; break;
    case kIdcCustomLengthEdit: bit = 0x008; break;
    case kIdcCustomMm: case kIdcCustomInch: bit = 0x100; break;
    case kIdcCustomWidthSpin: bit = 0x200; break;
    case kIdcCustomLengthSpin: bit = 0x400; break;
    default: return;
  }
  RefreshWord(s->head.ctx, kRefreshCustomSize) |= bit;
  CustomSizeRefresh(dlg, s->head.ctx);
}

INT_PTR CALLBACK CustomSizeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  // Handled before the state is looked up, because this message creates it.
  if (msg == WM_INITDIALOG) {
    CustomSizeInitDialog(dlg, reinterpret_cast<UiContext*>(lp));
    return TRUE;
  }
  if (ServeDialogHelp(dlg, msg, lp)) return TRUE;
  CustomState* s = StateOf(dlg);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(dlg, &ps);
      // BeginPaint and EndPaint run even without state; otherwise the area would stay invalid and
      // WM_PAINT would keep coming.
      if (s) PaintCustomSize(dlg, hdc, s->head.ctx);
      EndPaint(dlg, &ps);
      return TRUE;
    }
    case WM_VSCROLL: {
      if (!s) return TRUE;
      const int from = GetDlgCtrlID(reinterpret_cast<HWND>(lp));
      if (from != kIdcCustomWidthSpin && from != kIdcCustomLengthSpin) return TRUE;
      UiContext* ctx = s->head.ctx;
      FeatureDialogWords& w = W(ctx);
      const bool width = from == kIdcCustomWidthSpin;
      NumberSlot& work = width ? w.workWidth : w.workLength;
      // The spin's position is in the high word, in the shown unit. Setting it first makes the
      // EN_CHANGE from the refreshed edit find an equal value and stop.
      work.current = static_cast<uint16_t>(HIWORD(wp));
      CustomSizeSetValue(ctx, Chosen(ctx), width ? u"User Defined Width" : u"User Defined Length",
                         CustomSizeToStored(w.workUnit, work.current));
      MarkIds(dlg, {static_cast<uint16_t>(width ? kIdcCustomWidthEdit : kIdcCustomLengthEdit),
                    static_cast<uint16_t>(from), kIdcCustomPaperList});
      return TRUE;
    }
    case WM_COMMAND:
      // Without state, OK and Cancel still close the dialog.
      if (s) OnCommand(dlg, s, LOWORD(wp), HIWORD(wp));
      else if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dlg, LOWORD(wp));
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- Operations for other code ---------------------------------------------------

uint32_t CustomSizeSetName(UiContext* ctx, int index, const WCHAR* text) {
  UdPaperEntry* e = UserPaper(ctx, index);
  if (!e || !text) return 0;
  e->name.Set(text);
  return 1;
}

// The value is in thousandths of an inch and is stored without a range check; the key must match
// one of the two names exactly, or the answer is 0.
uint32_t CustomSizeSetValue(UiContext* ctx, int index, const WCHAR* key, uint32_t value) {
  UdPaperEntry* e = UserPaper(ctx, index);
  if (!e || !key) return 0;
  const std::u16string_view k(key);
  if (k == u"User Defined Width") e->width = value;
  else if (k == u"User Defined Length") e->length = value;
  else return 0;
  return 1;
}

// Changes only how the size is shown; width and length keep their stored thousandths.
uint32_t CustomSizeSetUnit(UiContext* ctx, int index, uint32_t unit) {
  UdPaperEntry* e = UserPaper(ctx, index);
  if (!e || (unit != 1 && unit != 2)) return 0;
  e->unit = static_cast<uint16_t>(unit);
  return 1;
}

// n counts from 1 to 10, unlike the zero-based index of the setters. An answer of 0 leaves out
// untouched, and so does mode 3, which answers 1.
uint32_t CustomSizeFormatName(UiContext* ctx, uint16_t n, WCHAR* out, size_t units, uint16_t mode) {
  if (!out || units == 0 || n >= 11 || n < 1) return 0;
  if (mode == 3) return 1;
  if (mode != 1 && mode != 2) return 0;
  if (!UserPaper(ctx, n - 1)) return 0;
  WCHAR name[kNameUnits] = {};
  CustomSizeGetName(ctx, n - 1, name, kNameUnits);
  std::u16string text = name;
  if (mode == 2) {
    if (units < 55) return 0;
    const uint32_t unit = CustomSizeGetUnit(ctx, n - 1);
    const uint32_t w = CustomSizeToDisplay(unit, CustomSizeGetValue(ctx, n - 1, u"User Defined Width", 0));
    const uint32_t l = CustomSizeToDisplay(unit, CustomSizeGetValue(ctx, n - 1, u"User Defined Length", 0));
    WCHAR size[64];
    // Stored sizes 8268 and 11693 in the inch unit should read "(8.268 x 11.693inch)", added
    // directly behind the name.
    if (unit == kMm) wsprintfW(size, u"(%ld x %ldmm)", w, l);
    else wsprintfW(size, u"(%ld.%03ld x %ld.%03ldinch)", w / 1000, w % 1000, l / 1000, l % 1000);
    text += size;
  }
  // A text too long for the buffer is cut to units - 1 characters, leaving room for the
  // terminator.
  const size_t count = std::min(text.size(), units - 1);
  std::copy_n(text.data(), count, out);
  out[count] = u'\0';
  return 1;
}

// Converts a limit in millimetres to the shown unit, rounding down for inches: 297 * 10000 / 254 =
// 11692.
uint32_t CustomSizeToStoredAlt(uint32_t unit, uint32_t mm) { return unit == kMm ? mm : mm * 10000 / 254; }
// Room for a number with its unit: "297mm" has 5 characters and "11.693inch" has 10.
uint32_t CustomSizeMaxChars(uint32_t unit) { return unit == kMm ? 5 : 10; }

// Only informs the user; the settings are left as they are. Nothing is shown when the size fits or
// there is no context.
void CustomSizeCheckLimits(HWND window, UiContext* ctx) {
  if (!ctx || CustomSizeFitsTray(window, ctx)) return;
  const int16_t code = CustomSizePaperCode(ctx);
  // GetUdPaperIndex counts from 1, the unit lookup from 0.
  const uint32_t unit = CustomSizeGetUnit(ctx, GetUdPaperIndex(code) - 1);
  uint32_t width = 0, length = 0;
  if (unit == kMm) PaperGetSize(code, &width, &length);
  else PaperGetSizeForDisplay(code, &width, &length);
  const CustomSizeLimitRow* row = GetCustomSizeLimits(Cur(ctx->lpMediaSource), Cur(ctx->lpSourceUnit));
  // Brings the limits to the scale sizeText and range expect: hundredths of a millimetre, or
  // thousandths of an inch. A limit of 297 mm becomes 29700 and is shown as 297 again.
  auto scaled = [unit](int32_t mm) {
    return unit == kMm ? static_cast<uint32_t>(mm) * 100 : CustomSizeToStored(kMm, static_cast<uint32_t>(mm));
  };
  auto sizeText = [unit](uint32_t v) {
    WCHAR t[40];
    if (unit == kMm) wsprintfW(t, u" %ld mm", v / 100);
    else wsprintfW(t, u" %ld.%03ld inch ", v / 1000, v % 1000);
    return std::u16string(t);
  };
  auto range = [unit](uint32_t lo, uint32_t hi) {
    return unit == kMm ? FormatStr(21570, lo / 100, hi / 100)
                       : FormatStr(21571, lo / 1000, lo % 1000, hi / 1000, hi % 1000);
  };
  std::u16string source = std::u16string(StrGet(static_cast<DWORD>(row->nameStringId))).substr(0, 31);
  const char16_t* paper = PaperGetName(code);
  const std::u16string text =
      FormatStr(25007, paper ? paper : u"", sizeText(width).c_str(), sizeText(length).c_str(), source.c_str(),
                range(scaled(row->minWidth), scaled(row->maxWidth)).c_str(),
                range(scaled(row->minLength), scaled(row->maxLength)).c_str());
  MessageBoxW(window, text.c_str(), StrGet(25006), MB_ICONEXCLAMATION);
}

