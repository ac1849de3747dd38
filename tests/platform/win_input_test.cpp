// The user's mouse and clipboard, owner-drawn list views, the resource
// pictures' masks with the drawing trace, and the GDI, file-time and special
// folder calls the pages need.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/driverdir.h"
#include "support/machine.h"
#include "win/commctrl.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/platdraw.h"
#include "win/platui.h"
#include "win/shfolder.h"
#include "win/wingdi.h"

namespace {

constexpr int kEdit = 101, kView = 102, kSlider = 103, kList = 104, kGroup = 105, kScrollList = 106;

const PLAT_DLGITEM kItems[] = {
    {kEdit, u"Edit", u"", ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE, 0, 5, 5, 60, 12},
    {kView, WC_LISTVIEWW, nullptr, LVS_REPORT | LVS_OWNERDRAWFIXED | WS_VISIBLE, 0, 5, 25, 100, 50},
    {kSlider, TRACKBAR_CLASSW, nullptr, TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP | WS_VISIBLE, 0, 5, 76, 100, 12},
    {kList, u"ListBox", nullptr, LBS_USETABSTOPS | WS_BORDER | WS_VISIBLE, 0, 5, 90, 100, 20},
    {kGroup, u"Button", u"G", BS_GROUPBOX | WS_VISIBLE, 0, 70, 2, 45, 20},
    {kScrollList, u"ListBox", nullptr, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_VISIBLE, 0, 5, 112, 100, 30},
};
const PLAT_DLGTEMPLATE kTemplate = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP | WS_CAPTION, 0, 0, 0, 120, 150, u"Input",
                                    sizeof kItems / sizeof kItems[0], kItems};

struct Seen {
  std::vector<std::string> mouse;
  std::vector<std::pair<int, int>> scrolls;  // {scroll code, position} of WM_HSCROLL
  RECT spot{};                                // painted black at WM_PAINT when not empty
  std::vector<DRAWITEMSTRUCT> drawn;
} g_seen;

INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      g_seen.mouse.push_back(std::to_string(msg) + ":" + std::to_string(wp) + ":" + std::to_string(LOWORD(lp)) + "," +
                             std::to_string(HIWORD(lp)));
      if (msg == WM_MOUSEMOVE) SetCursor(reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x77)));
      return TRUE;
    case WM_DRAWITEM:
      g_seen.drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
      return TRUE;
    case WM_PAINT:
      if (IsRectEmpty(&g_seen.spot)) return FALSE;
      {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        FillRect(dc, &g_seen.spot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(hwnd, &ps);
      }
      return TRUE;
    case WM_HSCROLL:
      g_seen.scrolls.emplace_back(LOWORD(wp), static_cast<int>(SendMessageW(reinterpret_cast<HWND>(lp), TBM_GETPOS, 0, 0)));
      return TRUE;
  }
  return FALSE;
}

class WinInput : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatUiReset();
    g_seen = Seen{};
    dlg = CreateDialogIndirectParamW(nullptr, &kTemplate, nullptr, Proc, 0);
    ASSERT_NE(dlg, nullptr);
    ShowWindow(dlg, SW_SHOW);
  }
  void TearDown() override { PlatUiReset(); }
  HWND dlg = nullptr;
};

TEST_F(WinInput, ADragReachesTheDialogsMouseHandler) {
  ASSERT_TRUE(PlatUiDrag(dlg, POINT{10, 20}, POINT{30, 20}));
  ASSERT_GE(g_seen.mouse.size(), 3u);
  EXPECT_EQ(g_seen.mouse.front(), std::to_string(WM_LBUTTONDOWN) + ":1:10,20");
  EXPECT_EQ(g_seen.mouse[1].substr(0, 5), std::to_string(WM_MOUSEMOVE) + ":1");  // the button is held
  EXPECT_EQ(g_seen.mouse.back(), std::to_string(WM_LBUTTONUP) + ":0:30,20");
  EXPECT_EQ(PlatUiCursor(), reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x77)));
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(dlg, &p);
  EXPECT_EQ(p.x, 30);
}

