// The Font page: the switch for the printer's resident fonts and the
// TrueType font substitution table. The table list box holds one row per TrueType
// face of the screen, "face<TAB>printer font"; it is the working form of the
// user's substitution list until Apply stores it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "settings/listgroup.h"
#include "settings/strres.h"
#include "ui/ids/pages.h"
#include "ui/library/facelist.h"
#include "ui/library/recallmenu.h"
#include "ui/pages/pagekit.h"
#include "ui/pages/pages.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/changelists.h"
#include "ui/rules/items.h"
#include "ui/storage/lists.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace {

// Shows the TrueType faces of the screen with their printer fonts and lets the user change the
// pairing row by row. The list box rows hold the edits; Apply copies those that name a printer
// font into the FontSubTable and then saves the lists. Two routines keep switch and controls in
// step in opposite directions: FontPageEnableControls reads the check box into FontUseFlg.current,
// FontPageUpdateControls sets the check box from it. The selected row is kept in the table's
// Index, so it can be selected again after the selection was cleared. The table must be filled
// before the selection is synchronised.
constexpr uint32_t kFontHelpContext = 2009;
constexpr DWORD kStrNoSubstitution = 31000;
constexpr size_t kRowUnits = 64;  // a row of the table: face, TAB, printer font

// The substitution controls that follow the printer-font switch.
constexpr uint16_t kTableControls[] = {
    kIdcFontTableGroup, kIdcFontTableFaceHead, kIdcFontTablePrinterHead, kIdcFontTable, kIdcFontRowGroup,
    kIdcFontRowFaceLabel, kIdcFontRowPrinterLabel, kIdcFontPrinterFontList, kIdcFontFace};
// The table controls plus the printer-font switch itself; raster graphics disables this whole set.
constexpr uint16_t kAllControls[] = {
    kIdcFontUsePrinterFontsCheck, kIdcFontTableGroup, kIdcFontTableFaceHead, kIdcFontTablePrinterHead,
    kIdcFontTable, kIdcFontRowGroup, kIdcFontRowFaceLabel, kIdcFontRowPrinterLabel,
    kIdcFontPrinterFontList, kIdcFontFace};
// Everything in kAllControls plus the defaults button, for a user who may not change settings.
constexpr uint16_t kInputControls[] = {
    kIdcFontUsePrinterFontsCheck, kIdcFontTableGroup, kIdcFontTableFaceHead, kIdcFontTablePrinterHead,
    kIdcFontTable, kIdcFontRowGroup, kIdcFontRowFaceLabel, kIdcFontRowPrinterLabel,
    kIdcFontPrinterFontList, kIdcFontFace, kIdcFontDefaultsButton};

struct FontBlock {
  PageBlockHead head;
  HWND page;
};

FontBlock* Block(HWND page) { return GetPageBlock<FontBlock>(page); }
// Gives nullptr when there is no list group or no table in it; callers test for that and then work
// without a stored list.
FontSubTable* Table(UiContext* ctx) { return ctx->listGroup ? ctx->listGroup->fontSub : nullptr; }

// This text marks a row without a printer font. StoreFontSubstTable recognises such rows by
// comparing with it, so rows must be built from this same string.
std::u16string NoSubstitution() {
  const WCHAR* s = StrGet(kStrNoSubstitution);
  return s ? s : u"";
}

// LB_GETTEXT takes no buffer size, so the length is asked first and one unit added for the
// terminator. A bad index gives an empty string.
std::u16string ListText(HWND list, int index) {
  const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  // LB_GETTEXTLEN may report more than the real length, so the string is cut at its terminator;
  // otherwise trailing zeros would make equal texts compare as different.
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return text;
}

std::u16string ComboText(HWND combo, int index) {
  const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return text;
}

// "face<TAB>printer font", cut to the room of a row.
std::u16string MakeRow(const std::u16string& face, const std::u16string& printer) {
  std::u16string row = face + u'\t' + printer;
  // The limit of 63 leaves one unit of the 64 for a terminator. The cut falls at the end: a face
  // of 40 units and the TAB leave 22 for the printer font.
  if (row.size() > kRowUnits - 1) row.resize(kRowUnits - 1);
  return row;
}

