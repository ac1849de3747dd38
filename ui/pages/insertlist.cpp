// The insert-sheet list view of the Cover and insert sheets page: one row per
// entry of the working insert table below a summary row for the document's
// own pages; drawn by the page, with add, edit, delete, move and sort.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "settings/listrecords.h"
#include "settings/pagelist.h"
#include "settings/strres.h"
#include "ui/dialogs/dialogs.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/library/preview.h"
#include "ui/pages/cover.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/storage/islistwork.h"
#include "win/commctrl.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

// Of the hard-coded rules (ui/rules/hardrules.h, whose OptionRule type
// differs from the page kit's): marks the working entries that conflict.
int16_t CheckInsertEntries(HWND window, UiContext* ctx, uint16_t mode);

namespace {

constexpr int kIconFirst = 14000;
constexpr int kIconCount = 14;
constexpr int kIconSize = 16;
// Counts the terminator, so a cell holds at most 255 characters; RowTexts trims entry rows to that
// length before FillInsertListView copies them.
constexpr int kCellUnits = 256;
constexpr int kDrawUnits = 259;  // a cell's text as drawn: up to 258 characters
constexpr UINT kEdgeBeep = 10;
constexpr int kMaxListPages = 9999;
constexpr DWORD kStrSummaryPages = 28511;
constexpr DWORD kStrLongEdge = 28580;
constexpr DWORD kStrShortEdge = 28581;
constexpr WCHAR kSummaryFace[] = u"ＭＳ Ｐゴシック";

// One list column: header is the string id passed to StrGet, width goes unchanged into
// LVCOLUMNW::cx.
struct Column {
  DWORD header;
  int width;
};
// The position in this array is the column number that RowTexts, CompareEntries and the drawing
// code use, so reordering it means changing their indexes as well.
constexpr Column kColumns[] = {{21002, 85}, {20154, 75}, {28510, 40}, {20009, 65}, {20155, 75}, {20152, 50}};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

// Views the raw bytes of the working table as entries, without a copy, so writing through the
// result changes the table. Entry i stands in list row i + 1, because row 0 is the summary.
InsertEntry* Rows(const UiContext* ctx) { return reinterpret_cast<InsertEntry*>(ctx->insertTable); }
// The stored count is capped at the table's capacity, so loops over the entries stay inside the
// table; without a table there are no entries.
int EntryCount(const UiContext* ctx) {
  return ctx->insertTable ? std::min<int>(ctx->InterSheetListData_PageListNum, kInsertTableRows) : 0;
}
uint16_t Cur(const OptionListHeader* list) { return list ? list->current : 0; }
HWND ListOf(HWND page) { return GetDlgItem(page, kIdcCoverInsertList); }

// The document prints on both sides (simple or bookbinding finishing).
bool TwoSided(const UiContext* ctx) {
  return (ctx->Layout_Check2.current == 1 && ctx->Duplex_Check.current == 1) ||
         (ctx->POD_Check.current == 1 && ctx->POD_Duplex_Check.current == 1);
}

// A value without a caption becomes an empty cell, because a u16string must not be built from a
// null pointer.
std::u16string Caption(uint16_t item, uint16_t value) {
  const WCHAR* c = GetValueCaption(item, value);
  return c ? c : u"";
}
std::u16string Str(DWORD id) { return StrGet(id); }

// The six cell texts of a row.
void RowTexts(const UiContext* ctx, int row, std::u16string (&cells)[kColumnCount]) {
  // Columns that do not apply to the row are not assigned below and so stay blank.
  for (auto& c : cells) c.clear();
  // Row 0 describes the document itself and reads no entry. Other rows must lie between 1 and
  // EntryCount, since the index is not checked here.
  if (row == 0) {
    const bool both = TwoSided(ctx);
    cells[0] = Str(kStrSummaryPages);
    cells[1] = Caption(kIdcSheetPrintTypeList, both ? 3 : 2);
    if (both) cells[2] = Str(Cur(ctx->lpDuplex) == 2 ? kStrLongEdge : kStrShortEdge);
    cells[3] = Caption(kIdcSetupPaperTrayList, Cur(ctx->lpMediaSource));
    return;
  }
  const InsertEntry& e = Rows(ctx)[row - 1];
  cells[0] = e.Page.Str();
  cells[1] = Caption(kIdcSheetPrintTypeList, e.Type);
  // Binding 1 shows as a blank cell, 2 as the long edge and other values as the short edge.
  // CompareEntries treats 1 as blank too.
  if (e.Binding != 1) cells[2] = Str(e.Binding == 2 ? kStrLongEdge : kStrShortEdge);
  if (e.Type != 5) cells[3] = Caption(kIdcSheetTrayList, e.Tray);
  // Columns 4 and 5 belong to index tabs and are filled for entries with PrnTabIndex 1.
  if (e.PrnTabIndex == 1) {
    cells[4] = e.TabText.Str();
    WCHAR number[32] = {};
    // An asterisk marks an automatic number: tab 3 of 10 gives " 3/10*" when TabIndexAutoNo is 1,
    // otherwise " 3/10".
    wsprintfW(number, e.TabIndexAutoNo == 1 ? u"%2d/%d*" : u"%2d/%d", static_cast<int>(e.PrnTabIndexNo),
              static_cast<int>(Cur(ctx->lpTabIndexNum)));
    cells[5] = number;
  }
  for (auto& c : cells)
    if (c.size() >= kCellUnits) c.resize(kCellUnits - 1);
}

// Bits outside mask keep their value. The list view reports the change to its parent with
// LVN_ITEMCHANGING and LVN_ITEMCHANGED, which OnInsertListNotify handles, so that code can run
// before this call returns.
void SetRowState(HWND list, int row, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// The row alone selected and focused, in view.
void SelectRow(HWND list, int row) {
  SetRowState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// LVM_GETNEXTITEM skips the row it starts from, so starting at -1 lets the summary row be found as
// row 0. GetSelectedInsertIndex starts at 0 to leave that row out. The result is -1 when nothing
// is selected.
int FirstSelectedRow(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void Reevaluate(HWND page, UiContext* ctx) {
  // Called for its side effect: it stores the current selection in g_insertListSelection before
  // the rules are evaluated. The states are applied last because they come from that evaluation.
  GetSelectedInsertIndex(page);
  EvaluateEnableRules(page, ctx);
  ApplyEnableStates(page, ctx);
}

// The paper type of covers and inserts may follow a changed list.
void RefreshPaperType(HWND page, UiContext* ctx) {
  // The bit is added with OR so that refresh requests already waiting in the mask are kept.
  CoverMask(ctx) |= kCoverRefreshPaperType;
  CoverPageRefresh(page);
}

// ---- Sorting ----

int FirstPageOf(const InsertEntry& e) {
  WCHAR text[130] = {};
  e.Page.Get(text, std::size(text));
  // The array takes about 20 KB and is static to stay off the stack. It keeps its contents between
  // calls, so it is cleared before each parse.
  static int16_t pages[kMaxListPages];
  std::fill(std::begin(pages), std::end(pages), int16_t{0});
  // Text that yields no pages counts as page 0 and so sorts ahead of real page numbers in
  // ascending order.
  return PageListFromText(text, pages, kMaxListPages) != 0 ? pages[0] : 0;
}

// Orders entries that start on the same page: type 6 first, then 5, then 2 to 4, then 0 and 1.
// Unknown types get 20 and go last; a descending sort reverses all this.
int TypeRank(uint16_t type) {
  switch (type) {
    case 0: case 1: return 4;
    case 2: case 3: case 4: return 3;
    case 5: return 2;
    case 6: return 1;
  }
  return 20;
}

// Sorting goes by the place of a value in its option list, not by the value itself. Without a list
// both sides get -1, compare equal and keep their order.
int OptionIndex(const OptionList* list, uint16_t value) {
  return list ? FindOptionIndex(list, static_cast<int16_t>(value)) : -1;
}

// Below 0 when a goes before b in an ascending sort by the column, above 0
// when after, 0 when they are equal.
int CompareEntries(const UiContext* ctx, const InsertEntry& a, const InsertEntry& b, int column) {
  auto cmp = [](int x, int y) { return x < y ? -1 : x > y ? 1 : 0; };
  switch (column) {
    case 0: {
      // Pages are compared as numbers, so page 9 goes before page 10, which a text comparison
      // would reverse. The type decides between entries with the same first page.
      const int pa = FirstPageOf(a), pb = FirstPageOf(b);
      return pa != pb ? cmp(pa, pb) : cmp(TypeRank(a.Type), TypeRank(b.Type));
    }
    case 1: return cmp(OptionIndex(ctx->lpInterSheetListPRNType, a.Type), OptionIndex(ctx->lpInterSheetListPRNType, b.Type));
    case 2:
      // Entries with a blank binding cell go after the others when ascending: with a blank and b
      // not, cmp(1, 0) gives 1. Two blanks are equal.
      if (a.Binding == 1 || b.Binding == 1) return cmp(a.Binding == 1, b.Binding == 1);
      return cmp(OptionIndex(ctx->lpInterSheetListBinding, a.Binding), OptionIndex(ctx->lpInterSheetListBinding, b.Binding));
    case 3:
      // Type 5 has no tray text, so it is placed after the entries that show a tray, whatever its
      // Tray field holds.
      if (a.Type == 5 || b.Type == 5) return cmp(a.Type == 5, b.Type == 5);
      return cmp(OptionIndex(ctx->lpInterSheetListTray, a.Tray), OptionIndex(ctx->lpInterSheetListTray, b.Tray));
    case 4: {
      const bool ia = a.PrnTabIndex == 1, ib = b.PrnTabIndex == 1;
      if (ia && ib) return a.TabText.Str().compare(b.TabText.Str());
      // At least one side has no tab here. The negation puts entries with a tab first: for a with
      // a tab and b without, cmp(0, 1) gives -1.
      return cmp(!ia, !ib);
    }
    case 5: return cmp(OptionIndex(ctx->lpPrnTabIndexNo, a.PrnTabIndexNo), OptionIndex(ctx->lpPrnTabIndexNo, b.PrnTabIndexNo));
  }
  return 0;
}

// ---- Drawing ----

enum class Look { Normal, Highlight, Grey };

void FillCell(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// A cell's text from left + 3, top + 2; one too long for the cell ends in
// "..." as a report view's own cells do, rather than cut through a character.
void DrawCell(HDC dc, const RECT& cell, const WCHAR* text) {
  RECT room{cell.left + 3, cell.top + 2, cell.right - 2, cell.bottom};
  // DT_NOPREFIX keeps an ampersand in the text visible instead of turning it into an underline for
  // the next letter.
  DrawTextW(dc, text, lstrlenW(text), &room, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

// ---- Columns, rows, selection ----

void InitInsertListColumns(HWND page, UiContext*) {
  HWND list = ListOf(page);
  if (!list) return;
  for (int i = 0; i < kColumnCount; ++i) {
    WCHAR header[kCellUnits] = {};
    // The header is copied into a local buffer because pszText is a pointer to writable text; a
    // longer string is cut to 255 characters.
    lstrcpynW(header, StrGet(kColumns[i].header), kCellUnits);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = kColumns[i].width;
    column.pszText = header;
    column.iSubItem = i;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
  }
  HIMAGELIST images = ImageList_Create(kIconSize, kIconSize, ILC_MASK | ILC_COLOR32, kIconCount, 0);
  // The columns are already in place at this point, so a failure here leaves a working list
  // without icons.
  if (!images) return;
  HMODULE resources = StrDllModule();
  for (int i = 0; i < kIconCount; ++i) {
    // Image n of the list is icon resource 14000 + n. GetInsertEntryIconIndex relies on this when
    // it subtracts kIconFirst from a resource id.
    HICON icon = resources ? LoadModuleIcon(resources, static_cast<UINT>(kIconFirst + i)) : nullptr;
    // A missing icon keeps its place so that later indexes stay right.
    if (!icon || ImageList_AddIcon(images, icon) < 0) {
      HBITMAP blank = CreateBitmap(kIconSize, kIconSize, 1, 32, nullptr);
      ImageList_AddMasked(images, blank, RGB(0, 0, 0));
      DeleteObject(blank);
    }
  }
  // Setting the image list returns the one used before, which the control no longer refers to. It
  // is destroyed below so that repeated setup does not leak it.
  HIMAGELIST old = reinterpret_cast<HIMAGELIST>(
      SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)));
  if (old) ImageList_Destroy(old);
}

void FillInsertListView(HWND page, UiContext* ctx) {
  // The list is rebuilt from the table, which drops the selection; callers that need it select a
  // row again afterwards. Without a page the list is skipped, yet the preview is still
  // invalidated.
  if (!ctx || !ctx->insertTable) return;
  if (HWND list = page ? ListOf(page) : nullptr) {
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    const int rows = EntryCount(ctx) + 1;
    for (int row = 0; row < rows; ++row) {
      std::u16string cells[kColumnCount];
      RowTexts(ctx, row, cells);
      // One buffer serves all cells of the row, because the list view copies the text it is given
      // during the message.
      WCHAR text[kCellUnits] = {};
      lstrcpynW(text, cells[0].c_str(), kCellUnits);
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
      item.iItem = row;
      item.pszText = text;
      item.iImage = GetInsertEntryIconIndex(ctx, row);
      item.lParam = row;
      // The returned index, not the requested one, addresses the row when its other cells are set
      // below.
      const auto at = SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      for (int k = 1; k < kColumnCount; ++k) {
        lstrcpynW(text, cells[k].c_str(), kCellUnits);
        LVITEMW sub{};
        sub.iSubItem = k;
        sub.pszText = text;
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
      }
    }
  }
  InvalidateMachinePreview(page, kIdcMachinePreview, ctx);
}

int GetSelectedInsertIndex(HWND page) {
  HWND list = ListOf(page);
  // The search begins after row 0, so a selected summary row counts as no entry. Row 3 gives index
  // 2.
  const int row = list ? static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, 0, LVNI_SELECTED)) : -1;
  const int index = row >= 1 ? row - 1 : -1;
  // The global is unsigned and holds 65535 for no selection, while the function returns -1.
  // Callers may use this function just to refresh the global.
  g_insertListSelection = index >= 0 ? static_cast<uint16_t>(index) : 65535;
  return index;
}

int GetInsertEntryIconIndex(const UiContext* ctx, int row) {
  const bool both = TwoSided(ctx);
  int id = 0;
  // The summary row, and a row beyond the entries, gets the icon for the document's own pages,
  // which depends on whether it prints on both sides. This check also keeps the table access below
  // in range.
  if (row == 0 || row > EntryCount(ctx)) {
    id = both ? 14010 : 14009;
  } else {
    const InsertEntry& e = Rows(ctx)[row - 1];
    const bool index = e.PrnTabIndex == 1;
    const bool text = index && e.TabText.Unit(0) != 0;
    // {no index, index without text, index with text}
    auto pick = [&](int none, int bare, int titled) { return !index ? none : text ? titled : bare; };
    switch (e.Type) {
      case 0: id = pick(14000, 14003, 14006); break;
      case 1: id = pick(14002, 14005, 14008); break;
      case 2: id = pick(14009, 14011, 14012); break;
      case 3: id = 14010; break;
      // Type 4 without an index tab follows the document's sidedness; with a tab it uses the same
      // icons as type 2.
      case 4: id = pick(both ? 14010 : 14009, 14011, 14012); break;
      case 5: id = 14013; break;
      case 6: id = pick(14001, 14004, 14007); break;
      // An unknown type falls back to image 0, the same image as resource 14000.
      default: return 0;
    }
  }
  // Turns the resource id into a position in the image list, for example 14012 into 12.
  return id - kIconFirst;
}

void MakeInsertListFont(HDC, LOGFONTW* font, const TEXTMETRICW* tm, LONG weight, BYTE italic, const WCHAR* face) {
  *font = LOGFONTW{};
  // A positive lfHeight asks for a cell height, which is what tmHeight measures; a negative one
  // would ask for character height and give a larger font.
  font->lfHeight = tm->tmHeight;
  font->lfWidth = tm->tmAveCharWidth;
  font->lfWeight = weight;
  font->lfItalic = italic;
  font->lfUnderline = tm->tmUnderlined;
  font->lfStrikeOut = tm->tmStruckOut;
  font->lfCharSet = tm->tmCharSet;
  font->lfOutPrecision = OUT_DEFAULT_PRECIS;
  font->lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font->lfQuality = DEFAULT_QUALITY;
  // The mask keeps the font family in the high four bits. The low bits are dropped because
  // TEXTMETRIC and LOGFONT encode pitch differently there.
  font->lfPitchAndFamily = static_cast<BYTE>(tm->tmPitchAndFamily & 0xF0);
  lstrcpynW(font->lfFaceName, face, LF_FACESIZE);
}

void DrawInsertListItem(UiContext* ctx, const DRAWITEMSTRUCT* item) {
  if (!ctx || !item) return;
  HWND list = item->hwndItem;
  HDC dc = item->hDC;
  const int row = static_cast<int>(item->itemID);
  // Saving the device context lets RestoreDC undo the text colour, background colour and
  // background mode set below, so they do not carry over to later drawing.
  const int saved = SaveDC(dc);
  const int16_t stat = row >= 1 && row <= EntryCount(ctx) ? static_cast<int16_t>(Rows(ctx)[row - 1].Stat) : 0;
  HFONT font = nullptr, oldFont = nullptr;
  if (row == 0) {
    // The summary font takes its size from the font already selected in the device context, so the
    // row fits in with the others while being italic. If it cannot be created, the current font
    // stays in use.
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    LOGFONTW lf;
    MakeInsertListFont(dc, &lf, &tm, FW_NORMAL, TRUE, kSummaryFace);
    font = CreateFontIndirectW(&lf);
    if (font) oldFont = static_cast<HFONT>(SelectObject(dc, font));
  }
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  Look look = Look::Normal;
  // Grey wins over highlight when the list is disabled or changes are not allowed, even for a
  // selected row. A Stat of 4 greys a row just while it is not selected.
  if (!IsItemEnabled(kIdcCoverInsertList) || (item->itemState & ODS_DISABLED) || !ctx->mayChange ||
      (!selected && stat == 4))
    look = Look::Grey;
  else if (selected)
    look = Look::Highlight;
  COLORREF background = 0;
  switch (look) {
    case Look::Grey:
      background = GetSysColor(COLOR_BTNFACE);
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      break;
    case Look::Highlight:
      background = GetSysColor(COLOR_HIGHLIGHT);
      SetBkColor(dc, background);
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      break;
    case Look::Normal: {
      const auto bk = static_cast<COLORREF>(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0));
      // Real colours fit in 24 bits. A larger value, such as CLR_NONE, is a marker rather than a
      // colour, so the window colour is used.
      background = bk > 0xFFFFFF ? GetSysColor(COLOR_WINDOW) : bk;
      break;
    }
  }
  RECT client;
  GetClientRect(list, &client);
  // LVM_GETITEMRECT reads the wanted part from the left field and then overwrites the whole
  // rectangle with the result, so the code must be set before each call.
  RECT label{LVIR_LABEL, 0, 0, 0};
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&label));
  // Reaches 16 pixels left of the label to cover the small icon, and right to the client edge so
  // that the space after the last column takes the row colour too.
  RECT whole{label.left - 16, label.top, client.right, label.bottom};
  FillCell(dc, whole, background);
  RECT icon{LVIR_ICON, 0, 0, 0};
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&icon));
  if (auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0)))
    ImageList_Draw(images, GetInsertEntryIconIndex(ctx, row), dc, icon.left + 3, icon.top, ILD_TRANSPARENT);
  SetBkMode(dc, TRANSPARENT);
  auto cellText = [&](int column, WCHAR (&text)[kDrawUnits]) {
    LVITEMW get{};
    get.iSubItem = column;
    get.pszText = text;
    get.cchTextMax = kDrawUnits;
    // The buffer is shared by all columns; emptying it first stops an unanswered request from
    // showing the previous column's text.
    text[0] = 0;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&get));
  };
  WCHAR text[kDrawUnits];
  // Cell texts come from the list control, but the icon and Stat come from the table. After a
  // change to the table, FillInsertListView must run before the texts match again.
  cellText(0, text);
  DrawCell(dc, label, text);
  // Each cell starts where the last one ended. With the label ending at 85 and widths of 75 and
  // 40, the next cells span 85 to 160 and 160 to 200; the last column stretches to the client
  // edge.
  LONG left = label.right;
  for (int column = 1; column < kColumnCount; ++column) {
    const auto width = static_cast<LONG>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
    RECT cell{left, label.top, column == kColumnCount - 1 ? client.right : left + width, label.bottom};
    FillCell(dc, cell, background);
    cellText(column, text);
    DrawCell(dc, cell, text);
    left = cell.right;
  }
  // Drawn after all fills, which would otherwise paint over the focus frame.
  if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &whole);
  if (font) {
    // The font must be out of the device context before it is deleted, because GDI does not
    // properly free an object that is still selected.
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
  RestoreDC(dc, saved);
}

