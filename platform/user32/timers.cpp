// Timers: per window and per thread; tests fire them on demand.
#include "platform/user32/wndtable.h"
#include "win/kernel32.h"
#include "win/platui.h"

using namespace plat::ui;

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
  TableLock lock(TableMutex());
  UINT_PTR tid = g_nextTimer++;
  g_threadTimers[tid] = proc;
  return tid;
}

extern "C" BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (hwnd) {
    WindowPtr w = Find(hwnd);
    return w && w->timers.erase(id) ? TRUE : FALSE;
  }
  TableLock lock(TableMutex());
  return g_threadTimers.erase(id) ? TRUE : FALSE;
}

extern "C" UINT PlatUiFireTimers(HWND hwnd) {
  std::vector<HWND> targets;
  if (hwnd) {
    targets.push_back(hwnd);
  } else {
    TableLock lock(TableMutex());
    for (auto& [k, w] : Table().windows)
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
