// The edit control: text, selection, limit, typed characters (WM_CHAR, which
// subclass procedures see first) and the EN_* notifications.
#include <algorithm>
#include <vector>

#include "platform/user32/ctlimpl.h"
#include "win/wingdi.h"

namespace plat::ui {
namespace {

constexpr DWORD kDefaultLimit = 30000;

struct EditData : ControlData {
  DWORD selStart = 0, selEnd = 0;
  DWORD limit = kDefaultLimit;
  bool modified = false;
  WCHAR passwordChar = 0;
  std::vector<int> tabStops;  // dialog units (EM_SETTABSTOPS); empty: every 32
};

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
  m.d->modified = false;
  Changed(m.h);
  return TRUE;
}

LRESULT OnGetSel(const EditMsg& m) {
  DWORD len = Len(m);
  DWORD a = std::min(m.d->selStart, len), b = std::min(m.d->selEnd, len);
  if (m.wp) *reinterpret_cast<DWORD*>(m.wp) = a;
  if (m.lp) *reinterpret_cast<DWORD*>(m.lp) = b;
  return (a > 0xFFFF || b > 0xFFFF) ? -1 : MAKELRESULT(a, b);
}

LRESULT OnSetSel(const EditMsg& m) {
  DWORD len = Len(m);
  LONG a = static_cast<LONG>(m.wp), b = static_cast<LONG>(m.lp);
  if (a == -1) {
    m.d->selStart = m.d->selEnd;  // removes the selection, keeps the caret
    return 0;
  }
  if (b < 0 || static_cast<DWORD>(b) > len) b = static_cast<LONG>(len);
  if (a < 0 || static_cast<DWORD>(a) > len) a = static_cast<LONG>(len);
  if (a > b) std::swap(a, b);
  m.d->selStart = static_cast<DWORD>(a);
  m.d->selEnd = static_cast<DWORD>(b);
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

// A multi-line text with tabs: each line from the left, a tab moving on to
// the next stop (dialog units of the font's average character width).
void PaintTabbed(HDC dc, const std::u16string& text, RECT r, const std::vector<int>& stops, bool enabled) {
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
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  LONG y = r.top;
  size_t start = 0;
  while (start <= text.size() && y < r.bottom) {
    size_t end = text.find(u'\n', start);
    std::u16string line = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    LONG x = 0;
    size_t piece = 0;
    while (piece <= line.size()) {
      size_t tab = line.find(u'\t', piece);
      std::u16string part = line.substr(piece, tab == std::u16string::npos ? std::u16string::npos : tab - piece);
      if (!part.empty()) {
        ExtTextOutW(dc, r.left + x, y, ETO_CLIPPED, &r, part.c_str(), static_cast<UINT>(part.size()), nullptr);
        SIZE size{};
        GetTextExtentPoint32W(dc, part.c_str(), static_cast<int>(part.size()), &size);
        x += size.cx;
      }
      if (tab == std::u16string::npos) break;
      x = nextStop(x);
      piece = tab + 1;
    }
    y += tm.tmHeight > 0 ? tm.tmHeight : 1;
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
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

LRESULT OnKeyDown(const EditMsg& m) {
  DWORD len = Len(m);
  EditData* d = m.d;
  switch (m.wp) {
    case VK_DELETE:
      if (Style(m) & ES_READONLY) return 0;
      if (d->selStart == d->selEnd) {
        if (d->selEnd >= len) return 0;
        d->selEnd += 1;
      }
      ReplaceSelection(m.h, d, u"", true);
      return 0;
    case VK_LEFT:
      if (d->selStart > 0) d->selStart -= 1;
      d->selEnd = d->selStart;
      return 0;
    case VK_RIGHT:
      d->selEnd = std::min(d->selEnd + 1, len);
      d->selStart = d->selEnd;
      return 0;
    case VK_HOME: d->selStart = d->selEnd = 0; return 0;
    case VK_END: d->selStart = d->selEnd = len; return 0;
  }
  return 0;
}

LRESULT OnSetFocus(const EditMsg& m) {
  NotifyCommand(m.h, EN_SETFOCUS);
  return 0;
}

LRESULT OnKillFocus(const EditMsg& m) {
  NotifyCommand(m.h, EN_KILLFOCUS);
  return 0;
}

LRESULT OnPaint(const EditMsg& m) {
  WindowPtr w = Win(m);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m.h, &ps);
  bool ro = (w->style & ES_READONLY) || !IsWindowEnabled(m.h);
  HBRUSH br = ControlColor(m.h, dc, ro ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  FillRect(dc, &ps.rcPaint, br ? br : GetSysColorBrush(ro ? COLOR_BTNFACE : COLOR_WINDOW));
  RECT r = PaintBorder(m.h, dc, ps.rcPaint);
  InflateRect(&r, -2, 0);
  UINT format = DT_NOPREFIX | ((w->style & ES_RIGHT) ? DT_RIGHT : (w->style & ES_CENTER) ? DT_CENTER : DT_LEFT) |
                ((w->style & ES_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
  if (w->style & ES_PASSWORD) {
    std::u16string shown(w->text.size(), m.d->passwordChar ? m.d->passwordChar : u'*');
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &r, format);
  } else if ((w->style & ES_MULTILINE) && w->text.find(u'\t') != std::u16string::npos) {
    PaintTabbed(dc, w->text, r, m.d->tabStops, IsWindowEnabled(m.h));
  } else {
    PaintText(m.h, dc, r, IsWindowEnabled(m.h), format);
  }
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
    {WM_CHAR, OnChar},
    {WM_COPY, OnCopy},
    {WM_CUT, OnCut},
    {WM_CLEAR, OnClear},
    {WM_PASTE, OnPaste},
    {WM_KEYDOWN, OnKeyDown},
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
