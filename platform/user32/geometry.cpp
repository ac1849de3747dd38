// Geometry: window rectangles and positions, coordinate mapping, hit
// testing, the cursor position, and the rectangle helpers.
#include <algorithm>

#include "platform/user32/wndtable.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace plat::ui {
namespace {

// Answers where windows lie and which window lies at a point. A window's rect is kept relative to
// its parent, so Origin adds up the offsets along the parent chain, and GetWindowRect, the point
// conversions and hit testing build on that sum. SetWindowPos stores a new rect, and MoveWindow
// goes through it. The rectangle helpers at the end treat right and bottom as lying just outside.
const RECT kEmpty{0, 0, 0, 0};
POINT g_cursor{0, 0};

// Children are tried from last to first, so the later of two overlapping siblings wins, and the
// deepest match is returned. A hidden window, or a point outside its rectangle, rules out its
// whole subtree.
HWND HitTest(HWND hwnd, POINT pt) {
  WindowPtr w = Find(hwnd);
  if (!w || !(w->style & WS_VISIBLE)) return nullptr;
  RECT r;
  GetWindowRect(hwnd, &r);
  if (!PtInRect(&r, pt)) return nullptr;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (HWND c = HitTest(*it, pt)) return c;
  return hwnd;
}

}  // namespace

RECT WindowArea(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  return w ? RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top} : kEmpty;
}

// A child at (10, 20) in a top-level window at (100, 50) gives (110, 70). An unknown handle gives
// (0, 0).
POINT Origin(HWND hwnd) {
  POINT o{0, 0};
  for (WindowPtr w = Find(hwnd); w; w = Find(w->parent)) {
    o.x += w->rect.left;
    o.y += w->rect.top;
    if (!w->parent) break;
  }
  return o;
}

void SetCursorPoint(POINT pt) { g_cursor = pt; }

}  // namespace plat::ui

using namespace plat::ui;

extern "C" BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  WindowPtr w = Find(hwnd);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  POINT o = Origin(hwnd);
  *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

extern "C" BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  WindowPtr w = Find(hwnd);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = WindowArea(hwnd);
  // A list view's border and scroll bars are not its client area, as on Windows.
  if (RECT inner; w->data && w->data->ClientArea(hwnd, &inner)) *rect = inner;
  return TRUE;
}

extern "C" BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

extern "C" BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  WindowPtr w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  RECT r = w->rect;
  if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
  if (!(flags & SWP_NOSIZE)) {
    // A negative width or height counts as 0, so right and bottom never end up before left and
    // top.
    r.right = r.left + std::max(cx, 0);
    r.bottom = r.top + std::max(cy, 0);
    // The surface is dropped whenever a size is passed, even an unchanged one; SWP_NOSIZE keeps
    // it.
    if (w->surface) {
      DeleteObject(w->surface);
      w->surface = nullptr;
    }
  }
  // Must be worked out before w->rect is overwritten below, since it compares the old size with
  // the new.
  bool resized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
                 (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
  // Stored before the show, hide and WM_SIZE calls, so that a handler asking for the window's
  // rectangle gets the new one.
  w->rect = r;
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  if (resized) SendMessageW(hwnd, WM_SIZE, 0, MAKELPARAM(r.right - r.left, r.bottom - r.top));
  MarkInvalid(*w);
  return TRUE;
}

extern "C" BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  if (!Find(hwnd) || !pt) return FALSE;
  POINT o = Origin(hwnd);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

extern "C" BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  if (!Find(hwnd) || !pt) return FALSE;
  POINT o = Origin(hwnd);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

extern "C" int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
  POINT a = from ? Origin(from) : POINT{0, 0};
  POINT b = to ? Origin(to) : POINT{0, 0};
  for (UINT i = 0; pts && i < count; ++i) {
    pts[i].x += a.x - b.x;
    pts[i].y += a.y - b.y;
  }
  // The shift goes back as two 16-bit halves, x in the low word: from origin (110, 70) to (100,
  // 50) returns 10 low and 20 high. A null window stands for the screen, with origin (0, 0).
  return MAKELONG(static_cast<WORD>(a.x - b.x), static_cast<WORD>(a.y - b.y));
}

extern "C" HWND WindowFromPoint(POINT pt) {
  std::vector<HWND> tops;
  {
    // The lock covers only the gathering of handles. A window gone by the time it is tested yields
    // null from HitTest, and the search goes on.
    TableLock lock(TableMutex());
    for (auto it = Table().windows.rbegin(); it != Table().windows.rend(); ++it)
      if (!it->second->parent) tops.push_back(it->second->hwnd);
  }
  for (HWND t : tops)
    if (HWND h = HitTest(t, pt)) return h;
  return nullptr;
}

extern "C" BOOL GetCursorPos(LPPOINT pt) {
  if (!pt) return FALSE;
  *pt = g_cursor;
  return TRUE;
}

// ---- Rectangles ------------------------------------------------------------

extern "C" BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}
extern "C" BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }
extern "C" BOOL CopyRect(LPRECT dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}
extern "C" BOOL InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}
extern "C" BOOL OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}
extern "C" BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }
extern "C" BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Built in a local, so dst may be the same rectangle as a or b. {0, 0, 10, 10} and {5, 5, 20,
  // 20} give {5, 5, 10, 10}; rectangles that merely touch give an empty result and FALSE.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    *dst = kEmpty;
    return FALSE;
  }
  *dst = r;
  return TRUE;
}
extern "C" BOOL PtInRect(const RECT* r, POINT pt) {
  return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}
