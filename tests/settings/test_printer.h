// A printer of this driver on the test's machine, opened with full access,
// with the resource module in the driver directory.
#pragma once
#include <gtest/gtest.h>

#include "support/driverdir.h"
#include "win/winspool.h"

inline void AddTestPrinter(LPWSTR name, HANDLE* printer) {
  ASSERT_TRUE(zttest::InstallModule("ZT735SR1.DLL", u"ZT735SR1.DLL"));
  WCHAR driver[] = u"VARDEN TRUSELO ZD-735";
  PRINTER_INFO_2W info{};
  info.pPrinterName = name;
  info.pDriverName = driver;
  HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(added, nullptr);
  ClosePrinter(added);
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(name, printer, &access));
}