// A trackbar moved by keys, by a click beside the thumb and by dragging the
// thumb, each move told to the parent with its scroll code.
TEST_F(WinInput, ATrackbarFollowsKeysClicksAndDrags) {
  HWND bar = GetDlgItem(dlg, kSlider);
  SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(static_cast<WORD>(-2), 2));
  SendMessageW(bar, TBM_SETPAGESIZE, 0, 2);
  SendMessageW(bar, TBM_SETPOS, TRUE, 0);
  using Moves = std::vector<std::pair<int, int>>;
  // Each key moves the thumb and ends the move when it is released.
  struct Case {
    UINT vk;
    int code, pos;
  } keys[] = {
      {VK_RIGHT, TB_LINEDOWN, 1}, {VK_RIGHT, TB_LINEDOWN, 2}, {VK_RIGHT, TB_LINEDOWN, 2},  // stops at the end
      {VK_UP, TB_LINEUP, 1},      {VK_PRIOR, TB_PAGEUP, -1},  {VK_HOME, TB_TOP, -2},
      {VK_NEXT, TB_PAGEDOWN, 0},  {VK_END, TB_BOTTOM, 2},
  };
  for (const Case& c : keys) {
    g_seen.scrolls.clear();
    ASSERT_TRUE(PlatUiKey(bar, c.vk));
    EXPECT_EQ(g_seen.scrolls, (Moves{{c.code, c.pos}, {TB_ENDTRACK, c.pos}})) << c.vk;
  }
  RECT client;
  GetClientRect(bar, &client);
  const LONG y = client.bottom / 2, left = 6, right = client.right - 6;
  // A click left of the thumb (at the right end) moves it a page to the left.
  g_seen.scrolls.clear();
  ASSERT_TRUE(PlatUiDrag(bar, POINT{left, y}, POINT{left, y}));
  EXPECT_EQ(g_seen.scrolls, (Moves{{TB_PAGEUP, 0}, {TB_ENDTRACK, 0}}));
  EXPECT_EQ(GetFocus(), bar);
  // The thumb dragged to the left end tracks on the way and settles there.
  g_seen.scrolls.clear();
  const LONG thumb = left + (right - left) / 2;
  ASSERT_TRUE(PlatUiDrag(bar, POINT{thumb, y}, POINT{left - 3, y}));
  ASSERT_GE(g_seen.scrolls.size(), 3u);
  EXPECT_EQ(g_seen.scrolls.front().first, TB_THUMBTRACK);
  EXPECT_EQ(g_seen.scrolls[g_seen.scrolls.size() - 2], (std::pair<int, int>{TB_THUMBPOSITION, -2}));
  EXPECT_EQ(g_seen.scrolls.back().first, TB_ENDTRACK);
  EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), -2);
  // A disabled trackbar ignores the user.
  EnableWindow(bar, FALSE);
  g_seen.scrolls.clear();
  PlatUiKey(bar, VK_RIGHT);
  EXPECT_TRUE(g_seen.scrolls.empty());
}

// A list box with tab stops draws each part of a row from its stop (dialog
// units from the row's left edge: 6 pixels make 4).
TEST_F(WinInput, AListBoxRowStartsEachColumnAtItsTabStop) {
  HWND list = GetDlgItem(dlg, kList);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"ab\tcd\tef"));
  INT stop = 40;
  SendMessageW(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
  PlatDrawTraceStart();
  PlatUiPaint(list);
  PlatDrawTraceStop();
  std::vector<std::pair<std::u16string, LONG>> parts;
  for (UINT i = 0; i < PlatDrawTraceCount(); ++i) {
    PLAT_DRAWOP op{};
    PlatDrawTraceEntry(i, &op);
    if (op.kind == PLAT_DRAW_TEXT) parts.emplace_back(op.text, op.pt.x);
  }
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].first, u"ab");
  EXPECT_EQ(parts[1].first, u"cd");
  EXPECT_EQ(parts[1].second - parts[0].second, 60);
  EXPECT_EQ(parts[2].second - parts[0].second, 120);
}

