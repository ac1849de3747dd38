// Engine services of the graphics module that reach the spooler: its printer
// data and the job's output, both on the printer handle the module was given.
#include "win/winddi.h"
#include "win/winspool.h"

extern "C" {

DWORD EngGetPrinterData(HANDLE hPrinter, LPWSTR valueName, LPDWORD type, LPBYTE data, DWORD cjSize,
                        LPDWORD needed) {
  return GetPrinterDataW(hPrinter, valueName, type, data, cjSize, needed);
}

BOOL EngWritePrinter(HANDLE hPrinter, LPVOID buf, DWORD cbBuf, LPDWORD written) {
  return WritePrinter(hPrinter, buf, cbBuf, written);
}

}  // extern "C"
