// Timers: per window and per thread. Tests fire them on demand; a display's
// modal loop fires each when it falls due.
#include <algorithm>

#include "platform/user32/wndtable.h"
#include "win/kernel32.h"
#include "win/platui.h"

using namespace plat::ui;

namespace {
std::map<UINT_PTR, Timer> g_threadTimers;  // timers without a window
UINT_PTR g_nextTimer = 1;
constexpr UINT kMinimumPeriod = 10;  // shorter periods run at this one, as on Windows

Timer MakeTimer(UINT period, TIMERPROC proc) {
  period = std::max(period, kMinimumPeriod);
  return Timer{proc, period, GetTickCount() + period};
}

// Whether a timer falls due at now (tick counts wrap after 49 days).
bool Due(const Timer& t, DWORD now) { return static_cast<int32_t>(now - t.due) >= 0; }

// Fires the timers of hwnd (the thread's timers when null) for which pick
// answers true; each falls due again a period later.
template <class Pick>
UINT FireOf(HWND hwnd, DWORD now, Pick pick) {
  UINT fired = 0;
  if (hwnd) {
    WindowPtr w = Find(hwnd);
    if (!w) return 0;
    auto timers = w->timers;
    for (auto& [id, t] : timers) {
      auto it = w->timers.find(id);
      if (!Find(hwnd) || it == w->timers.end() || !pick(it->second)) continue;
      it->second.due = now + it->second.period;
      if (t.proc)
        t.proc(hwnd, WM_TIMER, id, now);
      else
        SendMessageW(hwnd, WM_TIMER, id, 0);
      ++fired;
    }
    return fired;
  }
  std::vector<std::pair<UINT_PTR, TIMERPROC>> chosen;
  {
    TableLock lock(TableMutex());
    for (auto& [id, t] : g_threadTimers)
      if (pick(t)) {
        t.due = now + t.period;
        chosen.emplace_back(id, t.proc);
      }
  }
  for (auto& [id, proc] : chosen) {
    if (proc) proc(nullptr, WM_TIMER, id, now);
    ++fired;
  }
  return fired;
}

template <class Pick>
UINT FireAll(HWND hwnd, Pick pick) {
  std::vector<HWND> targets;
  if (hwnd) {
    targets.push_back(hwnd);
  } else {
    TableLock lock(TableMutex());
    for (auto& [k, w] : Table().windows)
      if (!w->timers.empty()) targets.push_back(w->hwnd);
  }
  const DWORD now = GetTickCount();
  UINT fired = 0;
  for (HWND h : targets) fired += FireOf(h, now, pick);
  if (!hwnd) fired += FireOf(nullptr, now, pick);
  return fired;
}
}  // namespace

extern "C" UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT period, TIMERPROC proc) {
  if (hwnd) {
    WindowPtr w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    w->timers[id] = MakeTimer(period, proc);
    return id ? id : 1;
  }
  TableLock lock(TableMutex());
  UINT_PTR tid = g_nextTimer++;
  g_threadTimers[tid] = MakeTimer(period, proc);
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
  return FireAll(hwnd, [](const Timer&) { return true; });
}

extern "C" UINT PlatUiFireDueTimers(DWORD* wait) {
  const DWORD now = GetTickCount();
  const UINT fired = FireAll(nullptr, [now](const Timer& t) { return Due(t, now); });
  if (wait) {
    // Until the next timer falls due, from the time after these ran.
    const DWORD after = GetTickCount();
    DWORD next = INFINITE;
    auto consider = [&](const Timer& t) {
      const int32_t left = static_cast<int32_t>(t.due - after);
      next = std::min<DWORD>(next, left > 0 ? static_cast<DWORD>(left) : 0);
    };
    TableLock lock(TableMutex());
    for (auto& [k, w] : Table().windows)
      for (auto& [id, t] : w->timers) consider(t);
    for (auto& [id, t] : g_threadTimers) consider(t);
    *wait = next;
  }
  return fired;
}
