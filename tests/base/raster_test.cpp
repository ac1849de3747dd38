// Raster mode's own arithmetic and engine drawing: band geometry, the
// driver's dither patterns, copies clipped into the band bitmap, and glyph
// outlines scaled into one-bit bitmaps.
#include <gtest/gtest.h>

#include <cstring>

#include "base/raster.h"

namespace {

TEST(RasterLayout, BandsHoldAtMostTheLimit) {
  struct Case {
    LONG width, height;
    bool bw;
    ULONG format, bytesPerLine;
    LONG band;
  } cases[] = {
      {4840, 6894, false, BMF_24BPP, 14520, 600},   // A4 at 600 dpi in colour: 0x850000 / 14520
      {4840, 6894, true, BMF_1BPP, 605, 6894},      // one bit: the whole page in one band
      {4841, 100, true, BMF_1BPP, 606, 100},        // a started byte counts
      {9921, 14031, false, BMF_24BPP, 29763, 292},  // A3 at 1200 dpi
  };
  for (const Case& c : cases) {
    RasterBandLayout l = RasterLayout(c.width, c.height, c.bw);
    EXPECT_EQ(l.format, c.format) << c.width;
    EXPECT_EQ(l.bytesPerLine, c.bytesPerLine) << c.width;
    EXPECT_EQ(l.bandHeight, c.band) << c.width;
    EXPECT_LE(uint64_t{l.bytesPerLine} * static_cast<uint64_t>(l.bandHeight), kRasterMaxBandBytes);
  }
}

TEST(RasterDither, PureColoursAreLeftToTheEngineOthersGetTheirLevel) {
  ULONG pul[8];
  std::memset(pul, 0xAB, sizeof pul);
  EXPECT_EQ(DitherColorPattern(0x000000, pul), static_cast<ULONG>(DCR_HALFTONE));
  EXPECT_EQ(DitherColorPattern(0xFFFFFF, pul), static_cast<ULONG>(DCR_HALFTONE));
  EXPECT_EQ(pul[0], 0xABABABABu) << "nothing written for a pure colour";
  EXPECT_EQ(DitherColorPattern(0x808080, nullptr), static_cast<ULONG>(DCR_HALFTONE));

  struct Case {
    ULONG rgb;  // 0x00BBGGRR
    int level;
  } cases[] = {
      {0x808080, 32},  // luminance 128
      {0x7F7F7F, 31},  // 127
      {0x00FF00, 35},  // green weighs 9/16: 143
      {0x0000FF, 19},  // red 5/16: 79
      {0xFF0000, 7},   // blue 2/16: 31
      {0x010101, 0},   // luminance 1
  };
  for (const Case& c : cases) {
    ASSERT_EQ(DitherColorPattern(c.rgb, pul), static_cast<ULONG>(DCR_DRIVER)) << std::hex << c.rgb;
    for (int row = 0; row < 8; ++row) EXPECT_EQ(pul[row], kRasterDither[c.level][row]) << c.rgb << " row " << row;
  }
  EXPECT_EQ(kRasterDither[32][0], 0x1E);
  EXPECT_EQ(kRasterDither[32][7], 0x1F);
  EXPECT_EQ(kRasterDither[63][4], 0xFF);
}

// A bitmap of the given format, filled with `fill`.
struct Bitmap {
  Bitmap(LONG cx, LONG cy, ULONG format, uint8_t fill) {
    h = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{cx, cy}, 0, format, BMF_TOPDOWN, nullptr));
    so = EngLockSurface(h);
    if (so) std::memset(so->pvBits, fill, so->cjBits);
  }
  ~Bitmap() {
    if (so) EngUnlockSurface(so);
    EngDeleteSurface(h);
  }
  int Bit(LONG x, LONG y) const {
    const uint8_t* row = static_cast<const uint8_t*>(so->pvScan0) + y * so->lDelta;
    return (row[x / 8] >> (7 - x % 8)) & 1;
  }
  int Count(int value) const {
    int n = 0;
    for (LONG y = 0; y < so->sizlBitmap.cy; ++y)
      for (LONG x = 0; x < so->sizlBitmap.cx; ++x) n += Bit(x, y) == value;
    return n;
  }
  HSURF h;
  SURFOBJ* so;
};

