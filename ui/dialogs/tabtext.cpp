// The tab text details dialog (2450): direction, alignment, typeface, style
// and size of the tab text of an index-paper insert, edited in place in the
// settings object beside a picture of the tab; Cancel puts back the values
// the dialog opened with.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "settings/byteimage.h"
#include "settings/strres.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dlgframe.h"
#include "ui/ids/dialogs.h"
#include "ui/library/preview.h"
#include "ui/rules/insert_entry_rules.h"
#include "ui/rules/items.h"
#include "ui/rules/slotvalue.h"
#include "win/commctrl.h"

namespace {

// Edits the tab text settings directly in the UiContext, so a change takes effect before the
// dialog closes and the preview is invalidated after it. TabTextInitDialog loads the controls
// through TabTextRefresh and then copies the five values into the window state, from which Cancel
// writes them back. The refresh word tells TabTextRefresh which controls to reload: 0x01
// direction, 0x02 alignment, 0x04 typeface, 0x08 style, 0x10 size. Only the size is typed by hand,
// so CheckSize judges it when the edit loses the focus and again on OK.
constexpr const char16_t* kDefaultFace = u"ＭＳ Ｐゴシック";
constexpr int kFaceUnits = 32;

// The values Cancel restores. They are taken after the first refresh, so the size is already
// clamped and the face is the one the combo really selected, which may differ from what the
// settings held before.
struct TabTextState {
  DlgHead head;
  uint16_t orient, align;
  WCHAR face[kFaceUnits];
  uint16_t style, size;
};

// Lists each TrueType family once (vertical "@" forms left out).
int CALLBACK AddTrueTypeFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD fontType, LPARAM combo) {
  // Enumeration can report a family more than once, so the combo itself is searched before a name
  // is added; -1 makes the search start at the first row.
  if ((fontType & TRUETYPE_FONTTYPE) && lf->lfFaceName[0] != u'@' &&
      SendMessageW(reinterpret_cast<HWND>(combo), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(lf->lfFaceName)) == CB_ERR)
    SendMessageW(reinterpret_cast<HWND>(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lf->lfFaceName));
  // A nonzero answer keeps the enumeration going; 0 would end the list at the first font.
  return 1;
}

TabTextState* StateOf(HWND dlg) { return dlg ? DlgState<TabTextState>(dlg) : nullptr; }

// The whole field is zeroed first, so a shorter name leaves no tail of a longer one, and copying
// at most 31 units keeps the last unit zero. The argument must not point into TabTextFontName
// itself, because the fill would erase it before the copy.
void SetFace(UiContext* ctx, const WCHAR* face) {
  std::fill(std::begin(ctx->TabTextFontName), std::end(ctx->TabTextFontName), u'\0');
  CopyText16(ctx->TabTextFontName, kFaceUnits, face, kFaceUnits - 1);
}

// std::clamp is undefined when its upper bound lies below the lower one. Raising the upper bound
// to at least the minimum avoids that: a slot of 20..10 gives 20 for any value.
uint16_t ClampSize(const NumberSlot& slot, uint16_t v) {
  return std::clamp<uint16_t>(v, slot.minimum, std::max(slot.minimum, slot.maximum));
}

// Selects the typeface in force in combo 2458, else the default typeface,
// else the first one listed, and makes the field name the face selected.
void SelectFace(HWND dlg, UiContext* ctx) {
  HWND combo = GetDlgItem(dlg, kIdcTabTextFaceList);
  // One unit longer than the field, so a name that fills all 32 units still ends in a zero for the
  // search.
  WCHAR face[kFaceUnits + 1] = {};
  CopyText16(face, kFaceUnits, ctx->TabTextFontName, kFaceUnits);
  LRESULT row = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face));
  if (row == CB_ERR)
    row = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kDefaultFace));
  if (row == CB_ERR) row = 0;
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
  // Cleared before the row is read, so an empty combo, for which the text length is CB_ERR, leaves
  // an empty name rather than a face that is not listed.
  std::fill(std::begin(ctx->TabTextFontName), std::end(ctx->TabTextFontName), u'\0');
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
  if (length == CB_ERR || length <= 0) return;
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  SetFace(ctx, text.c_str());
}

