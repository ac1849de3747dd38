// The printer's stored default DEVMODE and the user papers in printer data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/devmode_default.h"
#include "settings/geometry.h"
#include "settings/udpaper.h"
#include "settings/test_printer.h"
#include "support/machine.h"
#include "win/advapi32.h"
#include "win/winspool.h"

namespace {

// Checks how a printer's default DEVMODE is taken from its printer data, or rebuilt and stored
// when the value there cannot be used, and how printer names, user paper sizes and process names
// are looked up. SetUp adds and opens a printer for the test. Store and Stored then write and read
// the raw value directly, so a test can damage it and see what is left afterwards. The handle h
// points at a null module cell.
class PrinterDefaultTest : public ::testing::Test {
 protected:
  void SetUp() override { AddTestPrinter(name, &printer); }  // printer data is written
  void TearDown() override {
    if (printer) ClosePrinter(printer);
  }

  std::vector<uint8_t> Stored() {
    std::vector<uint8_t> data(4096);
    DWORD type = 0, needed = 0;
    // A nonzero result is an error code, so a missing value comes back as an empty vector.
    if (GetPrinterDataW(printer, value, &type, data.data(), static_cast<DWORD>(data.size()), &needed) != 0)
      return {};
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    data.resize(needed);
    return data;
  }
  void Store(const void* data, DWORD size) {
    // ASSERT_EQ returns from Store alone; the calling test goes on after a failure. The cast is
    // there because SetPrinterDataW takes a non-const pointer.
    ASSERT_EQ(SetPrinterDataW(printer, value, REG_BINARY, static_cast<LPBYTE>(const_cast<void*>(data)), size), 0u);
  }

  zttest::TempMachine machine;
  WCHAR name[16] = u"ZD Printer";
  WCHAR value[16] = u"TAMOR NT";
  HANDLE printer = nullptr;
  HMODULE cell = nullptr;
  StrDllHandle h = &cell;
};

TEST_F(PrinterDefaultTest, MissingOrDamagedValueIsRebuiltAndStored) {
  DriverDevmode ours{};
  ASSERT_EQ(DevmodeBuildDefault(h, &ours, nullptr, printer), 1);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(&ours)), u"ZD Printer");

  DriverDevmode wrongSignature = ours;
  std::memcpy(reinterpret_cast<uint8_t*>(&wrongSignature) + 440, "X\0D\0R\0V\0", 8);
  // Begins with a good record, so it is the size that makes this value unusable.
  DriverDevmode longer[2] = {ours, ours};
  struct Case {
    const char* what;
    const void* data;
    DWORD size;
  } cases[] = {
      {"missing", nullptr, 0},
      {"too short", &ours, 100},
      {"too long", longer, sizeof longer},
      {"wrong signature", &wrongSignature, sizeof wrongSignature},
  };
  for (const Case& c : cases) {
    // Removes what the previous round rebuilt; with null data the value then stays missing.
    DeletePrinterDataW(printer, value);
    if (c.data) Store(c.data, c.size);
    DriverDevmode out;
    // A filler pattern, so that a byte the call leaves unwritten shows up in the comparison.
    std::memset(&out, 0x5A, sizeof out);
    ASSERT_EQ(PrinterDefaultDevmode(printer, &out, nullptr, h), 1) << c.what;
    EXPECT_EQ(std::memcmp(&out, &ours, sizeof out), 0) << c.what;
    const std::vector<uint8_t> stored = Stored();
    ASSERT_EQ(stored.size(), kDmTotalSize) << c.what;
    EXPECT_EQ(std::memcmp(stored.data(), &ours, kDmTotalSize), 0) << c.what;
  }
}

TEST_F(PrinterDefaultTest, ValidValueIsTakenAsStored) {
  DriverDevmode stored{};
  ASSERT_EQ(DevmodeBuildDefault(h, &stored, u"Another name", nullptr), 1);
  stored.ext.lpSourceUnit = 3;
  Store(&stored, sizeof stored);

  DriverDevmode out{};
  ASSERT_EQ(PrinterDefaultDevmode(printer, &out, nullptr, h), 1);
  EXPECT_EQ(out.ext.lpSourceUnit, 3);
  // The printer's own name replaces the stored one; the stored value is left.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(&out)), u"ZD Printer");
  EXPECT_EQ(Stored(), std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&stored),
                                           reinterpret_cast<uint8_t*>(&stored) + sizeof stored));
  EXPECT_EQ(PrinterDefaultDevmode(printer, nullptr, nullptr, h), 0);
}

