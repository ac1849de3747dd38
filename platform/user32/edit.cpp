// The edit control: text, selection, limit, typed characters (WM_CHAR, which
// subclass procedures see first) and the EN_* notifications; the caret and
// the selection shown while it has the focus, the mouse placing the caret,
// dragging and double-clicking a word, and the usual keys (Home, End, the
// arrows with Shift to select and Ctrl to go by words, Ctrl+A); a multi-line
// text scrolls by lines to keep the caret in sight, by the wheel, and by its
// vertical bar (WS_VSCROLL), which takes its room from the client area.
#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/user32/ctlimpl.h"
#include "win/wingdi.h"

namespace plat::ui {
namespace {

constexpr DWORD kDefaultLimit = 30000;

struct EditData : ControlData {
  DWORD selStart = 0, selEnd = 0;  // the anchor and the caret, in either order
  LONG scroll = 0;                 // pixels of a single-line text scrolled off to the left
  int firstLine = 0;               // the first line a multi-line text shows
  LONG thumbGrab = -1;             // where the bar's thumb is held, from its top (-1: not held)
  bool dragging = false;           // the left button went down in the text
  DWORD limit = kDefaultLimit;
  bool modified = false;
  WCHAR passwordChar = 0;
  std::vector<int> tabStops;  // dialog units (EM_SETTABSTOPS); empty: every 32
};

void ShowCaret(HWND h, EditData* d);

void Changed(HWND h) {
  InvalidateRect(h, nullptr, TRUE);
  NotifyCommand(h, EN_UPDATE);
  NotifyCommand(h, EN_CHANGE);
}

// Replaces the selection with text as the user's typing would; false when
// the limit leaves no room (EN_MAXTEXT).
bool ReplaceSelection(HWND h, EditData* d, const std::u16string& in, bool user) {
  WindowPtr w = Find(h);
  if (!w) return false;
  std::u16string ins = in;
  DWORD style = w->style;
  for (auto& c : ins) {
    if ((style & ES_UPPERCASE) && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if ((style & ES_LOWERCASE) && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  DWORD len = static_cast<DWORD>(w->text.size());
  DWORD a = std::min(d->selStart, len), b = std::min(d->selEnd, len);
  if (a > b) std::swap(a, b);
  if (user) {
    size_t room = d->limit > len - (b - a) ? d->limit - (len - (b - a)) : 0;
    if (ins.size() > room) {
      ins.resize(room);
      if (ins.empty()) {
        NotifyCommand(h, EN_MAXTEXT);
        return false;
      }
    }
  }
  w->text.replace(a, b - a, ins);
  d->selStart = d->selEnd = a + static_cast<DWORD>(ins.size());
  if (user) d->modified = true;
  ShowCaret(h, d);
  Changed(h);
  return true;
}

using EditMsg = Msg<EditData>;

LRESULT OnCopy(const EditMsg& m);
LRESULT OnCut(const EditMsg& m);
LRESULT OnPaste(const EditMsg& m);

// The window of an edit control and the length of its text.
WindowPtr Win(const EditMsg& m) { return Find(m.h); }
DWORD Len(const EditMsg& m) {
  WindowPtr w = Find(m.h);
  return w ? static_cast<DWORD>(w->text.size()) : 0;
}
DWORD Style(const EditMsg& m) { return static_cast<DWORD>(GetWindowLongW(m.h, GWL_STYLE)); }

LRESULT OnSetText(const EditMsg& m) {
  Win(m)->text = Text(reinterpret_cast<LPCWSTR>(m.lp));
  m.d->selStart = m.d->selEnd = 0;
  m.d->scroll = 0;
  m.d->firstLine = 0;
  m.d->modified = false;
  Changed(m.h);
  return TRUE;
}

LRESULT OnGetSel(const EditMsg& m) {
  DWORD len = Len(m);
  DWORD a = std::min(m.d->selStart, len), b = std::min(m.d->selEnd, len);
  if (a > b) std::swap(a, b);  // the anchor may lie after the caret
  if (m.wp) *reinterpret_cast<DWORD*>(m.wp) = a;
  if (m.lp) *reinterpret_cast<DWORD*>(m.lp) = b;
  return (a > 0xFFFF || b > 0xFFFF) ? -1 : MAKELRESULT(a, b);
}

LRESULT OnSetSel(const EditMsg& m) {
  DWORD len = Len(m);
  LONG a = static_cast<LONG>(m.wp), b = static_cast<LONG>(m.lp);
  if (a == -1) {
    m.d->selStart = m.d->selEnd;  // removes the selection, keeps the caret
    InvalidateRect(m.h, nullptr, FALSE);
    return 0;
  }
  if (b < 0 || static_cast<DWORD>(b) > len) b = static_cast<LONG>(len);
  if (a < 0 || static_cast<DWORD>(a) > len) a = static_cast<LONG>(len);
  // The caret goes to the second position.
  m.d->selStart = static_cast<DWORD>(a);
  m.d->selEnd = static_cast<DWORD>(b);
  InvalidateRect(m.h, nullptr, FALSE);
  return 0;
}

LRESULT OnReplaceSel(const EditMsg& m) {
  ReplaceSelection(m.h, m.d, Text(reinterpret_cast<LPCWSTR>(m.lp)), false);
  return 0;
}

LRESULT OnLimitText(const EditMsg& m) {
  m.d->limit = m.wp ? static_cast<DWORD>(m.wp) : 0x7FFFFFFE;
  return 0;
}

LRESULT OnGetLimitText(const EditMsg& m) { return m.d->limit; }
LRESULT OnGetModify(const EditMsg& m) { return m.d->modified; }

LRESULT OnSetModify(const EditMsg& m) {
  m.d->modified = m.wp != 0;
  return 0;
}

LRESULT OnSetPasswordChar(const EditMsg& m) {
  m.d->passwordChar = static_cast<WCHAR>(m.wp);
  return 0;
}

LRESULT OnGetPasswordChar(const EditMsg& m) {
  return m.d->passwordChar ? m.d->passwordChar : ((Style(m) & ES_PASSWORD) ? u'*' : 0);
}

LRESULT OnSetReadOnly(const EditMsg& m) {
  WindowPtr w = Win(m);
  if (m.wp)
    w->style |= ES_READONLY;
  else
    w->style &= ~static_cast<DWORD>(ES_READONLY);
  return TRUE;
}

// Tab stops in dialog units: none given, every 32; one, every that many;
// several, at those positions.
LRESULT OnSetTabStops(const EditMsg& m) {
  if (!(Style(m) & ES_MULTILINE)) return FALSE;
  m.d->tabStops.clear();
  const auto* stops = reinterpret_cast<const INT*>(m.lp);
  for (WPARAM i = 0; stops && i < m.wp && i < 64; ++i) m.d->tabStops.push_back(stops[i]);
  InvalidateRect(m.h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetLineCount(const EditMsg& m) {
  LRESULT n = 1;
  for (char16_t c : Win(m)->text) n += c == u'\n';
  return n;
}

LRESULT OnChar(const EditMsg& m) {
  DWORD style = Style(m);
  if (style & ES_READONLY) {
    MessageBeep(MB_OK);
    return 0;
  }
  char16_t c = static_cast<char16_t>(m.wp);
  if (c == VK_BACK) {
    if (m.d->selStart == m.d->selEnd) {
      if (m.d->selStart == 0 || m.d->selStart > Len(m)) return 0;
      m.d->selStart -= 1;
    }
    ReplaceSelection(m.h, m.d, u"", true);
    return 0;
  }
  if (c == u'\r') {
    if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) ReplaceSelection(m.h, m.d, u"\r\n", true);
    return 0;
  }
  // Ctrl+Enter's line feed: a line break in any multi-line edit.
  if (c == u'\n') {
    if (style & ES_MULTILINE) ReplaceSelection(m.h, m.d, u"\r\n", true);
    return 0;
  }
  if (c == 0x16) return OnPaste(m);  // Ctrl+V
  if (c == 0x18) return OnCut(m);    // Ctrl+X
  if (c == 0x03) return OnCopy(m);   // Ctrl+C
  if (c < 0x20) return 0;
  if ((style & ES_NUMBER) && (c < u'0' || c > u'9')) {
    MessageBeep(MB_OK);
    return 0;
  }
  ReplaceSelection(m.h, m.d, std::u16string(1, c), true);
  return 0;
}

// ---- Layout: where each character of the text stands ----------------------

// One line of the text as shown: its first character and its length.
struct Line {
  DWORD start, length;
};

struct Layout {
  RECT area{};              // where the text may show (inside the border and the bar)
  RECT bar{};               // the vertical bar of a multi-line text (empty: none)
  std::u16string shown;     // the text as shown (password characters in its place)
  std::vector<Line> lines;  // one for a single-line edit
  LONG lineHeight = 16;
  LONG x0 = 0;              // where the first line starts, the scroll taken off
  int first = 0;            // the first line shown
  int page = 1;             // how many lines show whole
  bool tabbed = false;      // a multi-line text with tabs, drawn from stop to stop
};

LONG Extent(HDC dc, const std::u16string& s, DWORD start, DWORD count) {
  if (count == 0) return 0;
  SIZE size{};
  GetTextExtentPoint32W(dc, s.c_str() + start, static_cast<int>(count), &size);
  return size.cx;
}

// The lines of a multi-line text: broken at its line ends and, where a line
// is wider than the area, at its last blank (which is not shown) or else
// before the character that does not fit, as DrawTextW breaks words.
std::vector<Line> BreakLines(HDC dc, const std::u16string& s, LONG width) {
  std::vector<Line> lines;
  DWORD start = 0;
  const DWORD n = static_cast<DWORD>(s.size());
  while (true) {
    DWORD end = start;
    while (end < n && s[end] != u'\n') ++end;
    DWORD lineEnd = end > start && s[end - 1] == u'\r' ? end - 1 : end;
    DWORD from = start;
    while (width > 0 && lineEnd - from > 1 && Extent(dc, s, from, lineEnd - from) > width) {
      DWORD fit = from + 1;
      while (fit < lineEnd && Extent(dc, s, from, fit + 1 - from) <= width) ++fit;
      DWORD blank = fit;
      while (blank > from + 1 && s[blank] != u' ') --blank;
      if (s[blank] == u' ' && blank > from) {
        lines.push_back(Line{from, blank - from});
        from = blank + 1;
      } else {
        lines.push_back(Line{from, fit - from});
        from = fit;
      }
    }
    lines.push_back(Line{from, lineEnd - from});
    if (end >= n) break;
    start = end + 1;
  }
  return lines;
}

bool Multi(const Window& w) { return (w.style & ES_MULTILINE) != 0; }

// The first line a multi-line text may show: its last page is full.
int ClampFirst(const Layout& l, int first) {
  return std::clamp(first, 0, std::max(0, static_cast<int>(l.lines.size()) - l.page));
}

Layout LayOut(HWND h, EditData* d, HDC dc) {
  WindowPtr w = Find(h);
  Layout l;
  RECT client;
  GetClientRect(h, &client);
  l.area = client;
  if (w && ((w->style & WS_BORDER) || (w->exStyle & WS_EX_CLIENTEDGE))) InflateRect(&l.area, -2, -2);
  if (w && Multi(*w) && (w->style & WS_VSCROLL)) {
    const LONG side = GetSystemMetrics(SM_CXVSCROLL);
    l.bar = RECT{std::max(l.area.left, l.area.right - side), l.area.top, l.area.right, l.area.bottom};
    l.area.right = l.bar.left;
  }
  InflateRect(&l.area, -2, 0);
  if (!w) return l;
  l.shown = (w->style & ES_PASSWORD) ? std::u16string(w->text.size(), d->passwordChar ? d->passwordChar : u'*')
                                     : w->text;
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  l.lineHeight = tm.tmHeight > 0 ? tm.tmHeight : 16;
  if (Multi(*w)) {
    // A text with tabs keeps its lines as they are, each drawn from stop to stop.
    l.tabbed = !(w->style & ES_PASSWORD) && l.shown.find(u'\t') != std::u16string::npos;
    l.lines = BreakLines(dc, l.shown, l.tabbed ? 0 : l.area.right - l.area.left);
    l.x0 = l.area.left;
    l.page = std::max<int>(1, static_cast<int>((l.area.bottom - l.area.top) / l.lineHeight));
    d->firstLine = l.first = ClampFirst(l, d->firstLine);
    return l;
  }
  l.lines = {Line{0, static_cast<DWORD>(l.shown.size())}};
  const LONG width = Extent(dc, l.shown, 0, static_cast<DWORD>(l.shown.size()));
  const LONG room = l.area.right - l.area.left;
  if (w->style & ES_RIGHT)
    l.x0 = l.area.right - width;
  else if (w->style & ES_CENTER)
    l.x0 = l.area.left + (room - width) / 2;
  else
    l.x0 = l.area.left - d->scroll;
  return l;
}

// The line of a character position (the later line where a wrapped line ends).
size_t LineOf(const Layout& l, DWORD pos) {
  size_t i = 0;
  while (i + 1 < l.lines.size() && pos >= l.lines[i + 1].start) ++i;
  return i;
}

LONG LineTop(HWND h, const Layout& l, size_t line) {
  if (Multi(*Find(h))) return l.area.top + (static_cast<LONG>(line) - l.first) * l.lineHeight;
  return l.area.top + (l.area.bottom - l.area.top - l.lineHeight) / 2;
}

LONG XOf(HDC dc, const Layout& l, DWORD pos) {
  const Line& line = l.lines[LineOf(l, pos)];
  return l.x0 + Extent(dc, l.shown, line.start, std::min(pos, line.start + line.length) - line.start);
}

// The character position nearest a point of the control.
DWORD PositionAt(HWND h, EditData* d, POINT pt) {
  HDC dc = GetDC(h);
  Layout l = LayOut(h, d, dc);
  size_t line = 0;
  if (Multi(*Find(h)))
    line = static_cast<size_t>(std::clamp<LONG>(l.first + (pt.y - l.area.top) / l.lineHeight, 0,
                                                static_cast<LONG>(l.lines.size()) - 1));
  const Line& ln = l.lines[line];
  DWORD best = ln.start;
  for (DWORD i = 1; i <= ln.length; ++i) {
    const LONG left = l.x0 + Extent(dc, l.shown, ln.start, i - 1);
    const LONG right = l.x0 + Extent(dc, l.shown, ln.start, i);
    if (pt.x >= (left + right) / 2) best = ln.start + i;
  }
  ReleaseDC(h, dc);
  return best;
}

// The text scrolls so that the caret stays in sight: a multi-line one by
// lines, a single-line one sideways.
void ShowCaret(HWND h, EditData* d) {
  WindowPtr w = Find(h);
  if (!w || (!Multi(*w) && (w->style & (ES_RIGHT | ES_CENTER)))) return;
  HDC dc = GetDC(h);
  Layout l = LayOut(h, d, dc);
  if (Multi(*w)) {
    const int line = static_cast<int>(LineOf(l, std::min<DWORD>(d->selEnd, static_cast<DWORD>(l.shown.size()))));
    if (line < l.first) d->firstLine = line;
    if (line >= l.first + l.page) d->firstLine = line - l.page + 1;
    ReleaseDC(h, dc);
    return;
  }
  const LONG caret = XOf(dc, l, std::min<DWORD>(d->selEnd, static_cast<DWORD>(l.shown.size())));
  const LONG room = l.area.right - l.area.left;
  if (caret > l.area.right - 1) d->scroll += caret - (l.area.right - 1);
  if (caret < l.area.left) d->scroll -= l.area.left - caret;
  const LONG width = Extent(dc, l.shown, 0, static_cast<DWORD>(l.shown.size()));
  d->scroll = std::clamp<LONG>(d->scroll, 0, std::max<LONG>(0, width - room + 1));
  ReleaseDC(h, dc);
}

// Words for Ctrl+arrows and double-clicks: runs of characters between blanks
// and punctuation.
bool WordUnit(char16_t c) {
  if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000) return false;
  return !(c < 0x80 && c != u'_' && !std::isalnum(static_cast<unsigned char>(c)));
}

DWORD WordStart(const std::u16string& s, DWORD pos) {
  while (pos > 0 && !WordUnit(s[pos - 1])) --pos;
  while (pos > 0 && WordUnit(s[pos - 1])) --pos;
  return pos;
}

DWORD WordEnd(const std::u16string& s, DWORD pos) {
  const DWORD n = static_cast<DWORD>(s.size());
  while (pos < n && WordUnit(s[pos])) ++pos;
  while (pos < n && !WordUnit(s[pos])) ++pos;
  return pos;
}

// Moves the caret; with Shift held the selection grows from its anchor.
void MoveCaret(HWND h, EditData* d, DWORD pos) {
  d->selEnd = pos;
  if (GetKeyState(VK_SHIFT) >= 0) d->selStart = pos;
  ShowCaret(h, d);
  InvalidateRect(h, nullptr, FALSE);
}

// PgUp and PgDn: the view and the caret a page up or down.
void PageCaret(HWND h, EditData* d, DWORD caret, bool up) {
  HDC dc = GetDC(h);
  Layout l = LayOut(h, d, dc);
  const LONG x = XOf(dc, l, caret);
  const int step = up ? -l.page : l.page;
  const int line = std::clamp(static_cast<int>(LineOf(l, caret)) + step, 0, static_cast<int>(l.lines.size()) - 1);
  ReleaseDC(h, dc);
  d->firstLine += step;
  l.first = d->firstLine = ClampFirst(l, d->firstLine);
  MoveCaret(h, d, PositionAt(h, d, POINT{x, LineTop(h, l, static_cast<size_t>(line)) + l.lineHeight / 2}));
}

LRESULT OnKeyDown(const EditMsg& m) {
  EditData* d = m.d;
  const std::u16string text = Win(m)->text;
  const DWORD len = static_cast<DWORD>(text.size());
  const DWORD caret = std::min(d->selEnd, len);
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool multi = (Style(m) & ES_MULTILINE) != 0;
  const DWORD anchor = std::min(d->selStart, len);
  const DWORD a = std::min(anchor, caret), b = std::max(anchor, caret);
  switch (m.wp) {
    case VK_DELETE:
      if (Style(m) & ES_READONLY) return 0;
      if (d->selStart == d->selEnd) {
        if (d->selEnd >= len) return 0;
        d->selEnd += 1;
      }
      ReplaceSelection(m.h, d, u"", true);
      ShowCaret(m.h, d);
      return 0;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      const bool back = m.wp == VK_LEFT || m.wp == VK_UP;
      if (multi && (m.wp == VK_UP || m.wp == VK_DOWN)) {
        // The line above or below, as near the caret's place as it goes.
        HDC dc = GetDC(m.h);
        Layout l = LayOut(m.h, d, dc);
        const size_t line = LineOf(l, caret);
        const LONG x = XOf(dc, l, caret);
        ReleaseDC(m.h, dc);
        // On the first or last line the caret stays, and comes into sight.
        if ((back && line == 0) || (!back && line + 1 >= l.lines.size())) return MoveCaret(m.h, d, caret), 0;
        const size_t to = back ? line - 1 : line + 1;
        MoveCaret(m.h, d, PositionAt(m.h, d, POINT{x, LineTop(m.h, l, to) + l.lineHeight / 2}));
        return 0;
      }
      // Without Shift a selection collapses to its end on that side.
      if (!shift && a != b) {
        MoveCaret(m.h, d, back ? a : b);
        return 0;
      }
      DWORD to = back ? (ctrl ? WordStart(text, caret) : caret > 0 ? caret - 1 : 0)
                      : (ctrl ? WordEnd(text, caret) : std::min(caret + 1, len));
      MoveCaret(m.h, d, to);
      return 0;
    }
    case VK_PRIOR:
    case VK_NEXT:
      if (multi) PageCaret(m.h, d, caret, m.wp == VK_PRIOR);
      return 0;
    case VK_HOME:
    case VK_END: {
      DWORD to = m.wp == VK_HOME ? 0 : len;
      if (multi && !ctrl) {
        HDC dc = GetDC(m.h);
        Layout l = LayOut(m.h, d, dc);
        ReleaseDC(m.h, dc);
        const Line& line = l.lines[LineOf(l, caret)];
        to = m.wp == VK_HOME ? line.start : line.start + line.length;
      }
      MoveCaret(m.h, d, to);
      return 0;
    }
    case 'A':
      if (ctrl) {  // Ctrl+A: all of it
        d->selStart = 0;
        d->selEnd = len;
        ShowCaret(m.h, d);
        InvalidateRect(m.h, nullptr, FALSE);
      }
      return 0;
  }
  return 0;
}

// ---- The mouse ------------------------------------------------------------------

POINT PointOf(LPARAM lp) { return POINT{static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))}; }

// The layout as it stands, for what does not paint.
Layout LayOutNow(HWND h, EditData* d) {
  HDC dc = GetDC(h);
  Layout l = LayOut(h, d, dc);
  ReleaseDC(h, dc);
  return l;
}

// Shows a multi-line text from line `first` (kept so that the last page is full).
void ScrollToLine(HWND h, EditData* d, int first) {
  const Layout l = LayOutNow(h, d);
  const int to = ClampFirst(l, first);
  if (to == d->firstLine) return;
  d->firstLine = to;
  InvalidateRect(h, nullptr, FALSE);
}

// A press on the vertical bar: an arrow scrolls a line, the track a page
// towards the pointer, and the thumb is held to follow it; false when the
// press is not on the bar.
bool BarPress(HWND h, EditData* d, POINT pt) {
  const Layout l = LayOutNow(h, d);
  if (!PtInRect(&l.bar, pt)) return false;
  const int count = static_cast<int>(l.lines.size());
  if (count <= l.page) return true;  // a bar without a thumb does nothing
  const LONG side = l.bar.right - l.bar.left;
  const RECT thumb = ScrollThumb(l.bar, true, l.first, l.page, count);
  if (pt.y < l.bar.top + side) ScrollToLine(h, d, l.first - 1);
  else if (pt.y >= l.bar.bottom - side) ScrollToLine(h, d, l.first + 1);
  else if (pt.y < thumb.top) ScrollToLine(h, d, l.first - l.page);
  else if (pt.y >= thumb.bottom) ScrollToLine(h, d, l.first + l.page);
  else d->thumbGrab = pt.y - thumb.top;
  return true;
}

// The held thumb follows the pointer.
void DragThumb(HWND h, EditData* d, POINT pt) {
  const Layout l = LayOutNow(h, d);
  ScrollToLine(h, d, ScrollThumbFirst(l.bar, pt.y - d->thumbGrab, l.page, static_cast<int>(l.lines.size())));
}

LRESULT OnLButtonDown(const EditMsg& m) {
  if (BarPress(m.h, m.d, PointOf(m.lp))) return 0;
  if (GetFocus() != m.h) SetFocus(m.h);
  if (!IsWindow(m.h)) return 0;
  const DWORD pos = PositionAt(m.h, m.d, PointOf(m.lp));
  m.d->selEnd = pos;
  if (!(m.wp & MK_SHIFT)) m.d->selStart = pos;
  m.d->dragging = true;
  ShowCaret(m.h, m.d);
  InvalidateRect(m.h, nullptr, FALSE);
  return 0;
}

LRESULT OnMouseMove(const EditMsg& m) {
  if (m.d->thumbGrab >= 0 && (m.wp & MK_LBUTTON)) DragThumb(m.h, m.d, PointOf(m.lp));
  if (!m.d->dragging || !(m.wp & MK_LBUTTON)) return 0;
  const DWORD pos = PositionAt(m.h, m.d, PointOf(m.lp));
  if (pos != m.d->selEnd) {
    m.d->selEnd = pos;
    ShowCaret(m.h, m.d);
    InvalidateRect(m.h, nullptr, FALSE);
  }
  return 0;
}

LRESULT OnLButtonUp(const EditMsg& m) {
  m.d->dragging = false;
  m.d->thumbGrab = -1;
  return 0;
}

// The wheel scrolls a multi-line text three lines a notch; a single-line
// edit leaves it to its parent.
LRESULT OnMouseWheel(const EditMsg& m) {
  if (!(Style(m) & ES_MULTILINE)) return 0;
  const int notches = static_cast<SHORT>(HIWORD(m.wp)) / WHEEL_DELTA;
  ScrollToLine(m.h, m.d, m.d->firstLine - 3 * notches);
  return TRUE;
}

// A scroll of the vertical bar's kind (WM_VSCROLL, EM_SCROLL): a line, a
// page, the top, the bottom or a thumb position; EM_SCROLL answers the lines
// scrolled.
LRESULT OnVScroll(const EditMsg& m) {
  if (!(Style(m) & ES_MULTILINE)) return m.msg == EM_SCROLL ? FALSE : 0;
  const Layout l = LayOutNow(m.h, m.d);
  const int count = static_cast<int>(l.lines.size());
  int to = l.first;
  switch (LOWORD(m.wp)) {
    case SB_LINEUP: to -= 1; break;
    case SB_LINEDOWN: to += 1; break;
    case SB_PAGEUP: to -= l.page; break;
    case SB_PAGEDOWN: to += l.page; break;
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = count; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: to = HIWORD(m.wp); break;
    default: return m.msg == EM_SCROLL ? FALSE : 0;
  }
  ScrollToLine(m.h, m.d, to);
  return m.msg == EM_SCROLL ? MAKELRESULT(static_cast<WORD>(m.d->firstLine - l.first), TRUE) : 0;
}

LRESULT OnLineScroll(const EditMsg& m) {
  if (!(Style(m) & ES_MULTILINE)) return FALSE;
  ScrollToLine(m.h, m.d, m.d->firstLine + static_cast<int>(m.lp));
  return TRUE;
}

LRESULT OnGetFirstVisibleLine(const EditMsg& m) {
  if (!(Style(m) & ES_MULTILINE)) return 0;
  return LayOutNow(m.h, m.d).first;
}

// A double-click selects the word under the pointer (a run of blanks when
// the pointer is on blanks).
LRESULT OnLButtonDblClk(const EditMsg& m) {
  if (BarPress(m.h, m.d, PointOf(m.lp))) return 0;  // on the bar, the second press of a double-click scrolls again
  if (GetFocus() != m.h) SetFocus(m.h);
  if (!IsWindow(m.h)) return 0;
  const std::u16string& text = Win(m)->text;
  const DWORD len = static_cast<DWORD>(text.size());
  DWORD pos = std::min(PositionAt(m.h, m.d, PointOf(m.lp)), len);
  // The character the pointer is on: the one before the nearest boundary at the end.
  const bool word = pos < len ? WordUnit(text[pos]) : pos > 0 && WordUnit(text[pos - 1]);
  if (pos == len && pos > 0) --pos;
  DWORD a = pos, b = pos;
  auto same = [&](DWORD i) { return WordUnit(text[i]) == word && text[i] != u'\n' && text[i] != u'\r'; };
  while (a > 0 && same(a - 1)) --a;
  while (b < len && same(b)) ++b;
  m.d->selStart = a;
  m.d->selEnd = b;
  m.d->dragging = false;
  ShowCaret(m.h, m.d);
  InvalidateRect(m.h, nullptr, FALSE);
  return 0;
}

LRESULT OnGetDlgCode(const EditMsg& m) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  const auto* msg = reinterpret_cast<const MSG*>(m.lp);
  // Enter breaks the line of a multi-line edit with ES_WANTRETURN, Ctrl+Enter
  // of any multi-line edit; else it is the dialog's (its default button).
  const bool control = GetKeyState(VK_CONTROL) < 0;
  if ((Style(m) & ES_MULTILINE) && ((Style(m) & ES_WANTRETURN) || control) && msg && msg->message == WM_KEYDOWN &&
      msg->wParam == VK_RETURN)
    code |= DLGC_WANTMESSAGE;
  return code;
}

LRESULT OnSetFocus(const EditMsg& m) {
  NotifyCommand(m.h, EN_SETFOCUS);
  return 0;
}

LRESULT OnKillFocus(const EditMsg& m) {
  NotifyCommand(m.h, EN_KILLFOCUS);
  return 0;
}

// The lines of a text with tabs from the first shown: each line from the
// left, a tab moving on to the next stop (dialog units of the font's average
// character width: none given, every 32; one, every that many; several, at
// those positions).
void PaintTabbed(HDC dc, const Layout& l, const std::vector<int>& stops) {
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  const LONG unit = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
  auto nextStop = [&](LONG x) {
    LONG du = x * 4 / unit;
    for (int s : stops)
      if (s > du) return static_cast<LONG>(s) * unit / 4;
    const LONG step = stops.size() == 1 ? std::max(stops[0], 1) : 32;
    const LONG last = stops.size() > 1 ? stops.back() : 0;
    return (last + ((du - last) / step + 1) * step) * unit / 4;
  };
  for (size_t i = static_cast<size_t>(l.first); i < l.lines.size(); ++i) {
    const LONG y = l.area.top + static_cast<LONG>(i - static_cast<size_t>(l.first)) * l.lineHeight;
    if (y >= l.area.bottom) break;
    const std::u16string line = l.shown.substr(l.lines[i].start, l.lines[i].length);
    LONG x = 0;
    for (size_t piece = 0; piece <= line.size();) {
      const size_t tab = line.find(u'\t', piece);
      const std::u16string part = line.substr(piece, tab == std::u16string::npos ? std::u16string::npos : tab - piece);
      if (!part.empty()) {
        ExtTextOutW(dc, l.x0 + x, y, ETO_CLIPPED, &l.area, part.c_str(), static_cast<UINT>(part.size()), nullptr);
        SIZE size{};
        GetTextExtentPoint32W(dc, part.c_str(), static_cast<int>(part.size()), &size);
        x += size.cx;
      }
      if (tab == std::u16string::npos) break;
      x = nextStop(x);
      piece = tab + 1;
    }
  }
}

// The text line by line from the first shown, beside its vertical bar; while
// the edit has the focus (or with ES_NOHIDESEL) the selection in the
// highlight colours, and the caret, a steady line, where nothing is selected.
LRESULT OnPaint(const EditMsg& m) {
  WindowPtr w = Win(m);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m.h, &ps);
  const bool enabled = IsWindowEnabled(m.h);
  bool ro = (w->style & ES_READONLY) || !enabled;
  HBRUSH br = ControlColor(m.h, dc, ro ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  FillRect(dc, &ps.rcPaint, br ? br : GetSysColorBrush(ro ? COLOR_BTNFACE : COLOR_WINDOW));
  PaintBorder(m.h, dc, ps.rcPaint);
  Layout l = LayOut(m.h, m.d, dc);
  const int lines = static_cast<int>(l.lines.size());
  if (!IsRectEmpty(&l.bar)) PaintScrollBar(dc, l.bar, true, l.first, l.page, lines, enabled && lines > l.page);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF ink = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  if (l.tabbed) {
    SetTextColor(dc, ink);
    PaintTabbed(dc, l, m.d->tabStops);
    EndPaint(m.h, &ps);
    return 0;
  }
  const bool focused = GetFocus() == m.h;
  const DWORD len = static_cast<DWORD>(l.shown.size());
  DWORD a = std::min(m.d->selStart, len), b = std::min(m.d->selEnd, len);
  const DWORD caret = b;
  if (a > b) std::swap(a, b);
  const bool showSelection = enabled && (focused || (w->style & ES_NOHIDESEL)) && a < b;
  HRGN clip = CreateRectRgn(l.area.left, l.area.top, l.area.right, l.area.bottom);
  SelectClipRgn(dc, clip);
  for (size_t i = static_cast<size_t>(l.first); i < l.lines.size(); ++i) {
    const Line& line = l.lines[i];
    const LONG top = LineTop(m.h, l, i);
    if (top >= l.area.bottom) break;
    // Three runs: before, in and after the selection.
    const DWORD cuts[4] = {line.start, std::clamp(a, line.start, line.start + line.length),
                           std::clamp(b, line.start, line.start + line.length), line.start + line.length};
    LONG x = l.x0;
    for (int run = 0; run < 3; ++run) {
      const DWORD from = cuts[run], count = cuts[run + 1] - cuts[run];
      if (count == 0) continue;
      const LONG width = Extent(dc, l.shown, from, count);
      const bool selected = run == 1 && showSelection;
      if (selected) {
        RECT hl{x, top, x + width, top + l.lineHeight};
        FillRect(dc, &hl, GetSysColorBrush(COLOR_HIGHLIGHT));
      }
      SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
      ExtTextOutW(dc, x, top, 0, nullptr, l.shown.c_str() + from, count, nullptr);
      x += width;
    }
  }
  if (focused && enabled && a == b) {
    const size_t line = LineOf(l, caret);
    const LONG x = XOf(dc, l, caret), top = LineTop(m.h, l, line);
    RECT bar{x, top, x + 1, top + l.lineHeight};
    FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
  EndPaint(m.h, &ps);
  return 0;
}

// The selection's bounds, in order and within the text.
std::pair<DWORD, DWORD> Selection(const EditMsg& m) {
  DWORD len = Len(m);
  DWORD a = std::min(m.d->selStart, len), b = std::min(m.d->selEnd, len);
  return a <= b ? std::make_pair(a, b) : std::make_pair(b, a);
}

LRESULT OnCopy(const EditMsg& m) {
  auto [a, b] = Selection(m);
  if (a < b && !(Style(m) & ES_PASSWORD)) SetClipboardText(Win(m)->text.substr(a, b - a));
  return 0;
}

LRESULT OnClear(const EditMsg& m) {
  auto [a, b] = Selection(m);
  if (a == b || (Style(m) & ES_READONLY)) return 0;
  ReplaceSelection(m.h, m.d, u"", true);
  return 0;
}

LRESULT OnCut(const EditMsg& m) {
  if (Style(m) & ES_READONLY) return 0;
  OnCopy(m);
  return OnClear(m);
}

// Pastes the clipboard's first line (all of it in a multi-line edit), cut to
// the room the limit leaves, as the user's typing is.
LRESULT OnPaste(const EditMsg& m) {
  if (Style(m) & ES_READONLY) return 0;
  std::u16string text = ClipboardText();
  if (!(Style(m) & ES_MULTILINE)) {
    size_t end = text.find_first_of(u"\r\n");
    if (end != std::u16string::npos) text.resize(end);
  }
  if (!text.empty()) ReplaceSelection(m.h, m.d, text, true);
  return 0;
}

LRESULT OnEraseBkgnd(const EditMsg&) { return 1; }

constexpr Route<EditData> kEditRoutes[] = {
    {WM_SETTEXT, OnSetText},
    {EM_GETSEL, OnGetSel},
    {EM_SETSEL, OnSetSel},
    {EM_REPLACESEL, OnReplaceSel},
    {EM_LIMITTEXT, OnLimitText},
    {EM_GETLIMITTEXT, OnGetLimitText},
    {EM_GETMODIFY, OnGetModify},
    {EM_SETMODIFY, OnSetModify},
    {EM_SETPASSWORDCHAR, OnSetPasswordChar},
    {EM_GETPASSWORDCHAR, OnGetPasswordChar},
    {EM_SETREADONLY, OnSetReadOnly},
    {EM_SETTABSTOPS, OnSetTabStops},
    {EM_GETLINECOUNT, OnGetLineCount},
    {EM_GETFIRSTVISIBLELINE, OnGetFirstVisibleLine},
    {EM_LINESCROLL, OnLineScroll},
    {EM_SCROLL, OnVScroll},
    {WM_VSCROLL, OnVScroll},
    {WM_MOUSEWHEEL, OnMouseWheel},
    {WM_CHAR, OnChar},
    {WM_COPY, OnCopy},
    {WM_CUT, OnCut},
    {WM_CLEAR, OnClear},
    {WM_PASTE, OnPaste},
    {WM_KEYDOWN, OnKeyDown},
    {WM_LBUTTONDOWN, OnLButtonDown},
    {WM_MOUSEMOVE, OnMouseMove},
    {WM_LBUTTONUP, OnLButtonUp},
    {WM_LBUTTONDBLCLK, OnLButtonDblClk},
    {WM_GETDLGCODE, OnGetDlgCode},
    {WM_SETFOCUS, OnSetFocus},
    {WM_KILLFOCUS, OnKillFocus},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBkgnd},
};

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return Dispatch(kEditRoutes, h, msg, wp, lp); }

}  // namespace

void RegisterEdit() {
  RegisterBuiltin(u"Edit", EditProc, [] { return std::unique_ptr<ControlData>(new EditData); });
}

}  // namespace plat::ui