// A list box with WS_VSCROLL shows its bar once its items do not all fit,
// and a selection made by the program or by keys scrolls into view.
TEST_F(WinInput, AListBoxScrollsItsSelectionIntoView) {
  HWND list = GetDlgItem(dlg, kScrollList);
  auto right = [&](int item) {
    RECT r{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
    return r.right;
  };
  auto shown = [&] {
    PlatDrawTraceStart();
    PlatUiPaint(list);
    PlatDrawTraceStop();
    std::u16string texts;
    for (UINT i = 0; i < PlatDrawTraceCount(); ++i) {
      PLAT_DRAWOP op{};
      PlatDrawTraceEntry(i, &op);
      if (op.kind == PLAT_DRAW_TEXT) texts += std::u16string(op.text) + u"|";
    }
    return texts;
  };
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"item 0"));
  const LONG whole = right(0);  // one item fits: no bar
  for (char16_t c = u'1'; c <= u'9'; ++c)
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((u"item " + std::u16string(1, c)).c_str()));
  EXPECT_EQ(right(0), whole - GetSystemMetrics(SM_CXVSCROLL));
  SendMessageW(list, LB_SETCURSEL, 8, 0);
  const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
  EXPECT_GT(top, 0);
  EXPECT_LE(top, 8);
  std::u16string texts = shown();
  EXPECT_NE(texts.find(u"item 8|"), std::u16string::npos) << std::string(texts.begin(), texts.end());
  EXPECT_EQ(texts.find(u"item 0|"), std::u16string::npos);
  // The last page stays full; Home goes back to the top.
  SendMessageW(list, LB_SETCURSEL, 9, 0);
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), top + 1);
  PlatUiKey(list, VK_HOME);
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
  EXPECT_NE(shown().find(u"item 0|"), std::u16string::npos);
}

// A group box frames what its dialog draws inside it.
TEST_F(WinInput, AGroupBoxShowsTheDialogsDrawingInside) {
  RECT group;
  GetWindowRect(GetDlgItem(dlg, kGroup), &group);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&group), 2);
  const POINT inside{(group.left + group.right) / 2, (group.top + group.bottom) / 2 + 4};
  g_seen.spot = RECT{inside.x - 2, inside.y - 2, inside.x + 3, inside.y + 3};
  int width = 0, height = 0;
  POINT client{};
  PlatUiCompose(dlg, nullptr, 0, &width, &height, &client);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  ASSERT_TRUE(PlatUiCompose(dlg, pixels.data(), static_cast<UINT>(pixels.size() * 4), &width, &height, &client));
  const size_t at = static_cast<size_t>(client.y + inside.y) * static_cast<size_t>(width) + static_cast<size_t>(client.x + inside.x);
  EXPECT_EQ(pixels[at] & 0xFFFFFF, 0u);
}

TEST_F(WinInput, APasteIsCutAtTheEditLimitAndCutGoesToTheClipboard) {
  HWND edit = GetDlgItem(dlg, kEdit);
  SendMessageW(edit, EM_LIMITTEXT, 5, 0);
  SetWindowTextW(edit, u"ab");
  SendMessageW(edit, EM_SETSEL, 2, 2);
  ASSERT_TRUE(PlatUiPaste(edit, u"12345\r\nnext line"));
  WCHAR buf[32];
  GetWindowTextW(edit, buf, 32);
  EXPECT_EQ(std::u16string(buf), u"ab123");
  SendMessageW(edit, EM_SETSEL, 0, 2);
  SendMessageW(edit, WM_CHAR, 0x18, 1);  // Ctrl+X
  GetWindowTextW(edit, buf, 32);
  EXPECT_EQ(std::u16string(buf), u"123");
  EXPECT_EQ(std::u16string(PlatUiClipboardText()), u"ab");
}

