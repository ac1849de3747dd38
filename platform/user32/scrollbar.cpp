// Scroll bars: the scroll-bar control (SBM_*) and the bars of a window
// (SB_HORZ, SB_VERT), with the positions a user's scroll reports.
#include <algorithm>
#include <map>
#include <utility>

#include "platform/user32/ctlimpl.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace plat::ui {
namespace {

struct ScrollData : ControlData {
  int min = 0, max = 100, pos = 0;
  int Clamp(int v) const { return std::clamp(v, min, std::max(min, max)); }
};

// The bars of windows, by window and bar.
std::map<std::pair<HWND, int>, ScrollData>& WindowBars() {
  static auto* m = new std::map<std::pair<HWND, int>, ScrollData>();
  return *m;
}

// The data of a bar: the control's own, or a window's bar (made on first use).
ScrollData* Bar(HWND h, int bar) {
  if (bar == SB_CTL) return IsClass(h, u"ScrollBar") ? DataOf<ScrollData>(h) : nullptr;
  if ((bar != SB_HORZ && bar != SB_VERT) || !Find(h)) return nullptr;
  return &WindowBars()[{h, bar}];
}

using ScrollMsg = Msg<ScrollData>;


bool Vertical(HWND h) { return (GetWindowLongW(h, GWL_STYLE) & SBS_VERT) != 0; }

LRESULT OnSetPos(const ScrollMsg& m) {
  int old = m.d->pos;
  m.d->pos = m.d->Clamp(static_cast<int>(m.wp));
  if (m.lp) InvalidateRect(m.h, nullptr, TRUE);
  return old;
}

LRESULT OnGetPos(const ScrollMsg& m) { return m.d->pos; }

LRESULT OnSetRange(const ScrollMsg& m) {
  int old = m.d->pos;
  m.d->min = static_cast<int>(m.wp);
  m.d->max = static_cast<int>(m.lp);
  m.d->pos = m.d->Clamp(m.d->pos);
  if (m.msg == SBM_SETRANGEREDRAW) InvalidateRect(m.h, nullptr, TRUE);
  return old != m.d->pos ? old : 0;
}

LRESULT OnGetRange(const ScrollMsg& m) {
  if (m.wp) *reinterpret_cast<int*>(m.wp) = m.d->min;
  if (m.lp) *reinterpret_cast<int*>(m.lp) = m.d->max;
  return 0;
}

// The user drags the thumb to a position: the parent hears SB_THUMBPOSITION
// and SB_ENDSCROLL and moves the bar itself, as on Windows.
LRESULT OnUserScroll(const ScrollMsg& m) {
  if (!IsWindowEnabled(m.h)) return FALSE;
  int pos = m.d->Clamp(static_cast<int>(m.wp));
  UINT msg = Vertical(m.h) ? WM_VSCROLL : WM_HSCROLL;
  HWND parent = GetParent(m.h);
  SendMessageW(parent, msg, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(m.h));
  SendMessageW(parent, msg, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(m.h));
  return TRUE;
}

// The track and the two arrows of a scroll bar in `bar` (greyed when not
// enabled); the arrows' side, the bar's breadth.
LONG PaintScrollFrame(HDC dc, const RECT& bar, bool vertical, bool enabled) {
  FillRect(dc, &bar, GetSysColorBrush(COLOR_3DLIGHT));
  const LONG side = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  const UINT inactive = enabled ? 0 : DFCS_INACTIVE;
  RECT head = vertical ? RECT{bar.left, bar.top, bar.right, bar.top + side}
                       : RECT{bar.left, bar.top, bar.left + side, bar.bottom};
  RECT tail = vertical ? RECT{bar.left, bar.bottom - side, bar.right, bar.bottom}
                       : RECT{bar.right - side, bar.top, bar.right, bar.bottom};
  DrawFrameControl(dc, &head, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
  DrawFrameControl(dc, &tail, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
  return side;
}

LRESULT OnPaint(const ScrollMsg& m) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m.h, &ps);
  RECT r = ps.rcPaint;
  bool vertical = Vertical(m.h);
  const LONG side = PaintScrollFrame(dc, r, vertical, IsWindowEnabled(m.h) != 0);
  LONG track = (vertical ? r.bottom - r.top : r.right - r.left) - 3 * side;
  int span = std::max(1, m.d->max - m.d->min);
  if (track > 0) {
    LONG at = side + track * (m.d->pos - m.d->min) / span;
    RECT thumb = vertical ? RECT{r.left, r.top + at, r.right, r.top + at + side}
                          : RECT{r.left + at, r.top, r.left + at + side, r.bottom};
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
  EndPaint(m.h, &ps);
  return 0;
}

LRESULT OnEraseBkgnd(const ScrollMsg&) { return 1; }

LRESULT OnDestroy(const ScrollMsg& m) {
  WindowBars().erase({m.h, SB_HORZ});
  WindowBars().erase({m.h, SB_VERT});
  return 0;
}

constexpr Route<ScrollData> kScrollRoutes[] = {
    {SBM_SETPOS, OnSetPos},         {SBM_GETPOS, OnGetPos},   {SBM_SETRANGE, OnSetRange},
    {SBM_SETRANGEREDRAW, OnSetRange}, {SBM_GETRANGE, OnGetRange}, {kUserScroll, OnUserScroll},
    {WM_PAINT, OnPaint},            {WM_ERASEBKGND, OnEraseBkgnd}, {WM_DESTROY, OnDestroy},
};

LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  return Dispatch(kScrollRoutes, h, msg, wp, lp);
}

}  // namespace