LRESULT CALLBACK InsertListSubclassProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  CoverBlock* b = CoverBlockOf(GetParent(list));
  if (message == WM_PAINT) {
    // Rows are drawn whole: widen the area to paint to the right edge.
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint serve just to read the clip box here. EndPaint marks the area as
    // painted, so the InvalidateRect below is needed for the list's own procedure to find anything
    // to draw. A clip from 0 to 120 in a client 400 wide becomes 0 to 400.
    HDC dc = BeginPaint(list, &ps);
    RECT area{};
    GetClipBox(dc, &area);
    EndPaint(list, &ps);
    RECT client;
    GetClientRect(list, &client);
    area.right = client.right;
    InvalidateRect(list, &area, FALSE);
  }
  // Without a cover block or a stored procedure, the message goes to the default window procedure.
  WNDPROC previous = b ? b->listProc : nullptr;
  return previous ? CallWindowProcW(previous, list, message, wParam, lParam)
                  : DefWindowProcW(list, message, wParam, lParam);
}

// ---- Operations ----

void SwapInsertEntries(int index, UiContext* ctx) {
  // Swaps entry index with the one after it, so both must lie within the table's capacity. The
  // number of entries in use is not checked, and the list view is not redrawn.
  if (!ctx || !ctx->insertTable || index < 0 || index + 1 >= static_cast<int>(kInsertTableRows)) return;
  uint8_t held[kInsertEntrySize];
  uint8_t* a = ctx->insertTable + static_cast<size_t>(index) * kInsertEntrySize;
  std::memcpy(held, a, kInsertEntrySize);
  std::memcpy(a, a + kInsertEntrySize, kInsertEntrySize);
  std::memcpy(a + kInsertEntrySize, held, kInsertEntrySize);
}

