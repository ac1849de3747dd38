// Bit-block transfers: raster-operation classes, rectangle fills, source
// bitmaps of every depth to one-bit or ink images, mirroring and the
// requests handed back to the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/quilmnt/ztbitmap.h"
#include "pdl/zqcmn/zqimage.h"
#include "tests/pdl/pdl_job.h"

namespace {

using Bytes = std::vector<uint8_t>;
using zttest::PdlJob;

size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// A literal with its embedded zero bytes.
template <size_t N>
std::string Lit(const char (&s)[N]) {
  return std::string(s, N - 1);
}

bool Has(const std::string& s, const std::string& what) { return s.find(what) != std::string::npos; }

// A source bitmap over caller-owned rows.
struct Bitmap {
  Bitmap(ULONG format, LONG w, LONG h, LONG stride, Bytes data) : bytes(std::move(data)) {
    so.iType = STYPE_BITMAP;
    so.iBitmapFormat = format;
    so.sizlBitmap = SIZEL{w, h};
    so.lDelta = stride;
    so.pvBits = so.pvScan0 = bytes.data();
    so.cjBits = static_cast<ULONG>(bytes.size());
  }
  Bytes bytes;
  SURFOBJ so{};
};

class BitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    job.dm().ext.lpDither = 0;
    job.dm().ext.f1Plane1Bit_Check = 0;
    ResetStateCache(job.pdev);
    job.pdev->nupScale = 10000;
    device.iType = STYPE_DEVICE;
    device.dhpdev = reinterpret_cast<DHPDEV>(job.pdev);
    job.Take();
  }
  PdlJob job;
  SURFOBJ device{};
};

TEST(RasterOps, TablesAndRop4Classes) {
  EXPECT_EQ(Rop3ToRop2(0xF0), 13u);
  EXPECT_EQ(Rop3ToRop2(0xAA), 11u);
  EXPECT_EQ(Rop3ToRop2(0x5A), 7u);
  EXPECT_EQ(Rop3ToRop2(0xCC), 0u);
  EXPECT_EQ(Rop3ForMask(0x0A), 0x02u);
  EXPECT_EQ(Rop3ForMask(0xF0), 0xFCu);
  EXPECT_EQ(Rop3ForMask(0x66), 0u);
  int pure = 0;
  for (ULONG r = 0; r < 256; ++r) pure += Rop3ToRop2(r) != 0;
  EXPECT_EQ(pure, 16);

  struct Case {
    ROP4 rop4;
    int cls;
  } cases[] = {{0xCCCC, 1}, {0xAAAA, 1}, {0xF0AA, 2}, {0xAAF0, 3}, {0xAACC, 5},
               {0xCCAA, 4}, {0x66CC, 0}, {0xCCAB, 0}, {0x5AAA, 2}};
  for (const Case& c : cases) EXPECT_EQ(ClassifyRop4(c.rop4), c.cls) << std::hex << c.rop4;
}

TEST_F(BitmapTest, SourcelessOperationsAreOneRectangle) {
  RECTL area{10, 20, 30, 50};
  BRUSHOBJ red{};
  red.iSolidColor = 0x0000FF;
  red.ulRGBColor = 0x0000FF;
  EXPECT_TRUE(PdlBitBltBody(&device, nullptr, nullptr, nullptr, nullptr, &area, nullptr, nullptr, &red, nullptr,
                            0xF0F0));
  std::string out = job.Take();
  EXPECT_TRUE(Has(out, "rop 2 #0D;\n")) << out;
  EXPECT_TRUE(Has(out, "brs 2;\n")) << out;
  EXPECT_EQ(Count(out, "rcr 10 20 21 31;\n"), 1u) << out;
  EXPECT_FALSE(Has(out, "<!")) << out;

  // A no-op leaves the page as it is: a band without a brush.
  EXPECT_TRUE(PdlBitBltBody(&device, nullptr, nullptr, nullptr, nullptr, &area, nullptr, nullptr, nullptr, nullptr,
                            0xAAAA));
  out = job.Take();
  EXPECT_TRUE(Has(out, "rop 2 #0B;\n")) << out;
  EXPECT_EQ(Count(out, "sba 10 20 20 30;\n"), 1u) << out;

  // Empty areas draw nothing.
  RECTL empty{10, 20, 10, 50};
  EXPECT_TRUE(PdlBitBltBody(&device, nullptr, nullptr, nullptr, nullptr, &empty, nullptr, nullptr, &red, nullptr,
                            0xF0F0));
  EXPECT_FALSE(Has(job.Take(), "rcr"));
}

