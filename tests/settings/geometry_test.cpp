#include <gtest/gtest.h>

#include <cstring>

#include "settings/devmode_default.h"
#include "settings/geometry.h"

namespace {

struct Rect4 {
  LONG l, t, r, b;
  bool operator==(const Rect4&) const = default;
};

Rect4 R(const LeI32 (&v)[4]) { return Rect4{v[0], v[1], v[2], v[3]}; }

std::ostream& operator<<(std::ostream& os, const Rect4& r) {
  return os << "{" << r.l << ", " << r.t << ", " << r.r << ", " << r.b << "}";
}

class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(DevmodeBuildDefault(h, &dm, u"P", nullptr), 1); }
  int Calc() { return CalcPageGeometry(h, &dm, nullptr); }

  HMODULE cell = nullptr;  // no resource module: the option tables still answer
  StrDllHandle h = &cell;
  DriverDevmode dm{};
};

TEST_F(GeometryTest, A4PortraitAt600Dpi) {
  ASSERT_EQ(Calc(), 1);
  EXPECT_EQ(dm.pub.dmPaperWidth, 2100);
  EXPECT_EQ(dm.pub.dmPaperLength, 2970);
  EXPECT_EQ(dm.pub.dmPrintQuality, 600);
  EXPECT_EQ(dm.pub.dmYResolution, 600);
  EXPECT_EQ(R(dm.base.printableArea), (Rect4{254, 254, 20746, 29446}));
  EXPECT_EQ(R(dm.base.printableAreaDots), (Rect4{60, 60, 4900, 6954}));
  EXPECT_EQ(dm.base.paperSizeDots[0], 4960);
  EXPECT_EQ(dm.base.paperSizeDots[1], 7014);
  // Without zoom the output paper is the paper itself.
  EXPECT_EQ(dm.base.lpOutputPaper, 9);
  EXPECT_EQ(R(dm.ext.outputPrintableArea), R(dm.base.printableArea));
  EXPECT_EQ(R(dm.base.outputPrintableAreaDots), R(dm.base.printableAreaDots));
  EXPECT_EQ(dm.base.outputPaperSizeDots[1], 7014);
  EXPECT_EQ(dm.ext.outputPaperWidth, 2100);
  EXPECT_EQ(dm.ext.userPaperWidth, 0);
  EXPECT_EQ(dm.pub.dmFields, kDmDefaultFields);
  EXPECT_EQ(dm.base.Zoom, 100);
  // The closing steps: mirror, layout bytes, maximum copies, source copy.
  EXPECT_EQ(std::memcmp(&dm.base.mirror, &dm.pub, sizeof dm.pub), 0);
  EXPECT_EQ(dm.base.graphicsModeClass, 2);
  EXPECT_EQ(dm.base.layout785, 1);
  EXPECT_EQ(dm.base.layout786, 0);
  EXPECT_EQ(dm.base.layout787, 1);
  EXPECT_EQ(dm.base.maxCopies, 9999);
  EXPECT_EQ(dm.ext.defaultSourceCopy, 7);
  EXPECT_EQ(dm.ext.lpResolution, 600);
}

