// A stand-in machine with one printer of this driver (resource module in the
// driver directory) for the tests of the module's entry points, and the
// DEVMODEs those tests hand in.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/test_printer.h"
#include "support/machine.h"
#include "ui/entry/entry.h"
#include "win/platctl.h"

namespace zttest {

class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override { AddTestPrinter(name, &printer); }
  void TearDown() override {
    if (printer) ClosePrinter(printer);
  }

  // The printer's value, or an empty vector when it is not there.
  std::vector<uint8_t> Data(const char16_t* value, DWORD* type = nullptr) {
    std::vector<uint8_t> data(4096);
    DWORD t = 0, needed = 0;
    if (GetPrinterDataW(printer, const_cast<LPWSTR>(value), &t, data.data(), static_cast<DWORD>(data.size()),
                        &needed) != ERROR_SUCCESS)
      return {};
    if (type) *type = t;
    data.resize(needed);
    return data;
  }

  // Stores `dm` as the printer's default settings (the installed units with them).
  void StoreDefault(const DriverDevmode& dm) {
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(kPrinterDefaultDevmodeValue), REG_BINARY,
                              reinterpret_cast<LPBYTE>(const_cast<DriverDevmode*>(&dm)), kDmTotalSize),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  // The DEVMODE DrvDocumentProperties builds for the printer from `in`.
  DriverDevmode Built(DEVMODEW* in = nullptr) {
    DriverDevmode out{};
    EXPECT_EQ(DrvDocumentProperties(nullptr, printer, name, &out.pub, in, DM_COPY), 1);
    return out;
  }

  TempMachine machine;
  WCHAR name[16] = u"ZD Printer";
  HANDLE printer = nullptr;
};

// A DEVMODE of another driver: the public part with the given fields, then
// `extra` private bytes of 0xEE.
inline std::vector<uint8_t> ForeignDevmode(uint16_t size, uint16_t extra, DWORD fields) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size) + extra, 0xEE);
  std::memset(bytes.data(), 0, size);
  DEVMODEW dm{};
  ImgPutText(&dm, 0, CCHDEVICENAME, u"Other Printer");
  dm.dmSpecVersion = size == 188 ? 0x320 : size == 212 ? 0x400 : 0x401;
  dm.dmDriverVersion = 0x100;
  dm.dmSize = size;
  dm.dmDriverExtra = extra;
  dm.dmFields = fields;
  dm.dmOrientation = DMORIENT_LANDSCAPE;
  dm.dmCopies = 3;
  dm.dmDuplex = DMDUP_VERTICAL;
  std::memcpy(bytes.data(), &dm, size < sizeof dm ? size : sizeof dm);
  return bytes;
}

inline std::u16string DeviceName(const DriverDevmode& dm) {
  char16_t name[CCHDEVICENAME + 1] = {};
  ImgGetText(&dm, 0, CCHDEVICENAME, name, CCHDEVICENAME + 1);
  return name;
}

}  // namespace zttest
