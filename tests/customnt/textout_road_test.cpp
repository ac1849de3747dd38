// Text through the printer DC: the substitution list reaches the graphics
// module by escape, and the port holds the job's resident fonts and the
// characters of the string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customnt/port_text.h"
#include "settings/byteimage.h"
#include "settings/escapes.h"
#include "support/machine.h"
#include "win/wingdi.h"

namespace {

class TextRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    printer_ = zttest::AddDriverPrinter(u"ZD text", port_, &dm_);
    ASSERT_NE(printer_, nullptr);
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
  }

  // One page with "Ab" in Arial (100 pixels high unless `height` says else);
  // the substitution list pairs Arial with itself.
  std::string PrintArial(bool substitute, int height = -100) {
    dm_.base.FontUseFlg = substitute ? 1 : 0;
    HDC dc = CreateDCW(u"WINSPOOL", u"ZD text", nullptr, &dm_.pub);
    EXPECT_NE(dc, nullptr);
    if (!dc) return "";
    std::vector<uint8_t> row(kEscFontSubRowBytes, 0);
    ImgPutText(row.data(), 4, 32, u"Arial");
    ImgPutText(row.data(), 68, 32, u"Arial");
    DOCINFOW di{sizeof di, u"text", nullptr, nullptr, 0};
    EXPECT_GT(StartDocW(dc, &di), 0);
    EXPECT_GT(ExtEscape(dc, ESC_SET_FONT_SUBST_TABLE, static_cast<int>(row.size()),
                        reinterpret_cast<LPCSTR>(row.data()), 0, nullptr),
              0);
    EXPECT_GT(StartPage(dc), 0);
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    EXPECT_TRUE(TextOutW(dc, 300, 300, u"Ab", 2));
    SelectObject(dc, old);
    DeleteObject(font);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    return zttest::PortPayload(zttest::MachineFile(port_));
  }

  zttest::TempMachine machine_;
  const WCHAR* port_ = u"C:\\PORTS\\text.prn";
  HANDLE printer_ = nullptr;
  DriverDevmode dm_{};
};

TEST_F(TextRoad, ASubstitutedFaceReachesThePortAsResidentText) {
  std::string job = PrintArial(true);
  size_t foc = job.find("foc Arial Arial 1 W1 5;\nfoc Arial_Italic Arial 1 W1 6;\n");
  size_t fos = job.find("fos 5;\n");
  size_t a = job.find("txo #41 ");
  size_t b = job.find("txo #62 ");
  ASSERT_NE(foc, std::string::npos) << job;
  EXPECT_LT(foc, job.find("org ")) << "the fonts are named before the first page's set-up";
  ASSERT_NE(fos, std::string::npos) << job;
  EXPECT_NE(job.find("fop %12 %1;\n", fos), std::string::npos) << "100 pixels at 600 dpi";
  ASSERT_NE(a, std::string::npos) << job;
  EXPECT_LT(fos, a);
  EXPECT_LT(a, b);
  EXPECT_NE(b, std::string::npos);
}

TEST_F(TextRoad, WithoutSubstitutionTheStringIsGlyphImages) {
  std::string job = PrintArial(false);
  EXPECT_EQ(job.find("foc "), std::string::npos);
  EXPECT_EQ(job.find("fos "), std::string::npos);
  EXPECT_EQ(job.find("txo "), std::string::npos);
  size_t image = job.find(" <!");
  EXPECT_NE(image, std::string::npos) << "the glyphs' bitmaps";
  EXPECT_LT(image, job.find("prn;\n"));
}

// A font far larger than a glyph image may be (400 points) costs no more
// than its outlines: each glyph is filled as a path, none is left out.
TEST_F(TextRoad, GlyphsTooLargeForAnImageGoAsOutlines) {
  for (int height : {-5000, -46000, -200000}) {
    SCOPED_TRACE(height);
    std::string job = PrintArial(false, height);
    EXPECT_EQ(job.find(" <!"), std::string::npos) << "no glyph image";
    EXPECT_EQ(job.find("rem glyph"), std::string::npos) << "no glyph left out";
    size_t first = job.find("phf n ");
    ASSERT_NE(first, std::string::npos) << "a filled outline";
    EXPECT_NE(job.find("phf n ", first + 1), std::string::npos) << "one for each glyph";
    EXPECT_LT(job.size(), 64u * 1024);
  }
}

}  // namespace
