// The spooler's user-mode output hook: the entry points the spooler calls in
// the module named by the printer data "SPLUserModePrinterDriver". The spooler
// finds them with GetProcAddress; these are their types.
#pragma once
#include "win/windef.h"

// Errors of the spooler's job calls.
#ifndef ERROR_INVALID_PRINTER_STATE
#define ERROR_INVALID_PRINTER_STATE 1906L  // StartDocPrinterW on a handle with a job
#endif
#ifndef ERROR_SPL_NO_STARTDOC
#define ERROR_SPL_NO_STARTDOC 3003L  // a job call on a handle without a job
#endif

extern "C" {

// Opens the hook's side of a job; hPrinter is the handle its WritePrinter
// calls use. Null refuses the job.
HANDLE DrvSplStartDoc(HANDLE hPrinter, DWORD JobId);
// One buffer of the job (one EngWritePrinter call of the graphics module).
BOOL DrvSplWritePrinter(HANDLE hDriver, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten);
VOID DrvSplEndDoc(HANDLE hDriver);
VOID DrvSplAbort(HANDLE hDriver);
// Frees the job handle; the handle is not used afterwards.
VOID DrvSplClose(HANDLE hDriver);
BOOL DrvSplStartPage(HANDLE hDriver);
BOOL DrvSplEndPage(HANDLE hDriver);

}  // extern "C"

typedef HANDLE (*PFN_DrvSplStartDoc)(HANDLE, DWORD);
typedef BOOL (*PFN_DrvSplWritePrinter)(HANDLE, LPVOID, DWORD, LPDWORD);
typedef VOID (*PFN_DrvSplEndDoc)(HANDLE);
typedef VOID (*PFN_DrvSplAbort)(HANDLE);
typedef VOID (*PFN_DrvSplClose)(HANDLE);
typedef BOOL (*PFN_DrvSplStartPage)(HANDLE);
typedef BOOL (*PFN_DrvSplEndPage)(HANDLE);
