// Raster mode on the platform's printer DC: the engine draws each page into
// the driver's band bitmap, and the bands reach the port as images placed at
// their band's top.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/kmsettings.h"
#include "base/pdev.h"
#include "settings/devmode_default.h"
#include "settings/escapes.h"
#include "spool/splrecord.h"
#include "support/driverdir.h"
#include "support/machine.h"
#include "win/wingdi.h"
#include "win/winspool.h"

namespace {

class RasterRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(zttest::InstallModule("ZT735DD1.DLL", u"ZT735DD1.DLL"));
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(u"ZD raster");
    info.pDriverName = const_cast<LPWSTR>(u"VARDEN TRUSELO ZD-735");
    info.pPortName = const_cast<LPWSTR>(u"C:\\PORTS\\raster.prn");
    printer_ = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(printer_, nullptr);
    StrDllHandle h = StrDllOpenKernel();
    DevmodeBuildDefault(h, &dm_, u"ZD raster", printer_);
    CalcPageGeometryKernel(h, &dm_, printer_);
    StrDllCloseKernel(h);
    dm_.base.lpGraphicsMode = 1;
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
  }

  // Prints `pages` pages, each with a black rectangle, and answers the port
  // with every data block cut out.
  std::string Print(int pages, bool flushBand = false) {
    char host[4096];
    std::string port(host, PlatMapPath(u"C:\\PORTS\\raster.prn", host, sizeof host));
    std::remove(port.c_str());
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
    std::ifstream in(port, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string all = Payload(ss.str()), text;
    for (size_t at = 0;;) {
      size_t open = all.find(" <!", at);
      if (open == std::string::npos) {
        text += all.substr(at);
        break;
      }
      size_t close = all.find("!>", open);
      if (close == std::string::npos) break;
      text += all.substr(at, open - at);
      at = close + 2;
    }
    return text;
  }

  // The bytes of the DATA records of a port that holds the raw records.
  static std::string Payload(const std::string& port) {
    std::string data;
    size_t at = 0;
    while (at + 4 <= port.size()) {
      const int cmd = static_cast<uint8_t>(port[at]);
      size_t len = cmd == SPL_CMD_OPEN ? SPL_OPEN_SIZE : cmd == SPL_CMD_SECTION ? SPL_SECTION_SIZE : 4;
      if (cmd == SPL_CMD_DATA) {
        len += static_cast<uint8_t>(port[at + 2]) | static_cast<uint8_t>(port[at + 3]) << 8;
        data += port.substr(at + 4, len - 4);
      }
      at += len;
    }
    return data;
  }

  // The lines that start with `command`, in order.
  static std::vector<std::string> Lines(const std::string& text, const std::string& command) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(command + " ", 0) == 0 || line == command + ";") out.push_back(line);
    return out;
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
  dm_.base.watermarkIndex = 1;
  dm_.base.Watermark_Use = 1;
  dm_.base.lpWatermarkOrder = 1;
  dm_.base.FirstPageOnly = 1;
  std::string text = Print(2);
  std::vector<std::string> rops = Lines(text, "rop");
  ASSERT_FALSE(rops.empty());
  size_t secondPage = text.find("prn;");
  ASSERT_NE(secondPage, std::string::npos);
  EXPECT_NE(text.substr(0, secondPage).find("rop 3 #E2;"), std::string::npos);
  EXPECT_EQ(text.substr(secondPage).find("rop 3 #E2;"), std::string::npos);
  EXPECT_NE(text.substr(secondPage).find("rop 3 #88;"), std::string::npos);
}

}  // namespace
