#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "settings/devmode_default.h"

namespace {

struct Field {
  size_t offset;
  size_t width;
  uint32_t value;
};

// Every default field with a value other than 0, as the defaults table states
// it. Every other byte of a default DEVMODE outside the header is 0.
const Field kDefaults[] = {
    {76, 2, 1},  // dmOrientation
    {78, 2, 9},  // dmPaperSize
    {86, 2, 1},  // dmCopies
    {90, 2, 600},  // dmPrintQuality
    {92, 2, 1},  // dmColor
    {778, 1, 2},  // lpGraphicsMode
    {781, 1, 0},  // Layout_Check
    {782, 1, 8},  // lpLayout
    {783, 1, 1},  // lpOrder
    {873, 1, 0},  // ZoomCheck
    {874, 2, 100},  // Zoom
    {878, 1, 1},  // lpBooklet
    {879, 1, 1},  // lpOverlay
    {881, 1, 0},  // OverlayPrompt
    {1406, 1, 1},  // lpWatermarkOrder
    {1407, 1, 0},  // Watermark_Use
    {1409, 1, 0},  // FirstPageOnly
    {1411, 1, 1},  // FontUseFlg
    {1420, 1, 1},  // lpLayout_Select
    {1421, 1, 1},  // Sort_Check
    {1422, 1, 0},  // Collate_Check
    {1423, 1, 1},  // Layout_Check2
    {1424, 1, 0},  // Nup_Check
    {1425, 1, 0},  // lpBorder2
    {1426, 1, 0},  // Duplex_Check
    {1427, 1, 2},  // lpDuplex
    {1428, 1, 0},  // Staple_Check
    {1429, 1, 2},  // lpStaple
    {1430, 1, 0},  // Punch_Check
    {1431, 1, 1},  // lpPunch
    {1432, 1, 2},  // lpPunchHoles
    {1433, 1, 0},  // Booklet_Check
    {1434, 1, 0},  // lpBookletMode
    {1435, 1, 0},  // EngBooklet_Check
    {1436, 1, 0},  // lpEngBooklet
    {1437, 1, 0},  // lpBooklet2
    {1438, 1, 0},  // BindMargin_Check
    {1439, 1, 10},  // fMargin
    {1440, 1, 1},  // lpBindMargin
    {1441, 1, 10},  // bMargin
    {1442, 1, 1},  // MarginEqual_Check
    {1443, 1, 1},  // lpMarginMode
    {1444, 1, 1},  // lpWaitMode
    {1445, 1, 0},  // lpErrDiffMode
    {1446, 1, 1},  // lpJobMode
    {1447, 1, 0},  // lpOhpIntlvType
    {1448, 1, 1},  // option 131 choice
    {1449, 1, 0},  // UnDisplayPassword_Check
    {1450, 1, 0},  // Password_Check
    {1539, 1, 0},  // PaperLess_Check
    {1540, 1, 0},  // option 203 number
    {1541, 1, 0},  // option 204 number
    {1542, 1, 0},  // lpWidePaperPos
    {1543, 2, 7},  // default source copy
    {1545, 2, 2},  // lpOutputTray
    {1551, 2, 2100},  // UDPaperWidth
    {1553, 2, 2100},  // UDPaperLength
    {1555, 1, 1},  // lpUDPaperUnit
    {1556, 2, 2100},  // UDMediaWidth
    {1558, 2, 2100},  // UDMediaLength
    {1560, 1, 1},  // lpUDMediaUnit
    {1561, 1, 1},  // lpOutputOrder
    {1562, 2, 1},  // lpOIPaperTray
    {1564, 2, 1},  // lpUDPaperType
    {1566, 2, 1},  // lpUDMediaType
    {1568, 1, 0},  // lpOutputMethod
    {1569, 1, 0},  // Set_CenterFinish_Check
    {1571, 2, 1},  // lpFrontCoverTray
    {1574, 2, 1},  // lpBackCoverTray
    {1576, 1, 1},  // lpMediaType
    {1577, 1, 1},  // lpCoverMediaType
    {1578, 2, 0},  // lpCoverSource
    {1580, 1, 0},  // option 1000 flag
    {1581, 2, 0},  // option 1001 choice
    {1583, 1, 0},  // InterSheet_Check
    {1584, 1, 0},  // FrontCoverSheet_Check
    {1585, 2, 1},  // lpFrontPITray
    {1587, 1, 0},  // BackCoverSheet_Check
    {1588, 2, 1},  // lpBackPITray
    {1590, 1, 0},  // InsertCoverSheet_Check
    {1591, 2, 1},  // lpInsertPITray
    {1593, 1, 0},  // Mixplex_Check
    {1594, 1, 1},  // lpCoverSheetTray
    {2083, 1, 1},  // lpInterSheetList
    {2084, 1, 6},  // lpInterSheetListPRNType
    {2085, 2, 4096},  // lpInterSheetListTray
    {2087, 1, 1},  // lpInterSheetListBinding
    {2088, 1, 0},  // PrnTabIndex
    {2090, 1, 2},  // lpTabTextOrient
    {2091, 1, 2},  // lpTabTextAlign
    {2092, 1, 0},  // POD_Check
    {2093, 1, 0},  // POD_Nup_Check
    {2094, 1, 0},  // POD_OnePerSheet_Check
    {2095, 1, 1},  // lpPOD_OnePerSheet
    {2096, 1, 0},  // POD_Duplex_Check
    {2097, 1, 0},  // POD_Booklet_Check
    {2098, 1, 1},  // lpPOD_Booklet
    {2099, 1, 0},  // Chapter_Check
    {2100, 1, 0},  // POD_BindMargin_Check
    {2101, 1, 0},  // CenterFinish_Check
    {2102, 1, 1},  // lpCenterFinish
    {2103, 1, 0},  // POD_Staple_Check
    {2104, 1, 0},  // POD_Punch_Check
    {2105, 1, 0},  // WaitMode_Check
    {2106, 1, 0},  // TandemMode_Check
    {2107, 1, 0},  // lpTandemMode
    {2108, 1, 0},  // JobComb_Check
    {2109, 1, 0},  // UnDisplayJob_Check
    {2132, 1, 0},  // lpJobCombType
    {2133, 1, 0},  // lpJobModeSpl
    {2134, 1, 0},  // ImageShift_Check
    {2135, 1, 0},  // lpImgShiftMode
    {2136, 1, 1},  // lpImgShiftDirectLRF
    {2137, 1, 1},  // lpImgShiftDirectUDF
    {2138, 2, 0},  // ImgShiftValueLRF
    {2140, 2, 0},  // ImgShiftValueUDF
    {2142, 2, 0},  // ImgShiftPageIntervalF
    {2144, 1, 0},  // lpImgShiftDirectLRB
    {2145, 1, 1},  // lpImgShiftDirectUDB
    {2146, 2, 0},  // ImgShiftValueLRB
    {2148, 2, 0},  // ImgShiftValueUDB
    {2150, 2, 0},  // ImgShiftPageIntervalB
    {2152, 1, 1},  // ImgShiftBackAuto_Check
    {2153, 1, 1},  // OverlayOrder_Check
    {2154, 1, 3},  // lpDither
    {2155, 1, 0},  // SaveToner
    {2156, 2, 0},  // Intensity
    {2158, 1, 1},  // lpSmoothing
    {2159, 1, 0},  // EngSaveToner_Check
    {2161, 1, 0},  // PrintCAD_Check
    {2162, 1, 1},  // lpPrintCADMode
    {2163, 1, 0},  // f1Plane1Bit_Check
    {2164, 2, 0},  // Density
    {2166, 1, 0},  // option 227 choice
    {2167, 1, 2},  // lpOutput
    {2168, 2, 200},  // lpQuality
    {2170, 1, 0},  // CoverSheet
    {2171, 1, 0},  // option 71 flag
    {2172, 1, 0},  // option 72 flag
    {2215, 1, 1},  // EcmTab
    {2216, 1, 0},  // IntlComTab
    {2217, 1, 0},  // FaxV34_CheckTab
    {2218, 1, 0},  // SubAddress
    {2261, 1, 0},  // SenderID
    {2324, 1, 1},  // lpSourceUnit
    {2325, 1, 1},  // lpOutputUnit
    {2326, 1, 2},  // lpHardDisk
    {2327, 1, 1},  // lpFAXUnit
    {2328, 1, 1},  // lpMemory
    {2329, 1, 1},  // lpNetworkCard
    {2330, 1, 2},  // lpCopierHardDisk
    {2331, 1, 0},  // lpFoldUnit
    {2332, 1, 0},  // lpAutoDuplexUnit
    {2333, 1, 0},  // lpSaddleUnit
    {2334, 1, 0},  // lpTandem
    {2335, 1, 1},  // lpEngine
    {2336, 1, 0},  // lpFinisher
    {2337, 1, 1},  // lpTrimmer
    {2338, 1, 0},  // lpLargeCapacityTray
    {2339, 1, 0},  // lpPunchKit
    {2340, 1, 1},  // lpPunchZFold
    {2564, 1, 0},  // saved zoom switch
    {2565, 2, 600},  // lpResolution
    {2578, 1, 0},  // option 213 flag
    {2579, 1, 0},  // parameter 235 value
    {2580, 1, 0},  // option 215 flag
    {2581, 1, 2},  // parameter 239 value
    {2582, 1, 0},  // option 229 choice
    {2583, 1, 0},  // option 230 choice
    {2584, 1, 0},  // option 228 flag
    {80, 2, 2970},  // dmPaperLength
    {82, 2, 2100},  // dmPaperWidth
    {88, 2, 7},  // dmDefaultSource
    {94, 2, 1},  // dmDuplex
    {96, 2, 600},  // dmYResolution
    {776, 2, 9},  // lpOutputPaper
    {779, 1, 2},  // derived graphics mode
    {788, 1, 1},  // spooler output mode
    {871, 2, 9999},  // maximum copies
    {1537, 2, 9},  // paper size seen
    {1570, 1, 1},  // lpFrontCover
    {1573, 1, 1},  // lpBackCover
    {2423, 2, 257},  // ZTOutputPaperSize
    {2572, 1, 1},  // option 117 flag
    {2573, 1, 1},  // option 118 flag
    {2574, 1, 1},  // option 119 flag
    {2575, 1, 1},  // option 120 flag
};

uint32_t Get(const void* dm, size_t off, size_t width) {
  uint32_t v = 0;
  for (size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(static_cast<const uint8_t*>(dm)[off + i]) << (8 * i);
  return v;
}

class DevmodeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(DevmodeBuildDefault(h, &dm, u"Printer", nullptr), 1); }
  HMODULE cell = nullptr;
  StrDllHandle h = &cell;
  DriverDevmode dm{};
};

