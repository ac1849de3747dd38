// The quick Save/Recall menu of the pages and the Recall-details dialog.
#include "ui/library/recallmenu.h"

#include <cstddef>
#include <iterator>
#include <list>
#include <string>
#include <new>

#include "settings/oswrap.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "ui/library/usetdlg.h"
#include "ui/rules/items.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/wingdi.h"
#include "win/winspool.h"

// Offers the settings library as an owner-drawn popup and lets the user choose which groups of
// settings a recall brings back. ShowRecallMenu hands each item's text over as item data, which
// UsetMeasureMenuItem and UsetDrawMenuItem read back while the popup is open; RecallByMenuId later
// turns a chosen id back into a display position. The seven switches sit side by side in the
// settings object: the dialog edits a copy and writes it back on OK, and PackRecallFlags passes
// them to the recall. Two file-wide flags carry the click that closed one popup over to the next
// request to open it.
static_assert(offsetof(UiContext, recall2548) - offsetof(UiContext, recallSizes) == 6 * sizeof(CheckSlot),
              "the seven recall switches follow each other");

namespace {

// Click tracking: armed when the menu closed with the cursor over its
// button; suppress ignores the next request to open it.
bool g_armed = false;
bool g_suppress = false;

constexpr int kItemHeight = 20;
constexpr int kTextIndent = 24;
constexpr int kIconIndent = 4;

// Per switch: its check box, its place in the recall items, its refresh bit.
struct SwitchRow {
  int checkBox;
  int itemPosition;
  uint32_t refreshBit;
};
// Rows follow the slot order of RecallSwitch, so a row's index is also its switch number. The
// position in the recall items differs: row 2 goes to position 3 and row 3 to position 2.
constexpr SwitchRow kSwitches[kRecallSwitches] = {
    {kIdcDetailsSizes, 0, 1},     {kIdcDetailsCustomSize, 1, 2}, {kIdcDetailsInsertList, 3, 4},
    {kIdcDetailsWatermark, 2, 8}, {kIdcDetailsSwitch5, 5, 16},      {kIdcDetailsFormList, 6, 32},
    {kIdcDetailsSwitch7, 4, 64},
};
// The order in which a refresh pass serves the bits.
constexpr uint32_t kRefreshOrder[] = {1, 2, 32, 4, 8, 16, 64};

// Icon bitmaps of the menu items: image and mask.
struct IconRow {
  UINT first, last;
  UINT image, mask;
};
// Each entry range spans 25 display positions, 2600 to 2624 and 2625 to 2649. If
// kUsetLibMaxEntries ever exceeded 25, placeholder ids would run into the other entries' ids, so
// the id bases and these ranges have to grow with it.
constexpr IconRow kIcons[] = {
    {kMenuSave, kMenuSave, 12200, 12201},         {kMenuRecall, kMenuRecall, 12202, 12203},
    {kMenuOrganise, kMenuOrganise, 12204, 12205}, {kMenuDetails, kMenuDetails, 12208, 12209},
    {kMenuSaveFull, kMenuNotice, 12210, 12211},   {kMenuPlaceholderEntry, kMenuPlaceholderEntry + 24, 12220, 12221},
    {kMenuEntry, kMenuEntry + 24, 12222, 12223},
};

IconRow IconOf(UINT id) {
  for (const IconRow& r : kIcons)
    if (id >= r.first && id <= r.last) return r;
  // An id outside the rows still gets an icon, the default pair.
  return {id, id, 12206, 12207};
}

// The caller owns the font and must select it out of its DC before deleting it. Measuring and
// drawing both use it, so the measured width fits the drawn text.
HFONT MenuFont(HDC dc) {
  LOGFONTW lf{};
  // Nine points in device pixels: at 96 dpi, 96 * 9 / 72 = 12. The minus sign asks for character
  // height rather than cell height.
  lf.lfHeight = -(GetDeviceCaps(dc, LOGPIXELSY) * 9 / 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfQuality = PROOF_QUALITY;
  lf.lfPitchAndFamily = FF_MODERN | VARIABLE_PITCH;
  lstrcpynW(lf.lfFaceName, u"ＭＳ Ｐゴシック", LF_FACESIZE);
  return CreateFontIndirectW(&lf);
}

}  // namespace

// Steps from the first slot as if the seven were an array, which holds only while they stay
// adjacent in UiContext; the assertion at the top guards that. The index is not checked, so
// callers must stay within 0..6.
CheckSlot& RecallSwitch(UiContext* ctx, int i) { return (&ctx->recallSizes)[i]; }

bool RecallMenuArmed() { return g_armed; }
bool RecallMenuSuppressed() { return g_suppress; }

BOOL UsetIsMenuFixedLine(UINT id) { return id >= kMenuTitle && id <= kMenuHeading; }
BOOL UsetIsMenuCommand(UINT id) { return id >= kMenuSave && id <= kMenuNotice; }
// One span covers placeholders and other entries, because the second id range begins after the
// first.
BOOL UsetIsMenuEntry(UINT id) { return id >= kMenuPlaceholderEntry && id < kMenuEntry + kUsetLibMaxEntries; }
BOOL UsetIsMenuItemId(UINT id) { return UsetIsMenuFixedLine(id) || UsetIsMenuCommand(id) || UsetIsMenuEntry(id); }
BOOL IsLibraryMenuEntryId(UINT id) { return UsetIsMenuEntry(id); }

void UsetShowLibraryFull(HWND page) {
  WCHAR text[512];
  wsprintfW(text, StrGet(21010), kUsetLibMaxEntries);
  UsetDlgErrorText(page, 0, 21103, text);
}

void UsetShowMenuNotice(HWND page) {
  WCHAR text[512];
  wsprintfW(text, StrGet(21020), kUsetLibMaxEntries);
  UsetDlgErrorText(page, 0, 21103, text);
}

BOOL ShowRecallMenu(HWND page, UiContext* ctx, int button) {
  // Swallows exactly one request: the click on the button that closed the popup must not open it
  // again at once.
  if (g_suppress) {
    g_suppress = false;
    return FALSE;
  }
  HMENU menu = CreatePopupMenu();
  UsetLibrary* lib = menu ? UsetLibOpenNoLoad(page, ctx) : nullptr;
  if (!menu || !lib) {
    if (menu) DestroyMenu(menu);
    return FALSE;
  }
  // The item data of an owner-drawn item is its text; the menu keeps its own
  // copies until it is gone.
  WCHAR heading[64];
  // The shown count also decides below whether the library is full.
  const int n = UsetShownCount(lib);
  wsprintfW(heading, u"%s  [%d/%d]", StrGet(26303), n, kUsetLibMaxEntries);
  // A list, because its nodes stay put as it grows. The menu holds bare pointers into these
  // strings, and a vector would move short ones and leave those pointers dangling.
  std::list<std::u16string> texts;
  auto add = [&](UINT flags, UINT id, const WCHAR* text) {
    texts.emplace_back(text ? text : u"");
    AppendMenuW(menu, MF_OWNERDRAW | flags, id, reinterpret_cast<LPCWSTR>(texts.back().c_str()));
  };
  add(MF_DISABLED, kMenuTitle, StrGet(26300));
  // A full library gets the same caption under another id, so the command that reaches the page
  // already tells the two cases apart.
  add(0, n == kUsetLibMaxEntries ? kMenuSaveFull : kMenuSave, StrGet(26301));
  add(0, kMenuRecall, StrGet(26302));
  add(0, kMenuOrganise, StrGet(21105));
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(MF_DISABLED, kMenuHeading, heading);
  for (int p = 0; p < n; ++p) {
    // The remainder keeps an order value of kUsetLibMaxEntries or more inside the entries array.
    UsetEntry* e = lib->entries[lib->order[p] % kUsetLibMaxEntries];
    // A skipped slot still uses up its position, so the ids after it keep matching the display
    // order.
    if (!e) continue;
    // The third position, p = 2, gives 2627 for an ordinary entry and 2602 for a placeholder.
    add(0, (e->fileType != USETFILE_PLACEHOLDER ? kMenuEntry : kMenuPlaceholderEntry) + p, e->displayName);
  }
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(0, kMenuDetails, StrGet(26304));
  RECT r{};
  GetWindowRect(GetDlgItem(page, button), &r);
  // Runs until the popup closes, sending the measure and draw messages to the page meanwhile, so
  // the texts must outlive this call. Without TPM_RETURNCMD the choice reaches the page as
  // WM_COMMAND, and TRUE from this method only means that the menu was shown.
  TrackPopupMenu(menu, TPM_CENTERALIGN, (r.left + r.right) / 2, r.bottom + 2, 0, page, nullptr);
  UsetLibClose(lib);
  DestroyMenu(menu);
  POINT cursor{};
  GetCursorPos(&cursor);
  // A cursor over the button at this moment suggests that a click there closed the popup;
  // NoteMenuDismissClick settles it from the next message.
  g_armed = WindowFromPoint(cursor) == GetDlgItem(page, button);
  return TRUE;
}

// Judges only the first message passed in after arming, then disarms whatever it was. For
// WM_MOUSEACTIVATE the high word of lParam is the mouse message that caused the activation, so
// only a left press sets the suppression.
void NoteMenuDismissClick(UINT msg, LPARAM lParam) {
  if (!g_armed) return;
  g_suppress = msg == WM_MOUSEACTIVATE && HIWORD(lParam) == WM_LBUTTONDOWN;
  g_armed = false;
}

BOOL RecallByMenuId(HWND page, UiContext* ctx, UINT id) {
  UsetLibrary* lib = UsetLibOpenLoad(page, ctx);
  if (!lib) return FALSE;
  UsetRecallItems* items = UsetRecallItemsNew();
  if (!items) {
    UsetLibClose(lib);
    return FALSE;
  }
  // Reverses the id sum of ShowRecallMenu: 2627 - 2625 and 2602 - 2600 both give 2. An id below
  // 2600 turns negative and fails the range test.
  const int position = static_cast<int>(id) - static_cast<int>(id >= kMenuEntry ? kMenuEntry : kMenuPlaceholderEntry);
  BOOL result = FALSE;
  if (position >= 0 && position < kUsetLibMaxEntries) {
    // The switches have to be packed before the apply, which receives them through items.
    PackRecallFlags(items, ctx);
    UsetLibApplyEntry(lib, static_cast<int16_t>(position), ctx, items);
    // Says that the id gave a valid position, not how the apply went.
    result = TRUE;
  }
  UsetRecallItemsFree(items);
  UsetLibClose(lib);
  return result;
}

// FALSE leaves the message to the caller, for instance when it concerns an owner-drawn control
// instead of this menu.
BOOL UsetMeasureMenuItem(HWND page, MEASUREITEMSTRUCT* item) {
  if (!item || item->CtlType != ODT_MENU || !UsetIsMenuItemId(item->itemID)) return FALSE;
  HDC dc = GetDC(page);
  HFONT font = MenuFont(dc);
  HGDIOBJ old = SelectObject(dc, font);
  auto* text = reinterpret_cast<const WCHAR*>(item->itemData);
  SIZE size{};
  GetTextExtentPoint32W(dc, text ? text : u"", text ? lstrlenW(text) : 0, &size);
  // The font has to leave the DC before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(page, dc);
  item->itemWidth = static_cast<UINT>(size.cx + kTextIndent);
  item->itemHeight = kItemHeight;
  return TRUE;
}

BOOL UsetDrawMenuItem(DRAWITEMSTRUCT* item) {
  if (!item || item->CtlType != ODT_MENU || !UsetIsMenuItemId(item->itemID)) return FALSE;
  HDC dc = item->hDC;
  const RECT r = item->rcItem;
  auto* text = reinterpret_cast<const WCHAR*>(item->itemData);
  const int length = text ? lstrlenW(text) : 0;
  HFONT font = MenuFont(dc);
  HGDIOBJ oldFont = SelectObject(dc, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  // Centres the text line: in a 20-pixel item, a 12-pixel font starts 4 pixels down.
  const int textY = r.top + (r.bottom - r.top - tm.tmHeight) / 2;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  // Title and heading get neither fill nor icon, so their text starts at the icon's indent instead
  // of the text indent.
  if (UsetIsMenuFixedLine(item->itemID)) {
    TextOutW(dc, r.left + kIconIndent, textY, text ? text : u"", length);
  } else {
    const bool selected = item->itemState & ODS_SELECTED;
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    HBRUSH back = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    HGDIOBJ oldBrush = SelectObject(dc, back);
    // With the null pen, Rectangle fills the background without drawing an outline.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(back);
    TextOutW(dc, r.left + kTextIndent, textY, text ? text : u"", length);
    const IconRow icon = IconOf(item->itemID);
    // The resource module is loaded on its own, so that the string cache
    // (which the menu's texts may come from) stays as it is.
    WCHAR path[MAX_PATH] = {};
    HMODULE res = StrDllPath(path, MAX_PATH) ? LoadDllModule(path) : nullptr;
    HBITMAP image = res ? LoadModuleBitmap(res, icon.image) : nullptr;
    HBITMAP mask = res ? LoadModuleBitmap(res, icon.mask) : nullptr;
    BITMAP bm{};
    // An icon needs both bitmaps; if either fails to load, the item shows its text alone.
    if (image && mask && GetObjectW(image, sizeof bm, &bm)) {
      HDC mem = CreateCompatibleDC(dc);
      const int y = r.top + (r.bottom - r.top - bm.bmHeight) / 2;
      HGDIOBJ oldBitmap = SelectObject(mem, mask);
      // The AND with the mask blackens the icon's shape and keeps the background where the mask is
      // white; the XOR then puts the image into the black area. Swapping the two calls would spoil
      // the picture.
      BitBlt(dc, r.left + kIconIndent, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCAND);
      SelectObject(mem, image);
      BitBlt(dc, r.left + kIconIndent, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCINVERT);
      // Frees the image from the memory DC, so that it can be deleted below.
      SelectObject(mem, oldBitmap);
      DeleteDC(mem);
    }
    if (image) DeleteObject(image);
    if (mask) DeleteObject(mask);
    if (res) FreeDllModule(res);
  }
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  return TRUE;
}

// ---- Recall switches -----------------------------------------------------------

BOOL IsCustomSizeRecallable(UiContext* ctx) {
  // No custom-size recall without a settings object, while titleSuffixFlag is set, or when the
  // printer's data cannot be written.
  if (!ctx || ctx->titleSuffixFlag) return FALSE;
  return CanWritePrinterData(ctx->printer) ? TRUE : FALSE;
}

void SaveRecallFlags(UiContext* ctx) {
  if (!ctx) return;
  for (int i = 0; i < kRecallSwitches; ++i) RecallSwitch(ctx, i).committed = RecallSwitch(ctx, i).current;
}

void PackRecallFlags(UsetRecallItems* items, UiContext* ctx) {
  if (!items || !ctx) return;
  const bool custom = IsCustomSizeRecallable(ctx);
  for (int i = 0; i < kRecallSwitches; ++i) {
    uint8_t on = static_cast<uint8_t>(RecallSwitch(ctx, i).current);
    // An unavailable custom size is packed as off whatever its switch says; the switch itself
    // keeps its value.
    if (kSwitches[i].checkBox == kIdcDetailsCustomSize && !custom) on = 0;
    UsetRecallItemsSet(items, kSwitches[i].itemPosition, on);
  }
}

// ---- Recall-details dialog 2540 -------------------------------------------------

namespace {

struct RecallDetailsRecord {
  UiContext* ctx;
  // Working copy in slot order; the settings object sees it only on OK.
  uint8_t on[kRecallSwitches];
  // Determined once, when the dialog opens.
  uint32_t customSizeAvailable;
};

RecallDetailsRecord* DetailsOf(HWND dialog) {
  return reinterpret_cast<RecallDetailsRecord*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// The pending bits live in the settings object, not in the dialog's record.
uint32_t& DetailsRefresh(RecallDetailsRecord* r) { return r->ctx->libraryRefresh[kRefreshDetails]; }

// Brings the check boxes in line with the working copy for each pending bit and clears that bit.
// The custom-size bit is cleared too when the size is unavailable, but its box is left alone.
void RefreshDetails(HWND dialog, RecallDetailsRecord* r) {
  uint32_t& word = DetailsRefresh(r);
  for (uint32_t bit : kRefreshOrder) {
    if (!(word & bit)) continue;
    word &= ~bit;
    for (int i = 0; i < kRecallSwitches; ++i) {
      if (kSwitches[i].refreshBit != bit) continue;
      if (kSwitches[i].checkBox == kIdcDetailsCustomSize && !r->customSizeAvailable) continue;
      CheckDlgButton(dialog, kSwitches[i].checkBox, r->on[i] == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

void RefreshAll(HWND dialog, RecallDetailsRecord* r) {
  // 127 is 1 + 2 + 4 + 8 + 16 + 32 + 64, one bit for each switch.
  DetailsRefresh(r) = 127;
  RefreshDetails(dialog, r);
}

// Clears the stored pointer along with the record, so the WM_DESTROY that follows finds null and
// does not delete it twice. The caller must not touch r afterwards.
void EndDetails(HWND dialog, RecallDetailsRecord* r, INT_PTR result) {
  delete r;
  SetWindowLongPtrW(dialog, DWLP_USER, 0);
  EndDialog(dialog, result);
}

}  // namespace

INT_PTR CALLBACK RecallDetailsDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    auto* ctx = reinterpret_cast<UiContext*>(lParam);
    // Without a settings object or a record the dialog still opens, but then only OK and Cancel
    // respond, and both end it as cancelled.
    if (!ctx) return TRUE;
    auto* r = new (std::nothrow) RecallDetailsRecord{};
    if (!r) return TRUE;
    r->ctx = ctx;
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(r));
    r->customSizeAvailable = IsCustomSizeRecallable(ctx);
    for (int i = 0; i < kRecallSwitches; ++i) r->on[i] = static_cast<uint8_t>(RecallSwitch(ctx, i).current);
    RefreshAll(dialog, r);
    // Locks the switches and their two buttons; OK and Cancel stay usable.
    if (!ctx->mayChange)
      for (int id :
           {kIdcDetailsGroup, kIdcDetailsSizes, kIdcDetailsCustomSize, kIdcDetailsFormList, kIdcDetailsInsertList,
            kIdcDetailsWatermark, kIdcDetailsSwitch5, kIdcDetailsSwitch7, kIdcDetailsDefaults, kIdcDetailsSelectAll})
        EnableWindow(GetDlgItem(dialog, id), FALSE);
    if (!r->customSizeAvailable) {
      CheckDlgButton(dialog, kIdcDetailsCustomSize, BST_UNCHECKED);
      EnableWindow(GetDlgItem(dialog, kIdcDetailsCustomSize), FALSE);
    }
    return TRUE;
  }
  if (msg == WM_HELP || msg == WM_CONTEXTMENU) return UsetDlgHelp(dialog, msg, lParam);
  RecallDetailsRecord* r = DetailsOf(dialog);
  // Reached with a record only when the window goes away without OK or Cancel.
  if (msg == WM_DESTROY && r) {
    delete r;
    SetWindowLongPtrW(dialog, DWLP_USER, 0);
    return FALSE;
  }
  if (msg != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (!r) {
    if (id == IDOK || id == IDCANCEL) EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  for (int i = 0; i < kRecallSwitches; ++i) {
    if (kSwitches[i].checkBox != id) continue;
    const uint8_t checked = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
    // Only a real change redraws the box and marks the sheet as changed.
    if (checked != r->on[i]) {
      r->on[i] = checked;
      DetailsRefresh(r) |= kSwitches[i].refreshBit;
      RefreshDetails(dialog, r);
      MarkSheetChanged(dialog);
    }
    return TRUE;
  }
  switch (id) {
    case kIdcDetailsSelectAll:
      // Sets an unavailable custom size too, but RefreshDetails skips its box and PackRecallFlags
      // packs it as 0 while it stays unavailable.
      for (uint8_t& on : r->on) on = 1;
      RefreshAll(dialog, r);
      return TRUE;
    case kIdcDetailsDefaults:
      // Defaults go into the working copy, so Cancel still discards them.
      for (int i = 0; i < kRecallSwitches; ++i) r->on[i] = static_cast<uint8_t>(RecallSwitch(r->ctx, i).defaultValue);
      RefreshAll(dialog, r);
      return TRUE;
    case IDOK:
      // Writes the current values only; SaveRecallFlags is what copies them to the committed ones.
      for (int i = 0; i < kRecallSwitches; ++i) RecallSwitch(r->ctx, i).current = r->on[i];
      EndDetails(dialog, r, IDOK);
      return TRUE;
    case IDCANCEL: EndDetails(dialog, r, IDCANCEL); return TRUE;
    default: return FALSE;
  }
}
