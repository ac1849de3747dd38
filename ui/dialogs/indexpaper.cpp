// The index paper dialog (2720): paper size, number of tabs and the four
// distances (top and bottom gap, spacing, text position; mm) of the tab
// paper of the current named insert list. The spacing is capped so that all
// tabs fit on the paper. OK stores the values into the named list; Cancel
// reloads them from it.
#include <algorithm>
#include <string>

#include "settings/listgroup.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dlgframe.h"
#include "ui/ids/dialogs.h"
#include "ui/library/preview.h"
#include "ui/rules/insert_entry_rules.h"
#include "ui/rules/items.h"
#include "ui/rules/pagelist_entry.h"
#include "ui/rules/slotvalue.h"
#include "ui/storage/islistwork.h"
#include "ui/storage/lists.h"
#include "win/commctrl.h"

namespace {

// The four distance fields in dialog order: edit, spin, range label, name.
struct Field {
  int edit, spin, label;
  // String id of the field's name, which CheckField puts into its message.
  DWORD name;
  // A pointer to member, so the loops can reach the same field in whichever context they are
  // given.
  NumberSlot UiContext::*slot;
  bool isSigned;
};
// The position in this table is also the index into kEditLimits and the range arrays.
// IndexPaperEffectiveRanges relies on 0 and 1 being the gaps and 2 the spacing, so the rows cannot
// be reordered alone.
constexpr Field kFields[4] = {
    {kIdcIndexTopEdit, kIdcIndexTopSpin, kIdcIndexTopRange, 28571, &UiContext::TabTopMargin, false},
    {kIdcIndexBottomEdit, kIdcIndexBottomSpin, kIdcIndexBottomRange, 28572, &UiContext::TabBottomMargin, false},
    {kIdcIndexSpacingEdit, kIdcIndexSpacingSpin, kIdcIndexSpacingRange, 28573, &UiContext::TabIndexSpace, false},
    {kIdcIndexTextEdit, kIdcIndexTextSpin, kIdcIndexTextRange, 28574, &UiContext::TabTextPosition, true},
};
// Characters that can be typed per field. The minus sign counts, so "-99" is the lowest text
// position that can be typed.
constexpr int kEditLimits[4] = {3, 3, 2, 3};

struct IndexPaperState {
  DlgHead head;
  // The ranges now in force, with the spacing cap applied. Clamping and messages use this copy, so
  // ApplyRanges must run after a change of paper size or tab count.
  IndexPaperRanges ranges;
};

IndexPaperState* StateOf(HWND dlg) { return dlg ? DlgState<IndexPaperState>(dlg) : nullptr; }

// Gives the index into kFields, or -1 for a control that is not a distance edit.
int FieldOf(int edit) {
  for (int i = 0; i < 4; ++i)
    if (kFields[i].edit == edit) return i;
  return -1;
}

// The slot holds the number as unsigned 16 bits, and the cast brings a negative text position
// back: 65531 reads as -5.
int16_t Value(const UiContext* ctx, int i) { return static_cast<int16_t>((ctx->*kFields[i].slot).current); }
int16_t Default(const UiContext* ctx, int i) { return static_cast<int16_t>((ctx->*kFields[i].slot).defaultValue); }

void ShowValue(HWND dlg, int i, int16_t value) { SetDlgItemInt(dlg, kFields[i].edit, value, kFields[i].isSigned); }

// The named list chosen on the Cover page (0..9); -1 when there is none.
int ChosenList(const UiContext* ctx) {
  // The list's value counts from 1, so 3 gives index 2, while 0 gives -1 and counts as no choice.
  const int i = ctx->lpInterSheetList ? ctx->lpInterSheetList->current - 1 : -1;
  return i >= 0 && i < kISListCount ? i : -1;
}

// Points at the record inside the list group, not at a copy, and is null when any link on the way
// is missing. Callers must test it.
TabSettingRec* ChosenTabSetting(UiContext* ctx) {
  const int i = ChosenList(ctx);
  if (i < 0 || !ctx->listGroup || !ctx->listGroup->interSheet || !ctx->listGroup->interSheet->lists) return nullptr;
  return ctx->listGroup->interSheet->lists[i].tabSetting;
}

// The effective ranges into the state, the range labels and the spins.
void ApplyRanges(HWND dlg, IndexPaperState* s) {
  UiContext* ctx = s->head.ctx;
  s->ranges = IndexPaperEffectiveRanges(ctx);
  for (int i = 0; i < 4; ++i) {
    SetDlgItemTextW(dlg, kFields[i].label, FormatStr(20162, s->ranges.min[i], s->ranges.max[i]).c_str());
    // The text position is left out because the cap changes only the spacing, so its spin keeps
    // the range set on opening.
    if (i < 3) SendDlgItemMessageW(dlg, kFields[i].spin, UDM_SETRANGE, 0, MAKELPARAM(s->ranges.max[i], s->ranges.min[i]));
  }
}

void ShowDefaults(HWND dlg, UiContext* ctx) {
  for (int i = 0; i < 4; ++i) {
    NumberSlot& slot = ctx->*kFields[i].slot;
    // Set before the text is written. The EN_CHANGE that follows then sees an equal value and
    // returns, instead of clamping the default to ranges that may belong to the previous paper.
    slot.current = slot.defaultValue;
    SetDlgItemInt(dlg, kFields[i].edit, slot.defaultValue, FALSE);
  }
}

// A field's text: digits only (the text position may start with '-'). A
// malformed text is reported with the field's range and replaced by the
// default. "-" and "-0" pass and show the default.
bool CheckField(HWND dlg, IndexPaperState* s, int i) {
  // Looks at the form of the text only. Numbers outside the range are handled by the clamping in
  // IndexPaperOnCommand.
  const std::u16string text = DlgItemText(dlg, kFields[i].edit, 4);
  const bool negative = kFields[i].isSigned && !text.empty() && text[0] == u'-';
  const std::u16string digits = negative ? text.substr(1) : text;
  if (negative && (digits.empty() || digits == u"0")) {
    ShowValue(dlg, i, Default(s->head.ctx, i));
    return true;
  }
  // An empty field fails here too, so it is reported and filled with the default.
  if (!digits.empty() && std::all_of(digits.begin(), digits.end(), IsDigitUnit)) return true;
  MessageBeep(MB_ICONEXCLAMATION);
  const WCHAR* name = StrGet(kFields[i].name);
  const std::u16string message = FormatStr(21014, name ? name : u"", s->ranges.min[i], s->ranges.max[i]);
  const WCHAR* caption = StrGet(21009);
  MessageBoxW(dlg, message.c_str(), caption ? caption : u"", MB_ICONEXCLAMATION);
  ShowValue(dlg, i, Default(s->head.ctx, i));
  RefocusInvalidEdit(dlg, kFields[i].edit);
  return false;
}

LRESULT CALLBACK IndexPaperEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  HWND dlg = GetParent(edit);
  IndexPaperState* s = StateOf(dlg);
  const int i = FieldOf(GetDlgCtrlID(edit));
  // A refused field has had the focus returned to it, so the edit does not get to process the loss
  // of focus.
  if (s && i >= 0 && msg == WM_KILLFOCUS && LeaveCheckApplies(edit, wp) && !CheckField(dlg, s, i)) return 0;
  if (i >= 0 && msg == WM_CHAR && !IsPassingControlChar(wp)) {
    // Room for three characters and the terminator, which matches the longest limit in
    // kEditLimits.
    WCHAR text[4] = {};
    GetWindowTextW(edit, text, 4);
    const auto caret = LOWORD(static_cast<uint32_t>(SendMessageW(edit, EM_GETSEL, 0, 0)));
    // A minus sign is accepted only in the text position and only at the very start.
    const bool minus = kFields[i].isSigned && wp == u'-' && caret == 0;
    if (!IsDigitUnit(static_cast<WCHAR>(wp)) && !minus) return RefuseKey();
    if (wp == u'0' && caret == 1 && text[0] == u'0') return RefuseKey();
    // The same rule as above behind a minus sign: "-0" cannot become "-00".
    if (kFields[i].isSigned && wp == u'0' && caret == 2 && text[0] == u'-' && text[1] == u'0') return RefuseKey();
  }
  return CallSavedEditProc(edit, msg, wp, lp);
}