// The size check: one or two digits within the size's range. Otherwise the
// range is shown, the edit takes the nearer bound and keeps the focus.
bool CheckSize(HWND dlg, UiContext* ctx) {
  const std::u16string text = DlgItemText(dlg, kIdcTabTextSizeEdit, 4);
  const NumberSlot& size = ctx->TabTextFontSize;
  // The test comes before the conversion because std::stoi throws on text without digits.
  const bool digits = !text.empty() && text.size() <= 2 && std::all_of(text.begin(), text.end(), IsDigitUnit);
  const int value = digits ? std::stoi(std::string(text.begin(), text.end())) : -1;
  if (digits && value >= size.minimum && value <= size.maximum) return true;
  const std::u16string message = FormatStr(21014, StrGet(28504) ? StrGet(28504) : u"", size.minimum, size.maximum);
  const WCHAR* caption = StrGet(28550);
  MessageBoxW(dlg, message.c_str(), caption ? caption : u"", MB_ICONEXCLAMATION);
  // Chooses the bound to offer. Digits above the maximum give the maximum; a small number, an
  // empty edit or other characters give the minimum. With a range of 8 to 72, "99" becomes 72 and
  // "5" becomes 8. At most six digits are converted, so std::stoul cannot overflow.
  bool above = false;
  if (!text.empty() && std::all_of(text.begin(), text.end(), IsDigitUnit))
    above = std::stoul(std::string(text.begin(), text.begin() + std::min<size_t>(text.size(), 6))) > size.maximum;
  // Setting the text sends EN_CHANGE, and through it TabTextOnCommand stores the corrected size.
  SetDlgItemInt(dlg, kIdcTabTextSizeEdit, above ? size.maximum : size.minimum, FALSE);
  FocusAndSelect(dlg, kIdcTabTextSizeEdit);
  SetWindowLongPtrW(dlg, DWLP_MSGRESULT, 1);
  return false;
}

LRESULT CALLBACK TabTextSizeEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  HWND dlg = GetParent(edit);
  TabTextState* s = StateOf(dlg);
  // After a failed check the focus is already back in the edit, so the message ends here instead
  // of reaching the edit's own procedure.
  if (s && msg == WM_KILLFOCUS && LeaveCheckApplies(edit, wp) && !CheckSize(dlg, s->head.ctx)) return 0;
  if (msg == WM_CHAR && !IsPassingControlChar(wp)) {
    if (!IsDigitUnit(static_cast<WCHAR>(wp))) return RefuseKey();
    WCHAR text[4] = {};
    GetWindowTextW(edit, text, 4);
    const auto selection = static_cast<uint32_t>(SendMessageW(edit, EM_GETSEL, 0, 0));
    // With "0" in the edit and the caret behind it, a second zero is refused, while "05" can be
    // typed.
    if (wp == u'0' && LOWORD(selection) == 1 && text[0] == u'0') return RefuseKey();
  }
  return CallSavedEditProc(edit, msg, wp, lp);
}

void InvalidatePreview(HWND dlg, UiContext* ctx) { InvalidateTabPreview(dlg, kIdcTabTextPreview, ctx); }

void TabTextInitDialog(HWND dlg, UiContext* ctx) {
  InstallFeatureDialogRoutines();
  TabTextState* s = AllocDlgState<TabTextState>(dlg, ctx);
  if (!s) return;
  BindItems(ctx);
  const NumberSlot& size = ctx->TabTextFontSize;
  SendDlgItemMessageW(dlg, kIdcTabTextSizeSpin, UDM_SETBUDDY,
                      reinterpret_cast<WPARAM>(GetDlgItem(dlg, kIdcTabTextSizeEdit)), 0);
  // The low word carries the upper limit and the high word the lower one.
  SendDlgItemMessageW(dlg, kIdcTabTextSizeSpin, UDM_SETRANGE, 0, MAKELPARAM(size.maximum, size.minimum));
  SendDlgItemMessageW(dlg, kIdcTabTextSizeEdit, EM_LIMITTEXT, 2, 0);
  RefreshWord(ctx, kRefreshTabText) = 0x1F;
  SendDlgItemMessageW(dlg, kIdcTabTextFaceList, CB_RESETCONTENT, 0, 0);
  if (HDC dc = GetDC(dlg)) {
    EnumFontFamiliesW(dc, nullptr, AddTrueTypeFace, reinterpret_cast<LPARAM>(GetDlgItem(dlg, kIdcTabTextFaceList)));
    ReleaseDC(dlg, dc);
  }
  // Must run before the values are copied below: it clamps the size and SelectFace may replace the
  // face name. The null context makes it use the one in the window state.
  TabTextRefresh(dlg, nullptr);
  s->orient = Cur(ctx->lpTabTextOrient);
  s->align = Cur(ctx->lpTabTextAlign);
  CopyText16(s->face, kFaceUnits, ctx->TabTextFontName, kFaceUnits);
  s->style = Cur(ctx->lpTabTextFontStyle);
  s->size = ctx->TabTextFontSize.current;
  SubclassDlgEdit(dlg, kIdcTabTextSizeEdit, TabTextSizeEditProc);
}

