// Windows of the headless window system: the window table, classes,
// messages, window data, focus, timers and painting.
#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/core/gdiobj.h"
#include "platform/user32/ctlimpl.h"
#include "win/kernel32.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace plat::ui {
namespace {

struct ClassInfo {
  std::u16string name;
  WNDPROC proc = nullptr;
  MakeData make = nullptr;
  HBRUSH background = nullptr;
  HINSTANCE inst = nullptr;
  UINT style = 0;
};

struct Posted {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

std::recursive_mutex g_mutex;
struct State {
  std::map<uintptr_t, WindowPtr> windows;
  std::map<std::u16string, ClassInfo> classes;  // by lower-case name
  uintptr_t next = 0x10000;
  HWND focus = nullptr;
  std::deque<Posted> posted;
  bool builtinsReady = false;
};
State& S() {
  static auto* s = new State();
  return *s;
}

std::u16string Lower(std::u16string s) {
  for (auto& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return s;
}

std::u16string ClassKey(LPCWSTR name) {
  if (!name) return {};
  if (IS_INTRESOURCE(name)) {
    // Atoms of the predefined classes, as dialog templates may give them.
    switch (reinterpret_cast<ULONG_PTR>(name)) {
      case 0x80: return u"button";
      case 0x81: return u"edit";
      case 0x82: return u"static";
      case 0x83: return u"listbox";
      case 0x85: return u"combobox";
      default: return u"#" + std::u16string(1, static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(name)));
    }
  }
  return Lower(Text(name));
}

void EnsureBuiltins();

LRESULT CALLBACK GenericProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

void DetachFromParent(const WindowPtr& w) {
  if (!w->parent) return;
  WindowPtr p = Find(w->parent);
  if (!p) return;
  auto& c = p->children;
  c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
}

const RECT kEmpty{0, 0, 0, 0};

}  // namespace

std::u16string Text(LPCWSTR s) {
  if (!s) return {};
  size_t n = 0;
  while (s[n]) ++n;
  return std::u16string(s, n);
}

int CopyOut(const std::u16string& text, LPWSTR buf, int cch) {
  if (!buf || cch <= 0) return 0;
  int n = std::min<int>(static_cast<int>(text.size()), cch - 1);
  std::copy(text.begin(), text.begin() + n, buf);
  buf[n] = 0;
  return n;
}

WindowPtr Find(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  auto it = S().windows.find(reinterpret_cast<uintptr_t>(hwnd));
  if (it == S().windows.end()) return nullptr;
  return it->second;
}

std::vector<WindowPtr> AllWindows() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::vector<WindowPtr> all;
  for (auto& [k, w] : S().windows) all.push_back(w);
  return all;
}

void RegisterBuiltin(const char16_t* name, WNDPROC proc, MakeData make, HBRUSH background) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  ClassInfo ci;
  ci.name = name;
  ci.proc = proc;
  ci.make = make;
  ci.background = background;
  S().classes[Lower(name)] = ci;
}

bool IsClass(HWND hwnd, const char16_t* name) {
  WindowPtr w = Find(hwnd);
  return w && Lower(w->cls) == Lower(name);
}

LRESULT NotifyCommand(HWND control, WORD code) {
  WindowPtr w = Find(control);
  if (!w) return 0;
  HWND target = w->parent ? w->parent : w->owner;
  if (!target) return 0;
  return SendMessageW(target, WM_COMMAND, MAKEWPARAM(w->id, code), reinterpret_cast<LPARAM>(control));
}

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

void PaintTree(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w || !(w->style & WS_VISIBLE)) return;
  w->invalid = true;
  SendMessageW(hwnd, WM_PAINT, 0, 0);
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) PaintTree(c);
}

void ResetUser32State() {
  std::vector<WindowPtr> all;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    for (auto& [k, w] : S().windows) all.push_back(w);
    S().windows.clear();
    S().focus = nullptr;
    S().posted.clear();
  }
  for (auto& w : all)
    if (w->surface) DeleteObject(w->surface);
}

namespace {

void EnsureBuiltins() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (S().builtinsReady) return;
  S().builtinsReady = true;
  RegisterStandardControls();
  RegisterCommonControls();
}

}  // namespace
}  // namespace plat::ui