void SortInsertListByColumn(uint32_t ascending, int column, UiContext* ctx) {
  if (!ctx || !ctx->insertTable) return;
  const int count = EntryCount(ctx);
  // An insertion sort by neighbour swaps. First pages 5, 2, 9 ascending: 2 moves before 5, then 9
  // stays. Stopping on equality keeps equal entries in their earlier order in both directions.
  // Redrawing is left to the caller.
  for (int i = 1; i < count; ++i)
    for (int j = i - 1; j >= 0; --j) {
      const int c = CompareEntries(ctx, Rows(ctx)[j], Rows(ctx)[j + 1], column);
      if (ascending ? c <= 0 : c >= 0) break;
      SwapInsertEntries(j, ctx);
    }
}

void CompactInsertTable(HWND page, UiContext* ctx) {
  HWND list = ListOf(page);
  if (!list || !ctx || !ctx->insertTable) return;
  int deleted = -1;
  for (int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, 0, LVNI_SELECTED)); row > 0;
       row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row - 1), LVNI_SELECTED))) {
    SetRowState(list, row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetFocus(list);
    SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
    if (row - 1 < static_cast<int>(kInsertTableRows))
      std::memset(ctx->insertTable + static_cast<size_t>(row - 1) * kInsertEntrySize, 0, kInsertEntrySize);
    deleted = row;
  }
  // The summary row is subtracted: 5 remaining list rows mean 4 entries. The count comes from the
  // control, so list and table must agree when this method is called.
  const int count = std::max(0, static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) - 1);
  // Close the gaps: each empty row takes the next filled one.
  InsertEntry* rows = Rows(ctx);
  for (size_t i = 0; i < kInsertTableRows; ++i) {
    // An empty page text marks an unused table row. With A, empty, C, D, row 1 takes C and row 2
    // then takes D, so the order of the entries is kept.
    if (rows[i].Page.Unit(0) != 0) continue;
    for (size_t j = i + 1; j < kInsertTableRows; ++j)
      if (rows[j].Page.Unit(0) != 0) {
        std::memcpy(&rows[i], &rows[j], kInsertEntrySize);
        std::memset(&rows[j], 0, kInsertEntrySize);
        break;
      }
  }
  // The entry that moved up into the deleted place is selected, or the last one if the end was
  // deleted: removing row 3 of 3 selects row 2. If nothing was deleted, or no entry remains, no
  // row is selected.
  if (count > 0 && deleted > 0) SelectRow(list, std::min(deleted, count));
  ctx->InterSheetListData_PageListNum = static_cast<uint16_t>(count);
  InvalidateMachinePreview(page, kIdcMachinePreview, ctx);
}