// The state is freed here, so callers must read what they need from it first and return straight
// afterwards.
void EndTabText(HWND dlg, int id) {
  FreeDialogState(dlg);
  EndDialog(dlg, id);
}

void TabTextOnCommand(HWND dlg, TabTextState* s, int id, int code) {
  UiContext* ctx = s->head.ctx;
  // The insert sheet dialog that opened this one stays the active dialog.
  ctx->ActiveDialogId = kDlgInsertSheet;
  switch (id) {
    case kIdcTabTextDirectionList:
    case kIdcTabTextAlignList:
    case kIdcTabTextStyleList: {
      if (code != CBN_SELCHANGE) return;
      OptionList* list = id == kIdcTabTextDirectionList ? ctx->lpTabTextOrient
                         : id == kIdcTabTextAlignList   ? ctx->lpTabTextAlign
                                                        : ctx->lpTabTextFontStyle;
      uint16_t value = 0;
      // When the combo yields no value the setting stays as it was; the reload that follows shows
      // the setting again. Selecting a row by message sends no CBN_SELCHANGE, so the reload does
      // not come back here.
      if (ComboChosenValue(dlg, id, list, &value)) SetListChoice(list, value);
      TabTextMarkDirty(dlg, static_cast<uint16_t>(id), 0);
      InvalidatePreview(dlg, ctx);
      return;
    }
    case kIdcTabTextFaceList: {
      if (code != CBN_SELCHANGE) return;
      SetFace(ctx, DlgItemText(dlg, kIdcTabTextFaceList, kFaceUnits).c_str());
      TabTextMarkDirty(dlg, kIdcTabTextFaceList, 0);
      InvalidatePreview(dlg, ctx);
      return;
    }
    case kIdcTabTextSizeEdit: {
      if (code != EN_CHANGE) return;
      const std::u16string text = DlgItemText(dlg, kIdcTabTextSizeEdit, 4);
      if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigitUnit)) return;
      auto value = static_cast<uint16_t>(std::stoi(std::string(text.begin(), text.end())));
      NumberSlot& size = ctx->TabTextFontSize;
      // Stops the echo when the program itself writes the stored size into the edit, as
      // TabTextRefresh does.
      if (value == size.current) return;
      if (value > size.maximum && value >= size.minimum) {
        // Too large is corrected at once; too small waits for the size check.
        value = size.maximum;
        SetDlgItemInt(dlg, kIdcTabTextSizeEdit, value, FALSE);
        SetFocus(GetDlgItem(dlg, kIdcTabTextSizeEdit));
        SendDlgItemMessageW(dlg, kIdcTabTextSizeEdit, EM_SETSEL, 0, 8);
      }
      // With a maximum of 72, typing 99 sets the edit to 72, whose nested EN_CHANGE already stores
      // 72; this line then stores the same value again. A size below the minimum is stored too,
      // until CheckSize refuses it.
      size.current = value;
      InvalidatePreview(dlg, ctx);
      return;
    }
    case kIdcTabTextDefaultsButton:
      RefreshWord(ctx, kRefreshTabText) = 0x1F;
      for (OptionList* list : {ctx->lpTabTextOrient, ctx->lpTabTextAlign, ctx->lpTabTextFontStyle})
        if (list) SetListChoice(list, list->defaultValue);
      ctx->TabTextFontSize.current = ctx->TabTextFontSize.defaultValue;
      SetFace(ctx, kDefaultFace);
      InvalidatePreview(dlg, ctx);
      // Comes after all the values are set, since it reads them into the controls. If the default
      // face is not listed, SelectFace puts the first listed face in its place.
      TabTextRefresh(dlg, nullptr);
      return;
    case kIdcTabTextHelp:
      WinHelpW(dlg, DialogHelpFile().c_str(), HELP_CONTEXT, 3111);
      return;
    case IDOK: {
      // Marks the dialog busy while CheckSize may show its message box, which takes the focus from
      // the edit.
      s->head.busy = 2;
      const bool ok = CheckSize(dlg, ctx);
      s->head.busy = 0;
      if (ok) EndTabText(dlg, IDOK);
      return;
    }
    case IDCANCEL:
      // All five values go back before EndTabText, which frees the state they are read from.
      SetListChoice(ctx->lpTabTextOrient, s->orient);
      SetListChoice(ctx->lpTabTextAlign, s->align);
      SetFace(ctx, s->face);
      SetListChoice(ctx->lpTabTextFontStyle, s->style);
      ctx->TabTextFontSize.current = s->size;
      EndTabText(dlg, IDCANCEL);
      return;
    default:
      return;
  }
}

}  // namespace