TEST_F(DevmodeTest, DefaultByteForByte) {
  std::vector<bool> named(kDmTotalSize, false);
  auto mark = [&](size_t off, size_t n) {
    for (size_t i = 0; i < n; ++i) named[off + i] = true;
  };
  for (const Field& f : kDefaults) {
    if (f.value == 0) continue;
    EXPECT_EQ(Get(&dm, f.offset, f.width), f.value) << "byte " << f.offset;
    mark(f.offset, f.width);
  }
  // Header and identity.
  const uint8_t header[] = {0x01, 0x04, 0x00, 0x43, 220, 0, 0x5B, 0x09, 0x03, 0x37, 0, 0};
  EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(&dm) + 64, header, sizeof header), 0);
  EXPECT_EQ(dm.pub.dmScale, 100);
  EXPECT_EQ(dm.pub.dmTTOption, 2);
  EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(&dm) + 440, "Z\0D\0R\0V\0", 8), 0);
  EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(&dm) + 1416, "4321", 4), 0);
  EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(&dm) + 2593, "735\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 18), 0);
  EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(&dm) + 2611, "1234", 4), 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(&dm)), u"Printer");
  mark(0, 14);  // "Printer"
  mark(64, 12);
  mark(84, 2);
  mark(98, 2);
  mark(440, 8);
  mark(1416, 4);
  mark(2593, 3);
  mark(2611, 4);
  for (size_t i = 0; i < kDmTotalSize; ++i) {
    if (named[i]) continue;
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&dm)[i], 0) << "byte " << i;
  }

  EXPECT_TRUE(DevmodeValidate(&dm));
  EXPECT_EQ(dm.ext.lpDuplex, 2);  // duplex is not switched on by default
}

