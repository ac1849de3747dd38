// Messages: sending, posting and pumping, the default window procedure,
// and the notifications controls send to their parents.
#include "platform/user32/wndtable.h"
#include "win/kernel32.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace plat::ui {

// Carries window messages in two ways: a send calls the target's window procedure at once, while a
// post waits in a shared queue until PlatUiPump delivers it in posting order. Controls report to
// their parent, or to their owner when they have no parent, through the same synchronous send, and
// hand back the receiver's result. DefWindowProcW supplies the fallback behaviour and keeps text
// and font in the window record. The queue is used under the table lock, which the pump gives up
// before it delivers.
LRESULT NotifyCommand(HWND control, WORD code) {
  WindowPtr w = Find(control);
  if (!w) return 0;
  HWND target = w->parent ? w->parent : w->owner;
  if (!target) return 0;
  return SendMessageW(target, WM_COMMAND, MAKEWPARAM(w->id, code), reinterpret_cast<LPARAM>(control));
}

// Fills the three header fields itself, so a caller passing a larger structure that begins with an
// NMHDR sets just its own part. The receiver gets the address, not a copy, and may write results
// into it.
LRESULT NotifyParent(HWND control, NMHDR* hdr, UINT code) {
  WindowPtr w = Find(control);
  if (!w) return 0;
  HWND target = w->parent ? w->parent : w->owner;
  if (!target) return 0;
  hdr->hwndFrom = control;
  hdr->idFrom = static_cast<UINT_PTR>(w->id);
  hdr->code = code;
  return SendMessageW(target, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(hdr));
}

HBRUSH ControlColor(HWND control, HDC hdc, UINT msg) {
  HWND parent = GetParent(control);
  if (!parent) return nullptr;
  return reinterpret_cast<HBRUSH>(SendMessageW(parent, msg, reinterpret_cast<WPARAM>(hdc),
                                               reinterpret_cast<LPARAM>(control)));
}

}  // namespace plat::ui

using namespace plat::ui;

// ---- Messages --------------------------------------------------------------

extern "C" LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return w->proc(hwnd, msg, wParam, lParam);
}

extern "C" BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  TableLock lock(TableMutex());
  Table().posted.push_back(Posted{hwnd, msg, wParam, lParam});
  return TRUE;
}

extern "C" UINT PlatUiPump(void) {
  UINT ran = 0;
  for (;;) {
    Posted p{};
    {
      // The lock covers the removal of one entry. A handler can therefore post more messages, and
      // these run in the same call, since the loop ends when the queue is empty.
      TableLock lock(TableMutex());
      if (Table().posted.empty()) break;
      p = Table().posted.front();
      Table().posted.pop_front();
    }
    // A window destroyed between posting and pumping loses its message without being counted:
    // three posts, one of them to a dead window, return 2.
    if (p.hwnd && Find(p.hwnd)) {
      SendMessageW(p.hwnd, p.msg, p.wParam, p.lParam);
      ++ran;
    }
  }
  return ran;
}

extern "C" LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

extern "C" LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_SETTEXT:
      w->text = Text(reinterpret_cast<LPCWSTR>(lParam));
      MarkInvalid(*w);
      return TRUE;
    case WM_GETTEXT:
      return CopyOut(w->text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_HELP:
    case WM_CONTEXTMENU:
      // A child passes help and context-menu requests on to its parent.
      if (w->parent) return SendMessageW(w->parent, msg, wParam, lParam);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Even without drawing, this pair is needed: BeginPaint has the background erased and clears
      // the invalid mark.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
      // Nonzero tells BeginPaint that the background is done, so it sets fErase to FALSE.
      return 1;
    }
    case WM_SETFONT:
      w->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) MarkInvalid(*w);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(w->font);
  }
  if (IsCtlColor(msg))
    return reinterpret_cast<LRESULT>(
        GetSysColorBrush(msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_BTNFACE));
  return 0;
}