// With a null context the window state supplies it. With a null window only the size is clamped,
// and the pending bits wait for a call that has a window. Each bit is cleared before its control
// is loaded.
void TabTextRefresh(HWND dlg, UiContext* ctx) {
  if (!ctx) {
    TabTextState* s = StateOf(dlg);
    if (!s) return;
    ctx = s->head.ctx;
  }
  NumberSlot& size = ctx->TabTextFontSize;
  size.current = ClampSize(size, size.current);
  if (!dlg) return;
  uint32_t& word = RefreshWord(ctx, kRefreshTabText);
  if (word & 0x01) {
    word &= ~0x01u;
    FillOptionCombo(dlg, kIdcTabTextDirectionList, ctx, kIdcTabTextDirectionList, ctx->lpTabTextOrient);
  }
  if (word & 0x02) {
    word &= ~0x02u;
    FillOptionCombo(dlg, kIdcTabTextAlignList, ctx, kIdcTabTextAlignList, ctx->lpTabTextAlign);
  }
  if (word & 0x04) {
    word &= ~0x04u;
    SelectFace(dlg, ctx);
  }
  if (word & 0x08) {
    word &= ~0x08u;
    FillOptionCombo(dlg, kIdcTabTextStyleList, ctx, 0, ctx->lpTabTextFontStyle);  // no rule judges the style
  }
  if (word & 0x10) {
    word &= ~0x10u;
    SetDlgItemInt(dlg, kIdcTabTextSizeEdit, size.current, FALSE);
  }
}

void TabTextMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  TabTextState* s = StateOf(dlg);
  if (!s) return;
  uint32_t& word = RefreshWord(s->head.ctx, kRefreshTabText);
  // Pending bits of other controls are dropped, so just the named control is reloaded. An unknown
  // id leaves the word at 0 and only the size is clamped.
  word = 0;
  switch (control) {
    case kIdcTabTextDirectionList: word |= 0x01; break;
    case kIdcTabTextAlignList: word |= 0x02; break;
    case kIdcTabTextFaceList: word |= 0x04; break;
    case kIdcTabTextStyleList: word |= 0x08; break;
    case kIdcTabTextSizeEdit: word |= 0x10; break;
    default: break;
  }
  TabTextRefresh(dlg, s->head.ctx);
}

INT_PTR CALLBACK TabTextDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* ctx = reinterpret_cast<UiContext*>(lp);
    TabTextInitDialog(dlg, ctx);
    InvalidatePreview(dlg, ctx);
    return TRUE;
  }
  if (ServeDialogHelp(dlg, msg, lp)) return TRUE;
  TabTextState* s = StateOf(dlg);
  switch (msg) {
    case WM_DRAWITEM:
      if (!s || wp != kIdcTabTextPreview) return FALSE;
      DrawTabPreview(dlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lp), s->head.ctx, kIdcTabTextPreview);
      return TRUE;
    case WM_COMMAND:
      // When no state could be allocated there is nothing to edit, but OK and Cancel must still
      // close the window.
      if (!s) {
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndTabText(dlg, LOWORD(wp));
        return TRUE;
      }
      TabTextOnCommand(dlg, s, LOWORD(wp), HIWORD(wp));
      return TRUE;
    default:
      return FALSE;
  }
}