void DeleteInsertEntry(HWND page, UiContext* ctx) {
  HWND list = ListOf(page);
  if (!list || !ctx || !ctx->insertTable) return;
  CompactInsertTable(page, ctx);
  CheckInsertEntries(page, ctx, 2);
  RenumberIndexTabs(page, ctx);
  // CompactInsertTable has already chosen the next row. It must be read before the refill, which
  // removes all items and their selection.
  const int row = FirstSelectedRow(list);
  FillInsertListView(page, ctx);
  if (row >= 1) SelectRow(list, row);
  Reevaluate(page, ctx);
  RefreshPaperType(page, ctx);
  UpdateWindow(page);
  MarkSheetChanged(page);
}

void MoveInsertEntry(HWND page, UiContext* ctx, int mode) {
  HWND list = ListOf(page);
  if (!list || !ctx || !ctx->insertTable || (mode != 1 && mode != 2)) return;
  const int i = GetSelectedInsertIndex(page);
  if (i < 0) return;
  if ((mode == 1 && i == 0) || (mode == 2 && i >= EntryCount(ctx) - 1)) {
    MessageBeep(kEdgeBeep);
    return;
  }
  const int to = mode == 1 ? i - 1 : i + 1;
  // SwapInsertEntries exchanges an entry with its successor, so it needs the smaller index. Moving
  // entry 3 up gives to = 2 and swaps 2 with 3.
  SwapInsertEntries(std::min(i, to), ctx);
  FillInsertListView(page, ctx);
  SelectRow(list, to + 1);
  // The arrows act on the list's selection: they stay usable for the next move.
  SetFocus(list);
  Reevaluate(page, ctx);
  UpdateWindow(page);
}

