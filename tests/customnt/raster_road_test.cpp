// Raster mode on the platform's printer DC: the engine draws each page into
// the driver's band bitmap, and the bands reach the port as images placed at
// their band's top.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "customnt/port_text.h"
#include "settings/escapes.h"
#include "support/machine.h"
#include "win/wingdi.h"

namespace {

class RasterRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    printer_ = zttest::AddDriverPrinter(u"ZD raster", u"C:\\PORTS\\raster.prn", &dm_);
    ASSERT_NE(printer_, nullptr);
    dm_.base.lpGraphicsMode = 1;
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
  }

  // Prints `pages` pages, each with a black rectangle, and answers the port
  // with every data block cut out.
  std::string Print(int pages, bool flushBand = false) {
    const std::u16string port = u"C:\\PORTS\\raster.prn";
    char host[4096];
    std::remove(std::string(host, PlatMapPath(port.c_str(), host, sizeof host)).c_str());
    HDC dc = CreateDCW(u"WINSPOOL", u"ZD raster", nullptr, &dm_.pub);
    EXPECT_NE(dc, nullptr);
    if (!dc) return "";
    DOCINFOW di{sizeof di, u"raster", nullptr, nullptr, 0};
    EXPECT_GT(StartDocW(dc, &di), 0);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    for (int p = 0; p < pages; ++p) {
      EXPECT_GT(StartPage(dc), 0);
      EXPECT_TRUE(Rectangle(dc, 100, 100, 400, 1400));
      if (flushBand) {
        EXPECT_GT(ExtEscape(dc, ESC_FLUSH_BAND, 0, nullptr, 0, nullptr), 0);
        EXPECT_TRUE(Rectangle(dc, 1000, 100, 1400, 1400));
      }
      EXPECT_GT(EndPage(dc), 0);
    }
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    return zttest::WithoutDataBlocks(zttest::PortPayload(zttest::MachineFile(port)));
  }

  // A watermark in the given order, on the first page only.
  void WatermarkOnFirstPage(uint8_t order) {
    dm_.base.watermarkIndex = 1;
    dm_.base.Watermark_Use = 1;
    dm_.base.lpWatermarkOrder = order;
    dm_.base.FirstPageOnly = 1;
  }

  static std::vector<std::string> Lines(const std::string& text, const std::string& command) {
    return zttest::CommandLines(text, command);
  }

  // Width and height of an image line ("imt BITS WIDTH HEIGHT ...").
  static std::string ImageSize(const std::string& line) {
    std::istringstream in(line);
    std::string command, bits, width, height;
    in >> command >> bits >> width >> height;
    return width + " " + height;
  }

  zttest::TempMachine machine_;
  HANDLE printer_ = nullptr;
  DriverDevmode dm_{};
};

// A4 at 600 dpi is 4840 x 6894 dots. In 24 bits a line takes 14,520 bytes,
// so a band holds 0x850000 / 14,520 = 600 lines: eleven full bands and a last
// one of 294 lines, and every page starts again at the first band.
TEST_F(RasterRoad, ColourPagesLeaveInBands) {
  dm_.pub.dmColor = 2;
  dm_.base.mirror.dmColor = 2;
  std::string text = Print(2);
  std::vector<std::string> moves = Lines(text, "mta");
  std::vector<std::string> want;
  for (int page = 0; page < 2; ++page)
    for (int band = 0; band < 12; ++band) want.push_back("mta 0 " + std::to_string(600 * band) + ";");
  EXPECT_EQ(moves, want);
  EXPECT_EQ(Lines(text, "prn").size(), 2u);
  std::vector<std::string> images = Lines(text, "imt");
  ASSERT_EQ(images.size(), 24u);
  for (size_t i = 0; i < images.size(); ++i)
    EXPECT_EQ(ImageSize(images[i]), i % 12 == 11 ? "4840 294" : "4840 600") << images[i];
}

// One bit per pixel: the whole page fits one bitmap and leaves as one image
// at DrvSendPage.
TEST_F(RasterRoad, BlackAndWhitePagesLeaveWhole) {
  std::string text = Print(1);
  EXPECT_EQ(Lines(text, "mta"), std::vector<std::string>{"mta 0 0;"});
  std::vector<std::string> images = Lines(text, "imt");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(ImageSize(images[0]), "4840 6894") << images[0];
  EXPECT_EQ(Lines(text, "prn").size(), 1u);
}

// The flush escape sends what was drawn so far and starts the bitmap white
// again: the page leaves as two images, the second without the first's marks.
TEST_F(RasterRoad, FlushBandSendsTheBitmapDrawnSoFar) {
  std::string text = Print(1, true);
  std::vector<std::string> images = Lines(text, "imt");
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(ImageSize(images[0]), "4840 6894");
  EXPECT_EQ(ImageSize(images[1]), "4840 6894");
  EXPECT_NE(images[0], images[1]) << "different drawings, different data";
}

// A watermark under the page (order 1) sends the inverted page with ROP 0xE2
// and a grey brush; with FirstPageOnly only the first page gets it.
TEST_F(RasterRoad, WatermarkUnderTheFirstPageOnly) {
  WatermarkOnFirstPage(1);
  std::string text = Print(2);
  std::vector<std::string> rops = Lines(text, "rop");
  ASSERT_FALSE(rops.empty());
  size_t secondPage = text.find("prn;");
  ASSERT_NE(secondPage, std::string::npos);
  EXPECT_NE(text.substr(0, secondPage).find("rop 3 #E2;"), std::string::npos);
  EXPECT_EQ(text.substr(secondPage).find("rop 3 #E2;"), std::string::npos);
  EXPECT_NE(text.substr(secondPage).find("rop 3 #88;"), std::string::npos);
}

// A watermark over the page (order 2) lightens the page bitmap with the
// page pattern before it is sent, the first page only with FirstPageOnly:
// the same drawing then leaves as different image data.
TEST_F(RasterRoad, WatermarkOverTheFirstPageLightensIt) {
  std::vector<std::string> plain = Lines(Print(2), "imt");
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0], plain[1]) << "the same page twice";
  WatermarkOnFirstPage(2);
  std::string text = Print(2);
  std::vector<std::string> marked = Lines(text, "imt");
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_NE(marked[0], plain[0]) << "page 1 is lightened";
  EXPECT_EQ(marked[1], plain[1]) << "page 2 is not";
  EXPECT_EQ(text.find("rop 3 #E2;"), std::string::npos);
}

}  // namespace