TEST_F(DevmodeTest, DeviceNameIsCutTo31Units) {
  const std::u16string longName(40, u'N');
  ASSERT_EQ(DevmodeBuildDefault(h, &dm, longName.c_str(), nullptr), 1);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(&dm)), longName.substr(0, 31));
  DevmodeInitHeader(&dm, u"Short");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(&dm)), u"Short");
}

TEST_F(DevmodeTest, ValidateRefusesAnythingButOurs) {
  struct Case {
    const char* what;
    void (*damage)(DriverDevmode&);
    bool valid;
  } cases[] = {
      {"ours", [](DriverDevmode&) {}, true},
      {"version 0x0300", [](DriverDevmode& d) { d.pub.dmDriverVersion = 0x0300; }, true},
      {"version 0xC300", [](DriverDevmode& d) { d.pub.dmDriverVersion = 0xC300; }, true},
      {"version 0x4301", [](DriverDevmode& d) { d.pub.dmDriverVersion = 0x4301; }, false},
      {"spec version", [](DriverDevmode& d) { d.pub.dmSpecVersion = 0x0400; }, false},
      {"dmSize", [](DriverDevmode& d) { d.pub.dmSize = 156; }, false},
      {"dmDriverExtra", [](DriverDevmode& d) { d.pub.dmDriverExtra = 2394; }, false},
      {"signature", [](DriverDevmode& d) { reinterpret_cast<uint8_t*>(&d)[446] = 'W'; }, false},
      {"model id", [](DriverDevmode& d) { d.ext.modelId[2] = '6'; }, false},
      {"model id with trailing bytes", [](DriverDevmode& d) { std::memcpy(d.ext.modelId + 4, "xyz", 3); }, true},
  };
  for (const Case& c : cases) {
    DriverDevmode d = dm;
    c.damage(d);
    EXPECT_EQ(DevmodeValidate(&d), c.valid) << c.what;
    EXPECT_EQ(DevmodeSameDriver(&d.pub, &dm.pub), c.valid) << c.what;
  }
  EXPECT_FALSE(DevmodeValidate(static_cast<const DEVMODEW*>(nullptr)));
  EXPECT_FALSE(DevmodeSameDriver(&dm.pub, nullptr));
  EXPECT_TRUE(DevmodeSameModel(&dm, &dm));
  EXPECT_FALSE(DevmodeSameModel(&dm, nullptr));
}