// ---- Notifications ----

void OnInsertListNotify(HWND page, CoverBlock* b, const NMHDR* header) {
  UiContext* ctx = b->head.ctx;
  HWND list = header->hwndFrom;
  switch (header->code) {
    case LVN_KEYDOWN: {
      const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(header);
      // The key arrives before the list moves its selection, so these flags tell LVN_ITEMCHANGED
      // how the summary row came to be selected.
      if (key->wVKey == VK_PRIOR) b->pageUp = 1;
      if (key->wVKey == VK_UP && FirstSelectedRow(list) == 1 && EntryCount(ctx) > 0) b->upOnFirstEntry = 1;
      if (key->wVKey == VK_DELETE) DeleteInsertEntry(page, ctx);
      return;
    }
    case LVN_COLUMNCLICK: {
      if (EntryCount(ctx) <= 1) return;
      // One direction flag serves all columns, so each click reverses the order even when it is on
      // another column. With fewer than two entries the flag is left alone.
      b->sortAscending = b->sortAscending ? 0 : 1;
      SortInsertListByColumn(b->sortAscending, reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem, ctx);
      FillInsertListView(page, ctx);
      Reevaluate(page, ctx);
      UpdateWindow(page);
      return;
    }
    case LVN_ITEMCHANGING: {
      const int row = FirstSelectedRow(list);
      // The old selection is still in place while the change is pending, so this remembers the row
      // to return to if the summary row gets selected.
      if (row >= 1) b->rememberedRow = static_cast<int16_t>(row);
      return;
    }
    case LVN_ITEMCHANGED: {
      // The summary row is never left selected.
      if (FirstSelectedRow(list) == 0) {
        SetRowState(list, 0, 0, LVIS_SELECTED | LVIS_FOCUSED);
        if (b->upOnFirstEntry || b->pageUp) {
          // Up or Page Up ran into the summary row: the first entry is selected in its place, and
          // the flags are cleared so that they do not affect a later selection.
          SetRowState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
          b->upOnFirstEntry = 0;
          b->pageUp = 0;
        } else {
          const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
          SetRowState(list, b->rememberedRow >= 1 ? b->rememberedRow : rows + 1, LVIS_FOCUSED, LVIS_FOCUSED);
          b->rememberedRow = -1;
        }
        SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
        SetFocus(list);
      }
      // This call also updates g_insertListSelection, so the stored selection is refreshed even
      // when no entry is selected and the rules are skipped.
      if (GetSelectedInsertIndex(page) >= 0) {
        EvaluateEnableRules(page, ctx);
        ApplyEnableStates(page, ctx);
      }
      return;
    }
    case NM_CLICK:
      // Unlike LVN_ITEMCHANGED, a click evaluates the rules even when no entry is selected, for
      // instance after a click on empty space.
      Reevaluate(page, ctx);
      return;
    case NM_DBLCLK:
      EditInsertEntry(page, ctx, 2);
      return;
  }
}