TEST_F(WinInput, AnOwnerDrawnListViewAsksItsParentForEachRow) {
  HWND view = GetDlgItem(dlg, kView);
  LVCOLUMNW col{};
  col.mask = LVCF_WIDTH | LVCF_TEXT;
  col.cx = 80;
  col.pszText = const_cast<LPWSTR>(u"名前");
  SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.pszText = const_cast<LPWSTR>(u"Alpha");
  item.lParam = 7;
  SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  ASSERT_TRUE(PlatUiPaint(dlg));
  ASSERT_EQ(g_seen.drawn.size(), 1u);
  const DRAWITEMSTRUCT& d = g_seen.drawn[0];
  EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_LISTVIEW));
  EXPECT_EQ(d.itemData, 7u);
  RECT bounds{LVIR_BOUNDS, 0, 0, 0}, label{LVIR_LABEL, 0, 0, 0};
  ASSERT_TRUE(SendMessageW(view, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds)));
  ASSERT_TRUE(SendMessageW(view, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&label)));
  EXPECT_EQ(d.rcItem.top, bounds.top);
  EXPECT_GT(bounds.top, 0);  // below the column header
  EXPECT_EQ(label.right - label.left, 80);
  // Finding a text ignores case.
  LVFINDINFOW fi{};
  fi.flags = LVFI_STRING;
  fi.psz = u"ALPHA";
  EXPECT_EQ(SendMessageW(view, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&fi)), 0);
  SendMessageW(view, LVM_SETTEXTBKCOLOR, 0, RGB(1, 2, 3));
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(view, LVM_GETTEXTBKCOLOR, 0, 0)), RGB(1, 2, 3));
}

