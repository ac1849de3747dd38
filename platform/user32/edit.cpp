// The edit control: text, selection, limit, typed characters (WM_CHAR, which
// subclass procedures see first) and the EN_* notifications.
#include <algorithm>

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

LRESULT OnSetTabStops(const EditMsg&) { return TRUE; }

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
  if (w->style & ES_PASSWORD) {
    std::u16string shown(w->text.size(), m.d->passwordChar ? m.d->passwordChar : u'*');
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &ps.rcPaint, DT_LEFT);
  } else {
    PaintText(m.h, dc, ps.rcPaint, IsWindowEnabled(m.h));
  }
  EndPaint(m.h, &ps);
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