TEST_F(GeometryTest, Resolution) {
  struct Case {
    int output, destinations, quality, faxQuality;
    int wantQuality, wantOutput;
    Rect4 wantDots;
  } cases[] = {
      {2, 0, 300, 200, 600, 2, {60, 60, 4900, 6954}},  // not offered: the default
      {2, 0, 400, 200, 400, 2, {40, 40, 3266, 4636}},  // 300-dpi values x 4 / 3
      {1, 3, 600, 400, 400, 1, {40, 40, 3266, 4636}},  // fax: its own quality
      {1, 0, 600, 200, 600, 2, {60, 60, 4900, 6954}},  // fax without destinations prints
      {1, 0, 200, 200, 600, 2, {60, 60, 4900, 6954}},  // ... at a resolution the printer has
  };
  for (const Case& c : cases) {
    SetUp();
    dm.ext.lpOutput = static_cast<uint8_t>(c.output);
    dm.ext.destinationCount = static_cast<uint16_t>(c.destinations);
    dm.pub.dmPrintQuality = static_cast<SHORT>(c.quality);
    dm.ext.lpQuality = static_cast<uint16_t>(c.faxQuality);
    ASSERT_EQ(Calc(), 1);
    EXPECT_EQ(dm.pub.dmPrintQuality, c.wantQuality) << c.quality;
    EXPECT_EQ(dm.pub.dmYResolution, c.wantQuality) << c.quality;
    EXPECT_EQ(dm.ext.lpOutput, c.wantOutput) << c.quality;
    EXPECT_EQ(R(dm.base.printableAreaDots), c.wantDots) << c.quality;
    // A fax job keeps the resolution it came with as lpResolution.
    EXPECT_EQ(dm.ext.lpResolution, c.output == 1 && c.destinations ? c.quality : c.wantQuality);
  }
}

TEST_F(GeometryTest, ZoomFollowsResolutionChangeFrom300) {
  // Leaving 300 dpi halves the zoom and restores the zoom switch the page
  // geometry saved.
  struct Case {
    uint8_t saved;
    int wantCheck, wantZoom;
  } cases[] = {{1, 1, 150}, {0, 0, 100}};
  for (const Case& c : cases) {
    SetUp();
    dm.ext.lpResolution = 300;
    dm.base.ZoomCheck = 1;
    dm.base.Zoom = 300;
    dm.ext.savedZoomSwitch = c.saved;
    ASSERT_EQ(Calc(), 1);
    EXPECT_EQ(dm.ext.lpResolution, 600);
    EXPECT_EQ(dm.base.ZoomCheck, c.wantCheck);
    EXPECT_EQ(dm.base.Zoom, c.wantZoom);
  }
}

TEST_F(GeometryTest, UserDefinedPaper) {
  struct Case {
    SHORT width, length;
    Rect4 area, dots;
  } cases[] = {
      // Within the printable 303 x 458 mm of tray 7: the whole sheet prints.
      {2100, 2970, {0, 0, 21000, 29700}, {0, 0, 4960, 7015}},
      // 17 mm too wide: 8.5 mm of margin on either side.
      {3200, 2970, {850, 0, 31150, 29700}, {201, 0, 7358, 7015}},
  };
  for (const Case& c : cases) {
    SetUp();
    dm.pub.dmPaperSize = DMPAPER_USER;
    dm.pub.dmPaperWidth = c.width;
    dm.pub.dmPaperLength = c.length;
    ASSERT_EQ(Calc(), 1);
    EXPECT_EQ(R(dm.base.printableArea), c.area) << c.width;
    EXPECT_EQ(R(dm.base.printableAreaDots), c.dots) << c.width;
    EXPECT_EQ(R(dm.ext.userPaperPrintableDots), c.dots) << c.width;
    EXPECT_EQ(dm.pub.dmPaperWidth, c.width);
    EXPECT_EQ(dm.ext.userPaperWidth, c.width);
    EXPECT_EQ(dm.ext.UDMediaLength, c.length);
    EXPECT_EQ(dm.pub.dmFields, kDmDefaultFields | DM_PAPERWIDTH | DM_PAPERLENGTH);
  }

  // A size beyond option 164's range falls back to its default.
  SetUp();
  dm.pub.dmPaperSize = DMPAPER_USER;
  dm.pub.dmPaperWidth = 6000;
  ASSERT_EQ(Calc(), 1);
  EXPECT_EQ(dm.pub.dmPaperWidth, 2100);

  // A stored user paper without printer data is the factory 210 x 210 mm.
  SetUp();
  dm.pub.dmPaperSize = 515;
  ASSERT_EQ(Calc(), 1);
  EXPECT_EQ(dm.pub.dmPaperWidth, 2100);
  EXPECT_EQ(dm.pub.dmPaperLength, 2100);
}