// The keys move the one selected row and the view follows it; rows out of
// view are not drawn.
TEST_F(WinInput, ListViewKeysMoveTheSelectionAndScrollTheView) {
  HWND view = GetDlgItem(dlg, kView);
  SetWindowLongW(view, GWL_STYLE, GetWindowLongW(view, GWL_STYLE) | LVS_SINGLESEL);
  for (int i = 0; i < 12; ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    item.pszText = const_cast<LPWSTR>(u"row");
    item.lParam = i;
    SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  const auto page = static_cast<int>(SendMessageW(view, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(page, 1);
  ASSERT_LT(page, 12);
  auto selected = [&] { return static_cast<int>(SendMessageW(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); };
  auto top = [&] { return static_cast<int>(SendMessageW(view, LVM_GETTOPINDEX, 0, 0)); };
  ASSERT_TRUE(PlatUiSelect(view, 1));
  PlatUiKey(view, VK_UP);
  EXPECT_EQ(selected(), 0);
  PlatUiKey(view, VK_UP);
  EXPECT_EQ(selected(), 0) << "no row above the first";
  PlatUiKey(view, VK_NEXT);
  EXPECT_EQ(selected(), page - 1) << "Page Down: the last row in view";
  EXPECT_EQ(top(), 0);
  PlatUiKey(view, VK_DOWN);
  EXPECT_EQ(selected(), page);
  EXPECT_EQ(top(), 1) << "the view follows the selection";
  PlatUiKey(view, VK_END);
  EXPECT_EQ(selected(), 11);
  EXPECT_EQ(top(), 12 - page);
  PlatUiKey(view, VK_PRIOR);
  EXPECT_EQ(selected(), 12 - page) << "Page Up: the first row in view";
  PlatUiKey(view, VK_HOME);
  EXPECT_EQ(top(), 0);
  EXPECT_TRUE(SendMessageW(view, LVM_ENSUREVISIBLE, 11, FALSE));
  EXPECT_EQ(top(), 12 - page);
  g_seen.drawn.clear();
  ASSERT_TRUE(PlatUiPaint(dlg));
  ASSERT_FALSE(g_seen.drawn.empty());
  EXPECT_EQ(g_seen.drawn.front().itemID, static_cast<UINT>(12 - page));
  EXPECT_LE(g_seen.drawn.size(), static_cast<size_t>(page + 1));
  EXPECT_EQ(SendMessageW(view, WM_VSCROLL, SB_TOP, 0), 0);
  EXPECT_EQ(top(), 0);
  // Columns wider than the view: Left and Right scroll them sideways.
  LVCOLUMNW col{};
  col.mask = LVCF_WIDTH;
  col.cx = 400;
  SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
  auto labelLeft = [&] {
    RECT r{LVIR_LABEL, 0, 0, 0};
    SendMessageW(view, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r.left;
  };
  const LONG before = labelLeft();
  PlatUiKey(view, VK_RIGHT);
  EXPECT_LT(labelLeft(), before);
  PlatUiKey(view, VK_LEFT);
  EXPECT_EQ(labelLeft(), before);
  PlatUiKey(view, VK_LEFT);
  EXPECT_EQ(labelLeft(), before) << "not past the first column";
}

// The scroll bars of a list view take their room from its client area: the
// rows and columns lie left of the vertical bar and above the one along the
// bottom, so scrolled fully to the right the last column ends at the bar,
// and what the parent draws for a row never shows under a bar.
TEST(ListViewBars, RowsAndColumnsLieInTheRoomTheBarsLeave) {
  PlatUiReset();
  constexpr int kReport = 201;
  static const PLAT_DLGITEM items[] = {
      {kReport, WC_LISTVIEWW, nullptr, LVS_REPORT | LVS_OWNERDRAWFIXED | WS_BORDER | WS_VISIBLE, 0, 5, 5, 100, 60},
  };
  static const PLAT_DLGTEMPLATE tpl = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP | WS_CAPTION, 0, 0, 0, 110, 70, u"Bars", 1,
                                       items};
  // The parent paints each row's whole rectangle black.
  auto proc = [](HWND, UINT msg, WPARAM, LPARAM lp) -> INT_PTR {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg != WM_DRAWITEM) return FALSE;
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    FillRect(d->hDC, &d->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return TRUE;
  };
  HWND dlg = CreateDialogIndirectParamW(nullptr, &tpl, nullptr, proc, 0);
  ASSERT_NE(dlg, nullptr);
  HWND view = GetDlgItem(dlg, kReport);
  RECT whole;
  GetWindowRect(view, &whole);
  RECT inner{0, 0, whole.right - whole.left, whole.bottom - whole.top};
  InflateRect(&inner, -2, -2);  // the border
  const LONG bar = GetSystemMetrics(SM_CXVSCROLL);
  // Columns exactly as wide as the list: they fit while every row does.
  const int widths[] = {static_cast<int>(inner.right - inner.left) - 60, 60};
  for (int k = 0; k < 2; ++k) {
    LVCOLUMNW col{};
    col.mask = LVCF_WIDTH;
    col.cx = widths[k];
    SendMessageW(view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&col));
  }
  auto bounds = [&](int row) {
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(view, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return r;
  };
  auto addRow = [&] {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = 1000;
    item.pszText = const_cast<LPWSTR>(u"row");
    SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  };
  addRow();
  const auto pageWithout = static_cast<int>(SendMessageW(view, LVM_GETCOUNTPERPAGE, 0, 0));
  EXPECT_EQ(bounds(0).right, inner.right) << "no bar: the columns fill the list";
  while (SendMessageW(view, LVM_GETITEMCOUNT, 0, 0) <= pageWithout) addRow();
  // Now a vertical bar: the columns no longer fit beside it, so a bar along
  // the bottom comes too and the view holds fewer rows.
  EXPECT_LT(SendMessageW(view, LVM_GETCOUNTPERPAGE, 0, 0), pageWithout);
  // The client area is what the border and the bars leave, as on Windows.
  RECT area;
  GetClientRect(view, &area);
  EXPECT_EQ(area.right, inner.right - bar);
  EXPECT_EQ(area.bottom, inner.bottom - GetSystemMetrics(SM_CYHSCROLL));
  SendMessageW(view, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1000), 0);
  EXPECT_EQ(bounds(0).right, inner.right - bar) << "scrolled to the end, the last column ends at the bar";
  EXPECT_EQ(bounds(0).left, inner.left - bar);
  // In the picture the bars' track shows, never a row.
  int w = 0, h = 0;
  POINT client{};
  PlatUiCompose(dlg, nullptr, 0, &w, &h, &client);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  ASSERT_TRUE(PlatUiCompose(dlg, px.data(), static_cast<UINT>(px.size()), &w, &h, &client));
  RECT place;
  GetWindowRect(view, &place);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&place), 2);
  auto at = [&](LONG x, LONG y) {
    const uint8_t* p = &px[(static_cast<size_t>(client.y + place.top + y) * w + client.x + place.left + x) * 4];
    return RGB(p[2], p[1], p[0]);
  };
  const RECT row = bounds(0);
  EXPECT_EQ(at(inner.right - bar - 1, (row.top + row.bottom) / 2), RGB(0, 0, 0)) << "the row, left of the bar";
  for (LONG x = inner.right - bar; x < inner.right; ++x)
    EXPECT_NE(at(x, (row.top + row.bottom) / 2), RGB(0, 0, 0)) << "under the vertical bar, x " << x;
  for (LONG y = inner.bottom - bar; y < inner.bottom; ++y)
    EXPECT_NE(at(inner.left + 20, y), RGB(0, 0, 0)) << "under the bar along the bottom, y " << y;
  DestroyWindow(dlg);
  PlatUiReset();
}

TEST(ResourcePictures, AMaskedBlitLeavesTheBackgroundAndTheTraceNamesTheBitmaps) {
  zttest::TempMachine machine;
  ASSERT_TRUE(zttest::InstallModule("ZT735SR1.DLL", u"ZT735SR1.DLL"));
  HMODULE m = LoadLibraryW(u"ZT735SR1.DLL");
  ASSERT_NE(m, nullptr);
  HBITMAP image = LoadBitmapW(m, MAKEINTRESOURCEW(10200)), mask = LoadBitmapW(m, MAKEINTRESOURCEW(10201));
  ASSERT_TRUE(image && mask);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateBitmap(40, 40, 1, 32, nullptr);
  HGDIOBJ oldCanvas = SelectObject(dc, canvas);
  RECT all{0, 0, 40, 40};
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  FillRect(dc, &all, green);
  HDC src = CreateCompatibleDC(nullptr);
  PlatDrawTraceStart();
  // Both raster operations that follow a mask keep the background.
  for (DWORD rop : {SRCINVERT, SRCPAINT}) {
    HGDIOBJ old = SelectObject(src, mask);
    BitBlt(dc, 4, 4, 24, 24, src, 0, 0, SRCAND);
    SelectObject(src, image);
    BitBlt(dc, 4, 4, 24, 24, src, 0, 0, rop);
    SelectObject(src, old);
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 160, 0)) << rop;     // the picture's corner
    EXPECT_EQ(GetPixel(dc, 30, 30), RGB(0, 160, 0)) << rop;   // outside it
    EXPECT_NE(GetPixel(dc, 16, 16), RGB(0, 160, 0)) << rop;   // the figure
  }
  PlatDrawTraceStop();
  ASSERT_EQ(PlatDrawTraceCount(), 4u);
  PLAT_DRAWOP op{};
  ASSERT_TRUE(PlatDrawTraceEntry(0, &op));
  EXPECT_EQ(op.kind, static_cast<UINT>(PLAT_DRAW_BLIT));
  EXPECT_EQ(op.bitmapId, 10201u);
  EXPECT_EQ(op.rop, static_cast<DWORD>(SRCAND));
  EXPECT_EQ(op.rect.left, 4);
  EXPECT_EQ(op.rect.right, 28);
  ASSERT_TRUE(PlatDrawTraceEntry(1, &op));
  EXPECT_EQ(op.bitmapId, 10200u);
  DeleteDC(src);
  SelectObject(dc, oldCanvas);
  DeleteObject(canvas);
  DeleteObject(green);
  DeleteDC(dc);
  DeleteObject(image);
  DeleteObject(mask);
  FreeLibrary(m);
}