TEST_F(BitmapTest, OneBitSourceKeepsOneBitWithInvertedBits) {
  ULONG palette[2] = {0x000000, 0xFFFFFF};
  XLATEOBJ xlo{};
  xlo.flXlate = XO_TABLE;
  xlo.cEntries = 2;
  xlo.pulXlate = palette;
  Bitmap src(BMF_1BPP, 16, 2, 4, {0x0F, 0xF0, 0, 0, 0xFF, 0x00, 0, 0});
  RECTL dst{5, 6, 17, 8};  // 12 pixels: the four bits past them carry no ink
  EXPECT_TRUE(PdlCopyBitsBody(&device, &src.so, nullptr, &xlo, &dst, nullptr));
  std::string out = job.Take();
  EXPECT_TRUE(Has(out, "bri #00 #FFFFFF;\n")) << out;
  EXPECT_TRUE(Has(out, "rop 3 #CC;\n")) << out;
  EXPECT_TRUE(Has(out, "brm 0;\n")) << out;
  EXPECT_TRUE(Has(out, Lit("mta 5 6;\nimm 1 12 2 2 4 <!\xF0\x00\x00\xF0!>;\n"))) << out;

  // A source that starts inside a byte is shifted to the byte boundary.
  POINTL from{4, 0};
  RECTL eight{0, 0, 8, 2};
  EXPECT_TRUE(PdlCopyBitsBody(&device, &src.so, nullptr, &xlo, &eight, &from));
  EXPECT_TRUE(Has(job.Take(), Lit("imm 1 8 2 1 2 <!\x00\x0F!>;\n")));
}

TEST_F(BitmapTest, ColourSourcesBecomeInk) {
  // Blue, green, red order: pure red is grey 76, ink 179.
  Bitmap red(BMF_24BPP, 1, 1, 4, {0, 0, 255, 0});
  RECTL dst{0, 0, 1, 1};
  EXPECT_TRUE(PdlCopyBitsBody(&device, &red.so, nullptr, nullptr, &dst, nullptr));
  EXPECT_TRUE(Has(job.Take(), "imm 8 1 1 1 1 <!\xB3!>;\n"));

  struct Case {
    int bpp;
    Bytes src;
    LONG width;
    Bytes ink;
  } cases[] = {
      {1, {0x40}, 2, {0xFF, 0x00}},
      {4, {0x0F}, 2, {0xFF, 0x00}},
      {8, {0, 255, 100}, 3, {255, 0, 155}},
      {16, {0x00, 0x7C, 0xFF, 0x7F}, 2, {181, 7}},  // 5-5-5: 31 x 8 into byte 2
      {24, {255, 255, 255, 0, 255, 0}, 2, {0, 105}},
      {32, {0, 0, 0, 0, 255, 0, 0, 0}, 2, {255, 227}},
  };
  for (const Case& c : cases) {
    Bytes got(c.width, 0xEE);
    ConvertRowsToInk(c.src.data(), got.data(), nullptr, c.bpp, c.width);
    EXPECT_EQ(got, c.ink) << c.bpp;
  }
  // One-bit output reads indexed sources through their own palette, here the
  // defaults, and takes direct colours as they stand.
  Case alt[] = {
      {1, {0x40}, 2, {0xFF, 0x00}},
      {4, {0x9F}, 2, {227, 0}},        // pure red (0x0000FF) and white
      {8, {249, 255}, 2, {227, 0}},
      {16, {0x00, 0x7C}, 1, {181}},
      {24, {0, 0, 255}, 1, {179}},
  };
  for (const Case& c : alt) {
    Bytes got(c.width, 0xEE);
    ConvertRowsToInkAlt(c.src.data(), got.data(), nullptr, c.bpp, c.width);
    EXPECT_EQ(got, c.ink) << c.bpp;
  }
  // The palette of the translation gives the inks of indexed sources (red in
  // byte 2, as in the pixels).
  ULONG palette[2] = {0xFF0000, 0x000000};
  XLATEOBJ xlo{};
  xlo.flXlate = XO_TABLE;
  xlo.cEntries = 2;
  xlo.pulXlate = palette;
  Bytes got(2);
  const uint8_t bits[1] = {0x40};
  ConvertRowsToInk(bits, got.data(), &xlo, 1, 2);
  EXPECT_EQ(got, (Bytes{179, 255}));
}