// ---- Editing ----

void EditInsertEntry(HWND page, UiContext* ctx, int mode) {
  CoverBlock* b = CoverBlockOf(page);
  if (!b || !ctx || (mode != kInsertAdd && mode != kInsertEdit) || !InsertWork(ctx)) return;
  if (!PrepareInsertEntryDialog(page, ctx, mode)) return;
  // The conflicts are taken before the dialog opens, so that conflictsBefore reflects the table
  // without the edit; conflictsAfter is set from the commit.
  b->conflictsBefore = static_cast<uint16_t>(CheckInsertEntries(page, ctx, 1));
  ctx->ActiveDialogId = kDlgInsertSheet;
  const INT_PTR r = OpenFeatureDialog(page, kDlgInsertSheet, reinterpret_cast<LPARAM>(ctx));
  // Restored before the result is checked, so that cancelling the dialog also makes the cover page
  // the active one again.
  ctx->ActiveDialogId = kCoverPageId;
  if (r != IDOK) return;
  b->conflictsAfter = static_cast<uint16_t>(CommitInsertEntry(page, ctx));
  // The check and the renumbering run on the committed table before the list is filled, so that
  // the rows show the final tab numbers.
  CheckInsertEntries(page, ctx, 2);
  RenumberIndexTabs(page, ctx);
  FillInsertListView(page, ctx);
  if (HWND list = ListOf(page)) {
    // entryIndex counts entries from 0, so adding 1 skips the summary row. The selection must
    // follow the refill and precede Reevaluate, which reads it.
    SelectRow(list, InsertWork(ctx)->entryIndex + 1);
    SetFocus(list);
  }
  Reevaluate(page, ctx);
  RefreshPaperType(page, ctx);
  UpdateWindow(page);
  StoreTabTextSetting(page, ctx);
  MarkSheetChanged(page);
}