// A foreign DEVMODE only as large as it says it is: the tests must not read
// the private part it does not have (the sanitizer watches the heap block).
TEST_F(DevmodeTest, ShortForeignDevmodeIsNotReadBeyondItsSize) {
  for (WORD extra : {0, 100}) {
    std::vector<uint8_t> block(sizeof(DEVMODEW) + extra);
    std::memcpy(block.data(), &dm.pub, sizeof(DEVMODEW));
    auto* foreign = reinterpret_cast<DEVMODEW*>(block.data());
    foreign->dmDriverExtra = extra;
    EXPECT_FALSE(DevmodeValidate(foreign));
    EXPECT_FALSE(DevmodeSameDriver(foreign, foreign));
  }
}

TEST_F(DevmodeTest, MergeOfForeignPublicFields) {
  struct Case {
    const char* what;
    DWORD fields;
    SHORT paper, width, length, copies, duplex, quality, orientation, source;
    SHORT wantPaper, wantWidth, wantLength, wantCopies, wantDuplex, wantQuality, wantOrientation, wantSource;
  } cases[] = {
      {"A4 turned sideways", DM_PAPERWIDTH, 0, 2970, 2100, 0, 0, 0, 0, 0, 9, 2970, 2100, 1, 1, 600, 1, 7},
      {"A5 by size", DM_PAPERWIDTH | DM_PAPERLENGTH, 0, 1485, 2100, 0, 0, 0, 0, 0, 11, 1485, 2100, 1, 1, 600, 1, 7},
      {"unknown code with size", DM_PAPERSIZE | DM_PAPERWIDTH, 4, 1234, 2345, 0, 0, 0, 0, 0, 9, 1234, 2345, 1, 1, 600, 1, 7},
      {"unknown size", DM_PAPERWIDTH, 0, 1234, 2345, 0, 0, 0, 0, 0, 9, 1234, 2345, 1, 1, 600, 1, 7},
      {"code sets size", DM_PAPERSIZE, 8, 1, 1, 0, 0, 0, 0, 0, 8, 2970, 4200, 1, 1, 600, 1, 7},
      {"copies 0", DM_COPIES, 0, 0, 0, 0, 0, 0, 0, 0, 9, 2100, 2970, 1, 1, 600, 1, 7},
      {"copies 10000", DM_COPIES, 0, 0, 0, 10000, 0, 0, 0, 0, 9, 2100, 2970, 1, 1, 600, 1, 7},
      {"copies 9999", DM_COPIES, 0, 0, 0, 9999, 0, 0, 0, 0, 9, 2100, 2970, 9999, 1, 600, 1, 7},
      {"duplex 3", DM_DUPLEX, 0, 0, 0, 0, 3, 0, 0, 0, 9, 2100, 2970, 1, 3, 600, 1, 7},
      {"duplex 4", DM_DUPLEX, 0, 0, 0, 0, 4, 0, 0, 0, 9, 2100, 2970, 1, 1, 600, 1, 7},
      {"400 dpi", DM_PRINTQUALITY, 0, 0, 0, 0, 0, 400, 0, 0, 9, 2100, 2970, 1, 1, 400, 1, 7},
      {"300 dpi", DM_PRINTQUALITY, 0, 0, 0, 0, 0, 300, 0, 0, 9, 2100, 2970, 1, 1, 600, 1, 7},
      {"landscape", DM_ORIENTATION, 0, 0, 0, 0, 0, 0, 2, 0, 9, 2100, 2970, 1, 1, 600, 2, 7},
      {"orientation 3", DM_ORIENTATION, 0, 0, 0, 0, 0, 0, 3, 0, 9, 2100, 2970, 1, 1, 600, 1, 7},
      {"tray 259", DM_DEFAULTSOURCE, 0, 0, 0, 0, 0, 0, 0, 259, 9, 2100, 2970, 1, 1, 600, 1, 259},
      {"tray 3", DM_DEFAULTSOURCE, 0, 0, 0, 0, 0, 0, 0, 3, 9, 2100, 2970, 1, 1, 600, 1, 7},
      {"fields not named", 0, 8, 1, 1, 5, 3, 400, 2, 259, 9, 2100, 2970, 1, 1, 600, 1, 7},
  };
  for (const Case& c : cases) {
    DEVMODEW src{};
    src.dmSpecVersion = 0x0401;
    src.dmSize = sizeof src;
    src.dmFields = c.fields;
    src.dmPaperSize = c.paper;
    src.dmPaperWidth = c.width;
    src.dmPaperLength = c.length;
    src.dmCopies = c.copies;
    src.dmDuplex = c.duplex;
    src.dmPrintQuality = c.quality;
    src.dmOrientation = c.orientation;
    src.dmDefaultSource = c.source;
    DriverDevmode d = dm;
    MergePublicDevmodeFields(h, &src, &d);
    EXPECT_EQ(d.pub.dmPaperSize, c.wantPaper) << c.what;
    EXPECT_EQ(d.pub.dmPaperWidth, c.wantWidth) << c.what;
    EXPECT_EQ(d.pub.dmPaperLength, c.wantLength) << c.what;
    EXPECT_EQ(d.pub.dmCopies, c.wantCopies) << c.what;
    EXPECT_EQ(d.pub.dmDuplex, c.wantDuplex) << c.what;
    EXPECT_EQ(d.pub.dmPrintQuality, c.wantQuality) << c.what;
    EXPECT_EQ(d.pub.dmYResolution, c.wantQuality) << c.what;
    EXPECT_EQ(d.pub.dmOrientation, c.wantOrientation) << c.what;
    EXPECT_EQ(d.pub.dmDefaultSource, c.wantSource) << c.what;
    EXPECT_EQ(std::memcmp(&d.base, &dm.base, sizeof d.base), 0) << c.what;
    EXPECT_EQ(std::memcmp(&d.ext, &dm.ext, sizeof d.ext), 0) << c.what;
  }

  // An old DEVMODE that ends before dmDuplex: the fields it lacks are not read.
  std::vector<uint8_t> shortBlock(94);
  auto* old = reinterpret_cast<DEVMODEW*>(shortBlock.data());
  old->dmSize = 94;
  old->dmFields = DM_DUPLEX | DM_ORIENTATION;
  old->dmOrientation = 2;
  DriverDevmode d = dm;
  MergePublicDevmodeFields(h, old, &d);
  EXPECT_EQ(d.pub.dmOrientation, 2);
  EXPECT_EQ(d.pub.dmDuplex, 1);

  // One that ends inside the 4-byte dmFields has no fields at all (the
  // sanitizer sees a read past the exact block).
  for (WORD size : {74, 75}) {
    std::unique_ptr<uint8_t[]> cut(new uint8_t[size]());
    auto* header = reinterpret_cast<DEVMODEW*>(cut.get());
    header->dmSize = size;
    d = dm;
    MergePublicDevmodeFields(h, header, &d);
    EXPECT_EQ(std::memcmp(&d, &dm, sizeof d), 0) << size;
  }
}

