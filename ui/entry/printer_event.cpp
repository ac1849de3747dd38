// Printer events from the spooler and the registration of the spooler-side
// output module in the printer's data.
#include <string>

#include "settings/devmode_default.h"
#include "settings/locked_block.h"
#include "settings/oswrap.h"
#include "ui/entry/entry.h"
#include "win/advapi32.h"
#include "win/kernel32.h"

namespace {

constexpr size_t kNameUnits = kUserModeDriverValueBytes / sizeof(WCHAR);

// The spooler-side module's file name, zero-filled to the value's 128 bytes.
void UserModeDriverName(WCHAR (&name)[kNameUnits]) {
  for (WCHAR& c : name) c = 0;
  GetDriverFileName(name, kNameUnits, 5, 1);
}

}  // namespace

void SetUserModeDriverName(HANDLE hPrinter) {
  WCHAR expected[kNameUnits];
  UserModeDriverName(expected);
  WCHAR stored[kNameUnits + 1] = {};  // the extra unit terminates a value that fills all 128 bytes
  DWORD type = 0, needed = 0;
  if (GetPrinterDataW(hPrinter, const_cast<LPWSTR>(kUserModeDriverValue), &type, reinterpret_cast<LPBYTE>(stored),
                      kUserModeDriverValueBytes, &needed) == ERROR_SUCCESS &&
      std::u16string_view(stored) == std::u16string_view(expected))
    return;

  // Written straight into the printer's key, so that a handle opened without
  // administrator rights still repairs the value.
  auto* info = static_cast<PRINTER_INFO_2W*>(GetPrinterInfo(hPrinter, 2));
  if (!info) return;
  if (info->pPrinterName) {
    std::u16string path = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";
    path += info->pPrinterName;
    path += u"\\PrinterDriverData";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
      const DWORD bytes = static_cast<DWORD>((std::u16string_view(expected).size() + 1) * sizeof(WCHAR));
      RegSetValueExW(key, kUserModeDriverValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(expected), bytes);
      RegFlushKey(key);
      RegCloseKey(key);
    }
  }
  FreeLockedBlock(info);
}

BOOL QX_DrvPrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD, LPARAM) {
  WriteEntryLine(u"QX_DrvPrinterEvent");
  if (DriverEvent != PRINTER_EVENT_ADD_CONNECTION && DriverEvent != PRINTER_EVENT_INITIALIZE) return TRUE;
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(pPrinterName, &printer, &access)) return TRUE;

  // A value that cannot be stored (a full disk) fails the event with its
  // error: a printer without its data is never reported as set up.
  DWORD failed = ERROR_SUCCESS;
  if (DriverEvent == PRINTER_EVENT_INITIALIZE) {
    StrDllHandle h = StrDllOpen();
    if (!h) {
      ClosePrinter(printer);
      return FALSE;
    }
    // A new printer gets its default DEVMODE.
    if (auto* dm = static_cast<DriverDevmode*>(AllocLockedBlock(kDmTotalSize))) {
      DevmodeBuildDefault(h, dm, pPrinterName, printer);
      if (!WritePrinterData(printer, 0, kPrinterDefaultDevmodeValue, reinterpret_cast<const BYTE*>(dm), kDmTotalSize,
                            REG_BINARY))
        failed = GetLastError();
      FreeLockedBlock(dm);
    }
    StrDllClose(h);
  }

  WCHAR name[kNameUnits];
  UserModeDriverName(name);
  if (failed == ERROR_SUCCESS)
    failed = SetPrinterDataW(printer, const_cast<LPWSTR>(kUserModeDriverValue), REG_SZ,
                             reinterpret_cast<LPBYTE>(name), kUserModeDriverValueBytes);
  ClosePrinter(printer);
  if (failed == ERROR_SUCCESS) return TRUE;
  SetLastError(failed);
  return FALSE;
}
