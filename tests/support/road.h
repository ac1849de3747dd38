// A printer of this driver on the stand-in machine, set up for a test that
// prints: the built modules it needs in the driver directory, a port file, and
// the spooler's output hook when the test wants one.
#pragma once
#include <initializer_list>
#include <cstdint>
#include <string>
#include <vector>

#include "support/driverdir.h"
#include "win/advapi32.h"
#include "win/winspool.h"

namespace zttest {

// Names `hook` (a module in the driver directory) as the printer's output
// hook. True when the printer data took it.
inline bool SetOutputHook(HANDLE printer, const std::u16string& hook) {
  return SetPrinterDataW(printer, const_cast<LPWSTR>(u"SPLUserModePrinterDriver"), REG_SZ,
                         reinterpret_cast<LPBYTE>(const_cast<char16_t*>(hook.c_str())),
                         static_cast<DWORD>((hook.size() + 1) * sizeof(WCHAR))) == ERROR_SUCCESS;
}

// Installs each built module under its own name and adds the printer `name`
// on `port`, with `hook` as its output hook when given. Null on failure.
inline HANDLE AddRoadPrinter(const char16_t* name, const char16_t* port, std::initializer_list<const char*> modules,
                             const char16_t* hook = nullptr) {
  for (const char* m : modules) {
    const std::string built = m;
    if (!InstallModule(built, std::u16string(built.begin(), built.end()))) return nullptr;
  }
  PRINTER_INFO_2W info{};
  info.pPrinterName = const_cast<LPWSTR>(name);
  info.pDriverName = const_cast<LPWSTR>(u"VARDEN TRUSELO ZD-735");
  info.pPortName = const_cast<LPWSTR>(port);
  HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (printer && hook && !SetOutputHook(printer, hook)) {
    ClosePrinter(printer);
    return nullptr;
  }
  return printer;
}

// The printer's default DEVMODE that GetPrinterW level 2 hands over (its
// dmSize + dmDriverExtra bytes); empty when there is none or the call fails.
inline std::string PrinterInfoDevmode(const char16_t* name) {
  HANDLE printer = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(name), &printer, nullptr)) return {};
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<uint64_t> buf(needed / 8 + 1);  // aligned for the structure it receives
  std::string dm;
  if (GetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(buf.data()), static_cast<DWORD>(buf.size() * 8), &needed)) {
    const DEVMODEW* given = reinterpret_cast<const PRINTER_INFO_2W*>(buf.data())->pDevMode;
    if (given) dm.assign(reinterpret_cast<const char*>(given), size_t(given->dmSize) + given->dmDriverExtra);
  }
  ClosePrinter(printer);
  return dm;
}

// Makes `dm` the printer's default DEVMODE as an application does: its
// PRINTER_INFO_2 as GetPrinterW gives it, with `dm`, handed to SetPrinterW.
inline bool SetPrinterInfoDevmode(const char16_t* name, std::string dm) {
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW admin{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(const_cast<LPWSTR>(name), &printer, &admin)) return false;
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<uint64_t> buf(needed / 8 + 1);
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buf.data());
  bool ok = GetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(buf.data()), static_cast<DWORD>(buf.size() * 8), &needed);
  info->pDevMode = reinterpret_cast<DEVMODEW*>(dm.data());
  ok = ok && SetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(info), 0);
  ClosePrinter(printer);
  return ok;
}

}  // namespace zttest
