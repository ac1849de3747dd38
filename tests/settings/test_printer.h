// A printer of this driver on the test's machine, opened with full access,
// with the resource module in the driver directory.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "settings/udpaper.h"
#include "support/driverdir.h"
#include "win/advapi32.h"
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

// Stores user paper n (1..10) in the printer's data as one 44-byte record;
// sizes in thousandths of an inch.
inline void StoreTestUserPaper(HANDLE printer, int n, uint32_t width, uint32_t length, uint16_t unit,
                               const char16_t* label) {
  UdPaperEntry e{};
  e.width = width;
  e.length = length;
  e.unit = unit;
  e.name.Set(label);
  std::u16string value = u"UDPaper";
  for (char c : std::to_string(n)) value.push_back(static_cast<char16_t>(c));
  ASSERT_EQ(SetPrinterDataW(printer, value.data(), REG_BINARY, reinterpret_cast<LPBYTE>(&e), sizeof e), 0u);
}
