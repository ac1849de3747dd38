// Exports of ZT735UM1, the spooler's output hook for the printer.
#include "spool/spljob.h"
#include "win/kernel32.h"
#include "win/winspool.h"
#include "win/winsplp.h"

using zt::spl::Job;

namespace {
HINSTANCE g_module = nullptr;
}

// Module entry: keeps the module handle; the module needs nothing per thread.
ZT_DLLEXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

ZT_DLLEXPORT HANDLE DrvSplStartDoc(HANDLE hPrinter, DWORD JobId) {
  return zt::spl::JobCreate(hPrinter, JobId, WritePrinter);
}

ZT_DLLEXPORT BOOL DrvSplWritePrinter(HANDLE hDriver, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  Job* job = zt::spl::JobFromHandle(hDriver);
  return zt::spl::JobWrite(job, pBuf, cbBuf, pcWritten);
}

// The job ends with its CLOSE record; the end and the abort of the document
// need nothing more here.
ZT_DLLEXPORT VOID DrvSplEndDoc(HANDLE) {}
ZT_DLLEXPORT VOID DrvSplAbort(HANDLE) {}

ZT_DLLEXPORT VOID DrvSplClose(HANDLE hDriver) {
  zt::spl::JobFree(zt::spl::JobFromHandle(hDriver));
}

ZT_DLLEXPORT BOOL DrvSplStartPage(HANDLE) { return TRUE; }
ZT_DLLEXPORT BOOL DrvSplEndPage(HANDLE) { return TRUE; }