// Direct colours are converted eight pixels at a time: every pixel of rows of
// every width up to past several blocks (the tails included) has the ink of
// its colour, with no translation or a trivial one, and nothing is read past
// the row (the rows are exactly their pixels, for the address checker).
TEST_F(BitmapTest, DirectColourRowsOfEveryWidthHaveTheInkOfEachPixel) {
  std::mt19937 rng(7);
  XLATEOBJ trivial{};
  trivial.flXlate = XO_TRIVIAL;
  for (int bpp : {24, 32}) {
    const int step = bpp / 8;
    for (LONG width = 1; width <= 70; ++width) {
      Bytes src(size_t(width) * step);
      for (auto& b : src) b = static_cast<uint8_t>(rng());
      if (width == 70) std::fill(src.begin(), src.end(), 0xFF);  // the largest sum
      Bytes want(width);
      for (LONG i = 0; i < width; ++i) {
        const uint8_t* p = src.data() + size_t(i) * step;
        want[i] = InkOfColour(ULONG(p[0]) | ULONG(p[1]) << 8 | ULONG(p[2]) << 16);
      }
      for (XLATEOBJ* xlo : {static_cast<XLATEOBJ*>(nullptr), &trivial}) {
        Bytes got(width, 0xEE);
        ConvertRowsToInk(src.data(), got.data(), xlo, bpp, width);
        EXPECT_EQ(got, want) << bpp << " bpp, width " << width;
      }
    }
  }
}

// Rows equal to the row above are not converted again: the ink of every
// row is still its own, through a change and back.
TEST_F(BitmapTest, RepeatedSourceRowsKeepTheInkOfEachRow) {
  // 24-bit rows of white, red, black (A) and white, red, green (B): A A B A A.
  const Bytes a = {255, 255, 255, 0, 0, 255, 0, 0, 0, 0};
  const Bytes b = {255, 255, 255, 0, 0, 255, 0, 255, 0, 0};
  Bytes rows;
  for (const Bytes* r : {&a, &a, &b, &a, &a}) rows.insert(rows.end(), r->begin(), r->end());
  Bitmap picture(BMF_24BPP, 3, 5, 10, rows);
  RECTL dst{0, 0, 3, 5};
  EXPECT_TRUE(PdlCopyBitsBody(&device, &picture.so, nullptr, nullptr, &dst, nullptr));
  EXPECT_TRUE(Has(job.Take(), Lit("imm 8 3 5 3 15 <!\x00\xB3\xFF\x00\xB3\xFF\x00\xB3\x69"
                                  "\x00\xB3\xFF\x00\xB3\xFF!>;\n")));
}

// A picture that goes out dithered is made a row at a time: the stream is
// the one its whole ink image gives, for sources read in place and for
// sources that start inside a byte.
TEST_F(BitmapTest, DitheredPicturesAreTheDitherOfTheirWholeInk) {
  job.dm().ext.lpDither = 4;
  job.dm().ext.lpDitherType = 0;
  const LONG w = 21, h = 40;
  Bytes rgb(size_t(w) * 3 * h), nibbles(size_t(w + 1) / 2 * h + 1);
  for (LONG y = 0; y < h; ++y)
    for (LONG x = 0; x < w; ++x) {
      const int band = y / 6 + (y == 25 ? 7 : 0);  // runs of equal rows, one row apart
      for (int c = 0; c < 3; ++c) rgb[(y * w + x) * 3 + c] = static_cast<uint8_t>(x * 11 + band * 40 + c * 3);
      nibbles[y * ((w + 1) / 2) + x / 2] |= static_cast<uint8_t>(((x + band) & 15) << (x % 2 ? 0 : 4));
    }
  struct Case {
    ULONG format;
    int bpp;
    LONG stride, srcX;
    const Bytes* bits;
  } cases[] = {{BMF_24BPP, 24, w * 3, 0, &rgb}, {BMF_4BPP, 4, (w + 1) / 2, 1, &nibbles}};
  for (const Case& c : cases) {
    Bitmap picture(c.format, w, h, c.stride, *c.bits);
    const LONG cw = w - c.srcX;
    Bytes ink(size_t(cw) * h), shifted(size_t(c.stride));
    for (LONG y = 0; y < h; ++y) {
      const uint8_t* row = c.bits->data() + size_t(y) * c.stride;
      if (c.srcX) {
        ShiftRowLeft(row, shifted.data(), static_cast<ULONG>(cw * c.bpp), static_cast<ULONG>(c.srcX * c.bpp));
        row = shifted.data();
      }
      ConvertRowsToInk(row, ink.data() + size_t(y) * cw, nullptr, c.bpp, cw);
    }
    ResetStateCache(job.pdev);
    OutputImage8(job.pdev, ink.data(), cw, h, cw, 5, 9, cw, h);
    const std::string want = job.Take();
    ASSERT_TRUE(Has(want, "imm 1 ") || Has(want, "imt 1 ")) << want;
    ResetStateCache(job.pdev);
    RECTL dst{5, 9, 5 + cw, 9 + h};
    POINTL from{c.srcX, 0};
    EXPECT_TRUE(PdlCopyBitsBody(&device, &picture.so, nullptr, nullptr, &dst, &from));
    const std::string got = job.Take();
    EXPECT_TRUE(got.size() >= want.size() && got.compare(got.size() - want.size(), want.size(), want) == 0)
        << c.bpp << "\n" << got << "\n" << want;
  }
}

