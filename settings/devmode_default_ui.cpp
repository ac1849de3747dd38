// The printer's stored default DEVMODE and the calling process, as the user-interface module sees them.
#include "settings/devmode_default.h"

#include <cstring>
#include <vector>

#include "settings/oswrap.h"
#include "win/kernel32.h"
#include "win/winspool.h"

// Fetches a printer's name and its stored default DEVMODE through the spooler, and tests the file
// name of the running program. PrinterDefaultDevmode joins the printer calls: it settles the
// device name first, then tries the stored value, and only when that read fails builds a fresh
// DEVMODE and writes it back, so that a later call can read it.
int GetPrinterNameByHandle(HANDLE printer, WCHAR* buffer, size_t capacity) {
  if (!printer || !buffer || capacity == 0) return 0;
  DWORD needed = 0;
  GetPrinterW(printer, 1, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_1W)) return 0;
  std::vector<uint64_t> block((needed + 7) / 8);
  auto* info = reinterpret_cast<PRINTER_INFO_1W*>(block.data());
  if (!GetPrinterW(printer, 1, reinterpret_cast<LPBYTE>(block.data()), needed, &needed) || !info->pName) return 0;
  size_t i = 0;
  for (; i + 1 < capacity && info->pName[i]; ++i) buffer[i] = info->pName[i];
  buffer[i] = 0;
  return 1;
}

bool ReadPrinterDefaultDevmode(HANDLE printer, DriverDevmode* out) {
  DWORD needed = 0;
  // The spooler reports the value's size in needed: a shorter value reads without error but fails
  // the size test, a longer one fails the call itself.
  return out &&
         ReadPrinterData(printer, 0, kPrinterDefaultDevmodeValue, reinterpret_cast<LPBYTE>(out), sizeof *out,
                         &needed) == 0 &&
         needed == sizeof *out && DevmodeValidate(out);
}

int PrinterDefaultDevmode(HANDLE printer, DriverDevmode* out, const char16_t* deviceName, StrDllHandle h) {
  if (!out) return 0;
  char16_t name[CCHDEVICENAME] = {};
  if (deviceName) {
    for (size_t i = 0; i + 1 < CCHDEVICENAME && deviceName[i]; ++i) name[i] = deviceName[i];
  } else {
    GetPrinterNameByHandle(printer, name, CCHDEVICENAME);
  }

  const bool read = ReadPrinterDefaultDevmode(printer, out);
  // Has to follow the read, which fills the whole structure, stored name included.
  ImgPutText(out, DM_OFFSET(pub.dmDeviceName), CCHDEVICENAME, name);
  if (read) return 1;

  // Missing or damaged: a fresh default replaces it.
  DevmodeBuildDefault(h, out, name, printer);
  WritePrinterData(printer, 0, kPrinterDefaultDevmodeValue, reinterpret_cast<const BYTE*>(out), sizeof *out,
                   REG_BINARY);
  return 1;
}

bool IsProcessNamed(const WCHAR* name) {
  if (!name) return false;
  const size_t n = static_cast<size_t>(lstrlenW(name));
  WCHAR file[MAX_PATH + 1] = {};
  const DWORD len = GetModuleFileNameW(nullptr, file, MAX_PATH + 1);
  // A path too long for the buffer is cut and returns MAX_PATH + 1, so its end would not be the
  // file name's.
  if (len == 0 || len > MAX_PATH || len < n) return false;
  // Any file name that ends in the text matches; no separator is needed before it.
  return lstrcmpiW(file + (len - n), name) == 0;
}

bool IsExcelProcess() { return IsProcessNamed(u"EXCEL.EXE"); }