int SelectedRow(HWND page) { return static_cast<int>(SendDlgItemMessageW(page, kIdcFontTable, LB_GETCURSEL, 0, 0)); }

// Without a table the first row is selected. Setting the selection by message sends no
// LBN_SELCHANGE, so this does not run the command handler.
void SelectCurrentRow(HWND page, UiContext* ctx) {
  const FontSubTable* t = Table(ctx);
  SendDlgItemMessageW(page, kIdcFontTable, LB_SETCURSEL, t ? t->Index : 0, 0);
}
void ClearSelection(HWND page) { SendDlgItemMessageW(page, kIdcFontTable, LB_SETCURSEL, static_cast<WPARAM>(-1), 0); }

template <size_t N>
void Enable(HWND page, const uint16_t (&ids)[N], bool on) {
  EnablePageControls(page, ids, N, on ? TRUE : FALSE);
}

// Either output may be null when the caller needs one column. A row without a TAB is all face,
// with an empty printer font; a null row gives two empty strings.
void SplitFontSubstRow(const WCHAR* row, std::u16string* trueType, std::u16string* printer) {
  const std::u16string text = row ? row : u"";
  const size_t tab = text.find(u'\t');
  if (trueType) *trueType = text.substr(0, tab);
  if (printer) *printer = tab == std::u16string::npos ? std::u16string() : text.substr(tab + 1);
}

// Adds a row at index with the list's one tab stop between the two columns.
void SetFontListTabStops(HWND page, int index, const WCHAR* row) {
  HWND list = GetDlgItem(page, kIdcFontTable);
  if (!list) return;
  RECT r{};
  GetWindowRect(list, &r);
  // Half the list's width in dialog units (a quarter of the base unit each),
  // a little further right: under the heading of the printer-font column.
  const int width = r.right - r.left;
  // Kept at 1 or more because it is a divisor below.
  const int baseX = std::max(1, static_cast<int>(LOWORD(GetDialogBaseUnits())));
  // For a list 200 pixels wide and a base unit of 8: 100 * 4 / 8 = 50, plus 200 / 20 = 10, gives a
  // stop at 60.
  INT stop = (width / 2) * 4 / baseX + width / 20;
  SendMessageW(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
  // LB_INSERTSTRING puts the row at the given index without sorting, so rows keep the order in
  // which the caller passes them.
  SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(row));
}

// The TrueType faces of the screen, each with its printer font from the
// stored table (source 1) or the factory table (any other source).
void FillTrueTypeFontList(FontBlock* b, int source) {
  // Works in two passes: the enumeration first puts bare face names into the list box, then these
  // are read back, paired and written again as full rows. Rows come only from faces found on the
  // screen, so a stored pair for another face gets no row.
  HWND page = b->page;
  UiContext* ctx = b->head.ctx;
  HWND list = GetDlgItem(page, kIdcFontTable);
  if (!list) return;
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  FontComboContext enumeration{};
  enumeration.mode = 0;
  enumeration.dialog = page;
  enumeration.controlId = kIdcFontTable;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesW(screen, nullptr, FillFontComboProc, reinterpret_cast<LPARAM>(&enumeration));
  ReleaseDC(nullptr, screen);

  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  std::vector<std::u16string> rows;
  // A failed LB_GETCOUNT is negative and would become a huge size if it were converted as it is.
  rows.reserve(static_cast<size_t>(std::max(count, 0)));
  const FontSubTable* stored = Table(ctx);
  const FontSubDefault* defaults = FontSubGetDefaults();
  const int defaultCount = FontSubCountDefaults();
  for (int i = 0; i < count; ++i) {
    const std::u16string face = ListText(list, i);
    std::u16string printer = NoSubstitution();
    if (source == 1) {
      // The stored count is capped at the table's capacity, and the first matching pair wins. A
      // face without a match keeps the "no substitution" text.
      for (int k = 0; stored && k < std::min<int>(stored->count, kFontSubPairs); ++k)
        if (stored->pairs[k].TTFaceName.Str() == face) {
          printer = stored->pairs[k].DevFaceName.Str();
          break;
        }
    } else {
      for (int k = 0; defaults && k < defaultCount; ++k)
        if (face == defaults[k].ttFace) {
          printer = defaults[k].devFace;
          break;
        }
    }
    rows.push_back(MakeRow(face, printer));
  }
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < rows.size(); ++i) SetFontListTabStops(page, static_cast<int>(i), rows[i].c_str());
  // Selects the first row but does not update the face field or the printer-font list;
  // SyncFontSubstSelection has to follow for that.
  SendMessageW(list, LB_SETCURSEL, 0, 0);
}