TEST_F(PrinterDefaultTest, PrinterName) {
  WCHAR buf[32];
  ASSERT_EQ(GetPrinterNameByHandle(printer, buf, 32), 1);
  EXPECT_EQ(std::u16string(buf), u"ZD Printer");
  // The size counts the terminator: 5 units hold the four of "ZD P" and the closing zero.
  ASSERT_EQ(GetPrinterNameByHandle(printer, buf, 5), 1);
  EXPECT_EQ(std::u16string(buf), u"ZD P");
  buf[0] = u'x';
  EXPECT_EQ(GetPrinterNameByHandle(nullptr, buf, 32), 0);
  EXPECT_EQ(buf[0], u'x');
}

TEST_F(PrinterDefaultTest, UserPaperSizesFromPrinterData) {
  UdPaperEntry e{};
  e.width = 11693;  // 297 mm
  e.length = 8267;  // 210 mm
  e.unit = 1;
  e.name.Set(u"Wide");
  WCHAR paper3[16] = u"UDPaper3";
  ASSERT_EQ(SetPrinterDataW(printer, paper3, REG_BINARY, reinterpret_cast<LPBYTE>(&e), sizeof e), 0u);
  // A value of the wrong size is not a user paper: the factory size stands.
  uint8_t odd[48] = {};
  std::memcpy(odd, &e, sizeof e);
  WCHAR paper5[16] = u"UDPaper5";
  ASSERT_EQ(SetPrinterDataW(printer, paper5, REG_BINARY, odd, sizeof odd), 0u);

  // Codes 515 and 517 stand for papers 3 and 5. In tenths of a millimetre 11693 thousandths of an
  // inch is 2970.02 and 8267 is 2099.8, so the expected 2100 needs rounding, not truncation. Paper
  // 2 has no stored value and the last row has no printer, so both give the factory size.
  struct Case {
    int16_t code;
    HANDLE printer;
    LONG w, l;
  } cases[] = {
      {515, printer, 2970, 2100}, {517, printer, 2100, 2100}, {514, printer, 2100, 2100}, {515, nullptr, 2100, 2100},
  };
  for (const Case& c : cases) {
    LONG w = 0, l = 0;
    ASSERT_EQ(GetUdPaperSize(c.code, &w, &l, c.printer), 1) << c.code;
    EXPECT_EQ(w, c.w) << c.code;
    EXPECT_EQ(l, c.l) << c.code;
  }
  // Code 9 is not a user paper: the call gives 0 and must leave the width as it was.
  LONG w = -1;
  EXPECT_EQ(GetUdPaperSize(9, &w, nullptr, printer), 0);
  EXPECT_EQ(w, -1);

  // The page geometry of user paper 3 centres the 297 mm wide sheet in tray 7.
  DriverDevmode dm{};
  ASSERT_EQ(DevmodeBuildDefault(h, &dm, nullptr, printer), 1);
  dm.pub.dmPaperSize = 515;
  ASSERT_EQ(CalcPageGeometry(h, &dm, printer), 1);
  EXPECT_EQ(dm.pub.dmPaperWidth, 2970);
  EXPECT_EQ(dm.pub.dmPaperLength, 2100);
  // Ten times dmPaperWidth: 2970 tenths of a millimetre are 29700 hundredths.
  EXPECT_EQ(dm.base.printableArea[2], 29700);
}

// The match runs against the end of the running program's name, so the first two checks depend on
// the test binary's name ending in test_settings.
TEST(ProcessName, EndsWithWithoutCase) {
  EXPECT_TRUE(IsProcessNamed(u"TEST_SETTINGS"));
  EXPECT_TRUE(IsProcessNamed(u"settings"));  // no separator is needed before the match
  EXPECT_FALSE(IsProcessNamed(u"EXCEL.EXE"));
  EXPECT_FALSE(IsExcelProcess());
  EXPECT_FALSE(IsProcessNamed(std::u16string(300, u'a').c_str()));
  EXPECT_FALSE(IsProcessNamed(nullptr));
}

}  // namespace
