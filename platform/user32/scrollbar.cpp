// Scroll bars: the scroll-bar control (SBM_*; the clicks, drags and keys it
// takes, told to its parent as WM_HSCROLL or WM_VSCROLL) and the bars of a
// window (SB_HORZ, SB_VERT), with the positions a user's scroll reports.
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
  // While the left button is held on the control: the scroll code of the
  // part it went down on (SB_THUMBTRACK for the thumb), where in the thumb
  // the pointer holds it and the position the dragged thumb shows.
  int held = -1;
  LONG grab = 0;
  int tracked = 0;
  LONG pointer = 0;  // where along the bar the pointer is while held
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

// Tells the control's parent of a scroll as Windows does (WM_HSCROLL, or
// WM_VSCROLL for a vertical bar); the thumb's codes carry its position.
void Notify(HWND h, int code, int pos = 0) {
  const UINT msg = Vertical(h) ? WM_VSCROLL : WM_HSCROLL;
  const WORD at = code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? static_cast<WORD>(pos) : 0;
  SendMessageW(GetParent(h), msg, MAKEWPARAM(code, at), reinterpret_cast<LPARAM>(h));
}

// Where the parts of a scroll-bar control lie along it: an arrow at each
// end as long as the bar is broad, the track between them, and in the track
// a thumb as long as an arrow (none when the track has no room for it).
struct BarLayout {
  bool vertical;
  RECT client;
  LONG side, trackStart, trackEnd, thumb;
  int min, span;
  LONG Along(LPARAM lp) const { return vertical ? static_cast<SHORT>(HIWORD(lp)) : static_cast<SHORT>(LOWORD(lp)); }
  LONG Room() const { return std::max<LONG>(0, trackEnd - trackStart - thumb); }
  LONG ThumbAt(int pos) const { return trackStart + (span > 0 ? Room() * (pos - min) / span : 0); }
  // The position whose thumb starts nearest `start`.
  int PositionAt(LONG start) const {
    const LONG room = Room();
    if (room == 0 || span <= 0) return min;
    const long long along = std::clamp<LONG>(start - trackStart, 0, room);
    return min + static_cast<int>((along * span + room / 2) / room);
  }
  RECT Thumb(int pos) const {
    const LONG at = ThumbAt(pos);
    return vertical ? RECT{client.left, at, client.right, at + thumb} : RECT{at, client.top, at + thumb, client.bottom};
  }
};

BarLayout LayOut(HWND h, const ScrollData* d) {
  BarLayout l{};
  GetClientRect(h, &l.client);
  l.vertical = Vertical(h);
  const LONG extent = l.vertical ? l.client.bottom : l.client.right;
  l.side = l.vertical ? l.client.right : l.client.bottom;
  l.trackStart = l.side;
  l.trackEnd = extent - l.side;
  l.thumb = l.trackEnd - l.trackStart > l.side ? l.side : 0;
  l.min = d->min;
  l.span = std::max(0, d->max - d->min);
  return l;
}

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
  Notify(m.h, SB_THUMBPOSITION, m.d->Clamp(static_cast<int>(m.wp)));
  Notify(m.h, SB_ENDSCROLL);
  return TRUE;
}

