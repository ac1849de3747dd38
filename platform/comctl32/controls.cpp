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

LRESULT CALLBACK TrackbarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = DataOf<TrackbarData>(h);
  if (!d) return DefWindowProcW(h, msg, wp, lp);
  auto clamp = [&](LONG v) { return std::clamp(v, d->min, std::max(d->min, d->max)); };
  switch (msg) {
    case WM_KEYDOWN:
      if (IsWindowEnabled(h)) TrackKey(h, d, wp);
      return 0;
    case WM_KEYUP:
      if (IsWindowEnabled(h) && wp >= VK_PRIOR && wp <= VK_DOWN) NotifyTrack(h, d, d->pos, TB_ENDTRACK);
      return 0;
    case WM_LBUTTONDOWN: {
      if (!IsWindowEnabled(h)) return 0;
      SetFocus(h);
      const TrackGeometry g(h, d);
      const LONG a = g.Along(lp);
      if (g.OnThumb(a)) {
        d->dragging = true;
        return 0;
      }
      // A click beside the thumb moves it one page towards the click.
      const bool up = a < g.At(d->pos);
      NotifyTrack(h, d, d->pos + (up ? -d->page : d->page), up ? TB_PAGEUP : TB_PAGEDOWN);
      NotifyTrack(h, d, d->pos, TB_ENDTRACK);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->dragging && (wp & MK_LBUTTON)) {
        const TrackGeometry g(h, d);
        const LONG v = g.ValueAt(g.Along(lp));
        if (v != d->pos) NotifyTrack(h, d, v, TB_THUMBTRACK);
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->dragging) {
        d->dragging = false;
        const TrackGeometry g(h, d);
        NotifyTrack(h, d, g.ValueAt(g.Along(lp)), TB_THUMBPOSITION);
        NotifyTrack(h, d, d->pos, TB_ENDTRACK);
      }
      return 0;
    case WM_PAINT:
      PaintTrackbar(h, d);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case TBM_GETPOS: return d->pos;
    case TBM_GETRANGEMIN: return d->min;
    case TBM_GETRANGEMAX: return d->max;
    case TBM_SETPOS:
      d->pos = clamp(static_cast<LONG>(lp));
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_SETRANGE:
      d->min = static_cast<SHORT>(LOWORD(lp));
      d->max = static_cast<SHORT>(HIWORD(lp));
      d->pos = clamp(d->pos);
      return 0;
    case TBM_SETRANGEMIN: d->min = static_cast<LONG>(lp); d->pos = clamp(d->pos); return 0;
    case TBM_SETRANGEMAX: d->max = static_cast<LONG>(lp); d->pos = clamp(d->pos); return 0;
    case TBM_SETTICFREQ: d->ticFreq = static_cast<LONG>(wp); return 0;
    case TBM_SETTIC:
    case TBM_CLEARTICS: return TRUE;
    case TBM_SETPAGESIZE: { LONG o = d->page; d->page = static_cast<LONG>(lp); return o; }
    case TBM_GETPAGESIZE: return d->page;
    case TBM_SETLINESIZE: { LONG o = d->line; d->line = static_cast<LONG>(lp); return o; }
    case TBM_GETLINESIZE: return d->line;
    case kUserScroll: {
      if (!IsWindowEnabled(h)) return FALSE;
      d->pos = clamp(static_cast<LONG>(wp));
      UINT scroll = (GetWindowLongW(h, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
      HWND parent = GetParent(h);
      SendMessageW(parent, scroll, MAKEWPARAM(TB_THUMBPOSITION, d->pos), reinterpret_cast<LPARAM>(h));
      SendMessageW(parent, scroll, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(h));
      return TRUE;
    }
  }
  return DefWindowProcW(h, msg, wp, lp);
}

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

LRESULT CALLBACK TabProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = DataOf<TabData>(h);
  if (!d) return DefWindowProcW(h, msg, wp, lp);
  int n = static_cast<int>(d->items.size());
  switch (msg) {
    case TCM_GETITEMCOUNT: return n;
    case WM_PAINT: PaintTabs(h, d); return 0;
    case TCM_INSERTITEMW: {
      auto* in = reinterpret_cast<const TCITEMW*>(lp);
      if (!in) return -1;
      TabItem it;
      if (in->mask & TCIF_TEXT) it.text = Text(in->pszText);
      if (in->mask & TCIF_IMAGE) it.image = in->iImage;
      if (in->mask & TCIF_PARAM) it.param = in->lParam;
      int pos = std::clamp(static_cast<int>(wp), 0, n);
      d->items.insert(d->items.begin() + pos, it);
      if (d->cur < 0) d->cur = 0;
      else if (d->cur >= pos && n > 0) ++d->cur;
      return pos;
    }
    case TCM_SETITEMW:
    case TCM_GETITEMW: {
      auto* in = reinterpret_cast<TCITEMW*>(lp);
      if (!in || static_cast<int>(wp) < 0 || static_cast<int>(wp) >= n) return FALSE;
      TabItem& it = d->items[wp];
      if (msg == TCM_SETITEMW) {
        if (in->mask & TCIF_TEXT) it.text = Text(in->pszText);
        if (in->mask & TCIF_IMAGE) it.image = in->iImage;
        if (in->mask & TCIF_PARAM) it.param = in->lParam;
      } else {
        if (in->mask & TCIF_TEXT) CopyOut(it.text, in->pszText, in->cchTextMax);
        if (in->mask & TCIF_IMAGE) in->iImage = it.image;
        if (in->mask & TCIF_PARAM) in->lParam = it.param;
      }
      return TRUE;
    }
    case TCM_DELETEITEM:
      if (static_cast<int>(wp) < 0 || static_cast<int>(wp) >= n) return FALSE;
      d->items.erase(d->items.begin() + static_cast<long>(wp));
      if (d->cur >= static_cast<int>(d->items.size())) d->cur = static_cast<int>(d->items.size()) - 1;
      return TRUE;
    case TCM_DELETEALLITEMS: d->items.clear(); d->cur = -1; return TRUE;
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS: return d->cur;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
      // No notification: only a click on a tab sends one.
      int old = d->cur;
      if (static_cast<int>(wp) < 0 || static_cast<int>(wp) >= n) return -1;
      d->cur = static_cast<int>(wp);
      return old;
    }
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = d->images;
      d->images = reinterpret_cast<HIMAGELIST>(lp);
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(d->images);
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<LPRECT>(lp);
      if (!r) return 0;
      if (wp) {  // display rectangle -> window rectangle
        r->top -= 22;
        InflateRect(r, 2, 2);
      } else {
        r->top += 22;
        InflateRect(r, -2, -2);
      }
      return 0;
    }
    case TCM_GETITEMRECT: {
      auto* r = reinterpret_cast<LPRECT>(lp);
      if (!r || static_cast<int>(wp) < 0 || static_cast<int>(wp) >= n) return FALSE;
      *r = RECT{static_cast<LONG>(wp) * 60, 0, static_cast<LONG>(wp + 1) * 60, 20};
      return TRUE;
    }
    case kUserSelect: {
      int i = static_cast<int>(wp);
      if (i < 0 || i >= n || !IsWindowEnabled(h)) return FALSE;
      NMHDR hdr{};
      if (NotifyParent(h, &hdr, TCN_SELCHANGING)) return FALSE;  // the parent keeps the current tab
      d->cur = i;
      InvalidateRect(h, nullptr, TRUE);
      NMHDR done{};
      NotifyParent(h, &done, TCN_SELCHANGE);
      return TRUE;
    }
  }
  return DefWindowProcW(h, msg, wp, lp);
}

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

LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = DataOf<UpDownData>(h);
  if (!d) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_PAINT:
      PaintUpDown(h);
      return 0;
    case WM_CREATE:
      if (GetWindowLongW(h, GWL_STYLE) & UDS_AUTOBUDDY) d->buddy = GetWindow(h, GW_HWNDPREV);
      return 0;
    case UDM_SETRANGE:
      d->upper = static_cast<SHORT>(LOWORD(lp));
      d->lower = static_cast<SHORT>(HIWORD(lp));
      return 0;
    case UDM_GETRANGE: return MAKELRESULT(d->upper, d->lower);
    case UDM_SETRANGE32:
      d->lower = static_cast<int>(wp);
      d->upper = static_cast<int>(lp);
      return 0;
    case UDM_GETRANGE32:
      if (wp) *reinterpret_cast<int*>(wp) = d->lower;
      if (lp) *reinterpret_cast<int*>(lp) = d->upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = d->pos;
      d->pos = Clamp(d, msg == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lp)) : static_cast<int>(lp));
      SetBuddyText(h, d);
      return old;
    }
    case UDM_GETPOS: {
      int v = d->pos;
      if (BuddyPos(h, d, &v)) {
        if (v != Clamp(d, v)) return MAKELRESULT(static_cast<WORD>(d->pos), 1);
        d->pos = v;
      } else if ((GetWindowLongW(h, GWL_STYLE) & UDS_SETBUDDYINT) && IsWindow(d->buddy)) {
        return MAKELRESULT(static_cast<WORD>(d->pos), 1);  // the buddy holds no number
      }
      return MAKELRESULT(static_cast<WORD>(d->pos), 0);
    }
    case UDM_GETPOS32: {
      int v = d->pos;
      bool ok = !((GetWindowLongW(h, GWL_STYLE) & UDS_SETBUDDYINT) && IsWindow(d->buddy)) ||
                (BuddyPos(h, d, &v) && v == Clamp(d, v));
      if (ok) d->pos = v;
      if (lp) *reinterpret_cast<BOOL*>(lp) = ok ? FALSE : TRUE;
      return d->pos;
    }
    case UDM_SETBUDDY: {
      HWND old = d->buddy;
      d->buddy = reinterpret_cast<HWND>(wp);
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(d->buddy);
    case UDM_SETBASE: {
      if (wp != 10 && wp != 16) return 0;
      int old = d->base;
      d->base = static_cast<int>(wp);
      return old;
    }
    case UDM_GETBASE: return d->base;
    case kUserScroll: {
      if (!IsWindowEnabled(h)) return FALSE;
      int cur = d->pos;
      BuddyPos(h, d, &cur);
      cur = Clamp(d, cur);
      // Up means towards the upper end of the range, whichever way it runs.
      int step = static_cast<int>(wp) * (d->upper >= d->lower ? 1 : -1);
      NMUPDOWN nm{};
      nm.iPos = cur;
      nm.iDelta = step;
      if (NotifyParent(h, &nm.hdr, UDN_DELTAPOS)) return FALSE;  // the parent refused the change
      int next = cur + nm.iDelta;
      int lo = std::min(d->lower, d->upper), hi = std::max(d->lower, d->upper);
      if (next < lo || next > hi) {
        if (!(GetWindowLongW(h, GWL_STYLE) & UDS_WRAP)) next = std::clamp(next, lo, hi);
        else next = next < lo ? hi : lo;
      }
      d->pos = next;
      SetBuddyText(h, d);
      UINT scroll = (GetWindowLongW(h, GWL_STYLE) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
      SendMessageW(GetParent(h), scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(d->pos)),
                   reinterpret_cast<LPARAM>(h));
      SendMessageW(GetParent(h), scroll, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(d->pos)),
                   reinterpret_cast<LPARAM>(h));
      return TRUE;
    }
  }
  return DefWindowProcW(h, msg, wp, lp);
}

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
