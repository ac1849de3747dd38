// Window classes: the registry of class names with their procedures,
// the built-in controls and the class data.
#include "platform/user32/ctlimpl.h"
#include "platform/user32/wndtable.h"
#include "win/kernel32.h"

namespace plat::ui {

// Folds only A to Z, so keys do not depend on the locale; other letters keep their case.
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
      // The names are in lower case because they must equal the keys RegisterBuiltin stores.
      case 0x80: return u"button";
      case 0x81: return u"edit";
      case 0x82: return u"static";
      case 0x83: return u"listbox";
      case 0x85: return u"combobox";
      // The atom's number becomes one character after the '#', not its digits: 0x41 gives "#A".
      default: return u"#" + std::u16string(1, static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(name)));
    }
  }
  return Lower(Text(name));
}

void EnsureBuiltins() {
  TableLock lock(TableMutex());
  if (Table().builtinsReady) return;
  // Set before the registrations, so a nested call returns at once. RegisterBuiltin takes the
  // table lock again while it is held here, so the mutex has to be recursive.
  Table().builtinsReady = true;
  RegisterStandardControls();
  RegisterCommonControls();
}

void RegisterBuiltin(const char16_t* name, WNDPROC proc, MakeData make, HBRUSH background) {
  TableLock lock(TableMutex());
  ClassInfo ci;
  ci.name = name;
  ci.proc = proc;
  ci.make = make;
  ci.background = background;
  // An entry of the same name is replaced, whereas RegisterClassW refuses a duplicate.
  Table().classes[Lower(name)] = ci;
}

bool IsClass(HWND hwnd, const char16_t* name) {
  WindowPtr w = Find(hwnd);
  return w && Lower(w->cls) == Lower(name);
}

}  // namespace plat::ui

using namespace plat::ui;

extern "C" ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Must come before the duplicate check, so that the names of the built-in controls already count
  // as taken.
  EnsureBuiltins();
  TableLock lock(TableMutex());
  std::u16string key = Lower(Text(wc->lpszClassName));
  if (Table().classes.count(key)) {
    SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
    return 0;
  }
  ClassInfo ci;
  ci.name = Text(wc->lpszClassName);
  ci.proc = wc->lpfnWndProc;
  ci.background = wc->hbrBackground;
  ci.inst = wc->hInstance;
  ci.style = wc->style;
  Table().classes[key] = ci;
  // Derived from the table size with the new class included: the twentieth class gets 0xC014.
  return static_cast<ATOM>(0xC000 + Table().classes.size());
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
  TableLock lock(TableMutex());
  auto it = Table().classes.find(Lower(w->cls));
  if (it == Table().classes.end()) return 0;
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
  // Held to the end because the iterator points into the shared table.
  TableLock lock(TableMutex());
  auto it = Table().classes.find(Lower(w->cls));
  if (it == Table().classes.end()) return 0;
  DWORD old = 0;
  switch (index) {
    case GCL_STYLE:
      old = it->second.style;
      // The style belongs to the class, so the change holds for every window of it.
      it->second.style = static_cast<UINT>(value);
      break;
    case GCL_HCURSOR:
    case GCL_HICON:
      // Returns 0 as the old value and leaves the last error alone.
      break;  // nothing is shown: the cursor and icon are accepted and forgotten
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
  return old;
}
