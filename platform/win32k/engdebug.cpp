// Engine errors and diagnostics. The engine's last error is the thread's
// Win32 last error; debug text goes to the same capture as
// OutputDebugString; a debugger break is counted and never stops the process.
#include <atomic>
#include <cstdio>
#include <string>

#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/winddi.h"

namespace {
std::atomic<ULONG> g_breaks{0};
}

extern "C" VOID EngSetLastError(ULONG err) { SetLastError(err); }

extern "C" ULONG EngGetLastError(VOID) { return GetLastError(); }

// The format is the C library's (ANSI text); the result is passed on as ANSI.
extern "C" VOID EngDebugPrint(PCSTR prefix, PCSTR format, va_list ap) {
  std::string text = prefix ? prefix : "";
  if (format) {
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n > 0) {
      std::string body(static_cast<size_t>(n) + 1, '\0');
      std::vsnprintf(body.data(), body.size(), format, ap);
      body.resize(static_cast<size_t>(n));
      text += body;
    }
  }
  if (!text.empty()) OutputDebugStringA(text.c_str());
}

extern "C" VOID EngDebugBreak(VOID) { g_breaks.fetch_add(1); }

extern "C" ULONG PlatEngDebugBreakCount(void) { return g_breaks.load(); }

extern "C" void PlatEngDebugBreakClear(void) { g_breaks.store(0); }