TEST_F(GeometryTest, ZoomToOutputPaper) {
  dm.base.ZoomCheck = 1;
  dm.base.lpOutputPaper = 11;  // A5
  dm.ext.ZTOutputPaperSize = 11;
  dm.ext.paperSizeSeen = 0;
  ASSERT_EQ(Calc(), 1);
  EXPECT_EQ(dm.ext.outputPaperWidth, 1485);
  EXPECT_EQ(dm.ext.outputPaperLength, 2100);
  EXPECT_EQ(R(dm.ext.outputPrintableArea), (Rect4{254, 254, 14596, 20746}));
  EXPECT_EQ(dm.base.Zoom, 69);
  EXPECT_EQ(dm.ext.paperSizeSeen, 9);
  EXPECT_EQ(dm.ext.savedZoomSwitch, 1);
  EXPECT_EQ(dm.ext.UDMediaWidth, 0);

  // A binding margin of 10 mm on the long edge is taken from the output width.
  dm.ext.BindMargin_Check = 1;
  dm.ext.Layout_Check2 = 1;
  dm.ext.lpMarginMode = 2;
  dm.ext.lpBindMargin = 1;
  dm.ext.fMargin = 10;
  ASSERT_EQ(Calc(), 1);
  EXPECT_EQ(dm.base.Zoom, 65);

  // The output paper takes the document paper's whole-sheet flag.
  SetUp();
  dm.base.ZoomCheck = 1;
  dm.base.lpOutputPaper = 11;
  dm.ext.ZTOutputPaperSize = 11;
  dm.pub.dmPaperSize = 4105;  // A4, printable to the edges
  ASSERT_EQ(Calc(), 1);
  EXPECT_EQ(dm.base.lpOutputPaper, 4107);
  EXPECT_EQ(R(dm.ext.outputPrintableArea), (Rect4{0, 0, 14850, 21000}));
}

TEST_F(GeometryTest, FormOverlayNeedsAFile) {
  struct Case {
    const char16_t* path;
    int want;
  } cases[] = {{u"", 1}, {u"QX_DEFAULT", 1}, {u"C:\\FORMS\\A.QMR", 2}};
  for (const Case& c : cases) {
    SetUp();
    dm.base.lpOverlay = 2;
    dm.base.formFilePath.Set(c.path);
    ASSERT_EQ(Calc(), 1);
    EXPECT_EQ(dm.base.lpOverlay, c.want);
  }
}

// A form path from an application's or a stored DEVMODE that leads outside
// the driver's places turns the form off, as a form file that cannot be
// opened does; a path it takes keeps its form as the rule writes it.
TEST_F(GeometryTest, AFormPathOutsideTheDriversPlacesTurnsTheFormOff) {
  struct Case {
    const char16_t* path;
    uint8_t mode;
    const char16_t* wantPath;  // null: the form is off
  } cases[] = {
      {u"Z:\\tmp\\victim.txt", 2, nullptr},
      {u"Z:\\tmp\\victim.qmr", 3, nullptr},
      {u"\\\\server\\share\\a.qmr", 2, nullptr},
      {u"C:\\forms\\..\\..\\a.qmr", 3, nullptr},
      {u"C:\\forms\\a.txt", 2, nullptr},
      {u"C:\\NUL.qmr", 1, nullptr},  // even unused, a refused path does not stay
      {u"C:/forms/a.qmr", 3, u"C:\\forms\\a.qmr"},
  };
  for (const Case& c : cases) {
    SetUp();
    dm.base.lpOverlay = c.mode;
    dm.base.bOverlayIndex = 4;
    dm.base.formFilePath.Set(c.path);
    dm.base.formFileSize = 1234;
    ASSERT_EQ(Calc(), 1);
    if (c.wantPath) {
      EXPECT_EQ(dm.base.lpOverlay, c.mode);
      EXPECT_EQ(dm.base.formFilePath.Str(), c.wantPath);
      continue;
    }
    EXPECT_EQ(dm.base.lpOverlay, 1);
    EXPECT_EQ(dm.base.bOverlayIndex, 0);
    EXPECT_EQ(dm.base.formFilePath.Str(), u"");
    EXPECT_EQ(static_cast<uint32_t>(dm.base.formFileSize), 0u);
  }
}