// The printer fonts offered: none, then the printer face of every factory row.
void FillPrinterFontCombo(FontBlock* b) {
  HWND combo = GetDlgItem(b->page, kIdcFontPrinterFontList);
  if (!combo) return;
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  const std::u16string none = NoSubstitution();
  // Must stay the first entry: SyncFontSubstSelection takes entry 0 as "none" and entry k + 1 as
  // factory row k, so the combo has to keep the order of insertion.
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none.c_str()));
  const FontSubDefault* defaults = FontSubGetDefaults();
  for (int k = 0; defaults && k < FontSubCountDefaults(); ++k)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(defaults[k].devFace));
  // Reads the table's selected row, so the table has to be filled before this runs. With no row
  // selected, the printer font stays empty.
  const int row = SelectedRow(b->page);
  std::u16string printer;
  if (row >= 0) SplitFontSubstRow(ListText(GetDlgItem(b->page, kIdcFontTable), row).c_str(), nullptr, &printer);
  const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    if (ComboText(combo, i) == printer) {
      SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      break;
    }
}

// After a new row of the table: its face shown, its printer font chosen in the list.
void SyncFontSubstSelection(FontBlock* b) {
  HWND page = b->page;
  const int row = SelectedRow(page);
  if (row < 0) return;
  std::u16string face, printer;
  SplitFontSubstRow(ListText(GetDlgItem(page, kIdcFontTable), row).c_str(), &face, &printer);
  SetDlgItemTextW(page, kIdcFontFace, face.c_str());
  // Stays 0, the "none" entry, when the row's font is not a factory font. A match at factory row 2
  // selects entry 3.
  int entry = 0;
  const FontSubDefault* defaults = FontSubGetDefaults();
  for (int k = 0; defaults && k < FontSubCountDefaults(); ++k)
    if (printer == defaults[k].devFace) {
      entry = k + 1;
      break;
    }
  SendDlgItemMessageW(page, kIdcFontPrinterFontList, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
  // Remembers the row so that SelectCurrentRow can restore it after the switch was off.
  if (FontSubTable* t = Table(b->head.ctx)) t->Index = static_cast<uint16_t>(row);
}

// The printer font chosen in the list replaces the selected row's.
void SetFontSubstRow(FontBlock* b) {
  HWND page = b->page;
  HWND list = GetDlgItem(page, kIdcFontTable);
  const int row = SelectedRow(page);
  if (!list || row < 0) return;
  WCHAR face[kFontSubNameUnits + 1] = {};
  // The face comes from the face field, not from the row, so it relies on SyncFontSubstSelection
  // having filled that field for the selected row.
  GetDlgItemTextW(page, kIdcFontFace, face, kFontSubNameUnits + 1);
  HWND combo = GetDlgItem(page, kIdcFontPrinterFontList);
  const auto choice = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
  const std::u16string text = MakeRow(face, choice >= 0 ? ComboText(combo, choice) : NoSubstitution());
  // A list box cannot change an item's text in place, so the row is deleted and inserted at the
  // same index. Deleting it drops the selection, which is therefore set again.
  SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
  SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  if (FontSubTable* t = Table(b->head.ctx)) t->Index = static_cast<uint16_t>(row);
  MarkSheetChanged(page);
}

// The table's controls follow the printer-font switch.
void FontPageEnableControls(FontBlock* b) {
  HWND page = b->page;
  UiContext* ctx = b->head.ctx;
  const bool on = IsDlgButtonChecked(page, kIdcFontUsePrinterFontsCheck) == BST_CHECKED;
  Enable(page, kTableControls, on);
  // The check box is the source here: callers set it first, then call this to carry its state into
  // the setting.
  ctx->FontUseFlg.current = on ? 1 : 0;
  if (on) SelectCurrentRow(page, ctx);
  else ClearSelection(page);
}

// The controls by the settings: raster graphics uses no printer fonts at all.
void FontPageUpdateControls(FontBlock* b) {
  HWND page = b->page;
  UiContext* ctx = b->head.ctx;
  const bool raster = ctx->lpGraphicsMode && ctx->lpGraphicsMode->current == 1;
  if (raster) {
    // FontUseFlg.current is left alone, so the user's choice shows again once the graphics mode is
    // no longer raster.
    Enable(page, kAllControls, false);
    CheckDlgButton(page, kIdcFontUsePrinterFontsCheck, BST_UNCHECKED);
    ClearSelection(page);
    return;
  }
  if (ctx->FontUseFlg.current == 1) {
    Enable(page, kAllControls, true);
    SelectCurrentRow(page, ctx);
  } else {
    Enable(page, kTableControls, false);
    if (HWND use = GetDlgItem(page, kIdcFontUsePrinterFontsCheck)) EnableWindow(use, TRUE);
    ClearSelection(page);
  }
  // The setting counts from 1 and the combo from 0: a current value of 3 selects entry 2, and 0
  // becomes -1, which selects nothing.
  if (ctx->p243)
    SendDlgItemMessageW(page, kIdcFontPageSelList, CB_SETCURSEL,
                        static_cast<WPARAM>(static_cast<int>(ctx->p243->current) - 1), 0);
  CheckDlgButton(page, kIdcFontUsePrinterFontsCheck, ctx->FontUseFlg.current == 1 ? BST_CHECKED : BST_UNCHECKED);
}

// The rows that name a printer font become the user's substitution list.
void StoreFontSubstTable(FontBlock* b) {
  FontSubTable* t = Table(b->head.ctx);
  HWND list = GetDlgItem(b->page, kIdcFontTable);
  if (!t || !t->pairs || !list) return;
  // All pairs are cleared first, so nothing from a longer earlier list remains behind the new
  // count.
  std::memset(static_cast<void*>(t->pairs), 0, sizeof(FontSubEntry) * kFontSubPairs);
  const std::u16string none = NoSubstitution();
  const auto rows = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  uint16_t stored = 0;
  for (int i = 0; i < rows && stored < kFontSubPairs; ++i) {
    std::u16string face, printer;
    SplitFontSubstRow(ListText(list, i).c_str(), &face, &printer);
    // Rows without a printer font take no slot, and the rest close up: of three rows with the
    // middle one unset, rows 0 and 2 become pairs 0 and 1 and count is 2. Rows beyond
    // kFontSubPairs are not stored.
    if (printer == none) continue;
    t->pairs[stored].TTFaceName.Set(face.c_str());
    t->pairs[stored].DevFaceName.Set(printer.c_str());
    ++stored;
  }
  t->count = stored;
}

bool FontPageApply(FontBlock* b) {
  UiContext* ctx = b->head.ctx;
  // Current values become committed before the settings are checked, and the table rows are copied
  // before SaveListsOnApply, whose answer is the result. Copied later, the new rows would not be
  // in the table when that call runs.
  ctx->FontUseFlg.committed = ctx->FontUseFlg.current;
  if (ctx->p243) ctx->p243->committed = ctx->p243->current;
  CheckSettingsOnApply(ctx);
  SaveRecallFlags(ctx);
  ctx->settingsApplied = 1;
  StoreFontSubstTable(b);
  return SaveListsOnApply(ctx, 2);
}

void FontPageInit(HWND page, UiContext* ctx) {
  FontBlock* b = ctx ? AllocPageBlock<FontBlock>(page, ctx) : nullptr;
  if (!b) return;
  b->page = page;
  CheckSheetTitle(page, ctx);
  // Starts from the committed value; FontPageEnableControls then copies the check box into
  // current, so an earlier current value that was never applied is replaced.
  CheckDlgButton(page, kIdcFontUsePrinterFontsCheck, ctx->FontUseFlg.committed == 1 ? BST_CHECKED : BST_UNCHECKED);
  FontPageEnableControls(b);
  FillTrueTypeFontList(b, 1);
  FillPrinterFontCombo(b);
  // Needs both lists filled: it reads the table's selected row and picks an entry of the combo. It
  // also sets Index to 0, the row just selected by the fill.
  SyncFontSubstSelection(b);
  FontPageUpdateControls(b);
  // Must be last, since FontPageUpdateControls may enable the same controls.
  if (!ctx->mayChange) Enable(page, kInputControls, false);
}

INT_PTR FontCommand(FontBlock* b, WPARAM wParam) {
  HWND page = b->page;
  UiContext* ctx = b->head.ctx;
  const uint16_t code = HIWORD(wParam);
  switch (LOWORD(wParam)) {
    case kIdcFontUsePrinterFontsCheck:
      FontPageEnableControls(b);
      MarkSheetChanged(page);
      return TRUE;
    case kIdcFontTable:
      if (code == LBN_SELCHANGE) {
        SyncFontSubstSelection(b);
        // Choosing another row also marks the sheet as changed, since the sync has just written
        // Index.
        MarkSheetChanged(page);
      }
      return TRUE;
    case kIdcFontPrinterFontList:
      if (code == CBN_SELCHANGE) SetFontSubstRow(b);
      return TRUE;
    case kIdcFontDefaultsButton:
      // Only the check box is set here; the next call carries the default into FontUseFlg.current.
      // FontPageUpdateControls comes after the refill and has the last word, so raster graphics
      // still leaves everything disabled.
      CheckDlgButton(page, kIdcFontUsePrinterFontsCheck,
                     ctx->FontUseFlg.defaultValue == 1 ? BST_CHECKED : BST_UNCHECKED);
      FontPageEnableControls(b);
      if (ctx->p243) ctx->p243->current = ctx->p243->defaultValue;
      // Source 0 takes the pairs from the factory table. The stored table keeps its pairs until
      // Apply.
      FillTrueTypeFontList(b, 0);
      SyncFontSubstSelection(b);
      FontPageUpdateControls(b);
      MarkSheetChanged(page);
      return TRUE;
    case kIdcFontPageSelList:
      if (code == CBN_SELCHANGE && ctx->p243) {
        // Turns the entry back into a value counted from 1; no selection (-1) gives 0.
        ctx->p243->current =
            static_cast<uint16_t>(SendDlgItemMessageW(page, kIdcFontPageSelList, CB_GETCURSEL, 0, 0) + 1);
        FontPageUpdateControls(b);
        MarkSheetChanged(page);
      }
      return TRUE;
  }
  return FALSE;
}

INT_PTR FontNotify(FontBlock* b, const NMHDR* hdr) {
  HWND page = b->page;
  switch (hdr->code) {
    case PSN_SETACTIVE:
      // The graphics mode decides what is enabled, so the state is worked out again each time the
      // page is shown. Without the right to change, this is skipped, or it would enable what
      // FontPageInit disabled.
      if (b->head.ctx->mayChange) FontPageUpdateControls(b);
      return SetPageResult(page, 0);
  }
  return AnswerPlainPageNotify(page, b->head.ctx, hdr->code, kFontHelpContext, [b] { return FontPageApply(b); });
}

}  // namespace

INT_PTR CALLBACK FontPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled before the block is looked up, because FontPageInit allocates it. Without a block,
  // other messages are answered FALSE.
  if (message == WM_INITDIALOG) {
    FontPageInit(page, PageContextFromInit(lParam));
    return TRUE;
  }
  FontBlock* b = Block(page);
  if (!b) return FALSE;
  switch (message) {
    case WM_COMMAND:
      return FontCommand(b, wParam);
    case WM_NOTIFY:
      return FontNotify(b, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // This item's draw request serves as the signal to show a pending message; nothing is drawn
      // for it. Other owner-drawn items are left unhandled.
      if (!item || item->CtlID != kIdcFontMessageTrigger) return FALSE;
      ShowPendingSolverMessage(page, b->head.ctx);
      return TRUE;
    }
  }
  return AnswerPlainPageMessage(page, message, lParam) ? TRUE : FALSE;
}
