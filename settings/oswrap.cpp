/*
 * Supplies the product's fixed names, a decimal parser and a printer-data read that goes through
 * the graphics engine in kernel mode and the spooler otherwise.
 */
#include "settings/oswrap.h"

#include <cstring>
#include <string>

#if ZT735_KERNEL_MODE
#include "win/winddi.h"
#else
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/winspool.h"
#endif

LPCWSTR GetPdlName(void) { return u"QUILM2"; }
LPCWSTR GetModelName(void) { return u"VARDEN TRUSELO ZD-735"; }

// "120" runs through 1, 12 and 120; null or empty text gives 0.
DWORD ParseDecimalString(LPCWSTR text) {
  DWORD value = 0;
  if (!text) return 0;
  for (; *text; ++text) value = value * 10 + static_cast<DWORD>(*text - u'0');
  return value;
}

DWORD ReadPrinterData(HANDLE printer, ULONG_PTR /*ctx*/, LPCWSTR name, LPBYTE buf, DWORD size, LPDWORD needed) {
  if (!printer || !name || !buf || !size) return 1;
  DWORD type = 0;
  DWORD need = 0;
#if ZT735_KERNEL_MODE
  DWORD rc = EngGetPrinterData(printer, const_cast<LPWSTR>(name), &type, buf, size, &need);
#else
  DWORD rc = GetPrinterDataW(printer, const_cast<LPWSTR>(name), &type, buf, size, &need);
#endif
  // Set on failure too, so a caller whose buffer was too small can learn the size.
  if (needed) *needed = need;
  return rc == ERROR_SUCCESS ? 0 : 1;
}