TEST_F(DevmodeTest, MergeOfOurOwnCopiesThePrivatePart) {
  DriverDevmode src = dm;
  src.ext.lpStaple = 5;
  src.pub.dmFields = DM_COPIES;
  src.pub.dmCopies = 3;
  src.pub.dmDuplex = 2;  // not named in dmFields
  DriverDevmode d = dm;
  ASSERT_EQ(MergeDevmode(h, &src, &d), 1);
  EXPECT_EQ(d.ext.lpStaple, 5);
  EXPECT_EQ(d.pub.dmCopies, 3);
  EXPECT_EQ(d.pub.dmDuplex, 1);
  EXPECT_EQ(MergeDevmode(h, nullptr, &d), 0);

  // A claimed private part larger than ours is copied only as far as ours goes.
  auto big = std::make_unique<DriverDevmode>(src);
  big->pub.dmDriverExtra = 60000;
  auto target = std::make_unique<DriverDevmode>(dm);
  ASSERT_EQ(MergeDevmode(h, big.get(), target.get()), 1);
  EXPECT_EQ(target->ext.lpStaple, 5);
}

TEST_F(DevmodeTest, MergeGivesThePageOrderOfTheLayout) {
  struct Case {
    uint8_t layout, order, merged;
  } cases[] = {
      {8, 1, 1}, {8, 2, 2}, {8, 3, 1}, {8, 0, 1},       // 2-up: orders 1 and 2
      {10, 4, 4}, {10, 1, 3}, {10, 7, 3}, {5, 6, 6},    // 4, 6, 9 and 16 cells: orders 3 to 6
      {7, 2, 3}, {1, 5, 1},
  };
  for (const Case& c : cases) {
    DriverDevmode src = dm;
    src.base.lpLayout = c.layout;
    src.base.lpOrder = c.order;
    DriverDevmode d = dm;
    ASSERT_EQ(MergeDevmode(h, &src, &d), 1);
    EXPECT_EQ(d.base.lpOrder, c.merged) << "layout " << int{c.layout} << " order " << int{c.order};
  }
}