TEST_F(BitmapTest, NegativeExtentsMirror) {
  Bitmap src(BMF_8BPP, 3, 2, 4, {0, 128, 255, 0, 255, 255, 0, 0});
  RECTL from{0, 0, 3, 1};
  RECTL backwards{10, 0, 7, 1};
  EXPECT_TRUE(PdlStretchBltBody(&device, &src.so, nullptr, nullptr, nullptr, nullptr, nullptr, &backwards, &from,
                                nullptr, COLORONCOLOR));
  EXPECT_TRUE(Has(job.Take(), Lit("mta 8 0;\nimm 8 3 1 3 3 <!\x00\x7F\xFF!>;\n")));

  LONG dx = 10, dy = 5, dw = -3, dh = 4, sx = 0, sy = 8, sw = 3, sh = -4;
  EXPECT_EQ(NormaliseBlt(nullptr, &dx, &dy, &dw, &dh, &sx, &sy, &sw, &sh), 3u);
  EXPECT_EQ(dx, 8);
  EXPECT_EQ(dw, 3);
  EXPECT_EQ(sy, 5);
  EXPECT_EQ(sh, 4);

  struct Row {
    Bytes src;
    LONG width;
    Bytes want;
  } rows[] = {
      {{0xC0, 0x00}, 10, {0x00, 0xC0}},
      {{0xA0}, 3, {0xA0}},
      {{0xC0}, 3, {0x60}},
      {{0x81, 0x80}, 9, {0xC0, 0x80}},
  };
  for (const Row& r : rows) {
    Bytes got(r.want.size(), 0xEE);
    MirrorRow1(r.src.data(), got.data(), r.width);
    EXPECT_EQ(got, r.want);
  }
  const Bytes image = {1, 2, 3, 4, 5, 6};
  uint8_t* both = TransformImage(image.data(), 3, 2, 3, 8, 3);
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(Bytes(both, both + 6), (Bytes{6, 5, 4, 3, 2, 1}));
  EngFreeMem(both);
}

TEST_F(BitmapTest, SourceRectangleIsCutToTheBitmap) {
  Bitmap src(BMF_8BPP, 4, 1, 4, {255, 255, 0, 0});
  POINTL from{-2, 0};
  RECTL dst{0, 0, 4, 1};
  EXPECT_TRUE(PdlCopyBitsBody(&device, &src.so, nullptr, nullptr, &dst, &from));
  EXPECT_TRUE(Has(job.Take(), "bmm 8 2 1 4 1 2 2 <!"));
  POINTL outside{9, 9};
  EXPECT_TRUE(PdlCopyBitsBody(&device, &src.so, nullptr, nullptr, &dst, &outside));
  EXPECT_EQ(job.Take(), "");
}