void InvalidatePreview(HWND dlg, UiContext* ctx) { InvalidateIndexPreview(dlg, kIdcIndexPreview, ctx); }

void IndexPaperInitDialog(HWND dlg, UiContext* ctx) {
  IndexPaperState* s = AllocDlgState<IndexPaperState>(dlg, ctx);
  if (!s) return;
  const TabSettingRec* rec = ChosenTabSetting(ctx);
  if (!rec) {
    // Without a record there is nothing to edit. Dropping the state makes StateOf answer null, and
    // the dialog procedure then only lets OK and Cancel close the dialog.
    FreeDialogState(dlg);
    return;
  }
  BindItems(ctx);
  // Loads the record into the context first, because the combos, ranges and edits below are filled
  // from there.
  SetTabSettings(ctx, rec);
  for (int i = 0; i < 4; ++i) {
    const NumberSlot& slot = ctx->*kFields[i].slot;
    SendDlgItemMessageW(dlg, kFields[i].spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dlg, kFields[i].edit)), 0);
    SendDlgItemMessageW(dlg, kFields[i].spin, UDM_SETRANGE, 0,
                        MAKELPARAM(slot.maximum, slot.minimum));
    SendDlgItemMessageW(dlg, kFields[i].edit, EM_LIMITTEXT, kEditLimits[i], 0);
  }
  RefreshWord(ctx, kRefreshIndexPaper) = 0x03;
  IndexPaperRefresh(dlg, ctx);
  // Needs the paper size and tab count already loaded, and narrows the spin ranges set in the loop
  // above.
  ApplyRanges(dlg, s);
  for (int i = 0; i < 4; ++i) ShowValue(dlg, i, Value(ctx, i));
  std::u16string group = StrGet(20158) ? StrGet(20158) : u"";
  if (const OptionList* lists = ctx->lpInterSheetList) {
    const int16_t i = FindOptionIndex(lists, static_cast<int16_t>(lists->current));
    if (i >= 0) {
      const WCHAR* name = lists->Items()[i].name;
      // The search ends at the terminator or at the end of the array, so a name that fills the
      // array completely is not read past its end.
      group.append(name, std::find(name, name + kOptionNameUnits, u'\0'));
    }
  }
  SetDlgItemTextW(dlg, kIdcIndexGroup, group.c_str());
  for (const Field& f : kFields) SubclassDlgEdit(dlg, f.edit, IndexPaperEditProc);
  s->head.busy = 0;
}