TEST(GdiState, SaveDcRestoresAttributesAndDibitsRoundTrip) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(3, 2, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  SetTextColor(dc, RGB(1, 2, 3));
  int level = SaveDC(dc);
  EXPECT_EQ(level, 1);
  SetTextColor(dc, RGB(9, 9, 9));
  IntersectClipRect(dc, 0, 0, 1, 1);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(dc, rgn), 1);
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  EXPECT_EQ(GetClipRgn(dc, rgn), 0);  // no clip again
  EXPECT_FALSE(RestoreDC(dc, 1));     // that state is gone
  DeleteObject(rgn);
  // A bottom-up 32-bit DIB in, the same pixels out.
  BITMAPINFO bi{};
  bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  const uint32_t in[6] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFFFF, 0x00000000, 0x00808080};
  EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 3, 2, 0, 0, 0, 2, in, &bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));  // the first row is the bottom one
  uint32_t out[6] = {};
  EXPECT_EQ(GetDIBits(dc, bmp, 0, 2, out, &bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(std::vector<uint32_t>(out, out + 6), std::vector<uint32_t>(in, in + 6));
  // A pattern brush tiles its bitmap.
  HBRUSH pattern = CreatePatternBrush(bmp);
  ASSERT_NE(pattern, nullptr);
  HBITMAP tiled = CreateBitmap(6, 2, 1, 32, nullptr);
  SelectObject(dc, tiled);
  RECT r{0, 0, 6, 2};
  FillRect(dc, &r, pattern);
  EXPECT_EQ(GetPixel(dc, 3, 1), RGB(0, 0, 255));
  // Japanese text has real metrics.
  TEXTMETRICW tm{};
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  ASSERT_TRUE(GetTextMetricsW(dc, &tm));
  EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
  EXPECT_GE(tm.tmHeight, 11);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  SelectObject(dc, old);
  DeleteObject(pattern);
  DeleteObject(tiled);
  DeleteObject(bmp);
  DeleteDC(dc);
}

TEST(FileTimes, UtcLocalAndCalendarTimes) {
  // 2001-02-03 04:05:06.789 UTC
  const uint64_t t = 126256467067890000ull;
  FILETIME utc{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
  SYSTEMTIME st{};
  ASSERT_TRUE(FileTimeToSystemTime(&utc, &st));
  EXPECT_EQ(std::vector<int>({st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds,
                              st.wDayOfWeek}),
            std::vector<int>({2001, 2, 3, 4, 5, 6, 789, 6}));
  const LONG japan = -540;
  PlatSetTimeZoneBias(&japan);
  FILETIME local{};
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
  PlatSetTimeZoneBias(nullptr);
  ASSERT_TRUE(FileTimeToSystemTime(&local, &st));
  EXPECT_EQ(st.wHour, 13);
  FILETIME beyond{0, 0x80000000u};
  EXPECT_FALSE(FileTimeToSystemTime(&beyond, &st));

  zttest::TempMachine machine;
  HANDLE f = CreateFileW(u"C:\\time.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  FILETIME written{};
  EXPECT_TRUE(GetFileTime(f, nullptr, nullptr, &written));
  CloseHandle(f);
  ASSERT_TRUE(FileTimeToSystemTime(&written, &st));
  EXPECT_GE(st.wYear, 2024);
}

TEST(ShFolder, TheDocumentsFolderAndASwitchedOffModule) {
  zttest::TempMachine machine;
  PlatSetUserName(u"alice");
  HMODULE m = LoadLibraryW(u"SHFOLDER.DLL");
  ASSERT_NE(m, nullptr);
  auto get = reinterpret_cast<PFNSHGETFOLDERPATHW>(reinterpret_cast<void (*)()>(GetProcAddress(m, "SHGetFolderPathW")));
  ASSERT_NE(get, nullptr);
  WCHAR path[MAX_PATH];
  ASSERT_EQ(get(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  EXPECT_EQ(std::u16string(path), u"C:\\WINNT\\Profiles\\alice\\Personal");
  EXPECT_NE(GetFileAttributesW(path) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  FreeLibrary(m);
  PlatSetShFolderInstalled(FALSE);
  EXPECT_EQ(LoadLibraryW(u"SHFOLDER.DLL"), nullptr);
  PlatSetShFolderInstalled(TRUE);
  PlatSetUserName(nullptr);
}

}  // namespace