TEST(RasterCopy, OffPageAndOffsetCopiesAreClippedToBothBitmaps) {
  // Black source, white page: the black that lands shows where the copy went.
  struct Case {
    RECTL dst;
    POINTL src;
    int black;
  } cases[] = {
      {{0, 0, 8, 8}, {0, 0}, 64},       // the plain copy of the whole source
      {{-4, -4, 4, 4}, {0, 0}, 16},     // hangs off the page's top-left corner
      {{12, 12, 20, 20}, {0, 0}, 16},   // off the bottom-right corner
      {{0, 0, 8, 8}, {6, 6}, 4},        // the source runs out after two pixels
      {{16, 0, 24, 8}, {0, 0}, 0},      // wholly off the page: nothing, and TRUE
      {{0, 0, 8, 8}, {8, 0}, 0},        // wholly off the source
  };
  for (const Case& c : cases) {
    Bitmap page(16, 16, BMF_1BPP, 0xFF), src(8, 8, BMF_1BPP, 0x00);
    RECTL dst = c.dst;
    POINTL from = c.src;
    EXPECT_TRUE(RasterCopyBits(page.so, src.so, nullptr, nullptr, &dst, &from)) << c.dst.left << "," << c.src.x;
    EXPECT_EQ(page.Count(0), c.black) << c.dst.left << "," << c.dst.top << " from " << c.src.x;
  }
  Bitmap page(16, 16, BMF_1BPP, 0xFF), src(8, 8, BMF_1BPP, 0x00);
  RECTL dst{-4, -4, 4, 4};
  POINTL from{0, 0};
  ASSERT_TRUE(RasterCopyBits(page.so, src.so, nullptr, nullptr, &dst, &from));
  EXPECT_EQ(page.Bit(3, 3), 0);
  EXPECT_EQ(page.Bit(4, 4), 1);
}

TEST(GlyphBitmap, ScaleFixCutsTowardZeroInSixteenths) {
  struct Case {
    FIX value;
    ULONG scale;
    FIX origin, want;
  } cases[] = {
      {0x50, 5000, 0, 0x28},    // 5.0 at half size: 2.5
      {0x53, 10000, 0x13, 0x40},
      {0x15, 5000, 0, 0x0A},    // 1.3125 / 2 = 0.65625, cut to 0.625
      {-0x15, 5000, 0, -0x0A},  // and toward zero below it
      {0x10, 3333, 0, 0x05},    // 0.3333 cut to 5/16
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleFix(c.value, c.scale, c.origin), c.want) << c.value << " x" << c.scale;
}

TEST(GlyphBitmap, OutlineIsFilledAtItsScale) {
  HBITMAP bmp = CreateGlyphBitmap(nullptr, 40, 20, 5000);
  ASSERT_NE(bmp, nullptr);
  SURFOBJ* so = EngLockSurface(reinterpret_cast<HSURF>(bmp));
  ASSERT_NE(so, nullptr);
  EXPECT_EQ(so->sizlBitmap.cx, 20);
  EXPECT_EQ(so->sizlBitmap.cy, 10);
  EXPECT_EQ(so->iBitmapFormat, static_cast<ULONG>(BMF_1BPP));
  EXPECT_EQ(so->lDelta, 4) << "rows of a multiple of four bytes";
  EngUnlockSurface(so);

  // A square from (10,4) to (30,16) in glyph units, with the origin at (10,4):
  // at half size it covers pixels 0..10 x 0..6.
  PATHOBJ* path = EngCreatePath();
  ASSERT_NE(path, nullptr);
  PATHOBJ_bMoveTo(path, POINTFIX{10 * 16, 4 * 16});
  POINTFIX square[] = {{30 * 16, 4 * 16}, {30 * 16, 16 * 16}, {10 * 16, 16 * 16}};
  PATHOBJ_bPolyLineTo(path, square, 3);
  PATHOBJ_bCloseFigure(path);
  SURFOBJ* drawn = RenderGlyphPath(bmp, path, 5000, 10 * 16, 4 * 16);
  ASSERT_NE(drawn, nullptr);
  auto bit = [&](LONG x, LONG y) {
    const uint8_t* row = static_cast<const uint8_t*>(drawn->pvScan0) + y * drawn->lDelta;
    return (row[x / 8] >> (7 - x % 8)) & 1;
  };
  EXPECT_EQ(bit(5, 3), 1) << "inside is set";
  EXPECT_EQ(bit(15, 3), 0) << "outside stays clear";
  EXPECT_EQ(bit(5, 8), 0);
  DeleteGlyphBitmap(bmp, drawn);
  EngDeletePath(path);

  EXPECT_EQ(CreateGlyphBitmap(nullptr, 1, 20, 5000), nullptr) << "less than a pixel wide";
}

}  // namespace
