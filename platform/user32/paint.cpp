// Painting: invalid windows, window DCs and surfaces, system colours and
// the user32 drawing helpers.
#include <algorithm>
#include <atomic>

#include "platform/core/gdiobj.h"
#include "platform/user32/wndtable.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace plat::ui {
namespace {
// Tracks which windows need painting and supplies the DCs and helpers to paint them with.
// Invalidating just sets a flag and raises a counter; the painting happens when UpdateWindow or
// PaintTree sends WM_PAINT, and BeginPaint or ValidateRect clears the flag. A DC for a window
// draws on that window's own bitmap, made on first use, so the picture outlives the DC. System
// colours come from a fixed table, and their brushes are cached and shared.
std::atomic<UINT> g_invalidations{0};
}  // namespace

// Counts requests, not windows: invalidating the same window twice adds 2. Relaxed order is enough
// because no other data is published through the counter.
void MarkInvalid(Window& w) {
  w.invalid = true;
  g_invalidations.fetch_add(1, std::memory_order_relaxed);
}

// A hidden window ends the descent, so its children are skipped too. The flag is set directly,
// which keeps these repaints out of the invalidation count.
void PaintTree(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w || !(w->style & WS_VISIBLE)) return;
  w->invalid = true;
  SendMessageW(hwnd, WM_PAINT, 0, 0);
  // Iterates over a copy because a WM_PAINT handler may add or destroy children; a handle that is
  // gone by then fails Find in the recursive call.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) PaintTree(c);
}

}  // namespace plat::ui

using namespace plat::ui;

extern "C" UINT PlatUiInvalidationCount(void) { return g_invalidations.load(std::memory_order_relaxed); }

namespace {
HBITMAP Surface(const WindowPtr& w) {
  if (!w->surface) {
    // The surface covers the whole window rectangle and is at least 1 x 1, so an empty window
    // still has a bitmap to select. Later calls return the stored bitmap without looking at the
    // size.
    int cx = std::max<int>(1, w->rect.right - w->rect.left);
    int cy = std::max<int>(1, w->rect.bottom - w->rect.top);
    w->surface = CreateBitmap(cx, cy, 1, 32, nullptr);
    if (w->surface) plat::ShareWindowSurface(w->surface);
  }
  return w->surface;
}
}  // namespace

extern "C" BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
  WindowPtr w = Find(hwnd);
  // A null window reports success although nothing is marked; an unknown handle fails.
  if (!w) return hwnd == nullptr;
  MarkInvalid(*w);
  return TRUE;
}

extern "C" BOOL ValidateRect(HWND hwnd, const RECT*) {
  WindowPtr w = Find(hwnd);
  if (!w) return FALSE;
  w->invalid = false;
  return TRUE;
}

extern "C" BOOL UpdateWindow(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->invalid && (w->style & WS_VISIBLE)) SendMessageW(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

extern "C" BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  if (!InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0)) return FALSE;
  if (flags & RDW_UPDATENOW) {
    if (flags & RDW_ALLCHILDREN)
      PaintTree(hwnd);
    else
      UpdateWindow(hwnd);
  }
  return TRUE;
}

// Makes a new memory DC per call, which the caller gives back through ReleaseDC or EndPaint. A
// null window gives a DC without a window surface, enough for measuring text.
extern "C" HDC GetDC(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return nullptr;
  if (w) {
    HBITMAP bmp = Surface(w);
    if (bmp) SelectObject(dc, bmp);
    // The window's own font, else the 9-point Japanese dialog font.
    HGDIOBJ font = w->font && GetObjectType(w->font) == OBJ_FONT ? static_cast<HGDIOBJ>(w->font)
                                                                  : GetStockObject(DEFAULT_GUI_FONT);
    SelectObject(dc, font);
  } else if (hwnd) {
    // The DC was created before the handle proved bad, so it has to be deleted here or it would
    // leak.
    DeleteDC(dc);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return dc;
}

extern "C" int ReleaseDC(HWND, HDC hdc) { return hdc && DeleteDC(hdc) ? 1 : 0; }

extern "C" HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  WindowPtr w = Find(hwnd);
  if (!w || !ps) return nullptr;
  *ps = PAINTSTRUCT{};
  ps->hdc = GetDC(hwnd);
  ps->rcPaint = WindowArea(hwnd);
  // The DC must exist by now because WM_ERASEBKGND carries it in wParam.
  ps->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) ? FALSE : TRUE;
  // Cleared after the erase and before the caller draws, so an invalidation made while drawing
  // stays pending for the next update.
  w->invalid = false;
  return ps->hdc;
}

extern "C" BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  ReleaseDC(hwnd, ps->hdc);
  return TRUE;
}

