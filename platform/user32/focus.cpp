// The keyboard focus.
#include "platform/user32/wndtable.h"
#include "win/kernel32.h"

using namespace plat::ui;

// Moves the focus kept in the shared window table. The swap happens under the table lock; the
// repaints and the WM_KILLFOCUS and WM_SETFOCUS messages follow once it is released.
extern "C" HWND SetFocus(HWND hwnd) {
  if (hwnd && !Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND old;
  {
    TableLock lock(TableMutex());
    old = Table().focus;
    if (old == hwnd) return old;
    Table().focus = hwnd;
  }
  // Both show the change (a focus rectangle, a caret, a highlighted field).
  if (WindowPtr o = Find(old)) MarkInvalid(*o);
  if (WindowPtr n = Find(hwnd)) MarkInvalid(*n);
  if (old && Find(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The WM_KILLFOCUS handler may itself move the focus, so GetFocus is asked again here.
  if (hwnd && GetFocus() == hwnd) SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  if (hwnd && GetFocus() == hwnd) NoteDialogFocus(hwnd);
  return old;
}

extern "C" HWND GetFocus(void) {
  TableLock lock(TableMutex());
  return Table().focus;
}