TEST_F(BitmapTest, MaskedStretchIsThreeImages) {
  Bitmap src(BMF_8BPP, 2, 1, 4, {0, 255, 0, 0});
  Bitmap mask(BMF_1BPP, 2, 1, 4, {0x80, 0, 0, 0});
  RECTL dst{0, 0, 2, 1};
  EXPECT_TRUE(PdlStretchBltBody(&device, &src.so, &mask.so, nullptr, nullptr, nullptr, nullptr, &dst, nullptr,
                                nullptr, COLORONCOLOR));
  std::string out = job.Take();
  EXPECT_EQ(Count(out, "<!"), 3u) << out;
  EXPECT_EQ(Count(out, "rop 3 #66;\n"), 2u) << out;
  EXPECT_EQ(Count(out, "rop 3 #CC;\n"), 1u) << out;
  EXPECT_TRUE(Has(out, "brm 1;\n")) << out;
}

TEST_F(BitmapTest, TransparentHatchIsTwoPassesAndKeepsTheBrush) {
  // A realized hatch brush (kind 2) with two palette words.
  Bytes block(40, 0);
  ImgPutU32(block.data(), 16, 2);
  ImgPutU32(block.data(), 20, 32);
  ImgPutU32(block.data(), 24, 2);
  ImgPutU32(block.data(), 32, 0x123456);
  ImgPutU32(block.data(), 36, 0x0000FF);
  BRUSHOBJ hatch{};
  hatch.iSolidColor = 0xFFFFFFFF;
  hatch.pvRbrush = block.data();
  ASSERT_TRUE(IsHatchBrush(&hatch));
  RECTL area{0, 0, 10, 10};
  EXPECT_TRUE(PdlBitBltBody(&device, nullptr, nullptr, nullptr, nullptr, &area, nullptr, nullptr, &hatch, nullptr,
                            0xAAF0));
  std::string out = job.Take();
  size_t and_ = out.find("rop 2 #09;\n"), or_ = out.find("rop 2 #0F;\n");
  ASSERT_NE(and_, std::string::npos) << out;
  ASSERT_NE(or_, std::string::npos) << out;
  EXPECT_LT(and_, or_);
  EXPECT_EQ(Count(out, "rcr 0 0 11 11;\n"), 2u) << out;
  EXPECT_EQ(ImgGetU32(block.data(), 32), 0x123456u);
  EXPECT_EQ(ImgGetU32(block.data(), 36), 0x0000FFu);

  BRUSHOBJ solid{};
  solid.iSolidColor = 0;
  EXPECT_FALSE(IsHatchBrush(&solid));
  EXPECT_EQ(SetBrushBitColour1(&solid, 0xFFFFFF), 0u);
}

TEST_F(BitmapTest, RefusalsAndRequestsForTheEngine) {
  Bitmap src(BMF_8BPP, 2, 1, 4, {0, 255, 0, 0});
  RECTL dst{0, 0, 2, 1};
  SURFOBJ stranger = device;
  stranger.dhpdev = nullptr;
  EXPECT_FALSE(PdlCopyBitsBody(&stranger, &src.so, nullptr, nullptr, &dst, nullptr));
  EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  SURFOBJ bitmapTarget = device;
  bitmapTarget.iType = STYPE_BITMAP;
  EXPECT_FALSE(PdlBitBltBody(&bitmapTarget, &src.so, nullptr, nullptr, nullptr, &dst, nullptr, nullptr, nullptr,
                             nullptr, 0xCCCC));
  EXPECT_FALSE(PdlCopyBitsBody(&device, &src.so, nullptr, nullptr, nullptr, nullptr));

  // A compressed source goes back to the engine, which refuses a surface
  // without bits; the driver writes nothing of its own.
  Bitmap rle(BMF_8RLE, 2, 1, 4, {0, 255, 0, 0});
  EXPECT_FALSE(PdlCopyBitsBody(&device, &rle.so, nullptr, nullptr, &dst, nullptr));
  // So does a ROP4 the language cannot express.
  EXPECT_FALSE(PdlBitBltBody(&device, &src.so, &src.so, nullptr, nullptr, &dst, nullptr, nullptr, nullptr, nullptr,
                             0x66CC));
  EXPECT_EQ(job.Take(), "");

  // A form registered in raster mode is drawn on the first page only.
  job.dm().base.lpGraphicsMode = 1;
  job.dm().base.lpOverlay = 2;
  job.pdev->pageCounter = 2;
  EXPECT_TRUE(PdlBitBltBody(&device, &src.so, nullptr, nullptr, nullptr, &dst, nullptr, nullptr, nullptr, nullptr,
                            0xCCCC));
  EXPECT_EQ(job.Take(), "");
}

}  // namespace