using namespace plat::ui;

// ---- Classes ---------------------------------------------------------------

extern "C" ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  EnsureBuiltins();
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::u16string key = Lower(Text(wc->lpszClassName));
  if (S().classes.count(key)) {
    SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
    return 0;
  }
  ClassInfo ci;
  ci.name = Text(wc->lpszClassName);
  ci.proc = wc->lpfnWndProc;
  ci.background = wc->hbrBackground;
  ci.inst = wc->hInstance;
  ci.style = wc->style;
  S().classes[key] = ci;
  return static_cast<ATOM>(0xC000 + S().classes.size());
}

extern "C" int GetClassNameW(HWND hwnd, LPWSTR buf, int cch) {
  WindowPtr w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return CopyOut(w->cls, buf, cch);
}

extern "C" DWORD GetClassLongW(HWND hwnd, int index) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  auto it = S().classes.find(Lower(w->cls));
  if (it == S().classes.end()) return 0;
  switch (index) {
    case GCL_STYLE: return it->second.style;
    case GCL_HBRBACKGROUND: return static_cast<DWORD>(reinterpret_cast<uintptr_t>(it->second.background));
    default: return 0;
  }
}

extern "C" DWORD SetClassLongW(HWND hwnd, int index, LONG value) {
  WindowPtr w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  auto it = S().classes.find(Lower(w->cls));
  if (it == S().classes.end()) return 0;
  DWORD old = 0;
  switch (index) {
    case GCL_STYLE:
      old = it->second.style;
      it->second.style = static_cast<UINT>(value);
      break;
    case GCL_HCURSOR:
    case GCL_HICON:
      break;  // nothing is shown: the cursor and icon are accepted and forgotten
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
  return old;
}

// ---- Creation and destruction ----------------------------------------------

extern "C" HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                                int cx, int cy, HWND parent, HMENU menuOrId, HINSTANCE hInstance, LPVOID param) {
  EnsureBuiltins();
  ClassInfo ci;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    auto it = S().classes.find(ClassKey(className));
    if (it == S().classes.end()) {
      SetLastError(1407);  // ERROR_CANNOT_FIND_WND_CLASS
      return nullptr;
    }
    ci = it->second;
  }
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
  w->rect = RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
  if (style & WS_CHILD) {
    w->parent = parent;
    w->id = static_cast<int>(reinterpret_cast<intptr_t>(menuOrId));
  } else {
    w->owner = parent;
  }
  if (ci.make) w->data = ci.make();
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    w->hwnd = reinterpret_cast<HWND>(S().next);
    S().next += 4;
    S().windows[reinterpret_cast<uintptr_t>(w->hwnd)] = w;
  }
  if (w->parent) Find(w->parent)->children.push_back(w->hwnd);
  CREATESTRUCTW cs{param, hInstance, menuOrId, parent, cy, cx, y, x, static_cast<LONG>(style), windowName,
                   className, exStyle};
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
  if (w->destroying) return TRUE;
  w->destroying = true;
  // Owned top-level windows go first, as on Windows.
  std::vector<HWND> owned;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    for (auto& [k, o] : S().windows)
      if (o->owner == hwnd) owned.push_back(o->hwnd);
  }
  for (HWND o : owned) DestroyWindow(o);
  if (GetFocus() == hwnd || IsChild(hwnd, GetFocus())) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    S().focus = nullptr;
  }
  SendMessageW(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) DestroyWindow(c);
  SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
  DetachFromParent(w);
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    S().windows.erase(reinterpret_cast<uintptr_t>(hwnd));
    for (auto& p : S().posted)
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

extern "C" HWND GetActiveWindow(void) { return PlatUiActiveModal(); }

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
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::max(cch, 0)),
                                       reinterpret_cast<LPARAM>(buf)));
}