TEST_F(GeometryTest, WithoutHandleOnlyTheHeaderIsWritten) {
  dm.pub.dmSpecVersion = 0x300;
  dm.pub.dmPaperWidth = 1;
  EXPECT_EQ(CalcPageGeometry(nullptr, &dm, nullptr), 0);
  EXPECT_EQ(dm.pub.dmSpecVersion, 0x401);
  EXPECT_EQ(dm.pub.dmPaperWidth, 1);
  EXPECT_EQ(CalcPageGeometry(h, nullptr, nullptr), 0);
}

TEST(FitZoom, Rectangles) {
  EXPECT_EQ(CalcFitZoomRect(RECT{254, 254, 20746, 29446}, RECT{254, 254, 14596, 20746}), 69);
  EXPECT_EQ(CalcFitZoomRect(RECT{254, 254, 14596, 20746}, RECT{254, 254, 20746, 29446}), 142);
  EXPECT_EQ(CalcFitZoomRect(RECT{5, 5, 5, 100}, RECT{0, 0, 10, 10}), 100);  // empty source
  EXPECT_EQ(CalcFitZoomFromDevmode(nullptr), 100);
}

TEST(OptionLookups, ValuesAndRanges) {
  HMODULE cell = nullptr;
  StrDllHandle h = &cell;
  EXPECT_EQ(FindPaperIndex(h, 8), 0);
  EXPECT_EQ(FindPaperIndex(h, 9), 1);
  EXPECT_EQ(FindPaperIndex(h, 4), 0);  // not a paper of option 0
  EXPECT_EQ(FindPaperIndex(nullptr, 9), 0);

  EXPECT_EQ(ClampOptionValue(h, 164, 5000), 5000);
  EXPECT_EQ(ClampOptionValue(h, 164, 5001), 2100);
  EXPECT_EQ(ClampOptionValue(h, 164, 70000), 2100);  // not wrapped into range
  EXPECT_EQ(ClampOptionValue(h, 56, -2), -2);
  EXPECT_EQ(ClampOptionValue(h, 3, 0), 0);  // no range row: 0..0
  EXPECT_EQ(ClampOptionValue(h, 3, 2), 1);

  uint8_t dst[2] = {0xEE, 0xEE};
  EXPECT_EQ(CheckOptionRange(h, 2, 0, dst), 0);
  EXPECT_EQ(dst[0], 0xEE);
  EXPECT_EQ(CheckOptionRange(h, 2, 9999, dst), 1);
  EXPECT_EQ(ImgGetU16(dst, 0), 9999);

  uint32_t work[100];
  // Widths: 16-bit, 32-bit and 8-bit compares and copies; -2 is 65534 in 16 bits.
  uint16_t src16 = 400, dst16 = 0;
  EXPECT_EQ(FindOptionValueIndex(h, work, 100, 5, &src16, &dst16, 1), 1);
  EXPECT_EQ(dst16, 400);
  uint32_t src32 = 2057, dst32 = 0;
  EXPECT_EQ(FindOptionValueIndex(h, work, 100, 0, &src32, &dst32, 2), 53);
  EXPECT_EQ(dst32, 2057u);
  uint8_t src8 = 2, dst8 = 0;
  EXPECT_EQ(FindOptionValueIndex(h, work, 100, 53, &src8, &dst8, 3), 1);
  EXPECT_EQ(dst8, 2);
  src16 = 300;
  dst16 = 7;
  EXPECT_EQ(FindOptionValueIndex(h, work, 100, 5, &src16, &dst16, 1), -1);
  EXPECT_EQ(dst16, 7);
  // A work buffer smaller than the option's value list is refused.
  src32 = 9;
  EXPECT_EQ(FindOptionValueIndex(h, work, 10, 0, &src32, nullptr, 2), -1);
}

}  // namespace