TEST_F(DevmodeTest, CopyInstalledOptionsTouchesOnlyThoseBytes) {
  DriverDevmode src;
  std::memset(&src, 0xAA, sizeof src);
  DriverDevmode d{};
  ASSERT_EQ(DevmodeCopyInstalledOptions(&src, &d), 1);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&d);
  for (size_t i = 0; i < kDmTotalSize; ++i) {
    const bool copied = (i >= 2324 && i <= 2372) || i == 1594 || i == 1410;
    EXPECT_EQ(b[i], copied ? 0xAA : 0) << "byte " << i;
  }
  EXPECT_EQ(DevmodeCopyInstalledOptions(nullptr, &d), 0);
}

TEST(JobRecord, DevmodeParts) {
  std::vector<uint8_t> record(kJobRecordSize);
  ImgPutU16(record.data(), 6448, 7872);
  EXPECT_EQ(GetRecordDevmodePrivate(record.data()), record.data() + 6676);
  EXPECT_EQ(GetRecordDevmodeExt(record.data()), record.data() + 7872);
  ImgPutU16(record.data(), 6448, 7873);  // the part would run past the record
  EXPECT_EQ(GetRecordDevmodeExt(record.data()), nullptr);
  EXPECT_EQ(GetRecordDevmodeExt(nullptr), nullptr);
}

TEST(DriverFileName, CopyAppendAndCut) {
  WCHAR buf[32] = u"C:\\DRV\\";
  EXPECT_EQ(std::u16string(GetDriverFileName(buf, 32, 5, 2)), u"C:\\DRV\\ZT735UM1.DLL");
  EXPECT_EQ(std::u16string(GetDriverFileName(buf, 32, 9, 1)), u"ZT735HL0.hlp");
  EXPECT_EQ(std::u16string(GetDriverFileName(buf, 32, 10, 1)), u"ZT735HL0.hlp");
  WCHAR small[6] = u"ab";
  EXPECT_EQ(std::u16string(GetDriverFileName(small, 6, 5, 2)), u"abZT7");
}

}  // namespace
