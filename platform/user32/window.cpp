// The window table: creation and destruction, the relations between
// windows, window data, text and state.
#include <algorithm>

#include "platform/user32/wndtable.h"
#include "win/kernel32.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace plat::ui {
namespace {

// CreateWindowExW falls back to this for a class registered without a procedure, so a new window
// starts with one that can be called.
LRESULT CALLBACK GenericProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// Removes w from its parent's child list but leaves w->parent set. Does nothing for a top-level
// window or when the parent has already left the table.
void DetachFromParent(const WindowPtr& w) {
  if (!w->parent) return;
  WindowPtr p = Find(w->parent);
  if (!p) return;
  auto& c = p->children;
  c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
}

}  // namespace

// Recursive, because Find and AllWindows lock it again when their caller already holds it. It is
// never deleted, so code running at program exit can still lock it.
std::recursive_mutex& TableMutex() {
  static auto* m = new std::recursive_mutex();
  return *m;
}

// Takes no lock itself: hold TableMutex while using the reference.
WindowTable& Table() {
  static auto* t = new WindowTable();
  return *t;
}

std::u16string Text(LPCWSTR s) {
  if (!s) return {};
  size_t n = 0;
  while (s[n]) ++n;
  return std::u16string(s, n);
}

// Copies at most cch - 1 units, ends them with a zero and returns the count without that zero.
// "hello" with cch 4 gives "hel" and 3. With no buffer or no room, nothing is written and the
// result is 0.
int CopyOut(const std::u16string& text, LPWSTR buf, int cch) {
  if (!buf || cch <= 0) return 0;
  int n = std::min<int>(static_cast<int>(text.size()), cch - 1);
  std::copy(text.begin(), text.begin() + n, buf);
  buf[n] = 0;
  return n;
}

// The returned pointer keeps the Window object alive after the lock is released, even if the
// window is destroyed meanwhile. Holding one therefore does not prove the window still exists;
// call Find again after running a handler.
WindowPtr Find(HWND hwnd) {
  TableLock lock(TableMutex());
  auto it = Table().windows.find(reinterpret_cast<uintptr_t>(hwnd));
  if (it == Table().windows.end()) return nullptr;
  return it->second;
}

// A copy of the list, so callers can run callbacks that create or destroy windows without
// disturbing the walk.
std::vector<WindowPtr> AllWindows() {
  TableLock lock(TableMutex());
  std::vector<WindowPtr> all;
  for (auto& [k, w] : Table().windows) all.push_back(w);
  return all;
}

// Drops the windows without sending WM_DESTROY or WM_NCDESTROY. Registered classes and the handle
// counter stay as they are.
void ResetUser32State() {
  std::vector<WindowPtr> all;
  {
    TableLock lock(TableMutex());
    for (auto& [k, w] : Table().windows) all.push_back(w);
    Table().windows.clear();
    Table().focus = nullptr;
    Table().posted.clear();
  }
  // The copies in all keep the windows alive until here, so their bitmaps are freed with the lock
  // released.
  for (auto& w : all)
    if (w->surface) DeleteObject(w->surface);
}

}  // namespace plat::ui

using namespace plat::ui;

// ---- Creation and destruction ----------------------------------------------