extern "C" int GetWindowTextLengthW(HWND hwnd) {
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

extern "C" BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowPtr w = Find(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && wasDisabled) {
    w->style &= ~static_cast<DWORD>(WS_DISABLED);
    SendMessageW(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    if (GetFocus() == hwnd) SetFocus(nullptr);
    SendMessageW(hwnd, WM_ENABLE, FALSE, 0);
  }
  w->invalid = true;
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
  bool show = cmd != SW_HIDE;
  if (show != static_cast<bool>(wasVisible)) {
    if (show)
      w->style |= WS_VISIBLE;
    else
      w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    SendMessageW(hwnd, WM_SHOWWINDOW, show, 0);
    w->invalid = true;
  }
  return wasVisible;
}

extern "C" BOOL IsWindowVisible(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  while (w) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (!w->parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

namespace {
// Offset of a window's client area on the screen.
POINT Origin(HWND hwnd) {
  POINT o{0, 0};
  for (WindowPtr w = Find(hwnd); w; w = Find(w->parent)) {
    o.x += w->rect.left;
    o.y += w->rect.top;
    if (!w->parent) break;
  }
  return o;
}
}  // namespace

extern "C" BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  WindowPtr w = Find(hwnd);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  POINT o = Origin(hwnd);
  *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

extern "C" BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  WindowPtr w = Find(hwnd);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return TRUE;
}

extern "C" BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

extern "C" BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  WindowPtr w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  RECT r = w->rect;
  if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + std::max(cx, 0);
    r.bottom = r.top + std::max(cy, 0);
    if (w->surface) {
      DeleteObject(w->surface);
      w->surface = nullptr;
    }
  }
  bool resized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
                 (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
  w->rect = r;
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  if (resized) SendMessageW(hwnd, WM_SIZE, 0, MAKELPARAM(r.right - r.left, r.bottom - r.top));
  w->invalid = true;
  return TRUE;
}

extern "C" BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  if (!Find(hwnd) || !pt) return FALSE;
  POINT o = Origin(hwnd);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

extern "C" BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  if (!Find(hwnd) || !pt) return FALSE;
  POINT o = Origin(hwnd);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

extern "C" int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
  POINT a = from ? Origin(from) : POINT{0, 0};
  POINT b = to ? Origin(to) : POINT{0, 0};
  for (UINT i = 0; pts && i < count; ++i) {
    pts[i].x += a.x - b.x;
    pts[i].y += a.y - b.y;
  }
  return MAKELONG(static_cast<WORD>(a.x - b.x), static_cast<WORD>(a.y - b.y));
}

namespace {
POINT g_cursor{0, 0};
}  // namespace

void plat::ui::SetCursorPoint(POINT pt) { g_cursor = pt; }

namespace {

HWND HitTest(HWND hwnd, POINT pt) {
  WindowPtr w = Find(hwnd);
  if (!w || !(w->style & WS_VISIBLE)) return nullptr;
  RECT r;
  GetWindowRect(hwnd, &r);
  if (!PtInRect(&r, pt)) return nullptr;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (HWND c = HitTest(*it, pt)) return c;
  return hwnd;
}
}  // namespace

extern "C" HWND WindowFromPoint(POINT pt) {
  std::vector<HWND> tops;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    for (auto it = S().windows.rbegin(); it != S().windows.rend(); ++it)
      if (!it->second->parent) tops.push_back(it->second->hwnd);
  }
  for (HWND t : tops)
    if (HWND h = HitTest(t, pt)) return h;
  return nullptr;
}

extern "C" BOOL GetCursorPos(LPPOINT pt) {
  if (!pt) return FALSE;
  *pt = g_cursor;
  return TRUE;
}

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
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  S().posted.push_back(Posted{hwnd, msg, wParam, lParam});
  return TRUE;
}

extern "C" UINT PlatUiPump(void) {
  UINT ran = 0;
  for (;;) {
    Posted p{};
    {
      std::lock_guard<std::recursive_mutex> lock(g_mutex);
      if (S().posted.empty()) break;
      p = S().posted.front();
      S().posted.pop_front();
    }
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
      w->invalid = true;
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
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_GETFONT:
      return 0;
  }
  if (IsCtlColor(msg))
    return reinterpret_cast<LRESULT>(
        GetSysColorBrush(msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_BTNFACE));
  return 0;
}

// ---- Focus -----------------------------------------------------------------

