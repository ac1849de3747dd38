// A small module the kernel32 tests load by name: it counts its entry calls
// and reports them through the debug output of the platform it shares.
#include "win/kernel32.h"

namespace {
int g_attached = 0;
}

ZT_DLLEXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    ++g_attached;
    WCHAR path[MAX_PATH];
    GetModuleFileNameW(instance, path, MAX_PATH);  // known to the loader before the entry runs
    OutputDebugStringW(u"attach ");
    OutputDebugStringW(path);
    OutputDebugStringW(u"\n");
  } else if (reason == DLL_PROCESS_DETACH) {
    OutputDebugStringW(u"detach\n");
  }
  return TRUE;
}

ZT_DLLEXPORT int K32TestAttachCount() { return g_attached; }
ZT_DLLEXPORT int K32TestAdd(int a, int b) { return a + b; }
