// The picture of a popup menu as the classic look shows it: a raised frame,
// text items with their check marks, grey disabled items, etched separators,
// owner-drawn items measured and drawn by the owner, the highlighted item in
// the selection colours. TrackPopupMenu and a display show menus with it.
#include <algorithm>
#include <vector>

#include "platform/core/bgra.h"
#include "platform/user32/ctlimpl.h"
#include "platform/user32/wnd.h"
#include "win/kernel32.h"
#include "win/platui.h"
#include "win/wingdi.h"

using namespace plat::ui;

namespace {

// Turns a menu into 32-bit pixels and reports where its items lie in that picture. Both entry
// points first check the handle through GetMenuItemCount, then build a fresh MenuLayout with
// LayOut; nothing is cached between calls, so an owner gets WM_MEASUREITEM for its owner-drawn
// items each time. PlatUiComposeMenu goes on to Paint the layout into a memory bitmap and copies
// the bits out, while PlatUiMenuItemRect just reads one rectangle.
constexpr int kFrame = 3;       // the raised frame around the items
constexpr int kCheckSpace = 18; // left of a text item's text: room for the check mark
constexpr int kRightSpace = 18; // right of it
constexpr int kSeparatorHeight = 8;

// items and rects run in parallel: rects[i] belongs to items[i], separators included, so a menu
// position indexes both.
struct MenuLayout {
  std::vector<MenuItemView> items;
  std::vector<RECT> rects;  // per item, in the picture
  int width = 0, height = 0;
};

HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Either flag greys a text item; owner-drawn items get the two reported separately in Paint.
bool Grey(const MenuItemView& it) { return (it.flags & (MF_GRAYED | MF_DISABLED)) != 0; }

// Works in two passes, because the rows share the width of the widest item, known only once all
// are measured. A 60-pixel text gives 18 + 60 + 18 = 96, and a picture 102 wide with both frames.
// An empty menu yields 6 by 6.
MenuLayout LayOut(HMENU menu, HWND owner) {
  MenuLayout l;
  l.items = MenuItems(menu);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, MenuFont());
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  const int textHeight = std::max<int>(tm.tmHeight + 6, 18);
  std::vector<SIZE> sizes;
  int width = 0;
  for (const MenuItemView& it : l.items) {
    SIZE s{0, 0};
    if (it.flags & MF_SEPARATOR) {
      s.cy = kSeparatorHeight;
    } else if (it.flags & MF_OWNERDRAW) {
      // Width and height start at zero, so without an owner the item keeps an empty row but still
      // holds its index.
      MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, 0, it.itemData};
      if (owner) SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      s = SIZE{static_cast<LONG>(mis.itemWidth), static_cast<LONG>(mis.itemHeight)};
    } else {
      RECT r{0, 0, 0, 0};
      DrawTextW(dc, it.text.c_str(), static_cast<int>(it.text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
      s = SIZE{kCheckSpace + r.right + kRightSpace, textHeight};
    }
    width = std::max<int>(width, s.cx);
    sizes.push_back(s);
  }
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  int y = kFrame;
  for (const SIZE& s : sizes) {
    l.rects.push_back(RECT{kFrame, y, kFrame + width, y + static_cast<int>(s.cy)});
    y += static_cast<int>(s.cy);
  }
  l.width = width + 2 * kFrame;
  l.height = y + kFrame;
  return l;
}

void Paint(HDC dc, const MenuLayout& l, HWND owner, HMENU menu, int hot) {
  RECT all{0, 0, l.width, l.height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
  DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
  SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < l.items.size(); ++i) {
    const MenuItemView& it = l.items[i];
    RECT r = l.rects[i];
    const bool lit = static_cast<int>(i) == hot && !(it.flags & MF_SEPARATOR);
    if (it.flags & MF_SEPARATOR) {
      // The etched edge draws two lines, shadow at top + 3 and highlight at top + 4, the middle of
      // the 8-pixel row.
      RECT line{r.left + 1, r.top + kSeparatorHeight / 2 - 1, r.right - 1, r.top + kSeparatorHeight / 2 + 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    if (it.flags & MF_OWNERDRAW) {
      UINT state = lit ? ODS_SELECTED : 0;
      if (it.flags & MF_GRAYED) state |= ODS_GRAYED;
      if (it.flags & MF_DISABLED) state |= ODS_DISABLED;
      if (it.flags & MF_CHECKED) state |= ODS_CHECKED;
      DRAWITEMSTRUCT dis{ODT_MENU, 0, it.id, ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(menu), dc, r,
                         it.itemData};
      // The owner may change font, colours or background mode while drawing; restoring the DC
      // keeps that from reaching later items.
      const int saved = SaveDC(dc);
      if (owner) SendMessageW(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      RestoreDC(dc, saved);
      continue;
    }
    if (lit) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    // Highlight wins over grey, so a lit disabled item uses the selection text colour and skips
    // the embossing below.
    const COLORREF ink = GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : Grey(it) ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
    if (it.flags & MF_CHECKED) {
      RECT box{r.left, r.top, r.left + kCheckSpace, r.bottom};
      SetTextColor(dc, ink);
      DrawTextW(dc, u"\u2713", 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    RECT t{r.left + kCheckSpace, r.top, r.right - kRightSpace, r.bottom};
    if (Grey(it) && !lit) {
      // Embossed: a highlight copy one pixel down and right under the grey text.
      RECT shade = t;
      OffsetRect(&shade, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawTextW(dc, it.text.c_str(), static_cast<int>(it.text.size()), &shade, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    // Sets the ink again after the embossed copy changed it; the submenu arrow below relies on it
    // too.
    SetTextColor(dc, ink);
    DrawTextW(dc, it.text.c_str(), static_cast<int>(it.text.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (it.flags & MF_POPUP) {
      RECT arrow{r.right - kRightSpace, r.top, r.right, r.bottom};
      DrawTextW(dc, u"\u25B8", 1, &arrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
}

}  // namespace

// The size is written before the buffer is checked, so a caller can pass null pixels, read width
// and height, and call again with width * height * 4 bytes: 102 by 60 needs 24480. A hot index
// matching no item, such as -1, highlights nothing.
extern "C" BOOL PlatUiComposeMenu(HMENU menu, HWND owner, int hot, void* pixels, UINT capacity, int* width,
                                  int* height) {
  if (GetMenuItemCount(menu) < 0) {
    SetLastError(1401);  // ERROR_INVALID_MENU_HANDLE
    return FALSE;
  }
  const MenuLayout l = LayOut(menu, owner);
  if (width) *width = l.width;
  if (height) *height = l.height;
  const size_t bytes = static_cast<size_t>(l.width) * l.height * 4;
  if (!pixels || capacity < bytes) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(l.width, l.height, 1, 32, nullptr);
  if (!dc || !bmp) {
    // Either creation can fail alone, so whichever succeeded is released.
    if (bmp) DeleteObject(bmp);
    if (dc) DeleteDC(dc);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  HGDIOBJ oldBmp = SelectObject(dc, bmp);
  HGDIOBJ oldFont = SelectObject(dc, MenuFont());
  Paint(dc, l, owner, menu, hot);
  BITMAPINFO bi = plat::TopDownBgra(l.width, l.height);
  GetDIBits(dc, bmp, 0, static_cast<UINT>(l.height), pixels, &bi, DIB_RGB_COLORS);
  // The old objects go back first, since a bitmap still selected into a DC cannot be deleted.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBmp);
  DeleteObject(bmp);
  DeleteDC(dc);
  return TRUE;
}

extern "C" BOOL PlatUiMenuItemRect(HMENU menu, HWND owner, UINT position, RECT* rect) {
  if (!rect || GetMenuItemCount(menu) < 0) return FALSE;
  const MenuLayout l = LayOut(menu, owner);
  // The rectangle is in picture coordinates, frame included, so the first item starts at (3, 3).
  if (position >= l.rects.size()) return FALSE;
  *rect = l.rects[position];
  return TRUE;
}