extern "C" HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                                int cx, int cy, HWND parent, HMENU menuOrId, HINSTANCE hInstance, LPVOID param) {
  EnsureBuiltins();
  ClassInfo ci;
  {
    TableLock lock(TableMutex());
    auto it = Table().classes.find(ClassKey(className));
    if (it == Table().classes.end()) {
      SetLastError(1407);  // ERROR_CANNOT_FIND_WND_CLASS
      return nullptr;
    }
    // Copied so that the rest of the creation, which sends messages, needs neither the lock nor
    // the table entry.
    ci = it->second;
  }
  // A child with a null or dead parent stops here; the next check catches other windows whose
  // owner is given but dead.
  if ((style & WS_CHILD) && !Find(parent)) {
    SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
    return nullptr;
  }
  if (parent && !Find(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto w = std::make_shared<Window>();
  w->cls = ci.name;
  w->classProc = ci.proc ? ci.proc : GenericProc;
  w->proc = w->classProc;
  w->style = style;
  w->exStyle = exStyle;
  w->inst = hInstance;
  w->text = Text(windowName);
  // A negative size counts as zero: x 10 with cx 80 gives right 90, with cx -5 it gives right 10.
  w->rect = RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
  // The parent argument has two meanings: the containing window for a child, the owner for any
  // other. Likewise menuOrId is kept as an id for children only.
  if (style & WS_CHILD) {
    w->parent = parent;
    w->id = static_cast<int>(reinterpret_cast<intptr_t>(menuOrId));
  } else {
    w->owner = parent;
  }
  if (ci.make) w->data = ci.make();
  {
    TableLock lock(TableMutex());
    // The number is taken and the entry stored under one lock, so two threads cannot get the same
    // handle.
    w->hwnd = reinterpret_cast<HWND>(Table().next);
    Table().next += 4;
    Table().windows[reinterpret_cast<uintptr_t>(w->hwnd)] = w;
  }
  // Linked before WM_CREATE, so the handler already finds the window among its siblings. Appending
  // keeps the children in creation order.
  if (w->parent) Find(w->parent)->children.push_back(w->hwnd);
  // The structure lists height before width and y before x. The sizes are those the caller passed,
  // not the clamped ones.
  CREATESTRUCTW cs{param, hInstance, menuOrId, parent, cy, cx, y, x, static_cast<LONG>(style), windowName,
                   className, exStyle};
  // A handler answering -1 refuses the window. The error is set after DestroyWindow, whose
  // handlers could otherwise overwrite it.
  if (SendMessageW(w->hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(w->hwnd);
    SetLastError(ERROR_CANCELLED);
    return nullptr;
  }
  return w->hwnd;
}

extern "C" BOOL DestroyWindow(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A handler may call DestroyWindow again for the same window while it is going; that call
  // succeeds without repeating any step.
  if (w->destroying) return TRUE;
  w->destroying = true;
  // Owned top-level windows go first, as on Windows.
  std::vector<HWND> owned;
  {
    TableLock lock(TableMutex());
    for (auto& [k, o] : Table().windows)
      if (o->owner == hwnd) owned.push_back(o->hwnd);
  }
  // Runs after the walk because each call erases entries from the map that was being read.
  for (HWND o : owned) DestroyWindow(o);
  // Must come before the children go, since IsChild climbs their parent links from the focused
  // window.
  if (GetFocus() == hwnd || IsChild(hwnd, GetFocus())) {
    TableLock lock(TableMutex());
    Table().focus = nullptr;
  }
  // WM_DESTROY arrives while the children still exist, WM_NCDESTROY once they are gone. The table
  // entry is erased only after both, so handlers can still look the window up.
  SendMessageW(hwnd, WM_DESTROY, 0, 0);
  // A copy, because each destroyed child removes itself from w->children.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) DestroyWindow(c);
  SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
  DetachFromParent(w);
  {
    TableLock lock(TableMutex());
    Table().windows.erase(reinterpret_cast<uintptr_t>(hwnd));
    // Messages still queued for the window lose their target but keep their place in the queue.
    for (auto& p : Table().posted)
      if (p.hwnd == hwnd) p.hwnd = nullptr;
  }
  if (w->surface) {
    DeleteObject(w->surface);
    w->surface = nullptr;
  }
  return TRUE;
}

extern "C" BOOL IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

extern "C" HWND GetParent(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w) return nullptr;
  return w->parent ? w->parent : w->owner;
}

extern "C" HWND GetWindow(HWND hwnd, UINT cmd) {
  WindowPtr w = Find(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (cmd == GW_OWNER) return w->owner;
  // The sibling commands need a parent, so a top-level window gets null. Among children A, B, C,
  // the next of B is C and the next of C is null.
  WindowPtr p = Find(w->parent);
  if (!p) return nullptr;
  auto& c = p->children;
  auto it = std::find(c.begin(), c.end(), hwnd);
  switch (cmd) {
    case GW_HWNDFIRST: return c.front();
    case GW_HWNDLAST: return c.back();
    case GW_HWNDNEXT: return (it == c.end() || it + 1 == c.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == c.begin() || it == c.end()) ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

extern "C" HWND GetDesktopWindow(void) { return nullptr; }

extern "C" BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Walks a copy and checks each window again, since proc may have destroyed a later one. Windows
  // created by proc are not visited.
  for (const WindowPtr& w : AllWindows())
    if (!w->parent && Find(w->hwnd) && !proc(w->hwnd, lParam)) return FALSE;
  return TRUE;
}

extern "C" HWND GetActiveWindow(void) { return PlatUiActiveModal(); }

// Follows parent links at any depth but not owner links. A window is not its own child.
extern "C" BOOL IsChild(HWND parent, HWND hwnd) {
  WindowPtr w = Find(hwnd);
  while (w && w->parent) {
    if (w->parent == parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

// ---- Window data -----------------------------------------------------------

extern "C" LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  WindowPtr w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Dialog slots have indexes from zero up and the general ones are negative, so the two sets
  // cannot clash.
  if (w->isDialog && index >= 0) {
    switch (index) {
      case DWL_MSGRESULT: return w->msgResult;
      case DWL_DLGPROC: return reinterpret_cast<LONG_PTR>(w->dlgProc);
      case DWL_USER: return w->dlgUser;
    }
  }
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->inst);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    // The cast to LONG keeps the sign: a style of 0x80000000 comes back as -2147483648.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA: return w->userData;
    case GWL_ID: return w->id;
  }
  SetLastError(1413);  // ERROR_INVALID_INDEX
  return 0;
}

extern "C" LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  WindowPtr w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR old = 0;
  // Saves the old value before overwriting the field. Changing a style this way only stores it: no
  // message is sent and nothing is marked for repainting.
  auto swap = [&](auto& field, auto v) {
    old = static_cast<LONG_PTR>(field);
    field = v;
  };
  if (w->isDialog && index >= 0) {
    switch (index) {
      case DWL_MSGRESULT: swap(w->msgResult, value); return old;
      case DWL_USER: swap(w->dlgUser, value); return old;
      case DWL_DLGPROC:
        old = reinterpret_cast<LONG_PTR>(w->dlgProc);
        w->dlgProc = reinterpret_cast<DLGPROC>(value);
        return old;
    }
  }
  switch (index) {
    case GWL_WNDPROC:
      if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_STYLE: swap(w->style, static_cast<DWORD>(value)); return old;
    case GWL_EXSTYLE: swap(w->exStyle, static_cast<DWORD>(value)); return old;
    case GWL_USERDATA: swap(w->userData, value); return old;
    case GWL_ID: swap(w->id, static_cast<int>(value)); return old;
    case GWL_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->inst);
      w->inst = reinterpret_cast<HINSTANCE>(value);
      return old;
  }
  SetLastError(1413);  // ERROR_INVALID_INDEX
  return 0;
}

// The 32-bit forms keep the Windows names; a procedure or pointer stored in a
// slot needs the pointer-sized forms on this machine, so the 32-bit ones pass
// whole values through for the slots that hold pointers.
extern "C" LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }
extern "C" LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

// ---- Text, state, geometry -------------------------------------------------

extern "C" BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (!Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE : FALSE;
}

extern "C" int GetWindowTextW(HWND hwnd, LPWSTR buf, int cch) {
  if (!Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    if (buf && cch > 0) buf[0] = 0;
    return 0;
  }
  // A negative cch becomes 0 first, as the unsigned WPARAM would turn it into a huge size.
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::max(cch, 0)),
                                       reinterpret_cast<LPARAM>(buf)));
}