// The part of the bar at `a` along it: the scroll code of an arrow or of the
// track on either side of the thumb, SB_THUMBTRACK for the thumb, -1 for a
// track without a thumb.
int PartAt(const BarLayout& l, LONG a, int pos) {
  const LONG thumb = l.ThumbAt(pos);
  if (a < l.trackStart) return SB_LINEUP;
  if (a >= l.trackEnd) return SB_LINEDOWN;
  if (l.thumb == 0) return -1;
  if (a < thumb) return SB_PAGEUP;
  if (a >= thumb + l.thumb) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

// An arrow or the track held down scrolls again after a pause, then
// quickly, while the pointer stays on that part (the track's side of the
// thumb ends once the thumb reaches the pointer), as on Windows.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatDelay = 400, kRepeatPeriod = 50;

// A press: an arrow scrolls a line, the track a page towards the pointer,
// and the thumb is held to be dragged (a bar that is a tab stop takes the
// focus, as on Windows).
LRESULT OnButtonDown(const ScrollMsg& m) {
  if (!IsWindowEnabled(m.h)) return 0;
  if ((GetWindowLongW(m.h, GWL_STYLE) & WS_TABSTOP) && GetFocus() != m.h) SetFocus(m.h);
  if (!IsWindow(m.h)) return 0;
  const BarLayout l = LayOut(m.h, m.d);
  const LONG a = l.Along(m.lp);
  m.d->held = PartAt(l, a, m.d->pos);
  m.d->pointer = a;
  if (m.d->held == SB_THUMBTRACK) {
    m.d->grab = a - l.ThumbAt(m.d->pos);
    m.d->tracked = m.d->pos;
    return 0;
  }
  if (m.d->held < 0) return 0;
  Notify(m.h, m.d->held);
  if (IsWindow(m.h)) SetTimer(m.h, kRepeatTimer, kRepeatDelay, nullptr);
  return 0;
}

LRESULT OnTimer(const ScrollMsg& m) {
  if (m.wp != kRepeatTimer) return 0;
  if (m.d->held < 0 || m.d->held == SB_THUMBTRACK || !IsWindowEnabled(m.h)) {
    KillTimer(m.h, kRepeatTimer);
    return 0;
  }
  SetTimer(m.h, kRepeatTimer, kRepeatPeriod, nullptr);
  if (PartAt(LayOut(m.h, m.d), m.d->pointer, m.d->pos) == m.d->held) Notify(m.h, m.d->held);
  return 0;
}

// The held thumb follows the pointer; the parent hears each position.
LRESULT OnMouseMove(const ScrollMsg& m) {
  if (m.d->held < 0 || !(m.wp & MK_LBUTTON)) return 0;
  if (m.d->held != SB_THUMBTRACK) {
    m.d->pointer = LayOut(m.h, m.d).Along(m.lp);
    return 0;
  }
  const BarLayout l = LayOut(m.h, m.d);
  const int to = l.PositionAt(l.Along(m.lp) - m.d->grab);
  if (to == m.d->tracked) return 0;
  m.d->tracked = to;
  InvalidateRect(m.h, nullptr, TRUE);
  Notify(m.h, SB_THUMBTRACK, to);
  return 0;
}

// The release ends the scroll: a dragged thumb's place first, then SB_ENDSCROLL.
LRESULT OnButtonUp(const ScrollMsg& m) {
  const int held = m.d->held;
  m.d->held = -1;
  KillTimer(m.h, kRepeatTimer);
  if (held < 0) return 0;
  InvalidateRect(m.h, nullptr, TRUE);
  if (held == SB_THUMBTRACK) Notify(m.h, SB_THUMBPOSITION, m.d->tracked);
  if (IsWindow(m.h)) Notify(m.h, SB_ENDSCROLL);
  return 0;
}

// The scroll code of a key on a focused bar (-1 for none): the arrows a
// line, Page Up and Page Down a page, Home and End to the ends.
int KeyCode(WPARAM vk) {
  switch (vk) {
    case VK_LEFT: case VK_UP: return SB_LINEUP;
    case VK_RIGHT: case VK_DOWN: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
  }
  return -1;
}

LRESULT OnKeyDown(const ScrollMsg& m) {
  if (const int code = KeyCode(m.wp); code >= 0 && IsWindowEnabled(m.h)) Notify(m.h, code);
  return 0;
}

// The key's release ends the scroll.
LRESULT OnKeyUp(const ScrollMsg& m) {
  if (KeyCode(m.wp) >= 0 && IsWindowEnabled(m.h)) Notify(m.h, SB_ENDSCROLL);
  return 0;
}

LRESULT OnGetDlgCode(const ScrollMsg&) { return DLGC_WANTARROWS; }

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

// The arrows, the track and the thumb (where a drag holds it); a focused bar
// shows the focus rectangle on its thumb's face (on the track without one).
LRESULT OnPaint(const ScrollMsg& m) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m.h, &ps);
  const BarLayout l = LayOut(m.h, m.d);
  PaintScrollFrame(dc, l.client, l.vertical, IsWindowEnabled(m.h) != 0);
  RECT focus = l.vertical ? RECT{0, l.trackStart, l.client.right, l.trackEnd}
                          : RECT{l.trackStart, 0, l.trackEnd, l.client.bottom};
  if (l.thumb > 0) {
    RECT thumb = l.Thumb(m.d->held == SB_THUMBTRACK ? m.d->tracked : m.d->pos);
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    focus = thumb;
  }
  if (GetFocus() == m.h) {
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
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
    {SBM_SETPOS, OnSetPos},           {SBM_GETPOS, OnGetPos},         {SBM_SETRANGE, OnSetRange},
    {SBM_SETRANGEREDRAW, OnSetRange}, {SBM_GETRANGE, OnGetRange},     {kUserScroll, OnUserScroll},
    {WM_LBUTTONDOWN, OnButtonDown},   {WM_LBUTTONDBLCLK, OnButtonDown}, {WM_MOUSEMOVE, OnMouseMove},
    {WM_LBUTTONUP, OnButtonUp},       {WM_KEYDOWN, OnKeyDown},        {WM_KEYUP, OnKeyUp},
    {WM_GETDLGCODE, OnGetDlgCode},    {WM_PAINT, OnPaint},            {WM_ERASEBKGND, OnEraseBkgnd},
    {WM_TIMER, OnTimer},              {WM_DESTROY, OnDestroy},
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