void RegisterScrollBar() {
  RegisterBuiltin(u"ScrollBar", ScrollBarProc, [] { return std::unique_ptr<ControlData>(new ScrollData); });
}

void ResetScrollBars() { WindowBars().clear(); }

namespace {

// The track between a bar's arrows (its start and length along the bar) and
// the thumb's length in it.
struct Track {
  LONG start, length, thumb;
};

Track TrackOf(const RECT& bar, bool vertical, int page, int count) {
  const LONG side = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  const LONG start = (vertical ? bar.top : bar.left) + side;
  const LONG length = (vertical ? bar.bottom : bar.right) - side - start;
  const LONG thumb =
      count > 0 && length > 0
          ? std::clamp<LONG>(static_cast<LONG>(static_cast<long long>(length) * page / count), std::min<LONG>(8, length), length)
          : 0;
  return Track{start, length, thumb};
}

}  // namespace

RECT ScrollThumb(RECT bar, bool vertical, int first, int page, int count) {
  const Track t = TrackOf(bar, vertical, page, count);
  if (t.length <= 0 || count <= 0) return RECT{};
  const LONG at = t.start + static_cast<LONG>(static_cast<long long>(t.length - t.thumb) * first / std::max(1, count - page));
  return vertical ? RECT{bar.left, at, bar.right, at + t.thumb} : RECT{at, bar.top, at + t.thumb, bar.bottom};
}

int ScrollThumbFirst(RECT bar, LONG thumbStart, int page, int count) {
  const Track t = TrackOf(bar, true, page, count);
  const LONG room = std::max<LONG>(1, t.length - t.thumb);
  const long long along = std::clamp<LONG>(thumbStart - t.start, 0, room);
  return static_cast<int>((along * std::max(0, count - page) + room / 2) / room);
}

void PaintScrollBar(HDC dc, RECT bar, bool vertical, int first, int page, int count, bool enabled) {
  PaintScrollFrame(dc, bar, vertical, enabled);
  // A disabled bar shows no thumb.
  if (!enabled) return;
  RECT t = ScrollThumb(bar, vertical, first, page, count);
  if (!IsRectEmpty(&t)) DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

}  // namespace plat::ui

using namespace plat::ui;

extern "C" int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (bar == SB_CTL) return static_cast<int>(SendMessageW(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
  ScrollData* d = Bar(hwnd, bar);
  if (!d) return 0;
  int old = d->pos;
  d->pos = d->Clamp(pos);
  return old;
}

extern "C" int GetScrollPos(HWND hwnd, int bar) {
  ScrollData* d = Bar(hwnd, bar);
  return d ? d->pos : 0;
}

extern "C" BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  ScrollData* d = Bar(hwnd, bar);
  if (!d) return FALSE;
  if (bar == SB_CTL) {
    SendMessageW(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minPos), maxPos);
    return TRUE;
  }
  d->min = minPos;
  d->max = maxPos;
  d->pos = d->Clamp(d->pos);
  return TRUE;
}

extern "C" BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  ScrollData* d = Bar(hwnd, bar);
  if (!d || !minPos || !maxPos) return FALSE;
  *minPos = d->min;
  *maxPos = d->max;
  return TRUE;
}
