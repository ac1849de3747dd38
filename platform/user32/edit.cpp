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

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = DataOf<EditData>(h);
  WindowPtr w = Find(h);
  if (!d || !w) return DefWindowProcW(h, msg, wp, lp);
  DWORD len = static_cast<DWORD>(w->text.size());
  switch (msg) {
    case WM_SETTEXT:
      w->text = Text(reinterpret_cast<LPCWSTR>(lp));
      d->selStart = d->selEnd = 0;
      d->modified = false;
      Changed(h);
      return TRUE;
    case EM_GETSEL: {
      DWORD a = std::min(d->selStart, len), b = std::min(d->selEnd, len);
      if (wp) *reinterpret_cast<DWORD*>(wp) = a;
      if (lp) *reinterpret_cast<DWORD*>(lp) = b;
      return (a > 0xFFFF || b > 0xFFFF) ? -1 : MAKELRESULT(a, b);
    }
    case EM_SETSEL: {
      LONG a = static_cast<LONG>(wp), b = static_cast<LONG>(lp);
      if (a == -1) {
        d->selStart = d->selEnd;  // removes the selection, keeps the caret
        return 0;
      }
      if (b < 0 || static_cast<DWORD>(b) > len) b = static_cast<LONG>(len);
      if (a < 0 || static_cast<DWORD>(a) > len) a = static_cast<LONG>(len);
      if (a > b) std::swap(a, b);
      d->selStart = static_cast<DWORD>(a);
      d->selEnd = static_cast<DWORD>(b);
      return 0;
    }
    case EM_REPLACESEL:
      ReplaceSelection(h, d, Text(reinterpret_cast<LPCWSTR>(lp)), false);
      return 0;
    case EM_LIMITTEXT:
      d->limit = wp ? static_cast<DWORD>(wp) : 0x7FFFFFFE;
      return 0;
    case EM_GETLIMITTEXT: return d->limit;
    case EM_GETMODIFY: return d->modified;
    case EM_SETMODIFY:
      d->modified = wp != 0;
      return 0;
    case EM_SETPASSWORDCHAR:
      d->passwordChar = static_cast<WCHAR>(wp);
      return 0;
    case EM_GETPASSWORDCHAR: return d->passwordChar ? d->passwordChar : ((w->style & ES_PASSWORD) ? u'*' : 0);
    case EM_SETREADONLY:
      if (wp)
        w->style |= ES_READONLY;
      else
        w->style &= ~static_cast<DWORD>(ES_READONLY);
      return TRUE;
    case EM_SETTABSTOPS: return TRUE;
    case EM_GETLINECOUNT: {
      LRESULT n = 1;
      for (char16_t c : w->text) n += c == u'\n';
      return n;
    }
    case WM_CHAR: {
      if (w->style & ES_READONLY) {
        MessageBeep(MB_OK);
        return 0;
      }
      char16_t c = static_cast<char16_t>(wp);
      if (c == VK_BACK) {
        if (d->selStart == d->selEnd) {
          if (d->selStart == 0 || d->selStart > len) return 0;
          d->selStart -= 1;
        }
        ReplaceSelection(h, d, u"", true);
        return 0;
      }
      if (c == u'\r') {
        if ((w->style & ES_MULTILINE) && (w->style & ES_WANTRETURN)) ReplaceSelection(h, d, u"\r\n", true);
        return 0;
      }
      if (c < 0x20) return 0;
      if ((w->style & ES_NUMBER) && (c < u'0' || c > u'9')) {
        MessageBeep(MB_OK);
        return 0;
      }
      ReplaceSelection(h, d, std::u16string(1, c), true);
      return 0;
    }
    case WM_KEYDOWN:
      switch (wp) {
        case VK_DELETE:
          if (w->style & ES_READONLY) return 0;
          if (d->selStart == d->selEnd) {
            if (d->selEnd >= len) return 0;
            d->selEnd += 1;
          }
          ReplaceSelection(h, d, u"", true);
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
    case WM_SETFOCUS:
      NotifyCommand(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      NotifyCommand(h, EN_KILLFOCUS);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      bool ro = (w->style & ES_READONLY) || !IsWindowEnabled(h);
      HBRUSH br = ControlColor(h, dc, ro ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
      FillRect(dc, &ps.rcPaint, br ? br : GetSysColorBrush(ro ? COLOR_BTNFACE : COLOR_WINDOW));
      if (w->style & ES_PASSWORD) {
        std::u16string shown(w->text.size(), d->passwordChar ? d->passwordChar : u'*');
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &ps.rcPaint, DT_LEFT);
      } else {
        PaintText(h, dc, ps.rcPaint, IsWindowEnabled(h));
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

void RegisterEdit() {
  RegisterBuiltin(u"Edit", EditProc, [] { return std::unique_ptr<ControlData>(new EditData); });
}

}  // namespace plat::ui