namespace {
COLORREF SysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME:
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_MENUTEXT:
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_CAPTIONTEXT:
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_3DDKSHADOW: return RGB(64, 64, 64);
    case COLOR_3DLIGHT: return RGB(223, 223, 223);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(192, 192, 192);
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    default: return RGB(192, 192, 192);  // COLOR_BTNFACE, COLOR_MENU, COLOR_SCROLLBAR, ...
  }
}
}  // namespace

extern "C" DWORD GetSysColor(int index) { return SysColor(index); }

extern "C" int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return 1024;
    case SM_CYSCREEN: return 768;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return 16;
    case SM_CYCAPTION: return 18;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
  }
  return 0;
}

extern "C" HBRUSH GetSysColorBrush(int index) {
  // One brush per colour for the life of the process, as on Windows.
  static std::map<int, HBRUSH>* brushes = new std::map<int, HBRUSH>();
  TableLock lock(TableMutex());
  HBRUSH& b = (*brushes)[index];
  // A new map entry starts as null and is filled here. The type check also replaces a cached brush
  // that somebody has deleted.
  if (!b || GetObjectType(b) == 0) b = CreateSolidBrush(SysColor(index));
  return b;
}

extern "C" int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!hdc || !rect || !brush) return 0;
  // A brush given as COLOR_xxx + 1 stands for that system colour.
  if (reinterpret_cast<uintptr_t>(brush) <= 31) brush = GetSysColorBrush(static_cast<int>(reinterpret_cast<uintptr_t>(brush)) - 1);
  HGDIOBJ oldBrush = SelectObject(hdc, brush);
  // Right and bottom are exclusive: {10, 5, 30, 15} fills 20 x 10 pixels.
  BOOL ok = PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, PATCOPY);
  SelectObject(hdc, oldBrush);
  return ok ? 1 : 0;
}

extern "C" int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!hdc || !rect || !brush) return 0;
  RECT r = *rect;
  // Four strips one pixel thick, inside the rectangle. The corners are painted twice, which does
  // not show because PATCOPY overwrites.
  RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                   {r.left, r.bottom - 1, r.right, r.bottom},
                   {r.left, r.top, r.left + 1, r.bottom},
                   {r.right - 1, r.top, r.right, r.bottom}};
  for (auto& s : sides) FillRect(hdc, &s, brush);
  return 1;
}

// The classic focus rectangle: every other pixel of the frame inverted, on
// the pixels whose x + y is even in the DC, so that drawing it twice takes
// it away.
extern "C" BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  if (!hdc || !rect || rect->right <= rect->left || rect->bottom <= rect->top) return FALSE;
  const RECT r = *rect;
  auto invert = [&](LONG x, LONG y) {
    if ((x + y) & 1) return;
    const COLORREF c = GetPixel(hdc, x, y);
    // Inverting is its own undo: 0xC0C0C0 becomes 0x3F3F3F and then 0xC0C0C0 again.
    if (c != CLR_INVALID) SetPixel(hdc, x, y, c ^ 0xFFFFFF);
  };
  for (LONG x = r.left; x < r.right; ++x) {
    invert(x, r.top);
    // In a rectangle one pixel high the top and bottom rows coincide, and a second inversion would
    // cancel the first. The same test guards the columns below.
    if (r.bottom - 1 > r.top) invert(x, r.bottom - 1);
  }
  // The corner rows are left out, since the horizontal pass has already inverted them.
  for (LONG y = r.top + 1; y < r.bottom - 1; ++y) {
    invert(r.left, y);
    if (r.right - 1 > r.left) invert(r.right - 1, y);
  }
  return TRUE;
}

extern "C" BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT) {
  if (!hdc || !icon) return FALSE;
  auto* obj = plat::GdiFindAs<plat::IconObject>(icon, plat::GdiKind::Icon);
  if (!obj) obj = plat::GdiFindAs<plat::IconObject>(icon, plat::GdiKind::Cursor);
  if (!obj) return FALSE;
  const plat::DibPicture& p = obj->picture;
  if (p.width <= 0 || p.height <= 0) return TRUE;
  const LONG w = cx > 0 ? cx : p.width, h = cy > 0 ? cy : p.height;
  // The mask counts only when it has one entry per pixel; a picture without a mask is drawn
  // opaque.
  const bool masked = obj->transparent.size() == static_cast<size_t>(p.width) * p.height;
  for (LONG j = 0; j < h; ++j)
    for (LONG i = 0; i < w; ++i) {
      // Picks the nearest source pixel at or before the scaled place: a 32-pixel picture drawn 16
      // wide takes column 10 for i = 5.
      const LONG si = i * p.width / w, sj = j * p.height / h;
      if (masked && obj->transparent[static_cast<size_t>(sj) * p.width + si]) continue;  // the background stays
      uint32_t c = p.Pixel(si, sj);
      // The picture holds red in the high byte, while a COLORREF holds it in the low one, hence
      // the repacking.
      SetPixel(hdc, x + i, y + j, RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
    }
  return TRUE;
}

extern "C" BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, 0); }