extern "C" int GetWindowTextLengthW(HWND hwnd) {
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Returns whether the window was disabled before, not whether the call succeeded. WM_ENABLE is
// sent only on a real change.
extern "C" BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowPtr w = Find(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && wasDisabled) {
    w->style &= ~static_cast<DWORD>(WS_DISABLED);
    SendMessageW(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    // Read before SetFocus clears it, because NoteDisabledButton needs to know afterwards.
    const bool hadFocus = GetFocus() == hwnd;
    if (hadFocus) SetFocus(nullptr);
    SendMessageW(hwnd, WM_ENABLE, FALSE, 0);
    NoteDisabledButton(hwnd, hadFocus);
  }
  MarkInvalid(*w);
  return wasDisabled;
}

extern "C" BOOL IsWindowEnabled(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

extern "C" BOOL ShowWindow(HWND hwnd, int cmd) {
  WindowPtr w = Find(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  // Every command except SW_HIDE just shows the window; the result is its earlier visibility.
  bool show = cmd != SW_HIDE;
  if (show != static_cast<bool>(wasVisible)) {
    if (show)
      w->style |= WS_VISIBLE;
    else
      w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    SendMessageW(hwnd, WM_SHOWWINDOW, show, 0);
    MarkInvalid(*w);
  }
  return wasVisible;
}

// True only if the window and each of its ancestors have WS_VISIBLE; a hidden owner does not
// count.
extern "C" BOOL IsWindowVisible(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  while (w) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (!w->parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

// Counts children and hidden windows too.
extern "C" UINT PlatUiWindowCount(void) {
  TableLock lock(TableMutex());
  return static_cast<UINT>(Table().windows.size());
}
