// The window table and class registry behind the user32 units (classes,
// windows, geometry, messages, focus, timers, painting); not seen by the
// driver or the other platform modules.
#pragma once
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/user32/wnd.h"

namespace plat::ui {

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

struct WindowTable {
  std::map<uintptr_t, WindowPtr> windows;
  std::map<std::u16string, ClassInfo> classes;  // by lower-case name
  uintptr_t next = 0x10000;
  HWND focus = nullptr;
  std::deque<Posted> posted;
  bool builtinsReady = false;
};

// The one table of the process and the lock that guards it.
WindowTable& Table();
std::recursive_mutex& TableMutex();
using TableLock = std::lock_guard<std::recursive_mutex>;

// Lower-case form of a class name, the key of the registry (an atom of a
// predefined class stands for its name).
std::u16string Lower(std::u16string s);
std::u16string ClassKey(LPCWSTR name);
// Registers the standard and common controls once, before the first window.
void EnsureBuiltins();

// Offset of a window's client area on the screen.
POINT Origin(HWND hwnd);

}  // namespace plat::ui
