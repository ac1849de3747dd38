// The last-error code of the calling thread.
#include "win/kernel32.h"

namespace {
thread_local DWORD t_lastError = 0;
}

extern "C" DWORD GetLastError(void) { return t_lastError; }
extern "C" void SetLastError(DWORD err) { t_lastError = err; }