extern "C" HWND SetFocus(HWND hwnd) {
  if (hwnd && !Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND old;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    old = S().focus;
    if (old == hwnd) return old;
    S().focus = hwnd;
  }
  if (old && Find(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && GetFocus() == hwnd) SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

extern "C" HWND GetFocus(void) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return S().focus;
}

// ---- Timers ----------------------------------------------------------------

namespace {
std::map<UINT_PTR, TIMERPROC> g_threadTimers;  // timers without a window
UINT_PTR g_nextTimer = 1;
}  // namespace

extern "C" UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT, TIMERPROC proc) {
  if (hwnd) {
    WindowPtr w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    w->timers[id] = proc;
    return id ? id : 1;
  }
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  UINT_PTR tid = g_nextTimer++;
  g_threadTimers[tid] = proc;
  return tid;
}

extern "C" BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (hwnd) {
    WindowPtr w = Find(hwnd);
    return w && w->timers.erase(id) ? TRUE : FALSE;
  }
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return g_threadTimers.erase(id) ? TRUE : FALSE;
}

extern "C" UINT PlatUiFireTimers(HWND hwnd) {
  std::vector<HWND> targets;
  if (hwnd) {
    targets.push_back(hwnd);
  } else {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    for (auto& [k, w] : S().windows)
      if (!w->timers.empty()) targets.push_back(w->hwnd);
  }
  UINT fired = 0;
  DWORD now = GetTickCount();
  for (HWND h : targets) {
    WindowPtr w = Find(h);
    if (!w) continue;
    auto timers = w->timers;
    for (auto& [id, proc] : timers) {
      if (!Find(h) || !w->timers.count(id)) continue;
      if (proc)
        proc(h, WM_TIMER, id, now);
      else
        SendMessageW(h, WM_TIMER, id, 0);
      ++fired;
    }
  }
  if (!hwnd) {
    auto timers = g_threadTimers;
    for (auto& [id, proc] : timers) {
      if (proc) proc(nullptr, WM_TIMER, id, now);
      ++fired;
    }
  }
  return fired;
}

// ---- Painting --------------------------------------------------------------

namespace {
HBITMAP Surface(const WindowPtr& w) {
  if (!w->surface) {
    int cx = std::max<int>(1, w->rect.right - w->rect.left);
    int cy = std::max<int>(1, w->rect.bottom - w->rect.top);
    w->surface = CreateBitmap(cx, cy, 1, 32, nullptr);
  }
  return w->surface;
}
}  // namespace

extern "C" BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
  WindowPtr w = Find(hwnd);
  if (!w) return hwnd == nullptr;
  w->invalid = true;
  return TRUE;
}

extern "C" BOOL ValidateRect(HWND hwnd, const RECT*) {
  WindowPtr w = Find(hwnd);
  if (!w) return FALSE;
  w->invalid = false;
  return TRUE;
}

extern "C" BOOL UpdateWindow(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->invalid && (w->style & WS_VISIBLE)) SendMessageW(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

extern "C" BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  if (!InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0)) return FALSE;
  if (flags & RDW_UPDATENOW) {
    if (flags & RDW_ALLCHILDREN)
      PaintTree(hwnd);
    else
      UpdateWindow(hwnd);
  }
  return TRUE;
}

extern "C" HDC GetDC(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return nullptr;
  if (w) {
    HBITMAP bmp = Surface(w);
    if (bmp) SelectObject(dc, bmp);
  } else if (hwnd) {
    DeleteDC(dc);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return dc;
}

extern "C" int ReleaseDC(HWND, HDC hdc) { return hdc && DeleteDC(hdc) ? 1 : 0; }

extern "C" HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  WindowPtr w = Find(hwnd);
  if (!w || !ps) return nullptr;
  *ps = PAINTSTRUCT{};
  ps->hdc = GetDC(hwnd);
  GetClientRect(hwnd, &ps->rcPaint);
  ps->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) ? FALSE : TRUE;
  w->invalid = false;
  return ps->hdc;
}

extern "C" BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  ReleaseDC(hwnd, ps->hdc);
  return TRUE;
}