// Frees the state, so callers return at once and do not touch it again.
void EndIndexPaper(HWND dlg, int id) {
  FreeDialogState(dlg);
  EndDialog(dlg, id);
}

void IndexPaperOnCommand(HWND dlg, IndexPaperState* s, int id, int code) {
  UiContext* ctx = s->head.ctx;
  switch (id) {
    case kIdcIndexSizeList:
    case kIdcIndexTabsList: {
      if (code != CBN_SELCHANGE) return;
      OptionList* list = id == kIdcIndexSizeList ? ctx->lpTabPaperSize : ctx->lpTabIndexNum;
      uint16_t value = 0;
      if (ComboChosenValue(dlg, id, list, &value)) SetListChoice(list, value);
      // A new size or tab count discards the four distances and starts again from their defaults.
      ShowDefaults(dlg, ctx);
      RefreshWord(ctx, kRefreshIndexPaper) = 0x03;
      IndexPaperRefresh(dlg, ctx);
      // Has to follow SetListChoice, as the spacing cap is worked out from the chosen size and tab
      // count.
      ApplyRanges(dlg, s);
      InvalidatePreview(dlg, ctx);
      return;
    }
    case kIdcIndexTopEdit:
    case kIdcIndexBottomEdit:
    case kIdcIndexSpacingEdit:
    case kIdcIndexTextEdit: {
      if (code != EN_CHANGE) return;
      const int i = FieldOf(id);
      BOOL ok = FALSE;
      const auto value = static_cast<int>(GetDlgItemInt(dlg, id, &ok, TRUE));
      // Text that is not yet a number, such as a lone "-", is left for CheckField. An unchanged
      // value needs no redraw.
      if (!ok || value == Value(ctx, i)) return;
      // Both bounds apply while typing. With a range of 5 to 20, typing 3 at once shows 5,
      // selected so that the next digit replaces it.
      const int clamped = std::clamp<int>(value, s->ranges.min[i], s->ranges.max[i]);
      if (clamped != value) {
        SetDlgItemInt(dlg, id, static_cast<UINT>(clamped), TRUE);
        SetFocus(GetDlgItem(dlg, id));
        SendDlgItemMessageW(dlg, id, EM_SETSEL, 0, 8);
      }
      (ctx->*kFields[i].slot).current = static_cast<uint16_t>(static_cast<int16_t>(clamped));
      InvalidatePreview(dlg, ctx);
      return;
    }
    case kIdcIndexDefaultsButton:
      // The lists go first, because the ranges applied further down depend on them.
      for (OptionList* list : {ctx->lpTabPaperSize, ctx->lpTabIndexNum})
        if (list) SetListChoice(list, list->defaultValue);
      ShowDefaults(dlg, ctx);
      RefreshWord(ctx, kRefreshIndexPaper) = 0x03;
      IndexPaperRefresh(dlg, ctx);
      InvalidatePreview(dlg, ctx);
      ApplyRanges(dlg, s);
      return;
    case kIdcIndexHelp:
      WinHelpW(dlg, DialogHelpFile().c_str(), HELP_CONTEXT, 3109);
      return;
    case IDOK: {
      // The four texts are checked before anything is stored, so a refused field leaves the named
      // list as it was.
      for (int i = 0; i < 4; ++i) {
        s->head.busy = 2;
        const bool ok = CheckField(dlg, s, i);
        s->head.busy = 0;
        if (!ok) return;
      }
      for (int i = 0; i < 4; ++i) {
        BOOL ok = FALSE;
        const auto value = static_cast<int>(GetDlgItemInt(dlg, kFields[i].edit, &ok, TRUE));
        // What reaches the list stays within the field's range, whatever
        // was pasted into the edit.
        const int clamped = std::clamp<int>(ok ? value : Default(ctx, i), s->ranges.min[i], s->ranges.max[i]);
        (ctx->*kFields[i].slot).current = static_cast<uint16_t>(static_cast<int16_t>(clamped));
      }
      // Despite its name this call writes the context's values into the record. Without a record
      // nothing is stored, but the dialog still closes.
      if (TabSettingRec* rec = ChosenTabSetting(ctx)) GetTabSettings(ctx, rec);
      EndIndexPaper(dlg, IDOK);
      return;
    }
    case IDCANCEL:
      // The record has not changed since opening, so loading it again drops what was typed into
      // the context.
      if (const TabSettingRec* rec = ChosenTabSetting(ctx)) SetTabSettings(ctx, rec);
      EndIndexPaper(dlg, IDCANCEL);
      return;
    default:
      return;
  }
}

}  // namespace

