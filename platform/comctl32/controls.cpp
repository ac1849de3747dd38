// The trackbar, the tab control and the up-down control, and the
// registration of the common controls.
#include <algorithm>
#include <cwchar>
#include <vector>

#include "platform/user32/ctlimpl.h"
#include "win/commctrl.h"
#include "win/prsht.h"
#include "win/wingdi.h"

namespace plat::ui {

void RegisterListView();
void RegisterPropertySheet();

namespace {

// ---- Trackbar --------------------------------------------------------------

struct TrackbarData : ControlData {
  LONG min = 0, max = 100, pos = 0, page = 20, line = 1, ticFreq = 1;
  bool dragging = false;  // the left button went down on the thumb
};

// Where the values of a trackbar lie along its client area: the channel runs
// from `margin` to `length - margin`, the thumb is 9 pixels long.
struct TrackGeometry {
  bool vert;
  LONG length, across, margin, span, range, mid;
  const TrackbarData* d;
  TrackGeometry(HWND h, const TrackbarData* data) : d(data) {
    RECT rc{};
    GetClientRect(h, &rc);
    vert = (static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & TBS_VERT) != 0;
    length = vert ? rc.bottom : rc.right;
    across = vert ? rc.right : rc.bottom;
    margin = 6;
    span = std::max<LONG>(1, length - 2 * margin);
    range = std::max<LONG>(1, d->max - d->min);
    mid = std::max<LONG>(7, across / 2 - 2);
  }
  LONG At(LONG v) const { return margin + (std::clamp(v, d->min, std::max(d->min, d->max)) - d->min) * span / range; }
  // The value nearest a point along the channel.
  LONG ValueAt(LONG a) const {
    const LONG offset = std::clamp<LONG>(a - margin, 0, span);
    return d->min + (offset * range + span / 2) / span;
  }
  LONG Along(LPARAM lp) const { return vert ? static_cast<SHORT>(HIWORD(lp)) : static_cast<SHORT>(LOWORD(lp)); }
  bool OnThumb(LONG a) const { return a >= At(d->pos) - 4 && a < At(d->pos) + 5; }
};

// The look of a trackbar: a sunken channel along its middle, a tick beside
// it at every tick-frequency step, and a raised thumb at the position.
void PaintTrackbar(HWND h, const TrackbarData* d) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT rc{};
  GetClientRect(h, &rc);
  FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
  const DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
  const TrackGeometry g(h, d);
  const bool vert = g.vert;
  const LONG length = g.length, margin = g.margin, range = g.range, mid = g.mid;
  auto at = [&](LONG v) { return g.At(v); };
  auto box = [&](LONG a0, LONG a1, LONG c0, LONG c1) { return vert ? RECT{c0, a0, c1, a1} : RECT{a0, c0, a1, c1}; };
  RECT channel = box(margin - 2, length - margin + 2, mid - 2, mid + 2);
  DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
  if ((style & TBS_AUTOTICKS) && !(style & TBS_NOTICKS) && d->ticFreq > 0 && range / d->ticFreq <= 256)
    for (LONG v = d->min; v <= d->max; v += d->ticFreq) {
      RECT tick = box(at(v), at(v) + 1, mid + 9, mid + 12);
      FillRect(dc, &tick, GetSysColorBrush(COLOR_BTNTEXT));
    }
  RECT thumb = box(at(d->pos) - 4, at(d->pos) + 5, mid - 7, mid + 8);
  FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
  if (GetFocus() == h) {  // the focus rectangle round the whole control
    RECT all;
    GetClientRect(h, &all);
    DrawFocusRect(dc, &all);
  }
  EndPaint(h, &ps);
}

// Moves the thumb and tells the parent with the scroll code, as the user's
// keys and mouse do (WM_HSCROLL, or WM_VSCROLL for a vertical trackbar).
void NotifyTrack(HWND h, TrackbarData* d, LONG pos, WORD code) {
  d->pos = std::clamp(pos, d->min, std::max(d->min, d->max));
  InvalidateRect(h, nullptr, FALSE);
  const UINT scroll = (GetWindowLongW(h, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  const WORD shown = code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? static_cast<WORD>(d->pos) : 0;
  SendMessageW(GetParent(h), scroll, MAKEWPARAM(code, shown), reinterpret_cast<LPARAM>(h));
}

// A key: arrows move by the line size, Page Up/Down by the page size, Home
// and End to the ends; the parent learns the end of the move at the key's release.
bool TrackKey(HWND h, TrackbarData* d, WPARAM vk) {
  switch (vk) {
    case VK_LEFT: case VK_UP: NotifyTrack(h, d, d->pos - d->line, TB_LINEUP); return true;
    case VK_RIGHT: case VK_DOWN: NotifyTrack(h, d, d->pos + d->line, TB_LINEDOWN); return true;
    case VK_PRIOR: NotifyTrack(h, d, d->pos - d->page, TB_PAGEUP); return true;
    case VK_NEXT: NotifyTrack(h, d, d->pos + d->page, TB_PAGEDOWN); return true;
    case VK_HOME: NotifyTrack(h, d, d->min, TB_TOP); return true;
    case VK_END: NotifyTrack(h, d, d->max, TB_BOTTOM); return true;
  }
  return false;
}

using TrackMsg = Msg<TrackbarData>;

LONG TrackClamp(const TrackbarData* d, LONG v) { return std::clamp(v, d->min, std::max(d->min, d->max)); }

LRESULT OnTrackKeyDown(const TrackMsg& m) {
  if (IsWindowEnabled(m.h)) TrackKey(m.h, m.d, m.wp);
  return 0;
}

// The release of a moving key ends the move.
LRESULT OnTrackKeyUp(const TrackMsg& m) {
  if (IsWindowEnabled(m.h) && m.wp >= VK_PRIOR && m.wp <= VK_DOWN) NotifyTrack(m.h, m.d, m.d->pos, TB_ENDTRACK);
  return 0;
}

// A press on the thumb starts a drag; beside it the thumb moves one page
// towards the press.
LRESULT OnTrackButtonDown(const TrackMsg& m) {
  if (!IsWindowEnabled(m.h)) return 0;
  SetFocus(m.h);
  const TrackGeometry g(m.h, m.d);
  const LONG a = g.Along(m.lp);
  if (g.OnThumb(a)) {
    m.d->dragging = true;
    return 0;
  }
  const bool up = a < g.At(m.d->pos);
  NotifyTrack(m.h, m.d, m.d->pos + (up ? -m.d->page : m.d->page), up ? TB_PAGEUP : TB_PAGEDOWN);
  NotifyTrack(m.h, m.d, m.d->pos, TB_ENDTRACK);
  return 0;
}

LRESULT OnTrackMouseMove(const TrackMsg& m) {
  if (!m.d->dragging || !(m.wp & MK_LBUTTON)) return 0;
  const TrackGeometry g(m.h, m.d);
  const LONG v = g.ValueAt(g.Along(m.lp));
  if (v != m.d->pos) NotifyTrack(m.h, m.d, v, TB_THUMBTRACK);
  return 0;
}

LRESULT OnTrackButtonUp(const TrackMsg& m) {
  if (!m.d->dragging) return 0;
  m.d->dragging = false;
  const TrackGeometry g(m.h, m.d);
  NotifyTrack(m.h, m.d, g.ValueAt(g.Along(m.lp)), TB_THUMBPOSITION);
  NotifyTrack(m.h, m.d, m.d->pos, TB_ENDTRACK);
  return 0;
}

LRESULT OnTrackPaint(const TrackMsg& m) {
  PaintTrackbar(m.h, m.d);
  return 0;
}

LRESULT OnTrackGetDlgCode(const TrackMsg&) { return DLGC_WANTARROWS; }
LRESULT OnTrackGetPos(const TrackMsg& m) { return m.d->pos; }
LRESULT OnTrackGetMin(const TrackMsg& m) { return m.d->min; }
LRESULT OnTrackGetMax(const TrackMsg& m) { return m.d->max; }

LRESULT OnTrackSetPos(const TrackMsg& m) {
  m.d->pos = TrackClamp(m.d, static_cast<LONG>(m.lp));
  InvalidateRect(m.h, nullptr, FALSE);
  return 0;
}

LRESULT OnTrackSetRange(const TrackMsg& m) {
  m.d->min = static_cast<SHORT>(LOWORD(m.lp));
  m.d->max = static_cast<SHORT>(HIWORD(m.lp));
  m.d->pos = TrackClamp(m.d, m.d->pos);
  return 0;
}

LRESULT OnTrackSetRangeEnd(const TrackMsg& m) {
  (m.msg == TBM_SETRANGEMIN ? m.d->min : m.d->max) = static_cast<LONG>(m.lp);
  m.d->pos = TrackClamp(m.d, m.d->pos);
  return 0;
}

LRESULT OnTrackSetTicFreq(const TrackMsg& m) {
  m.d->ticFreq = static_cast<LONG>(m.wp);
  return 0;
}

LRESULT OnTrackTicsKept(const TrackMsg&) { return TRUE; }

// TBM_SETPAGESIZE and TBM_SETLINESIZE answer the size they replace.
LRESULT OnTrackSetStep(const TrackMsg& m) {
  LONG& step = m.msg == TBM_SETPAGESIZE ? m.d->page : m.d->line;
  const LONG old = step;
  step = static_cast<LONG>(m.lp);
  return old;
}

LRESULT OnTrackGetStep(const TrackMsg& m) { return m.msg == TBM_GETPAGESIZE ? m.d->page : m.d->line; }

// The user drags the thumb to a position: the parent hears where it ends.
LRESULT OnTrackUserScroll(const TrackMsg& m) {
  if (!IsWindowEnabled(m.h)) return FALSE;
  m.d->pos = TrackClamp(m.d, static_cast<LONG>(m.wp));
  const UINT scroll = (GetWindowLongW(m.h, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  HWND parent = GetParent(m.h);
  SendMessageW(parent, scroll, MAKEWPARAM(TB_THUMBPOSITION, m.d->pos), reinterpret_cast<LPARAM>(m.h));
  SendMessageW(parent, scroll, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(m.h));
  return TRUE;
}

constexpr Route<TrackbarData> kTrackRoutes[] = {
    {WM_KEYDOWN, OnTrackKeyDown},         {WM_KEYUP, OnTrackKeyUp},
    {WM_LBUTTONDOWN, OnTrackButtonDown},  {WM_MOUSEMOVE, OnTrackMouseMove},
    {WM_LBUTTONUP, OnTrackButtonUp},      {WM_PAINT, OnTrackPaint},
    {WM_GETDLGCODE, OnTrackGetDlgCode},   {TBM_GETPOS, OnTrackGetPos},
    {TBM_GETRANGEMIN, OnTrackGetMin},     {TBM_GETRANGEMAX, OnTrackGetMax},
    {TBM_SETPOS, OnTrackSetPos},          {TBM_SETRANGE, OnTrackSetRange},
    {TBM_SETRANGEMIN, OnTrackSetRangeEnd}, {TBM_SETRANGEMAX, OnTrackSetRangeEnd},
    {TBM_SETTICFREQ, OnTrackSetTicFreq},  {TBM_SETTIC, OnTrackTicsKept},
    {TBM_CLEARTICS, OnTrackTicsKept},     {TBM_SETPAGESIZE, OnTrackSetStep},
    {TBM_GETPAGESIZE, OnTrackGetStep},    {TBM_SETLINESIZE, OnTrackSetStep},
    {TBM_GETLINESIZE, OnTrackGetStep},    {kUserScroll, OnTrackUserScroll},
};

LRESULT CALLBACK TrackbarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return Dispatch(kTrackRoutes, h, msg, wp, lp); }

// ---- Tab control -----------------------------------------------------------

struct TabItem {
  std::u16string text;
  int image = -1;
  LPARAM param = 0;
};

struct TabData : ControlData {
  std::vector<TabItem> items;
  int cur = -1;
  HIMAGELIST images = nullptr;
};

constexpr LONG kTabHeaderHeight = 20;

// The headers of the tabs along the top (each as wide as its caption; with
// TCS_MULTILINE in as many rows as they need, else in one row that the
// control cuts), the current one raised, over the raised frame of the display area.
void PaintTabs(HWND h, TabData* d) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(h, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  RECT client;
  GetClientRect(h, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const bool multiline = GetWindowLongW(h, GWL_STYLE) & TCS_MULTILINE;
  std::vector<RECT> tabs;
  LONG x = 2, row = 0;
  for (const TabItem& it : d->items) {
    RECT size{0, 0, 0, 0};
    DrawTextW(dc, it.text.c_str(), static_cast<int>(it.text.size()), &size, DT_CALCRECT | DT_SINGLELINE);
    const LONG w = size.right + 12;
    if (multiline && x > 2 && x + w > client.right - 2) {
      x = 2;
      ++row;
    }
    tabs.push_back(RECT{x, row * kTabHeaderHeight, x + w, (row + 1) * kTabHeaderHeight});
    x += w;
  }
  const LONG header = (row + 1) * kTabHeaderHeight;
  RECT body{0, header, client.right, client.bottom};
  DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  for (size_t i = 0; i < tabs.size(); ++i) {
    const bool current = static_cast<int>(i) == d->cur;
    RECT tab = tabs[i];
    tab.top += current ? 0 : 2;
    if (current) {
      tab.bottom += 1;
      InflateRect(&tab, 2, 0);
    }
    FillRect(dc, &tab, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    const std::u16string& text = d->items[i].text;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (oldFont) SelectObject(dc, oldFont);
  EndPaint(h, &ps);
}

using TabMsg = Msg<TabData>;

int TabCount(const TabMsg& m) { return static_cast<int>(m.d->items.size()); }
bool TabValid(const TabMsg& m) { return static_cast<int>(m.wp) >= 0 && static_cast<int>(m.wp) < TabCount(m); }

LRESULT OnTabGetCount(const TabMsg& m) { return TabCount(m); }

LRESULT OnTabPaint(const TabMsg& m) {
  PaintTabs(m.h, m.d);
  return 0;
}

// The fields of a TCITEMW its mask names, into a tab.
void TakeTabFields(TabItem& it, const TCITEMW* in) {
  if (in->mask & TCIF_TEXT) it.text = Text(in->pszText);
  if (in->mask & TCIF_IMAGE) it.image = in->iImage;
  if (in->mask & TCIF_PARAM) it.param = in->lParam;
}

// A tab inserted at its position (clamped); the current tab stays the one it was.
LRESULT OnTabInsert(const TabMsg& m) {
  const auto* in = reinterpret_cast<const TCITEMW*>(m.lp);
  if (!in) return -1;
  TabItem it;
  TakeTabFields(it, in);
  const int n = TabCount(m), pos = std::clamp(static_cast<int>(m.wp), 0, n);
  m.d->items.insert(m.d->items.begin() + pos, it);
  if (m.d->cur < 0) m.d->cur = 0;
  else if (m.d->cur >= pos && n > 0) ++m.d->cur;
  return pos;
}

LRESULT OnTabSetItem(const TabMsg& m) {
  const auto* in = reinterpret_cast<const TCITEMW*>(m.lp);
  if (!in || !TabValid(m)) return FALSE;
  TakeTabFields(m.d->items[m.wp], in);
  return TRUE;
}

LRESULT OnTabGetItem(const TabMsg& m) {
  auto* out = reinterpret_cast<TCITEMW*>(m.lp);
  if (!out || !TabValid(m)) return FALSE;
  const TabItem& it = m.d->items[m.wp];
  if (out->mask & TCIF_TEXT) CopyOut(it.text, out->pszText, out->cchTextMax);
  if (out->mask & TCIF_IMAGE) out->iImage = it.image;
  if (out->mask & TCIF_PARAM) out->lParam = it.param;
  return TRUE;
}

LRESULT OnTabDelete(const TabMsg& m) {
  if (!TabValid(m)) return FALSE;
  m.d->items.erase(m.d->items.begin() + static_cast<long>(m.wp));
  if (m.d->cur >= TabCount(m)) m.d->cur = TabCount(m) - 1;
  return TRUE;
}

LRESULT OnTabDeleteAll(const TabMsg& m) {
  m.d->items.clear();
  m.d->cur = -1;
  return TRUE;
}

LRESULT OnTabGetCurrent(const TabMsg& m) { return m.d->cur; }

// No notification: only a click on a tab sends one.
LRESULT OnTabSetCurrent(const TabMsg& m) {
  if (!TabValid(m)) return -1;
  const int old = m.d->cur;
  m.d->cur = static_cast<int>(m.wp);
  return old;
}

// A handle replaced by another; the one replaced answered.
template <class T>
LRESULT ReplaceHandle(T& field, LONG_PTR value) {
  const T old = field;
  field = reinterpret_cast<T>(value);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnTabSetImageList(const TabMsg& m) { return ReplaceHandle(m.d->images, m.lp); }

LRESULT OnTabGetImageList(const TabMsg& m) { return reinterpret_cast<LRESULT>(m.d->images); }

// wParam TRUE: a display rectangle becomes the window's; FALSE: the reverse.
LRESULT OnTabAdjustRect(const TabMsg& m) {
  auto* r = reinterpret_cast<LPRECT>(m.lp);
  if (!r) return 0;
  r->top += m.wp ? -22 : 22;
  InflateRect(r, m.wp ? 2 : -2, m.wp ? 2 : -2);
  return 0;
}

LRESULT OnTabGetItemRect(const TabMsg& m) {
  auto* r = reinterpret_cast<LPRECT>(m.lp);
  if (!r || !TabValid(m)) return FALSE;
  *r = RECT{static_cast<LONG>(m.wp) * 60, 0, static_cast<LONG>(m.wp + 1) * 60, 20};
  return TRUE;
}

// The user clicks a tab: the parent may keep the current one (TCN_SELCHANGING).
LRESULT OnTabUserSelect(const TabMsg& m) {
  if (!TabValid(m) || !IsWindowEnabled(m.h)) return FALSE;
  NMHDR hdr{};
  if (NotifyParent(m.h, &hdr, TCN_SELCHANGING)) return FALSE;
  m.d->cur = static_cast<int>(m.wp);
  InvalidateRect(m.h, nullptr, TRUE);
  NMHDR done{};
  NotifyParent(m.h, &done, TCN_SELCHANGE);
  return TRUE;
}

constexpr Route<TabData> kTabRoutes[] = {
    {TCM_GETITEMCOUNT, OnTabGetCount},   {WM_PAINT, OnTabPaint},
    {TCM_INSERTITEMW, OnTabInsert},      {TCM_SETITEMW, OnTabSetItem},
    {TCM_GETITEMW, OnTabGetItem},        {TCM_DELETEITEM, OnTabDelete},
    {TCM_DELETEALLITEMS, OnTabDeleteAll}, {TCM_GETCURSEL, OnTabGetCurrent},
    {TCM_GETCURFOCUS, OnTabGetCurrent},  {TCM_SETCURSEL, OnTabSetCurrent},
    {TCM_SETCURFOCUS, OnTabSetCurrent},  {TCM_SETIMAGELIST, OnTabSetImageList},
    {TCM_GETIMAGELIST, OnTabGetImageList}, {TCM_ADJUSTRECT, OnTabAdjustRect},
    {TCM_GETITEMRECT, OnTabGetItemRect}, {kUserSelect, OnTabUserSelect},
};

LRESULT CALLBACK TabProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return Dispatch(kTabRoutes, h, msg, wp, lp); }

// ---- Up-down control -------------------------------------------------------

struct UpDownData : ControlData {
  int lower = 0, upper = 100, pos = 0;
  HWND buddy = nullptr;
  int base = 10;
};

// The position as the buddy's text says, when the control keeps its number there.
bool BuddyPos(HWND h, UpDownData* d, int* out) {
  if (!(GetWindowLongW(h, GWL_STYLE) & UDS_SETBUDDYINT) || !IsWindow(d->buddy)) return false;
  char16_t buf[32];
  int n = GetWindowTextW(d->buddy, buf, 32);
  long long v = 0;
  int i = 0;
  bool neg = n > 0 && buf[0] == u'-';
  if (neg) ++i;
  if (i >= n) return false;
  for (; i < n; ++i) {
    if (buf[i] == u',') continue;
    if (buf[i] < u'0' || buf[i] > u'9') return false;
    v = v * 10 + (buf[i] - u'0');
    if (v > 0x7FFFFFFF) return false;
  }
  *out = static_cast<int>(neg ? -v : v);
  return true;
}

void SetBuddyText(HWND h, UpDownData* d) {
  if (!(GetWindowLongW(h, GWL_STYLE) & UDS_SETBUDDYINT) || !IsWindow(d->buddy)) return;
  std::u16string s;
  long long v = d->pos;
  bool neg = v < 0;
  if (neg) v = -v;
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v);
  if (neg) s.insert(s.begin(), u'-');
  SetWindowTextW(d->buddy, s.c_str());
}

int Clamp(UpDownData* d, int v) {
  int lo = std::min(d->lower, d->upper), hi = std::max(d->lower, d->upper);
  return std::clamp(v, lo, hi);
}

// The look of an up-down control: its two arrow buttons, side by side when
// it is horizontal.
void PaintUpDown(HWND h) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT a{};
  GetClientRect(h, &a);
  RECT b = a;
  const UINT inactive = IsWindowEnabled(h) ? 0 : DFCS_INACTIVE;
  if (GetWindowLongW(h, GWL_STYLE) & UDS_HORZ) {
    a.right = b.left = a.left + (a.right - a.left) / 2;
    DrawFrameControl(dc, &a, DFC_SCROLL, DFCS_SCROLLLEFT | inactive);
    DrawFrameControl(dc, &b, DFC_SCROLL, DFCS_SCROLLRIGHT | inactive);
  } else {
    a.bottom = b.top = a.top + (a.bottom - a.top) / 2;
    DrawFrameControl(dc, &a, DFC_SCROLL, DFCS_SCROLLUP | inactive);
    DrawFrameControl(dc, &b, DFC_SCROLL, DFCS_SCROLLDOWN | inactive);
  }
  EndPaint(h, &ps);
}

using UpDownMsg = Msg<UpDownData>;

bool KeepsBuddyNumber(HWND h, const UpDownData* d) {
  return (GetWindowLongW(h, GWL_STYLE) & UDS_SETBUDDYINT) && IsWindow(d->buddy);
}

LRESULT OnUpDownPaint(const UpDownMsg& m) {
  PaintUpDown(m.h);
  return 0;
}

// UDS_AUTOBUDDY: the buddy is the control before it.
LRESULT OnUpDownCreate(const UpDownMsg& m) {
  if (GetWindowLongW(m.h, GWL_STYLE) & UDS_AUTOBUDDY) m.d->buddy = GetWindow(m.h, GW_HWNDPREV);
  return 0;
}

LRESULT OnUpDownSetRange(const UpDownMsg& m) {
  m.d->upper = static_cast<SHORT>(LOWORD(m.lp));
  m.d->lower = static_cast<SHORT>(HIWORD(m.lp));
  return 0;
}

LRESULT OnUpDownGetRange(const UpDownMsg& m) { return MAKELRESULT(m.d->upper, m.d->lower); }

LRESULT OnUpDownSetRange32(const UpDownMsg& m) {
  m.d->lower = static_cast<int>(m.wp);
  m.d->upper = static_cast<int>(m.lp);
  return 0;
}

LRESULT OnUpDownGetRange32(const UpDownMsg& m) {
  if (m.wp) *reinterpret_cast<int*>(m.wp) = m.d->lower;
  if (m.lp) *reinterpret_cast<int*>(m.lp) = m.d->upper;
  return 0;
}

// UDM_SETPOS and UDM_SETPOS32: the position clamped into the range, shown
// in the buddy; the old one answered.
LRESULT OnUpDownSetPos(const UpDownMsg& m) {
  const int old = m.d->pos;
  m.d->pos = Clamp(m.d, m.msg == UDM_SETPOS ? static_cast<SHORT>(LOWORD(m.lp)) : static_cast<int>(m.lp));
  SetBuddyText(m.h, m.d);
  return old;
}

// The position the buddy's number gives; the high word is 1 when the buddy
// holds no number in the range (the last position is answered then).
LRESULT OnUpDownGetPos(const UpDownMsg& m) {
  int v = m.d->pos;
  if (BuddyPos(m.h, m.d, &v)) {
    if (v != Clamp(m.d, v)) return MAKELRESULT(static_cast<WORD>(m.d->pos), 1);
    m.d->pos = v;
  } else if (KeepsBuddyNumber(m.h, m.d)) {
    return MAKELRESULT(static_cast<WORD>(m.d->pos), 1);
  }
  return MAKELRESULT(static_cast<WORD>(m.d->pos), 0);
}

LRESULT OnUpDownGetPos32(const UpDownMsg& m) {
  int v = m.d->pos;
  const bool ok = !KeepsBuddyNumber(m.h, m.d) || (BuddyPos(m.h, m.d, &v) && v == Clamp(m.d, v));
  if (ok) m.d->pos = v;
  if (m.lp) *reinterpret_cast<BOOL*>(m.lp) = ok ? FALSE : TRUE;
  return m.d->pos;
}

LRESULT OnUpDownSetBuddy(const UpDownMsg& m) { return ReplaceHandle(m.d->buddy, static_cast<LONG_PTR>(m.wp)); }

LRESULT OnUpDownGetBuddy(const UpDownMsg& m) { return reinterpret_cast<LRESULT>(m.d->buddy); }

LRESULT OnUpDownSetBase(const UpDownMsg& m) {
  if (m.wp != 10 && m.wp != 16) return 0;
  const int old = m.d->base;
  m.d->base = static_cast<int>(m.wp);
  return old;
}

LRESULT OnUpDownGetBase(const UpDownMsg& m) { return m.d->base; }

// The position a step reaches: past an end it stops there, or with UDS_WRAP
// goes round to the other end.
int SteppedPos(HWND h, const UpDownData* d, int next) {
  const int lo = std::min(d->lower, d->upper), hi = std::max(d->lower, d->upper);
  if (next >= lo && next <= hi) return next;
  if (!(GetWindowLongW(h, GWL_STYLE) & UDS_WRAP)) return std::clamp(next, lo, hi);
  return next < lo ? hi : lo;
}

// The user clicks an arrow (wParam steps, up towards the upper end of the
// range whichever way it runs): the parent may change or refuse the step
// (UDN_DELTAPOS), then hears the new position.
LRESULT OnUpDownUserScroll(const UpDownMsg& m) {
  if (!IsWindowEnabled(m.h)) return FALSE;
  int cur = m.d->pos;
  BuddyPos(m.h, m.d, &cur);
  const int from = Clamp(m.d, cur);
  NMUPDOWN nm{};
  nm.iPos = from;
  nm.iDelta = static_cast<int>(m.wp) * (m.d->upper >= m.d->lower ? 1 : -1);
  if (NotifyParent(m.h, &nm.hdr, UDN_DELTAPOS)) return FALSE;
  m.d->pos = SteppedPos(m.h, m.d, from + nm.iDelta);
  SetBuddyText(m.h, m.d);
  const UINT scroll = (GetWindowLongW(m.h, GWL_STYLE) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  for (WORD code : {static_cast<WORD>(SB_THUMBPOSITION), static_cast<WORD>(SB_ENDSCROLL)})
    SendMessageW(GetParent(m.h), scroll, MAKEWPARAM(code, static_cast<WORD>(m.d->pos)), reinterpret_cast<LPARAM>(m.h));
  return TRUE;
}

constexpr Route<UpDownData> kUpDownRoutes[] = {
    {WM_PAINT, OnUpDownPaint},           {WM_CREATE, OnUpDownCreate},
    {UDM_SETRANGE, OnUpDownSetRange},    {UDM_GETRANGE, OnUpDownGetRange},
    {UDM_SETRANGE32, OnUpDownSetRange32}, {UDM_GETRANGE32, OnUpDownGetRange32},
    {UDM_SETPOS, OnUpDownSetPos},        {UDM_SETPOS32, OnUpDownSetPos},
    {UDM_GETPOS, OnUpDownGetPos},        {UDM_GETPOS32, OnUpDownGetPos32},
    {UDM_SETBUDDY, OnUpDownSetBuddy},    {UDM_GETBUDDY, OnUpDownGetBuddy},
    {UDM_SETBASE, OnUpDownSetBase},      {UDM_GETBASE, OnUpDownGetBase},
    {kUserScroll, OnUpDownUserScroll},
};

LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return Dispatch(kUpDownRoutes, h, msg, wp, lp); }

}  // namespace

void RegisterCommonControls() {
  RegisterBuiltin(TRACKBAR_CLASSW, TrackbarProc, [] { return std::unique_ptr<ControlData>(new TrackbarData); });
  RegisterBuiltin(WC_TABCONTROLW, TabProc, [] { return std::unique_ptr<ControlData>(new TabData); });
  RegisterBuiltin(UPDOWN_CLASSW, UpDownProc, [] { return std::unique_ptr<ControlData>(new UpDownData); });
  RegisterListView();
  RegisterPropertySheet();
}

}  // namespace plat::ui

extern "C" void InitCommonControls(void) {}