namespace {
COLORREF SysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_MENUTEXT:
    case COLOR_CAPTIONTEXT:
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_3DDKSHADOW: return RGB(64, 64, 64);
    case COLOR_3DLIGHT: return RGB(223, 223, 223);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    default: return RGB(192, 192, 192);  // COLOR_BTNFACE, COLOR_MENU, COLOR_SCROLLBAR, ...
  }
}
}  // namespace

extern "C" DWORD GetSysColor(int index) { return SysColor(index); }

extern "C" HBRUSH GetSysColorBrush(int index) {
  // One brush per colour for the life of the process, as on Windows.
  static std::map<int, HBRUSH>* brushes = new std::map<int, HBRUSH>();
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  HBRUSH& b = (*brushes)[index];
  if (!b || GetObjectType(b) == 0) b = CreateSolidBrush(SysColor(index));
  return b;
}

extern "C" int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!hdc || !rect || !brush) return 0;
  // A brush given as COLOR_xxx + 1 stands for that system colour.
  if (reinterpret_cast<uintptr_t>(brush) <= 31) brush = GetSysColorBrush(static_cast<int>(reinterpret_cast<uintptr_t>(brush)) - 1);
  HGDIOBJ oldBrush = SelectObject(hdc, brush);
  BOOL ok = PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, PATCOPY);
  SelectObject(hdc, oldBrush);
  return ok ? 1 : 0;
}

extern "C" int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!hdc || !rect || !brush) return 0;
  RECT r = *rect;
  RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                   {r.left, r.bottom - 1, r.right, r.bottom},
                   {r.left, r.top, r.left + 1, r.bottom},
                   {r.right - 1, r.top, r.right, r.bottom}};
  for (auto& s : sides) FillRect(hdc, &s, brush);
  return 1;
}

extern "C" BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  return FrameRect(hdc, rect, GetSysColorBrush(COLOR_WINDOWTEXT)) ? TRUE : FALSE;
}

extern "C" int DrawTextW(HDC hdc, LPCWSTR text, int cch, LPRECT rect, UINT format) {
  if (!hdc || !text || !rect) return 0;
  int n = cch < 0 ? static_cast<int>(Text(text).size()) : cch;
  SIZE sz{0, 0};
  GetTextExtentPoint32W(hdc, text, n, &sz);
  if (format & DT_CALCRECT) {
    rect->right = rect->left + sz.cx;
    rect->bottom = rect->top + sz.cy;
    return sz.cy;
  }
  int x = rect->left, y = rect->top;
  if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - sz.cx) / 2;
  if (format & DT_RIGHT) x = rect->right - sz.cx;
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - sz.cy) / 2;
  if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) y = rect->bottom - sz.cy;
  ExtTextOutW(hdc, x, y, (format & DT_NOCLIP) ? 0 : ETO_CLIPPED, rect, text, static_cast<UINT>(n), nullptr);
  return sz.cy ? sz.cy : 1;
}

extern "C" BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  if (!hdc || !icon) return FALSE;
  auto* obj = plat::GdiFindAs<plat::IconObject>(icon, plat::GdiKind::Icon);
  if (!obj) obj = plat::GdiFindAs<plat::IconObject>(icon, plat::GdiKind::Cursor);
  if (!obj) return FALSE;
  const plat::DibPicture& p = obj->picture;
  for (LONG j = 0; j < p.height; ++j)
    for (LONG i = 0; i < p.width; ++i) {
      uint32_t c = p.Pixel(i, j);
      SetPixel(hdc, x + i, y + j, RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
    }
  return TRUE;
}

// ---- Rectangles ------------------------------------------------------------

extern "C" BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}
extern "C" BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }
extern "C" BOOL CopyRect(LPRECT dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}
extern "C" BOOL InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}
extern "C" BOOL OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}
extern "C" BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }
extern "C" BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    *dst = kEmpty;
    return FALSE;
  }
  *dst = r;
  return TRUE;
}
extern "C" BOOL PtInRect(const RECT* r, POINT pt) {
  return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

extern "C" UINT PlatUiWindowCount(void) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return static_cast<UINT>(S().windows.size());
}