IndexPaperRanges IndexPaperEffectiveRanges(const UiContext* ctx) {
  IndexPaperRanges r{};
  for (int i = 0; i < 4; ++i) {
    const NumberSlot& slot = ctx->*kFields[i].slot;
    r.min[i] = static_cast<int16_t>(slot.minimum);
    r.max[i] = static_cast<int16_t>(slot.maximum);
  }
  uint32_t width = 0, length = 0;
  PaperGetSize(static_cast<int16_t>(Cur(ctx->lpTabPaperSize)), &width, &length);
  const int paper = static_cast<int>(length / 100);
  const int tabs = Cur(ctx->lpTabIndexNum);
  // A stack of n tabs has n - 1 spacings, and testing for more than one tab also avoids a division
  // by zero. The largest gaps are used rather than the typed ones, so the cap does not move while
  // the user types. With paper 297, gaps up to 50 each, 5 tabs and a spacing maximum of 99, 100 +
  // 4 * 99 = 496 is too long, so the cap is 197 / 4 = 49.
  if (tabs > 1 && r.max[0] + r.max[1] + (tabs - 1) * r.max[2] > paper) {
    const int cap = (paper - r.max[0] - r.max[1]) / (tabs - 1);
    // Never below the field's minimum, so the range stays a range.
    r.max[2] = static_cast<int16_t>(std::max<int>(cap, r.min[2]));
  }
  return r;
}

// Refills only the combos whose bit is set, clearing each bit as it goes. The distance edits are
// not touched here. A null context is taken from the dialog's state, if there is one.
void IndexPaperRefresh(HWND dlg, UiContext* ctx) {
  if (!ctx) {
    IndexPaperState* s = StateOf(dlg);
    if (!s) return;
    ctx = s->head.ctx;
  }
  if (!dlg) return;
  uint32_t& word = RefreshWord(ctx, kRefreshIndexPaper);
  if (word & 0x01) {
    word &= ~0x01u;
    FillOptionCombo(dlg, kIdcIndexSizeList, ctx, 0, ctx->lpTabPaperSize);  // no rule judges these two
  }
  if (word & 0x02) {
    word &= ~0x02u;
    FillOptionCombo(dlg, kIdcIndexTabsList, ctx, 0, ctx->lpTabIndexNum);
  }
}

INT_PTR CALLBACK IndexPaperDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* ctx = reinterpret_cast<UiContext*>(lp);
    IndexPaperInitDialog(dlg, ctx);
    InvalidatePreview(dlg, ctx);
    return TRUE;
  }
  if (ServeDialogHelp(dlg, msg, lp)) return TRUE;
  IndexPaperState* s = StateOf(dlg);
  switch (msg) {
    case WM_DRAWITEM:
      // The preview needs the context from the state, so without state the message is left
      // unhandled.
      if (!s || wp != kIdcIndexPreview) return FALSE;
      DrawIndexPreview(dlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lp), s->head.ctx);
      return TRUE;
    case WM_COMMAND:
      // This is how a dialog whose setup found no record can still be closed.
      if (!s) {
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndIndexPaper(dlg, LOWORD(wp));
        return TRUE;
      }
      // OK and Cancel free the state inside this call, so s must not be used after it.
      IndexPaperOnCommand(dlg, s, LOWORD(wp), HIWORD(wp));
      return TRUE;
    default:
      return FALSE;
  }
}
